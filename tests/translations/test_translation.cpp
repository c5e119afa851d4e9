// The form speaks the user's language: English where the locale asks for it,
// and the Polish it is written in for Polish and for every language without
// a translation.
#include "tests/app/form_fixture.h"
#include "translations/install_translation.h"
#include "ui/radio_group.h"

#include <QAction>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QTabWidget>
#include <QTranslator>

#include <memory>

namespace {

struct Captions {
    QStringList tabs;
    QString rateResult, clear, measuredDpi, travel, thanks;
};

const Captions Polish{{QStringLiteral("Odświeżanie"), QStringLiteral("Interpolacja"),
                       QStringLiteral("Rozdzielczość"), QStringLiteral("Analiza"),
                       QStringLiteral("Przyciski"), QStringLiteral("Czujnik"),
                       QStringLiteral("O programie")},
                      QStringLiteral("Wynik pomiaru:"),
                      QStringLiteral("Czyść"),
                      QStringLiteral("Zmierzone DPI:"),
                      QStringLiteral("Długość przesunięcia myszki:"),
                      QStringLiteral("Podziękowania dla ")};

const Captions English{{QStringLiteral("Report rate"), QStringLiteral("Path"),
                        QStringLiteral("Resolution"), QStringLiteral("Analysis"),
                        QStringLiteral("Buttons"), QStringLiteral("Sensor"),
                        QStringLiteral("About")},
                       QStringLiteral("Result:"),
                       QStringLiteral("Clear"),
                       QStringLiteral("Measured DPI:"),
                       QStringLiteral("Mouse travel:"),
                       QStringLiteral("Thanks to ")};

} // namespace

class TestTranslation : public QObject {
    Q_OBJECT
    FormFixture fixture;

    // Installs the translation for the locale, builds the form and compares
    // a caption of every tab, and one inside each of the original tabs.
    void checkForm(const QLocale& locale, bool english) {
        const std::unique_ptr<QTranslator> translator(translations::InstallTranslation(locale));
        QCOMPARE(translator != nullptr, english);
        const Captions& expected = english ? English : Polish;
        TfrmTrevalo& f = fixture.show();
        QStringList tabs;
        for (int i = 0; i < f.pctrlTrevalo->count(); ++i)
            tabs << f.pctrlTrevalo->tabText(i);
        QCOMPARE(tabs, expected.tabs);
        QCOMPARE(f.gbxMouseFR->title(), expected.rateResult);
        QCOMPARE(f.mitClear->text(), expected.clear);
        QCOMPARE(f.lblMsDPI->text(), expected.measuredDpi);
        QCOMPARE(f.gbxResLength->title(), expected.travel);
        QCOMPARE(f.Label2->text(), expected.thanks);
        // Names are the same in every language.
        QCOMPARE(f.Label12->text(), QStringLiteral("Forum Myszy"));
        // Qt's own texts (its dialogs' buttons) speak the same language,
        // where Debian's qt6-translations-l10n is installed.
        const QString cancel = QCoreApplication::translate("QPlatformTheme", "Cancel");
        if (english)
            QCOMPARE(cancel, QStringLiteral("Cancel"));
        else if (QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) +
                               QStringLiteral("/qtbase_pl.qm")))
            QCOMPARE(cancel, QStringLiteral("Anuluj"));
        fixture.form.reset();
        // Qt's catalogue belongs to the application; the next row starts
        // without it.
        for (QTranslator* qt : qApp->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly))
            if (qt != translator.get())
                delete qt;
    }

private slots:
    void chosenLocale_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("english");
        QTest::newRow("en_US") << "en_US" << true;
        QTest::newRow("en_GB") << "en_GB" << true;
        QTest::newRow("pl_PL") << "pl_PL" << false;
        QTest::newRow("C") << "C" << false;
        QTest::newRow("de_DE: no translation") << "de_DE" << false;
    }
    void chosenLocale() {
        QFETCH(QString, locale);
        QFETCH(bool, english);
        checkForm(QLocale(locale), english);
    }

    // The locale of the environment the test runs in (LANG, LANGUAGE), with
    // the language the registration of this test expects from it.
    void systemLocale() {
        const QByteArray expected = qgetenv("KESTOVAN_EXPECTED_LANGUAGE");
        QVERIFY2(expected == "en" || expected == "pl", "KESTOVAN_EXPECTED_LANGUAGE is en or pl");
        checkForm(QLocale::system(), expected == "en");
    }
};

QTEST_MAIN(TestTranslation)
#include "test_translation.moc"
