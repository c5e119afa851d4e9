/*
 * Handles the chatter threshold and the button and wheel output of --analyze. ChatterOption and
 * ChatterUs declare and check --chatter-ms, converting whole milliseconds to microseconds within
 * the analysis bounds. AddButtonsJson and ButtonRows turn one ButtonTiming into JSON members or
 * labelled table rows. Both walk the same Buttons table, so JSON keys and table rows come in the
 * same order. A duration equal to analysis::Unmeasured becomes null in JSON or a dash in text.
 */
#include "cli/button_json.h"

#include <QCoreApplication>
#include <QLocale>

namespace cli {

namespace {

// 1500 µs gives 1.5. Unmeasured gives null, not a number.
QJsonValue Milliseconds(std::int64_t us) {
    if (us == analysis::Unmeasured)
        return QJsonValue::Null;
    return double(us) / 1000.0;
}

// Uses the system locale's decimal separator without grouping and exactly three decimals, so 1500
// µs reads "1.500 ms" in an English locale.
QString MsText(std::int64_t us) {
    if (us == analysis::Unmeasured)
        return QStringLiteral("–");
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(double(us) / 1000.0, 'f', 3) + QStringLiteral(" ms");
}

// The buttons a mouse commonly has, under their kernel names (BTN_SIDE and
// BTN_EXTRA are the thumb buttons a desktop calls back and forward).
struct Shown {
    // The member name under "buttons" in the JSON.
    const char* key;
    capture::Button button;
};
// ButtonRows pairs this table with its `names` array by index, so a button added here needs a
// label there at the same position.
constexpr Shown Buttons[] = {{"left", capture::Button::Left},
                             {"right", capture::Button::Right},
                             {"middle", capture::Button::Middle},
                             {"side", capture::Button::Side},
                             {"extra", capture::Button::Extra}};

} // namespace

// The bounds and the default shown in the help come from the analysis constants, converted to
// whole milliseconds by integer division.
QCommandLineOption ChatterOption() {
    return QCommandLineOption(
        QStringLiteral("chatter-ms"),
        QCoreApplication::translate("cli", "próg drgań styków dla --analyze, od %1 do %2 ms "
                                           "(domyślnie %3)")
            .arg(analysis::MinChatterUs / 1000)
            .arg(analysis::MaxChatterUs / 1000)
            .arg(analysis::DefaultChatterUs / 1000),
        QStringLiteral("N"));
}

std::optional<std::int64_t> ChatterUs(const QCommandLineParser& parser) {
    const QString name = QStringLiteral("chatter-ms");
    if (!parser.isSet(name))
        return analysis::DefaultChatterUs;
    // toLongLong rejects anything that is not an integer, such as "7.5" or "", which then gives
    // nullopt.
    bool ok = false;
    const qint64 ms = parser.value(name).toLongLong(&ok);
    // Compared in milliseconds: a huge count of them would overflow in
    // microseconds and could land inside the range.
    if (!ok || ms < analysis::MinChatterUs / 1000 || ms > analysis::MaxChatterUs / 1000)
        return std::nullopt;
    // Cannot overflow after the range check: 20 gives 20000.
    return ms * 1000;
}

// Quotes the same bounds that ChatterUs enforces.
QString ChatterError() {
    return QCoreApplication::translate("cli", "--chatter-ms przyjmuje liczbę całkowitą od %1 do %2")
        .arg(analysis::MinChatterUs / 1000)
        .arg(analysis::MaxChatterUs / 1000);
}

void AddButtonsJson(QJsonObject& json, const analysis::ButtonTiming& timing) {
    QJsonObject perButton;
    // The JSON keys follow the Buttons table.
    for (const auto& [key, button] : Buttons) {
        const analysis::ButtonStats& s = timing.button(button);
        // Counts go in as integers; durations go through Milliseconds, so an unmeasured one
        // becomes null.
        perButton.insert(QLatin1String(key),
                         QJsonObject{{QStringLiteral("presses"), qint64(s.presses)},
                                     {QStringLiteral("chatter"), qint64(s.chatter)},
                                     {QStringLiteral("min_press_ms"), Milliseconds(s.minPressUs)},
                                     {QStringLiteral("min_gap_ms"), Milliseconds(s.minGapUs)}});
    }
    json.insert(QStringLiteral("buttons"), perButton);
    const analysis::WheelStats& w = timing.wheel();
    // The wheel sits beside "buttons" at the same level, not inside it.
    json.insert(QStringLiteral("wheel"),
                QJsonObject{{QStringLiteral("up"), qint64(w.up)},
                            {QStringLiteral("down"), qint64(w.down)},
                            {QStringLiteral("reversals"), qint64(w.reversals)}});
}

std::vector<std::pair<QString, QString>> ButtonRows(const analysis::ButtonTiming& timing) {
    // Must stay in the order of Buttons, since the loop below indexes both with the same i.
    const QString names[] = {QCoreApplication::translate("cli", "Przycisk lewy"),
                             QCoreApplication::translate("cli", "Przycisk prawy"),
                             QCoreApplication::translate("cli", "Przycisk środkowy"),
                             QCoreApplication::translate("cli", "Przycisk boczny (wstecz)"),
                             QCoreApplication::translate("cli", "Przycisk boczny (dalej)")};
    std::vector<std::pair<QString, QString>> rows;
    // The threshold comes first, so each chatter count is read against it.
    rows.emplace_back(QCoreApplication::translate("cli", "Próg drgań styków"),
                      MsText(timing.chatterUs()));
    for (std::size_t i = 0; i < std::size(Buttons); ++i) {
        const analysis::ButtonStats& s = timing.button(Buttons[i].button);
        rows.emplace_back(names[i], QCoreApplication::translate(
                                        "cli", "naciśnięcia %1, drgania styków %2, najkrótsze "
                                               "wciśnięcie %3, najkrótsza przerwa %4")
                                        .arg(s.presses)
                                        .arg(s.chatter)
                                        .arg(MsText(s.minPressUs), MsText(s.minGapUs)));
    }
    // The wheel row comes last, after every button.
    const analysis::WheelStats& w = timing.wheel();
    rows.emplace_back(QCoreApplication::translate("cli", "Kółko"),
                      QCoreApplication::translate("cli", "w górę %1, w dół %2, odwrócenia %3")
                          .arg(w.up)
                          .arg(w.down)
                          .arg(w.reversals));
    return rows;
}

} // namespace cli
