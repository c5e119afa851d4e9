// The udev rules shipped for mice (the seat user's uaccess, and the
// read-only group ACL offered instead), read by a small evaluator of the
// keys they use. The machines that build this program run no udev daemon, and the
// udevadm of Debian 12 (systemd 252) has no `verify`; so this checks the
// rule's logic as written, and fails on any key the evaluator does not know
// rather than passing over a condition it cannot judge.
#include <QtTest>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <fnmatch.h>

namespace {

// Both rule paths are built from KESTOVAN_SOURCE_DIR, so the tests read the files in the source
// tree.
const QString RulePath = QStringLiteral(KESTOVAN_SOURCE_DIR "/res/70-kestovan-mouse.rules");
const QString ReadOnlyRulePath =
    QStringLiteral(KESTOVAN_SOURCE_DIR "/res/70-kestovan-mouse-readonly.rules");
// What the read-only rule runs: read access for one group, nothing more.
const QString ReadOnlyAcl = QStringLiteral("/usr/bin/setfacl -m g:kestovan:r $devnode");

// Holds one key of a rule: its name (with any braces), its operator and its value without the
// quotes.
struct Key {
    QString name; // ACTION, SUBSYSTEM, KERNEL, ENV{...}, TAG, RUN, GOTO, LABEL
    QString op;
    QString value;
};
using Rule = QList<Key>;

// Joins backslash-continued lines first, so that a continued rule becomes one line, and skips
// blank lines and comment lines. Each remaining line is split at commas, and every part must have
// the form NAME op "value". The first part that does not returns an empty list, which the test
// treats as a parse failure, and so does a file with no rules.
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

// Holds the parts of a udev event that the evaluator checks. Properties read through ENV{} come
// from env, and a property that is absent reads as an empty string.
struct Device {
    QString action;
    QString subsystem;
    QString kernel;
    QMap<QString, QString> env;
};

// Splits the pattern at '|' into shell globs and matches when any one of them matches under
// fnmatch. For example, "event*" matches "event5" but not "mouse0".
bool Matches(const QString& pattern, const QString& value) {
    for (const QString& alternative : pattern.split(QLatin1Char('|')))
        if (fnmatch(alternative.toUtf8().constData(), value.toUtf8().constData(), 0) == 0)
            return true;
    return false;
}

// What the rules do to the device ("TAG+=uaccess", "RUN+=<program>"); an
// unknown key or operator is a failure.
QStringList Actions(const QList<Rule>& rules, const Device& device, QString* unknown) {
    QStringList done;
    QString skipTo;
    for (const Rule& rule : rules) {
        // While skipping, only a rule made of nothing but the matching LABEL ends the skip. If no
        // such label follows, every remaining rule is skipped.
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
            else if (((key.name == QLatin1String("TAG") || key.name == QLatin1String("RUN")) &&
                      key.op == QLatin1String("+=")) ||
                     (key.name == QLatin1String("GOTO") && key.op == QLatin1String("=")) ||
                     key.name == QLatin1String("LABEL")) {
                actions.append(key);
                continue;
            } else {
                *unknown = key.name + key.op;
                return {};
            }
            // The remaining keys of a rule are still checked after one fails, so an unknown key
            // anywhere in a rule is reported even when that rule does not match.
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
            if (action.name == QLatin1String("GOTO"))
                skipTo = action.value;
            else if (action.name != QLatin1String("LABEL"))
                done.append(action.name + action.op + action.value);
        }
    }
    return done;
}

// Builds an event of the input subsystem, with add as the default action.
Device Event(const QString& kernel, QMap<QString, QString> env, const QString& action = "add") {
    return {action, QStringLiteral("input"), kernel, std::move(env)};
}

} // namespace

// Q_DECLARE_METATYPE lets Device be a QTest data column and be read back with QFETCH.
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
    // Rule files run in the order of their names, so the name compares below that of the seat
    // rules.
    QVERIFY2(name < QLatin1String("73-seat-late.rules"), qPrintable(name));
}

// Crosses every device with both rule files. A device that should get access expects exactly that
// rule file's one access action, and any other device expects none. Only the event nodes of mice
// and trackballs with no key or keyboard property, on add or change, are meant to get access.
void TestMouseRule::givesAccessToMiceOnly_data() {
    QTest::addColumn<QString>("rulePath");
    QTest::addColumn<Device>("device");
    QTest::addColumn<QStringList>("actions");
    const QMap<QString, QString> mouse{{"ID_INPUT", "1"}, {"ID_INPUT_MOUSE", "1"}};
    QMap<QString, QString> withKeys = mouse;
    withKeys["ID_INPUT_KEY"] = "1";
    QMap<QString, QString> withKeyboard = mouse;
    withKeyboard["ID_INPUT_KEYBOARD"] = "1";
    QMap<QString, QString> trackball = mouse;
    trackball["ID_INPUT_TRACKBALL"] = "1";
    Device hidraw = Event("hidraw0", mouse);
    hidraw.subsystem = QStringLiteral("hidraw");

    const struct {
        const char* name;
        Device device;
        bool given; // access is given
    } devices[] = {
        {"mouse", Event("event5", mouse), true},
        {"mouse, change event", Event("event5", mouse, "change"), true},
        {"trackball", Event("event12", trackball), true},
        {"mouse with keys", Event("event6", withKeys), false},
        {"mouse that is also a keyboard", Event("event6", withKeyboard), false},
        {"keyboard", Event("event3", {{"ID_INPUT_KEYBOARD", "1"}, {"ID_INPUT_KEY", "1"}}), false},
        {"touchpad", Event("event7", {{"ID_INPUT_TOUCHPAD", "1"}}), false},
        {"legacy mouse node", Event("mouse0", mouse), false},
        {"input device above the node", Event("input5", mouse), false},
        {"removal", Event("event5", mouse, "remove"), false},
        {"raw HID node of a mouse", hidraw, false},
    };
    const struct {
        const char* name;
        QString path;
        QString access;
    } rules[] = {
        {"uaccess", RulePath, QStringLiteral("TAG+=uaccess")},
        {"read-only", ReadOnlyRulePath, QStringLiteral("RUN+=") + ReadOnlyAcl},
    };
    for (const auto& rule : rules)
        for (const auto& d : devices)
            QTest::addRow("%s: %s", rule.name, d.name)
                << rule.path << d.device << (d.given ? QStringList{rule.access} : QStringList{});
}

// The rule file must open and parse, the evaluator must know every key it uses, and the actions it
// gives must equal the row's expected list.
void TestMouseRule::givesAccessToMiceOnly() {
    QFETCH(QString, rulePath);
    QFETCH(Device, device);
    QFile file(rulePath);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<Rule> rules = ReadRules(QString::fromUtf8(file.readAll()));
    QVERIFY2(!rules.isEmpty(), "the rule file does not parse");
    QString unknown;
    const QStringList actions = Actions(rules, device, &unknown);
    QVERIFY2(unknown.isEmpty(), qPrintable(QStringLiteral("unknown key ") + unknown));
    QTEST(actions, "actions");
}

QTEST_APPLESS_MAIN(TestMouseRule)
#include "test_mouse_rule.moc"
