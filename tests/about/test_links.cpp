/*
 * Checks about::StyleAfter for both links under each event, their base styles, and the exact
 * target strings. The e-mail link rests regular and the forum link bold; a pointer move adds
 * underline, a press shows italic without underline, and a release or a move over the bare sheet
 * returns the link to its base style.
 */
#include "about/links.h"

#include <QTest>

using about::FontStyle;
using about::Link;
using about::LinkEvent;

Q_DECLARE_METATYPE(Link)
Q_DECLARE_METATYPE(LinkEvent)
Q_DECLARE_METATYPE(FontStyle)

namespace {

// Designated initializers leave every field not named at its default, so Regular has no flag set.
constexpr FontStyle Regular{};
constexpr FontStyle Bold{.bold = true};
constexpr FontStyle Underline{.underline = true};
constexpr FontStyle Italic{.italic = true};
constexpr FontStyle BoldUnderline{.bold = true, .underline = true};
constexpr FontStyle BoldItalic{.bold = true, .italic = true};

} // namespace

class TestLinks : public QObject {
    Q_OBJECT

private slots:
    void styles_data() {
        QTest::addColumn<Link>("link");
        QTest::addColumn<LinkEvent>("event");
        QTest::addColumn<FontStyle>("style");
        QTest::newRow("address, pointer over it")
            << Link::EMail << LinkEvent::PointerMove << Underline;
        QTest::newRow("address, pressed") << Link::EMail << LinkEvent::ButtonPress << Italic;
        QTest::newRow("address, released") << Link::EMail << LinkEvent::ButtonRelease << Regular;
        QTest::newRow("address, bare sheet") << Link::EMail << LinkEvent::BareSheetMove << Regular;
        QTest::newRow("forum, pointer over it")
            << Link::Forum << LinkEvent::PointerMove << BoldUnderline;
        // Pressing keeps the forum link's bold and trades the underline for italic.
        QTest::newRow("forum, pressed") << Link::Forum << LinkEvent::ButtonPress << BoldItalic;
        QTest::newRow("forum, released") << Link::Forum << LinkEvent::ButtonRelease << Bold;
        QTest::newRow("forum, bare sheet") << Link::Forum << LinkEvent::BareSheetMove << Bold;
    }
    void styles() {
        QFETCH(Link, link);
        QFETCH(LinkEvent, event);
        QFETCH(FontStyle, style);
        // The style is checked with ==, so every field of FontStyle counts.
        QVERIFY(about::StyleAfter(link, event) == style);
    }

    void baseStyles() {
        QVERIFY(about::BaseStyle(Link::EMail) == Regular);
        QVERIFY(about::BaseStyle(Link::Forum) == Bold);
    }

    void targets() {
        // Both targets must match character for character, the subject query included.
        QCOMPARE(QString::fromStdString(about::MailTarget()),
                 "mailto:autor@example.org?Subject=Kestovan");
        QCOMPARE(QString::fromStdString(about::ForumTarget()), "https://forum.example.org/");
    }
};

QTEST_APPLESS_MAIN(TestLinks)
#include "test_links.moc"
