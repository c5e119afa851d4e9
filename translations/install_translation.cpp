#include "translations/install_translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace translations {

namespace {

// Qt's own texts (its dialogs, --help's headings) in `language`, from
// Debian's qt6-translations-l10n where installed; English needs none.
void InstallQtTranslation(const QLocale& language) {
    if (language.language() == QLocale::English)
        return;
    auto translator = std::make_unique<QTranslator>();
    if (translator->load(language, QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        translator->setParent(QCoreApplication::instance());
        QCoreApplication::installTranslator(translator.release());
    }
}

} // namespace

QTranslator* InstallTranslation(const QLocale& locale) {
    const QLocale polish(QLocale::Polish, QLocale::Poland);
    // uiLanguages() follows LANGUAGE, then LC_ALL, LC_MESSAGES and LANG for
    // the system locale, most wanted first.
    for (const QString& name : locale.uiLanguages()) {
        const QLocale language(name);
        if (language.language() == QLocale::Polish)
            break;
        auto translator = std::make_unique<QTranslator>();
        if (translator->load(language, QStringLiteral("kestovan"), QStringLiteral("_"),
                             QStringLiteral(":/translations"))) {
            translator->setParent(QCoreApplication::instance());
            QCoreApplication::installTranslator(translator.get());
            InstallQtTranslation(language);
            return translator.release();
        }
    }
    // The texts as written are Polish, and Qt's beside them too.
    InstallQtTranslation(polish);
    return nullptr;
}

} // namespace translations
