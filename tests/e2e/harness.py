"""Runs the program under a private X server and reads it from outside.

A Session starts Xvfb, a private D-Bus session bus, the AT-SPI bus and the
program, in one process group of their own, and tears all of them down when
it ends, whatever way it ends. The program's controls are found over AT-SPI by
their component names (each control's accessible description), its pixels in
screenshots of the X server, and input reaches it through xinject. A session
of another display server derives from Session (tests/wayland).
"""

import argparse
import atexit
import ctypes
import os
import re
import select
import shlex
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time

# CTest's SKIP_RETURN_CODE for the e2e tests.
SKIP = 77

_PR_SET_PDEATHSIG = 1
_libc = ctypes.CDLL(None, use_errno=True)


class Failure(AssertionError):
    """A check of a scenario that did not hold."""


def check(condition, message):
    if not condition:
        raise Failure(message)


def log(*parts):
    print(*parts, flush=True)


def wait_for(predicate, timeout, what, interval=0.05):
    """Polls until predicate() gives a true value and returns that value."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure(f"timed out after {timeout} s waiting for {what}")
        time.sleep(interval)


def arguments(description, extra=(), flags=()):
    """The command line every scenario takes: the program and the injector,
    then the scenario's own (name, help) arguments and (--flag, help) options."""
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("program", help="the kestovan executable")
    parser.add_argument("injector", help="the injector for the display server (xinject, wlinject)")
    for name, text in extra:
        parser.add_argument(name, help=text)
    for name, text in flags:
        parser.add_argument(name, action="store_true", help=text)
    parser.add_argument("--keep", metavar="DIR", help="keep screenshots in DIR")
    return parser.parse_args()


class Unavailable(Exception):
    """The display server cannot run here, for a reason outside the project."""


def run_scenario(description, body, size=(1280, 800), extra=(), flags=(), kind=None):
    """Runs body(session, args) in a fresh session of `kind` (a Session
    class, Xvfb's by default) and exits with the scenario's status: 0 passed,
    1 failed, SKIP when the display server cannot run here."""
    args = arguments(description, extra, flags)
    kind = kind or Session
    session = None
    try:
        kind.prepare()
        session = kind(args.program, args.injector, size=size, keep=args.keep)
        with session:
            body(session, args)
    except Unavailable as e:
        log(f"SKIP: {e}")
        sys.exit(SKIP)
    except Failure as e:
        log(f"FAIL: {e}")
        output = session.program_output().strip() if session else ""
        if output:
            log("the program's output:\n" + "\n".join(output.splitlines()[-40:]))
        sys.exit(1)
    log("PASS")
    sys.exit(0)


class Image:
    """A screenshot: 8-bit red, green and blue for every pixel."""

    def __init__(self, width, height, rgb):
        self.width = width
        self.height = height
        self.rgb = rgb

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.rgb[i : i + 3])

    def crop(self, x, y, w, h):
        rows = []
        for row in range(y, y + h):
            i = (row * self.width + x) * 3
            rows.append(self.rgb[i : i + w * 3])
        return Image(w, h, b"".join(rows))

    @staticmethod
    def from_xwd(data):
        # The header is 25 big-endian 32-bit fields; the pixels follow the
        # header, the window name and the colour map, in the byte order and
        # with the channel masks that the header gives. A screen showing
        # windows of more than one visual comes as 24 bits a pixel, packed.
        fields = struct.unpack(">25I", data[:100])
        header_size, _version, _format, depth, width, height = fields[:6]
        byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
        red_mask, green_mask, blue_mask = fields[14:17]
        ncolors = fields[19]
        if depth != 24 or bits_per_pixel not in (24, 32):
            raise Failure(f"screenshot has depth {depth} at {bits_per_pixel} bits a pixel")
        step = bits_per_pixel // 8
        offset = header_size + ncolors * 12
        order = "little" if byte_order == 0 else "big"
        shifts = [mask.bit_length() - 8 for mask in (red_mask, green_mask, blue_mask)]
        out = bytearray(width * height * 3)
        if shifts == [16, 8, 0]:
            # Red, green and blue are whole bytes: copy them by slices.
            red, green, blue = (2, 1, 0) if order == "little" else (step - 3, step - 2, step - 1)
            for y in range(height):
                row = data[offset + y * bytes_per_line : offset + y * bytes_per_line + width * step]
                out[y * width * 3 + 0 : (y + 1) * width * 3 : 3] = row[red::step]
                out[y * width * 3 + 1 : (y + 1) * width * 3 : 3] = row[green::step]
                out[y * width * 3 + 2 : (y + 1) * width * 3 : 3] = row[blue::step]
            return Image(width, height, bytes(out))
        for y in range(height):
            for x in range(width):
                at = offset + y * bytes_per_line + x * step
                v = int.from_bytes(data[at : at + step], order)
                out[(y * width + x) * 3 : (y * width + x) * 3 + 3] = bytes(
                    (v >> s) & 0xFF if s >= 0 else (v << -s) & 0xFF for s in shifts)
        return Image(width, height, bytes(out))


