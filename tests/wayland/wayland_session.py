"""Runs the program natively under a headless Wayland compositor.

A WaylandSession is the X harness's Session (tests/e2e/harness.py) with sway
in place of Xvfb: sway on its headless backend, in a runtime folder of the
session's own, with its socket found there; the program started with only
WAYLAND_DISPLAY set, so that it chooses Wayland itself; input from one wlinject
for the whole session through the virtual-pointer protocol; screenshots from
grim. sway refuses to
run as root, so a scenario started as root goes on as an ordinary user,
made for the tests when it does not exist yet.
"""

import json
import os
import pwd
import select
import shutil
import struct
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))

from harness import (Failure, Image, Session, Unavailable, check, reply_pairs,  # noqa: E402
                     run_scenario)

TEST_USER = "kestovan-test"

# The names under which Qt's Wayland platform and sway look up a cursor, for
# every shape Qt has.
CURSOR_NAMES = (
    "left_ptr default top_left_arrow left_arrow up_arrow cross crosshair wait watch ibeam text "
    "xterm size_ver ns-resize v_double_arrow size_hor ew-resize h_double_arrow size_bdiag "
    "nesw-resize fd_double_arrow size_fdiag nwse-resize bd_double_arrow size_all fleur "
    "split_v row-resize sb_v_double_arrow split_h col-resize sb_h_double_arrow pointing_hand "
    "pointer hand1 hand2 forbidden not-allowed crossed_circle circle whats_this help "
    "question_arrow left_ptr_watch half-busy progress openhand grab closedhand grabbing "
    "dnd-copy copy dnd-move move dnd-link link").split()


def _become_test_user():
    """Goes on as TEST_USER, with no other group. A user made here belongs to
    the tests alone: no home, no login shell."""
    try:
        user = pwd.getpwnam(TEST_USER)
    except KeyError:
        useradd = shutil.which("useradd") or "/usr/sbin/useradd"
        made = subprocess.run([useradd, "--system", "--user-group", "--no-create-home",
                               "--shell", "/usr/sbin/nologin", TEST_USER],
                              capture_output=True, text=True)
        try:
            user = pwd.getpwnam(TEST_USER)
        except KeyError:
            raise Unavailable(f"sway refuses root and user {TEST_USER} cannot be made: "
                              f"{made.stderr.strip()}") from None
    os.setgroups([])
    os.setgid(user.pw_gid)
    os.setuid(user.pw_uid)


