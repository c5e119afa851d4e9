#include "translations/install_translation.h"

#include <QCoreApplication>
#include <QTranslator>

#include <memory>

namespace translations {

QTranslator* InstallTranslation(const QLocale& locale) {
    // uiLanguages() follows LANGUAGE, then LC_ALL, LC_MESSAGES and LANG for
    // the system locale, most wanted first.
    for (const QString& name : locale.uiLanguages()) {
        const QLocale language(name);
        if (language.language() == QLocale::Polish)
            return nullptr;
        auto translator = std::make_unique<QTranslator>();
        if (translator->load(language, QStringLiteral("kestovan"), QStringLiteral("_"),
                             QStringLiteral(":/translations"))) {
            translator->setParent(QCoreApplication::instance());
            QCoreApplication::installTranslator(translator.get());
            return translator.release();
        }
    }
    return nullptr;
}

} // namespace translations