class Session:
    """Xvfb, D-Bus, AT-SPI and the program under test, for one scenario.

    A session of another display server derives from this one and replaces
    what is the server's own: prepare(), _start_display(), _program_env()
    and the screenshots."""

    injector_name = "xinject"

    @staticmethod
    def prepare():
        """Raises Unavailable when the display server cannot run here."""
        if shutil.which("Xvfb") is None:
            raise Unavailable("Xvfb is not installed")

    def __init__(self, program, injector, size=(1280, 800), keep=None, timeout=240, wrapper=()):
        self.program = os.path.abspath(program)
        # A command that runs the program as its child, e.g. umockdev-run ... --.
        self.wrapper = list(wrapper)
        self.injector_path = os.path.abspath(injector)
        self.size = size
        self.keep = keep
        self.timeout = timeout
        self.pgid = None
        self.procs = []
        self.app_proc = None
        self.app_log = None
        self.tmp = tempfile.mkdtemp(prefix="kestovan-e2e-")
        self.env = dict(os.environ)
        self.env.pop("WAYLAND_DISPLAY", None)
        self.env.pop("SESSION_MANAGER", None)
        self.shots = 0

    # -- lifetime ----------------------------------------------------------

    def __enter__(self):
        atexit.register(self.close)
        # A CTest timeout or a Ctrl-C must still take the whole group down.
        for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            signal.signal(sig, self._on_signal)
        signal.signal(signal.SIGALRM, self._on_alarm)
        signal.alarm(self.timeout)
        try:
            self._start()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        signal.alarm(0)
        self.close()
        return False

    def _on_signal(self, signum, _frame):
        self.close()
        sys.exit(128 + signum)

    def _on_alarm(self, _signum, _frame):
        raise Failure(f"the scenario took longer than {self.timeout} s")

    def _spawn(self, argv, env=None, orphan_dies=True, **kw):
        def child_setup():
            # Dies with the harness even if the harness is killed outright.
            if orphan_dies:
                _libc.prctl(_PR_SET_PDEATHSIG, signal.SIGKILL)

        # The first process starts a group of its own; the rest join it.
        kw["process_group"] = 0 if self.pgid is None else self.pgid
        proc = subprocess.Popen(argv, env=env or self.env, preexec_fn=child_setup, **kw)
        if self.pgid is None:
            self.pgid = proc.pid
        self.procs.append(proc)
        return proc

    def close(self):
        """Ends every process of the session's group, children of children
        included, and removes the session's files. Safe to call twice."""
        if self.pgid is not None:
            pgid, self.pgid = self.pgid, None
            for sig, wait in ((signal.SIGTERM, 3.0), (signal.SIGKILL, 3.0)):
                try:
                    os.killpg(pgid, sig)
                except ProcessLookupError:
                    break
                deadline = time.monotonic() + wait
                while time.monotonic() < deadline and _group_alive(pgid):
                    for p in self.procs:
                        p.poll()
                    time.sleep(0.02)
                if not _group_alive(pgid):
                    break
            for p in self.procs:
                try:
                    p.wait(timeout=1)
                except subprocess.TimeoutExpired:
                    pass
        if self.tmp and os.path.isdir(self.tmp):
            shutil.rmtree(self.tmp, ignore_errors=True)
            self.tmp = None

    def _start(self):
        self._start_display()
        # The children's children outlive a harness killed outright (a CTest
        # timeout): this watcher then ends the whole group.
        self._spawn(["/bin/sh", "-c", f"while kill -0 {os.getpid()} 2>/dev/null; do sleep 1; "
                     f"done; rm -rf {shlex.quote(self.tmp)}; kill -KILL -{self.pgid}"],
                    orphan_dies=False)
        # The accessibility bus puts its socket here rather than in $HOME.
        self.env["XDG_RUNTIME_DIR"] = self.tmp

        bus = self._spawn(["dbus-daemon", "--session", "--nofork", "--nopidfile",
                           "--print-address=1"],
                          stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        address = _read_line(bus.stdout.fileno(), 20, "the D-Bus session bus")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = address
        for name in ("DISPLAY", "WAYLAND_DISPLAY"):
            if name in self.env:
                os.environ[name] = self.env[name]

        self._spawn(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self._import_atspi()
        wait_for(self._a11y_bus_up, 20, "the accessibility bus")

        app_env = dict(self.env, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", **self._program_env())
        # Unlinked with the session's folder but still readable for a report.
        self.app_log = open(os.path.join(self.tmp, "program.log"), "w+")
        started = time.monotonic()
        self.app_proc = self._spawn(self.wrapper + [self.program], env=app_env,
                                    stdout=self.app_log, stderr=subprocess.STDOUT)
        self.app = wait_for(self._find_app, 30, "the program on the accessibility bus")
        self.window = wait_for(self._find_window, 30, "the program's window")
        self.startup_seconds = time.monotonic() - started

    def _program_env(self):
        """What the program's environment adds to the session's."""
        return {"QT_QPA_PLATFORM": "xcb"}

    def _start_display(self):
        w, h = self.size
        read_fd, write_fd = os.pipe()
        self._spawn(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", f"{w}x{h}x24",
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        display = _read_line(read_fd, 20, "Xvfb to report its display")
        self.env["DISPLAY"] = f":{display}"

    def _import_atspi(self):
        import pyatspi  # noqa: needs DBUS_SESSION_BUS_ADDRESS set first

        self.pyatspi = pyatspi

    def _a11y_bus_up(self):
        try:
            out = subprocess.run(
                ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
                 "/org/a11y/bus", "org.a11y.Bus.GetAddress"],
                env=self.env, capture_output=True, text=True, timeout=5)
        except subprocess.TimeoutExpired:
            return False
        return out.returncode == 0 and "unix:" in out.stdout

    def program_output(self):
        """What the program wrote to its standard output and error."""
        if self.app_log is None:
            return ""
        self.app_log.flush()
        self.app_log.seek(0)
        return self.app_log.read()

    def _check_program_alive(self):
        if self.app_proc.poll() is not None:
            raise Failure(f"the program ended with status {self.app_proc.returncode}:\n"
                          + self.program_output())

    def _find_app(self):
        self._check_program_alive()
        desktop = self.pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and self._ours(app.get_process_id()):
                return app
        return None

    def _ours(self, pid):
        """The program's process: the one started, or its child under a wrapper."""
        if pid == self.app_proc.pid:
            return True
        if not self.wrapper:
            return False
        try:
            with open(f"/proc/{pid}/stat") as f:
                stat = f.read()
        except OSError:
            return False
        return int(stat[stat.rindex(")") + 2 :].split()[1]) == self.app_proc.pid

    def _find_window(self):
        self._check_program_alive()
        self.app.clear_cache()
        for i in range(self.app.childCount):
            win = self.app.getChildAtIndex(i)
            # A top-level QWidget shows as a filler, a QMainWindow as a frame.
            if win is not None and win.getRole() in (self.pyatspi.ROLE_FRAME,
                                                     self.pyatspi.ROLE_FILLER,
                                                     self.pyatspi.ROLE_WINDOW):
                if win.getState().contains(self.pyatspi.STATE_SHOWING):
                    return win
        return None

    # -- reading the program over AT-SPI ------------------------------------

    def walk(self, root=None):
        """Every accessible object below root (the window by default)."""
        stack = [root or self.window]
        while stack:
            acc = stack.pop()
            yield acc
            try:
                n = acc.childCount
            except Exception:
                continue
            # Long lists are leaves for a search: their rows are read with rows().
            if n > 200:
                continue
            for i in reversed(range(n)):
                child = acc.getChildAtIndex(i)
                if child is not None:
                    stack.append(child)

    def find(self, component, timeout=10):
        """The control whose component name (accessible description) is given."""

        def look():
            for acc in self.walk():
                if acc.description == component:
                    return acc
            return None

        return wait_for(look, timeout, f"control {component}", interval=0.2)

    def find_named(self, role, name, root=None):
        """The first object of a role (pyatspi.ROLE_*) with the accessible name."""
        for acc in self.walk(root):
            if acc.getRole() == role and acc.name == name:
                return acc
        return None

    def text(self, acc):
        """A label's text: its accessible name, fresh from the program."""
        acc.clear_cache()
        return acc.name

    def row_count(self, lst):
        lst.clear_cache()
        return lst.childCount

    def rows(self, lst, start=0, stop=None):
        """The texts of a list's rows from start to stop (exclusive)."""
        lst.clear_cache()
        n = lst.childCount
        stop = n if stop is None else min(stop, n)
        out = []
        for i in range(start, stop):
            row = lst.getChildAtIndex(i)
            out.append(row.name if row is not None else None)
        return out

    def extents(self, acc):
        """(x, y, width, height) of an object on the screen."""
        acc.clear_cache()
        e = acc.queryComponent().getExtents(self.pyatspi.DESKTOP_COORDS)
        return (e.x, e.y, e.width, e.height)

    def centre(self, acc):
        x, y, w, h = self.extents(acc)
        return (x + w // 2, y + h // 2)

    def wait_rows(self, lst, count, timeout=30):
        """Waits until the list has `count` rows and checks that it stops there."""
        try:
            wait_for(lambda: self.row_count(lst) >= count, timeout, f"{count} rows in the list",
                     interval=0.1)
        except Failure:
            raise Failure(f"the list has {self.row_count(lst)} rows after {timeout} s, "
                          f"{count} expected") from None
        time.sleep(0.3)
        n = self.row_count(lst)
        check(n == count, f"the list has {n} rows where {count} were expected")

    def popup_menu(self, x, y):
        """Right-clicks at (x, y) and returns the popup menu that opens.

        Qt keeps popup windows out of the application's children on AT-SPI,
        so the menu is caught from the event that says it is showing."""
        from gi.repository import GLib

        menus = []

        def on_showing(event):
            if event.detail1 and event.source.getRole() == self.pyatspi.ROLE_POPUP_MENU:
                menus.append(event.source)

        registry = self.pyatspi.Registry
        registry.registerEventListener(on_showing, "object:state-changed:showing")
        try:
            self.inject(f"click {x} {y} right")
            context = GLib.MainContext.default()

            def opened():
                while context.iteration(False):
                    pass
                return menus[-1] if menus else None

            return wait_for(opened, 10, "the popup menu")
        finally:
            registry.deregisterEventListener(on_showing, "object:state-changed:showing")

    def menu_item(self, menu, caption):
        item = self.find_named(self.pyatspi.ROLE_MENU_ITEM, caption, menu)
        check(item is not None, f"no menu item {caption!r}")
        return item

    def showing(self, acc):
        acc.clear_cache()
        return acc.getState().contains(self.pyatspi.STATE_SHOWING)

    def page_tab(self, caption):
        tab = self.find_named(self.pyatspi.ROLE_PAGE_TAB, caption)
        check(tab is not None, f"no page tab named {caption!r}")
        return tab

    def open_tab(self, caption, shows):
        """Clicks a page tab and waits until the control `shows` (a component
        name on that page) is on the screen."""
        x, y = self.centre(self.page_tab(caption))
        self.inject(f"click {x} {y} left")
        control = self.find(shows)
        wait_for(lambda: self.showing(control), 10, f"tab {caption!r} to show {shows}")
        return control

    def act(self, acc, *names):
        """Does the first of the named AT-SPI actions that acc offers: a
        press, a check or a choice made over D-Bus with no pointer at all."""
        acc.clear_cache()
        action = acc.queryAction()
        offered = [action.getName(i) for i in range(action.nActions)]
        for name in names:
            if name in offered:
                check(action.doAction(offered.index(name)), f"action {name!r} refused")
                return
        raise Failure(f"{acc.name!r} offers {offered}, none of {list(names)}")

    def choose_tab(self, caption, shows):
        """Chooses a page tab by its AT-SPI action and waits until the
        control `shows` (a component name on that page) is on the screen."""
        self.act(self.page_tab(caption), "Press")
        control = self.find(shows)
        wait_for(lambda: self.showing(control), 10, f"tab {caption!r} to show {shows}")
        return control

    # -- input, pixels, processes -------------------------------------------

    def inject(self, *commands):
        """Runs the injector with the commands; returns one dict a command line."""
        out = subprocess.run([self.injector_path, *commands], env=self.env, capture_output=True,
                             text=True, timeout=120)
        if out.returncode != 0:
            raise Failure(f"{self.injector_name} {commands!r} failed: {out.stderr.strip()}")
        return [reply_pairs(line) for line in out.stdout.splitlines()]

    def _xwd(self):
        return subprocess.run(["xwd", "-root", "-silent"], env=self.env, capture_output=True,
                              check=True, timeout=30).stdout

    def screenshot(self, name=None):
        """The whole screen; also kept as a PNG if the session keeps shots."""
        data = self._xwd()
        if self.keep:
            self.shots += 1
            os.makedirs(self.keep, exist_ok=True)
            _save_png(data, os.path.join(self.keep, f"{self.shots:02d}-{name or 'shot'}.png"))
        return Image.from_xwd(data)

    def save_screenshot(self, path):
        """The whole screen as a PNG file."""
        _save_png(self._xwd(), path)

    def cpu_seconds(self):
        """User plus system time the program has used so far."""
        with open(f"/proc/{self.app_proc.pid}/stat") as f:
            stat = f.read()
        fields = stat[stat.rindex(")") + 2 :].split()
        # utime and stime are fields 14 and 15 of the file, 12 and 13 after the name.
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

    def settle(self, seconds=0.2):
        """Lets the program handle what was sent and repaint."""
        self.inject("sync")
        time.sleep(seconds)
        self._check_program_alive()


def _save_png(xwd_data, path):
    subprocess.run(["convert", "xwd:-", f"png:{path}"], input=xwd_data, check=True, timeout=60)


def _group_alive(pgid):
    try:
        os.killpg(pgid, 0)
    except ProcessLookupError:
        return False
    # Zombies of the group count as gone.
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            with open(f"/proc/{pid}/stat") as f:
                stat = f.read()
        except OSError:
            continue
        fields = stat[stat.rindex(")") + 2 :].split()
        if int(fields[2]) == pgid and fields[0] != "Z":
            return True
    return False


def _read_line(fd, timeout, what):
    deadline = time.monotonic() + timeout
    buf = b""
    while b"\n" not in buf:
        left = deadline - time.monotonic()
        if left <= 0:
            raise Failure(f"timed out waiting for {what}")
        ready, _, _ = select.select([fd], [], [], left)
        if ready:
            chunk = os.read(fd, 4096)
            if not chunk:
                raise Failure(f"{what}: the process ended")
            buf += chunk
    return buf.split(b"\n")[0].decode().strip()


def reply_pairs(line):
    words = line.split()
    out = {"command": words[0] if words else ""}
    for w in words[1:]:
        m = re.fullmatch(r"([a-z_]+)=(.*)", w)
        if m:
            out[m.group(1)] = m.group(2)
    return out


def parse_hz(text):
    """The number in a rate text such as "1000 Hz"."""
    m = re.fullmatch(r"(-?\d+) Hz", text or "")
    check(m is not None, f"not a rate: {text!r}")
    return int(m.group(1))
