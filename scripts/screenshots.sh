#!/usr/bin/env bash
# Takes the README's screenshots: the program under a private X server
# (Xvfb, 1280 x 800), each of the four tabs after some use, written to
# docs/screenshots/*.png. Needs no display of its own.
#   scripts/screenshots.sh [BUILD_DIR]     (default build/default)
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/default}
if [ ! -f "$build/build.ninja" ]; then
    if [ "$build" != build/default ]; then
        echo "screenshots: $build is not a configured build directory" >&2
        exit 1
    fi
    cmake --preset default >/dev/null
fi
cmake --build "$build" --target kestovan xinject -j "$(nproc)"
exec /usr/bin/python3 -B tests/e2e/take_screenshots.py \
    "$build/app/kestovan" "$build/tests/e2e/xinject" docs/screenshots
