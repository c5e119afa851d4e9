#!/usr/bin/env bash
# Installs the Debian packages that building and running need (`setup.sh run`)
# or those and what the tests add (`setup.sh test`), only those missing, so a
# second run costs one dpkg query.
set -euo pipefail

run_packages=(
    # build
    cmake ninja-build g++ pkg-config qt6-base-dev libgl-dev libx11-dev
    # the native Wayland window: Qt's platform plugin; the relative-pointer
    # source on Qt's own connection (its protocol files, the code generator,
    # Qt's native interface header)
    qt6-wayland libwayland-dev libwayland-bin wayland-protocols qt6-base-private-dev
    # device capture: udev discovery, RealtimeKit over D-Bus; plots
    libudev-dev libsystemd-dev libqcustomplot-dev
    # recordings of `libinput record`: YAML, read by libyaml's streaming parser
    libyaml-dev
    # pictures of the plots without a display (`--plot`): SVG
    qt6-svg-dev
    # translations: lrelease and lupdate, and the CMake functions that call them;
    # Qt's own texts (its dialogs, --help's headings) in Polish
    qt6-l10n-tools qt6-tools-dev qt6-translations-l10n
    # the manual page
    help2man
    # the Tahoma face the form asks for, and Arial's metric twin for the title
    fonts-wine fonts-liberation2
)

test_packages=(
    # benchmarks
    libbenchmark-dev
    # the desktop validators
    desktop-file-utils appstream
    # the Debian package: dpkg-shlibdeps finds its dependencies, file tells
    # CPack which files are programs, lintian checks the package in a test
    dpkg-dev file lintian
    # end-to-end tests: a real X server, XTest input, AT-SPI, screenshots
    xvfb xauth libxtst-dev dbus at-spi2-core python3-pyatspi x11-apps imagemagick
    # Wayland tests: a headless compositor run as an ordinary user, screenshots
    sway grim
    # fake input devices for the capture tests
    umockdev libumockdev-dev
)

case "${1:-test}" in
    run) packages=("${run_packages[@]}") ;;
    test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
    *) echo "usage: $0 run|test" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
