/*
 * Table-driven QtTest checks of two functions from app/display_platform.h. ChoosePlatforms takes a
 * user-set platform string, a Wayland display name and an X11 display name and returns a
 * semicolon-separated platform list. FellBack takes such a list and the platform actually reached
 * and says whether the first choice was skipped. Each *_data slot declares named columns and rows,
 * and QtTest runs the matching slot once per row, fetching the columns by name.
 */
#include "app/display_platform.h"

#include <QtTest>

#include <string>

class TestDisplayPlatform : public QObject {
    Q_OBJECT

private slots:
    void choice_data();
    void choice();
    void fallback_data();
    void fallback();
};

void TestDisplayPlatform::choice_data() {
    QTest::addColumn<QString>("qtPlatform");
    QTest::addColumn<QString>("waylandDisplay");
    QTest::addColumn<QString>("x11Display");
    QTest::addColumn<QString>("platforms");

    // With no user choice and neither display set, the expected list is empty.
    QTest::newRow("nothing set: no display") << ""
                                             << ""
                                             << ""
                                             << "";
    QTest::newRow("X11 alone") << ""
                               << ""
                               << ":0"
                               << "xcb";
    QTest::newRow("Wayland alone") << ""
                                   << "wayland-0"
                                   << ""
                                   << "wayland";
    // With both displays present, Wayland comes first and xcb follows as the second choice; this
    // is the order the FellBack rows below start from.
    QTest::newRow("Wayland with XWayland") << ""
                                           << "wayland-0"
                                           << ":0"
                                           << "wayland;xcb";
    // A Wayland display given as an absolute path counts the same as a bare socket name.
    QTest::newRow("Wayland by absolute path") << ""
                                              << "/run/user/1000/wayland-0"
                                              << ""
                                              << "wayland";
    // From here on the user's string is non-empty and is expected back unchanged, whatever
    // displays exist: a lone name, a list, a name with no display at all, and a name with options
    // after the colon.
    QTest::newRow("the user's X11 under Wayland") << "xcb"
                                                  << "wayland-0"
                                                  << ":0"
                                                  << "xcb";
    QTest::newRow("the user's Wayland under X11") << "wayland"
                                                  << ""
                                                  << ":0"
                                                  << "wayland";
    QTest::newRow("the user's list") << "wayland;xcb"
                                     << ""
                                     << ":0"
                                     << "wayland;xcb";
    QTest::newRow("the user's platform without a display") << "offscreen"
                                                           << ""
                                                           << ""
                                                           << "offscreen";
    QTest::newRow("the user's options kept") << "xcb:nograb"
                                             << ""
                                             << ":0"
                                             << "xcb:nograb";
}

void TestDisplayPlatform::choice() {
    QFETCH(QString, qtPlatform);
    QFETCH(QString, waylandDisplay);
    QFETCH(QString, x11Display);
    QFETCH(QString, platforms);
    // ChoosePlatforms takes std::string, so each column is converted first; the braces pass user
    // platform, Wayland display and X11 display in that order.
    const std::string q = qtPlatform.toStdString();
    const std::string w = waylandDisplay.toStdString();
    const std::string x = x11Display.toStdString();
    QCOMPARE(QString::fromStdString(app::ChoosePlatforms({q, w, x})), platforms);
}

void TestDisplayPlatform::fallback_data() {
    QTest::addColumn<QString>("platforms");
    QTest::addColumn<QString>("landed");
    QTest::addColumn<bool>("fellBack");

    QTest::newRow("Wayland reached") << "wayland;xcb"
                                     << "wayland" << false;
    // fellBack is true only when the landed platform is not the first name in the list.
    QTest::newRow("Wayland failed, X11 reached") << "wayland;xcb"
                                                 << "xcb" << true;
    QTest::newRow("X11 asked and reached") << "xcb"
                                           << "xcb" << false;
    // Options after a colon are not part of the name, so "wayland:nodecorations" still matches a
    // landing on "wayland".
    QTest::newRow("options after the name") << "wayland:nodecorations;xcb"
                                            << "wayland" << false;
    QTest::newRow("options, then the second") << "wayland:nodecorations;xcb"
                                              << "xcb" << true;
    QTest::newRow("the user's offscreen") << "offscreen"
                                          << "offscreen" << false;
    // When nothing was asked, any landed platform counts as no fallback.
    QTest::newRow("nothing asked") << ""
                                   << "xcb" << false;
    // An empty landed name is never reported as a fallback.
    QTest::newRow("no platform yet") << "wayland;xcb"
                                     << "" << false;
}

void TestDisplayPlatform::fallback() {
    QFETCH(QString, platforms);
    QFETCH(QString, landed);
    QFETCH(bool, fellBack);
    QCOMPARE(app::FellBack(platforms.toStdString(), landed.toStdString()), fellBack);
}

// QTEST_APPLESS_MAIN runs the slots without creating an application object, which these functions
// don't need.
QTEST_APPLESS_MAIN(TestDisplayPlatform)
#include "test_display_platform.moc"
