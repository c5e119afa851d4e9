#!/bin/sh
# Records the libinput record fixtures from devices faked by umockdev:
# libinput_devices.umockdev describes them (sysfs with the mouse's HID report
# descriptor, udev's properties), the .ioctl files answer libevdev's
# questions and the .events files are replayed into the nodes. Needs
# umockdev and libinput-tools; run from this directory.
set -eu
record() {
    out=$1; shift
    rm -f "$out"
    umockdev-run -d libinput_devices.umockdev \
        -i /dev/input/event5=libinput_mouse.ioctl -e /dev/input/event5=libinput_mouse.events \
        -i /dev/input/event6=libinput_keyboard.ioctl -e /dev/input/event6=libinput_keyboard.events \
        -i /dev/input/event7=libinput_mouse2.ioctl -e /dev/input/event7=libinput_mouse2.events \
        -- sh -c '/usr/libexec/libinput/libinput-record -o "$0" "$@" 2>/dev/null & pid=$!
                  sleep 1; kill -INT $pid; wait $pid' "$out" "$@"
    # The wall clock at recording time tells nothing and changes every run.
    sed -i 's/^  # Current time is .*/  # Current time is 12:00:00/' "$out"
}
record libinput_mouse.yml /dev/input/event5
record libinput_two_mice.yml /dev/input/event5 /dev/input/event7
record libinput_mouse_and_keyboard.yml /dev/input/event6 /dev/input/event5
