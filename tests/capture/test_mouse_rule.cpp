// The udev rule shipped for mice, read by a small evaluator of the keys it
// uses. The machines that build this program run no udev daemon, and the
// udevadm of Debian 12 (systemd 252) has no `verify`; so this checks the
// rule's logic as written, and fails on any key the evaluator does not know
// rather than passing over a condition it cannot judge.
#include <QtTest>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <fnmatch.h>

namespace {

const QString RulePath = QStringLiteral(KESTOVAN_SOURCE_DIR "/res/70-kestovan-mouse.rules");

struct Key {
    QString name; // ACTION, SUBSYSTEM, KERNEL, ENV{...}, TAG, GOTO, LABEL
    QString op;
    QString value;
};
using Rule = QList<Key>;

QList<Rule> ReadRules(const QString& text) {
    QList<Rule> rules;
    QString joined = text;
    joined.replace(QStringLiteral("\\\n"), QString());
    static const QRegularExpression keyPattern(QStringLiteral(
        "^\\s*([A-Z_]+(?:\\{[^}]*\\})?)\\s*(==|!=|\\+=|-=|:=|=)\\s*\"([^\"]*)\"\\s*$"));
    for (const QString& line : joined.split(QLatin1Char('\n'))) {
        if (line.trimmed().isEmpty() || line.trimmed().startsWith(QLatin1Char('#')))
            continue;
        Rule rule;
        for (const QString& part : line.split(QLatin1Char(','))) {
            const QRegularExpressionMatch m = keyPattern.match(part);
            if (!m.hasMatch())
                return {}; // a key this reader cannot parse: the caller fails
            rule.append({m.captured(1), m.captured(2), m.captured(3)});
        }
        rules.append(rule);
    }
    return rules;
}

struct Device {
    QString action;
    QString subsystem;
    QString kernel;
    QMap<QString, QString> env;
};

bool Matches(const QString& pattern, const QString& value) {
    for (const QString& alternative : pattern.split(QLatin1Char('|')))
        if (fnmatch(alternative.toUtf8().constData(), value.toUtf8().constData(), 0) == 0)
            return true;
    return false;
}

// The tags the rules give the device; an unknown key or operator is a failure.
QStringList Tags(const QList<Rule>& rules, const Device& device, QString* unknown) {
    QStringList tags;
    QString skipTo;
    for (const Rule& rule : rules) {
        if (!skipTo.isEmpty()) {
            if (rule.size() == 1 && rule[0].name == QLatin1String("LABEL") &&
                rule[0].value == skipTo)
                skipTo.clear();
            continue;
        }
        bool matched = true;
        QList<Key> actions;
        for (const Key& key : rule) {
            QString value;
            if (key.name == QLatin1String("ACTION"))
                value = device.action;
            else if (key.name == QLatin1String("SUBSYSTEM"))
                value = device.subsystem;
            else if (key.name == QLatin1String("KERNEL"))
                value = device.kernel;
            else if (key.name.startsWith(QLatin1String("ENV{")))
                value = device.env.value(key.name.mid(4, key.name.size() - 5));
            else if ((key.name == QLatin1String("TAG") && key.op == QLatin1String("+=")) ||
                     (key.name == QLatin1String("GOTO") && key.op == QLatin1String("=")) ||
                     key.name == QLatin1String("LABEL")) {
                actions.append(key);
                continue;
            } else {
                *unknown = key.name + key.op;
                return {};
            }
            if (key.op == QLatin1String("=="))
                matched = matched && Matches(key.value, value);
            else if (key.op == QLatin1String("!="))
                matched = matched && !Matches(key.value, value);
            else {
                *unknown = key.name + key.op;
                return {};
            }
        }
        if (!matched)
            continue;
        for (const Key& action : actions) {
            if (action.name == QLatin1String("TAG"))
                tags.append(action.value);
            else if (action.name == QLatin1String("GOTO"))
                skipTo = action.value;
        }
    }
    return tags;
}

Device Event(const QString& kernel, QMap<QString, QString> env, const QString& action = "add") {
    return {action, QStringLiteral("input"), kernel, std::move(env)};
}

} // namespace

Q_DECLARE_METATYPE(Device)

class TestMouseRule : public QObject {
    Q_OBJECT

private slots:
    void runsBeforeTheSeatRulesApplyAccess();
    void givesAccessToMiceOnly_data();
    void givesAccessToMiceOnly();
};

void TestMouseRule::runsBeforeTheSeatRulesApplyAccess() {
    // 73-seat-late.rules turns the uaccess tag into an ACL; a tag given later
    // would do nothing.
    const QString name = QFileInfo(RulePath).fileName();
    QVERIFY(name.endsWith(QLatin1String(".rules")));
    QVERIFY2(name < QLatin1String("73-seat-late.rules"), qPrintable(name));
}

void TestMouseRule::givesAccessToMiceOnly_data() {
    QTest::addColumn<Device>("device");
    QTest::addColumn<bool>("tagged");
    const QMap<QString, QString> mouse{{"ID_INPUT", "1"}, {"ID_INPUT_MOUSE", "1"}};
    QMap<QString, QString> withKeys = mouse;
    withKeys["ID_INPUT_KEY"] = "1";
    QMap<QString, QString> withKeyboard = mouse;
    withKeyboard["ID_INPUT_KEYBOARD"] = "1";
    QMap<QString, QString> trackball = mouse;
    trackball["ID_INPUT_TRACKBALL"] = "1";

    QTest::newRow("mouse") << Event("event5", mouse) << true;
    QTest::newRow("mouse, change event") << Event("event5", mouse, "change") << true;
    QTest::newRow("trackball") << Event("event12", trackball) << true;
    QTest::newRow("mouse with keys") << Event("event6", withKeys) << false;
    QTest::newRow("mouse that is also a keyboard") << Event("event6", withKeyboard) << false;
    QTest::newRow("keyboard") << Event("event3",
                                       {{"ID_INPUT_KEYBOARD", "1"}, {"ID_INPUT_KEY", "1"}})
                              << false;
    QTest::newRow("touchpad") << Event("event7", {{"ID_INPUT_TOUCHPAD", "1"}}) << false;
    QTest::newRow("legacy mouse node") << Event("mouse0", mouse) << false;
    QTest::newRow("input device above the node") << Event("input5", mouse) << false;
    QTest::newRow("removal") << Event("event5", mouse, "remove") << false;
    Device hidraw = Event("hidraw0", mouse);
    hidraw.subsystem = QStringLiteral("hidraw");
    QTest::newRow("raw HID node of a mouse") << hidraw << false;
}

void TestMouseRule::givesAccessToMiceOnly() {
    QFETCH(Device, device);
    QFETCH(bool, tagged);
    QFile file(RulePath);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<Rule> rules = ReadRules(QString::fromUtf8(file.readAll()));
    QVERIFY2(!rules.isEmpty(), "the rule file does not parse");
    QString unknown;
    const QStringList tags = Tags(rules, device, &unknown);
    QVERIFY2(unknown.isEmpty(), qPrintable(QStringLiteral("unknown key ") + unknown));
    QCOMPARE(tags, tagged ? QStringList{QStringLiteral("uaccess")} : QStringList{});
}

QTEST_APPLESS_MAIN(TestMouseRule)
#include "test_mouse_rule.moc"