class WaylandSession(Session):
    """sway, D-Bus, AT-SPI and the program under test, for one scenario."""

    injector_name = "wlinject"

    @staticmethod
    def prepare():
        if shutil.which("sway") is None:
            raise Unavailable("sway is not installed")
        if os.geteuid() == 0:
            _become_test_user()

    def __init__(self, program, injector, **kw):
        for path in (program, injector):
            if not os.access(path, os.X_OK):
                raise Failure(f"{path} cannot be run by {pwd.getpwuid(os.geteuid()).pw_name}: "
                              f"the build folder must be open to others")
        super().__init__(program, injector, **kw)
        for name in ("DISPLAY", "XAUTHORITY", "QT_QPA_PLATFORM"):
            self.env.pop(name, None)
        self.env["HOME"] = self.tmp

    def _start_display(self):
        self._blank_cursors()
        w, h = self.size
        config = os.path.join(self.tmp, "sway.config")
        with open(config, "w") as f:
            f.write(f"output HEADLESS-1 resolution {w}x{h}\n"
                    "default_border none\n"
                    "xwayland disable\n")
        # sway's own socket and lock go here, as do the accessibility bus's.
        self.env["XDG_RUNTIME_DIR"] = self.tmp
        self.sway_log = os.path.join(self.tmp, "sway.log")
        sway = self._spawn(["sway", "-c", config],
                           env=dict(self.env, WLR_BACKENDS="headless", WLR_LIBINPUT_NO_DEVICES="1",
                                    WLR_RENDERER="pixman"),
                           stdout=subprocess.DEVNULL, stderr=open(self.sway_log, "w"))
        deadline = time.monotonic() + 20
        while (socket := self._socket()) is None:
            if sway.poll() is not None:
                raise Unavailable(f"sway ended with status {sway.returncode} before it opened "
                                  f"its socket: {self._sway_said()}")
            if time.monotonic() > deadline:
                raise Failure(f"sway opened no socket in 20 s: {self._sway_said()}")
            time.sleep(0.05)
        self.env["WAYLAND_DISPLAY"] = socket
        self._start_injector()

    def _blank_cursors(self):
        """A cursor theme whose every cursor is one transparent pixel, for
        sway and the program. wlroots draws the cursor into the output of
        the headless backend, so grim's screenshots would show it over the
        pixel under the pointer, which the drawing tabs are judged by;
        Xvfb's screenshots have no cursor at all."""
        # An Xcursor file: header, one table entry, one 1x1 image chunk.
        image = struct.pack("<9I", 36, 0xFFFD0002, 24, 1, 1, 1, 0, 0, 0) + b"\0\0\0\0"
        data = struct.pack("<4I", 0x72756358, 16, 0x10000, 1) + \
            struct.pack("<3I", 0xFFFD0002, 24, 28) + image
        folder = os.path.join(self.tmp, "icons", "kestovan-blank", "cursors")
        os.makedirs(folder)
        for name in CURSOR_NAMES:
            with open(os.path.join(folder, name), "wb") as f:
                f.write(data)
        self.env["XCURSOR_PATH"] = os.path.join(self.tmp, "icons")
        self.env["XCURSOR_THEME"] = "kestovan-blank"
        self.env["XCURSOR_SIZE"] = "24"

    def _start_injector(self):
        """One virtual pointer for the whole session, made before the program
        starts, as a mouse plugged in all along. A pointer made for each
        command would come and go with the seat's pointer capability, and Qt,
        binding its wl_pointer anew each time it comes, would miss the events
        sent before that."""
        self.injector_errors = os.path.join(self.tmp, "wlinject.log")
        self.injector = self._spawn([self.injector_path], stdin=subprocess.PIPE,
                                    stdout=subprocess.PIPE,
                                    stderr=open(self.injector_errors, "w"))
        self._replies = b""
        self.inject("sync")

    def inject(self, *commands):
        """Sends the commands to the session's wlinject; returns one dict a
        command, from the line it answers each with."""
        replies = []
        for command in commands:
            self.injector.stdin.write(command.encode() + b"\n")
            self.injector.stdin.flush()
            replies.append(reply_pairs(self._reply(command)))
        return replies

    def _reply(self, command):
        deadline = time.monotonic() + 120
        while b"\n" not in self._replies:
            ready, _, _ = select.select([self.injector.stdout], [], [],
                                        max(0, deadline - time.monotonic()))
            chunk = os.read(self.injector.stdout.fileno(), 4096) if ready else b""
            if not chunk:
                with open(self.injector_errors, errors="replace") as f:
                    said = f.read().strip()
                raise Failure(f"wlinject {command!r} failed: {said or 'no answer in 120 s'}")
            self._replies += chunk
        line, self._replies = self._replies.split(b"\n", 1)
        return line.decode()

    def _socket(self):
        for name in os.listdir(self.tmp):
            if name.startswith("wayland-") and not name.endswith(".lock"):
                return name
        return None

    def _sway_said(self):
        with open(self.sway_log, errors="replace") as f:
            lines = [line.strip() for line in f if "[ERROR]" in line]
        return lines[-1] if lines else "nothing in its log"

    def _start(self):
        super()._start()
        # Where the program thinks its window is (Qt, never told, assumes a
        # place) and where sway put it, for extents().
        assumed = super().extents(self.window)[:2]
        placed = self._placed_window()
        self._offset = (placed[0] - assumed[0], placed[1] - assumed[1])

    def _placed_window(self):
        """(x, y) of the program's window on the output, from sway's tree."""
        socket = next((os.path.join(self.tmp, n) for n in os.listdir(self.tmp)
                       if n.startswith("sway-ipc.")), None)
        check(socket is not None, "sway made no IPC socket")
        out = subprocess.run(["swaymsg", "-s", socket, "-t", "get_tree", "-r"], env=self.env,
                             capture_output=True, text=True, timeout=30)
        check(out.returncode == 0, f"swaymsg get_tree failed: {out.stderr.strip()}")
        stack = [json.loads(out.stdout)]
        while stack:
            node = stack.pop()
            if node.get("pid") is not None and self._ours(node["pid"]):
                return (node["rect"]["x"], node["rect"]["y"])
            stack += node.get("nodes", []) + node.get("floating_nodes", [])
        raise Failure("the program's window is not in sway's tree")

    def extents(self, acc):
        """(x, y, width, height) of an object on the output. A Wayland client
        never learns where its windows are, so what Qt reports is relative
        to its window's assumed place; sway's tree says where the window
        really is. Popup menus are placed relative to their parent window,
        so the same shift holds for them."""
        x, y, w, h = super().extents(acc)
        return (x + self._offset[0], y + self._offset[1], w, h)

    def _program_env(self):
        # Nothing added: the program is to find Wayland by itself.
        return {}

    def platform_plugins(self):
        """The names of Qt's platform plugins the program has loaded."""
        with open(f"/proc/{self.app_proc.pid}/maps") as f:
            paths = {line.split()[-1] for line in f if "/platforms/" in line}
        return sorted(os.path.basename(p) for p in paths)

    # -- pixels ------------------------------------------------------------

    def _ppm(self):
        return subprocess.run(["grim", "-t", "ppm", "-"], env=self.env, capture_output=True,
                              check=True, timeout=30).stdout

    def screenshot(self, name=None):
        data = self._ppm()
        if self.keep:
            self.shots += 1
            os.makedirs(self.keep, exist_ok=True)
            with open(os.path.join(self.keep, f"{self.shots:02d}-{name or 'shot'}.ppm"), "wb") as f:
                f.write(data)
        return _from_ppm(data)

    def save_screenshot(self, path):
        subprocess.run(["grim", path], env=self.env, check=True, timeout=30)


def _from_ppm(data):
    """A binary PPM (P6) of 8 bits a channel, as grim writes it."""
    fields = []
    at = 0
    while len(fields) < 4:
        while data[at : at + 1].isspace():
            at += 1
        end = at
        while not data[end : end + 1].isspace():
            end += 1
        fields.append(data[at:end])
        at = end
    if fields[0] != b"P6" or int(fields[3]) != 255:
        raise Failure(f"screenshot is not an 8-bit PPM: {fields}")
    width, height = int(fields[1]), int(fields[2])
    return Image(width, height, data[at + 1 : at + 1 + width * height * 3])


def run_wayland_scenario(description, body, size=(1280, 800), extra=(), flags=()):
    run_scenario(description, body, size=size, extra=extra, flags=flags, kind=WaylandSession)
