#!/usr/bin/env bash
# Takes every picture of the README: the program under a private X server
# (Xvfb, 1280 x 800), each tab after some use, then the analysis tab's plots
# drawn by --plot from crafted recordings, written to docs/screenshots/*.png.
# Needs no display of its own.
#   scripts/screenshots.sh [BUILD_DIR]     (default build/default)
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/default}
if [ "$build" = build/default ]; then
    # xinject is a test program: `make run` configures this folder without them.
    cmake --preset default -DKESTOVAN_TESTS=ON >/dev/null
elif [ ! -f "$build/build.ninja" ]; then
    echo "screenshots: $build is not a configured build directory" >&2
    exit 1
fi
cmake --build "$build" --target kestovan xinject -j "$(nproc)"
/usr/bin/python3 -B tests/e2e/take_screenshots.py \
    "$build/app/kestovan" "$build/tests/e2e/xinject" docs/screenshots
exec /usr/bin/python3 -B scripts/plot_pictures.py "$build/app/kestovan" docs/screenshots
