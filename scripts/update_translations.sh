#!/usr/bin/env bash
# Collects the program's texts from the sources into every translations/*.ts:
# new texts arrive unfinished (Qt Linguist shows them), texts gone from the
# sources are dropped. The texts of the toolkit-free cores are found through
# their marker, Translatable(context, text).
set -euo pipefail
cd "$(dirname "$0")/.."
lupdate=/usr/lib/qt6/bin/lupdate
for ts in translations/*.ts; do
    language=$(basename "$ts" .ts)
    language=${language#kestovan_}
    "$lupdate" -tr-function-alias QT_TRANSLATE_NOOP+=Translatable -locations none -no-obsolete -I . \
        -source-language pl -target-language "$language" \
        app ui cli about measure timing capture analysis -ts "$ts"
done
