#!/usr/bin/env bash
# Builds the Debian package from a build folder and has lintian check it:
# an error or a warning fails; the remaining notes are printed.
# Usage: lintian_package.sh BUILD_DIR
set -euo pipefail
build=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cpack --config "$build/CPackConfig.cmake" -B "$scratch" >"$scratch/cpack.log" 2>&1 ||
    { cat "$scratch/cpack.log"; exit 1; }
lintian --info --fail-on error,warning "$scratch"/*.deb
