#!/usr/bin/env bash
# Collects the program's texts from the sources into translations/*.ts:
# new texts arrive unfinished (Qt Linguist lists them), texts gone from the
# sources are dropped. The texts of the toolkit-free cores are found through
# their marker, Translatable(context, text).
# Usage: update_translations.sh [LANGUAGE...]   (e.g. "de" starts kestovan_de.ts;
# without arguments every existing translation is updated)
set -euo pipefail
cd "$(dirname "$0")/.."
languages=("$@")
if [ ${#languages[@]} -eq 0 ]; then
    for ts in translations/kestovan_*.ts; do
        language=${ts#translations/kestovan_}
        languages+=("${language%.ts}")
    done
fi
for language in "${languages[@]}"; do
    /usr/lib/qt6/bin/lupdate -tr-function-alias QT_TRANSLATE_NOOP+=Translatable \
        -locations none -no-obsolete -I . -source-language pl -target-language "$language" \
        app ui cli translations edge about measure timing capture analysis storage -ts "translations/kestovan_$language.ts"
done
