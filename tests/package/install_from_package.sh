#!/usr/bin/env bash
# Builds the Debian package from a build folder, unpacks it into a scratch
# root and runs the program installed there: the package holds what the
# program and the desktop need, its dependencies were read from the binary,
# and the installed program runs without the build folder.
# Usage: install_from_package.sh BUILD_DIR SOURCE_DIR VERSION
set -euo pipefail
build=$1 source=$2 version=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() {
    echo "FAIL: $*"
    exit 1
}

cpack --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
    { cat "$scratch/cpack.log"; fail "cpack could not build the package"; }
debs=("$scratch"/out/*.deb)
[ ${#debs[@]} -eq 1 ] || fail "expected one package, got: ${debs[*]}"
deb=${debs[0]}

[ "$(dpkg-deb --field "$deb" Package)" = kestovan ] || fail "package name"
[ "$(dpkg-deb --field "$deb" Version)" = "$version" ] || fail "version is not $version"
depends=$(dpkg-deb --field "$deb" Depends)
for library in libqt6widgets6 libqt6core6 libc6 libstdc++6; do
    grep -q "\b$library\b" <<<"$depends" || fail "Depends lacks $library: $depends"
done

root=$scratch/root
dpkg -x "$deb" "$root"
expected=(
    usr/bin/kestovan
    usr/share/applications/org.example.Kestovan.desktop
    usr/share/metainfo/org.example.Kestovan.metainfo.xml
    usr/share/man/man1/kestovan.1.gz
    usr/share/doc/kestovan/copyright
    usr/share/doc/kestovan/changelog.gz
)
for size in 16 24 32 48; do
    expected+=("usr/share/icons/hicolor/${size}x${size}/apps/kestovan.png")
done
# The capture's udev rule travels with the package once the source has it.
if [ -e "$source/res/70-kestovan-mouse.rules" ]; then
    expected+=(usr/lib/udev/rules.d/70-kestovan-mouse.rules)
fi
# Its read-only alternative is shipped inactive, beside the program's data.
if [ -e "$source/res/70-kestovan-mouse-readonly.rules" ]; then
    expected+=(usr/share/kestovan/70-kestovan-mouse-readonly.rules)
fi
for file in "${expected[@]}"; do
    [ -f "$root/$file" ] || fail "the package lacks /$file"
done
cmp -s "$source/res/org.example.Kestovan.desktop" \
    "$root/usr/share/applications/org.example.Kestovan.desktop" || fail "desktop entry differs"
zgrep -q '^\.SH OPTIONS' "$root/usr/share/man/man1/kestovan.1.gz" || fail "manual has no options"

# The installed program finds its libraries on the system, not in the build.
output=$(env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG=C.UTF-8 \
    "$root/usr/bin/kestovan" --version)
[ "$output" = "kestovan $version" ] || fail "kestovan --version printed: $output"
echo "installed from $(basename "$deb") and ran: $output"
