#!/usr/bin/env bash
# Fails when the English catalogue lacks a text the sources show, or has one
# unfinished: lupdate collects the texts into a copy of the catalogue, as
# scripts/update_translations.sh does, and every text must come out
# translated. Prints the texts that do not.
#   check_catalogue.sh SOURCE_DIR
set -euo pipefail
cd "$1"
copy=$(mktemp --suffix=.ts)
trap 'rm -f "$copy"' EXIT
cp translations/kestovan_en.ts "$copy"
/usr/lib/qt6/bin/lupdate -silent -tr-function-alias QT_TRANSLATE_NOOP+=Translatable \
    -locations none -no-obsolete -I . -source-language pl -target-language en \
    app ui cli translations edge about measure timing capture analysis storage -ts "$copy"
missing=$(grep -B1 'type="unfinished"' "$copy" | grep '<source>' || true)
if [ -n "$missing" ]; then
    echo "Texts without an English translation (run scripts/update_translations.sh and fill them in):"
    echo "$missing" | sed -e 's/^ *<source>/  /' -e 's/<\/source>$//'
    exit 1
fi
echo "Every text has its English translation."
