#pragma once

#include <QLocale>

class QTranslator;

namespace translations {

// Installs the program's translation for the first of the locale's languages
// that the program speaks, and returns it (owned by the application object,
// which must exist; deleting it uninstalls it). The texts are written in
// Polish, so a user who puts Polish before every translated language, and one
// whose languages are all untranslated (the C locale among them), gets the
// texts as written and nullptr. Qt's own texts follow the same language
// where Debian's qt6-translations-l10n has them.
QTranslator* InstallTranslation(const QLocale& locale);

} // namespace translations
