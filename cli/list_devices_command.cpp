#include "capture/device_directory.h"
#include "capture/pointing_device.h"
#include "cli/commands.h"
#include "edge/device_node.h"
#include "edge/mouse_rule.h"
#include "edge/udev_directory.h"
#include "translations/access_text.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <cstring>

namespace cli {

namespace {

struct Listed {
    capture::DeviceInfo info;
    capture::DeviceAccess access;
    int openError; // the errno of a failed open, else 0
};

QString Hex4(std::uint16_t value) {
    return QStringLiteral("%1").arg(value, 4, 16, QLatin1Char('0'));
}

QString Ids(const capture::DeviceInfo& info) {
    return QStringLiteral("%1:%2:%3:%4")
        .arg(Hex4(info.bus), Hex4(info.vendor), Hex4(info.product), Hex4(info.version));
}

QString Access(const Listed& d) {
    switch (d.access) {
    case capture::DeviceAccess::Readable:
        return QCoreApplication::translate("cli", "tak");
    case capture::DeviceAccess::KeyboardToo:
        return translations::AccessReason(d.access, d.openError);
    default:
        return QCoreApplication::translate("cli", "nie: %1")
            .arg(translations::AccessReason(d.access, d.openError));
    }
}

// The words scripts match on: they stay as they are in any language.
const char* AccessKey(capture::DeviceAccess access) {
    switch (access) {
    case capture::DeviceAccess::Readable:
        return "readable";
    case capture::DeviceAccess::NotPermitted:
        return "not-permitted";
    case capture::DeviceAccess::KeyboardToo:
        return "keyboard-too";
    case capture::DeviceAccess::Gone:
        return "gone";
    case capture::DeviceAccess::Failed:
        break;
    }
    return "failed";
}

// Machine text: the keys and the hex ids stay as they are in any language.
void PrintJson(const std::vector<Listed>& devices) {
    QJsonArray array;
    for (const Listed& d : devices)
        array.append(QJsonObject{
            {QStringLiteral("node"), QString::fromStdString(d.info.node)},
            {QStringLiteral("name"), QString::fromStdString(d.info.name)},
            {QStringLiteral("bus"), Hex4(d.info.bus)},
            {QStringLiteral("vendor"), Hex4(d.info.vendor)},
            {QStringLiteral("product"), Hex4(d.info.product)},
            {QStringLiteral("version"), Hex4(d.info.version)},
            {QStringLiteral("sysPath"), QString::fromStdString(d.info.sysPath)},
            {QStringLiteral("readable"), d.access == capture::DeviceAccess::Readable},
            {QStringLiteral("access"), QLatin1String(AccessKey(d.access))},
        });
    std::fputs(QJsonDocument(array).toJson(QJsonDocument::Indented).constData(), stdout);
}

// The table, then what to do when a mouse cannot be read.
void PrintTable(const std::vector<Listed>& devices) {
    std::vector<translations::MouseAccess> mice;
    for (const Listed& d : devices)
        mice.push_back({QString::fromStdString(d.info.name), QString::fromStdString(d.info.node),
                        d.access, d.openError});
    const QString advice =
        translations::AccessAdvice(mice, QString::fromStdString(edge::FindMouseRule("/")));
    if (devices.empty()) {
        std::puts(qPrintable(advice));
        return;
    }
    std::vector<QStringList> rows{
        {QCoreApplication::translate("cli", "Węzeł"), QCoreApplication::translate("cli", "Nazwa"),
         QCoreApplication::translate("cli", "Szyna:producent:produkt:wersja"),
         QCoreApplication::translate("cli", "Odczyt")}};
    for (const Listed& d : devices)
        rows.push_back({QString::fromStdString(d.info.node), QString::fromStdString(d.info.name),
                        Ids(d.info), Access(d)});
    std::vector<qsizetype> widths(rows.front().size(), 0);
    for (const QStringList& row : rows)
        for (qsizetype i = 0; i < row.size(); ++i)
            widths[std::size_t(i)] = std::max(widths[std::size_t(i)], row[i].size());
    for (const QStringList& row : rows) {
        QString line;
        for (qsizetype i = 0; i < row.size(); ++i)
            line += i + 1 < row.size() ? row[i].leftJustified(widths[std::size_t(i)] + 2) : row[i];
        std::puts(qPrintable(line));
    }
    if (!advice.isEmpty())
        std::printf("\n%s\n", qPrintable(advice));
}

int ListDevices(const QCommandLineParser& parser) {
    std::vector<Listed> devices;
    if (const std::unique_ptr<capture::DeviceDirectory> directory = capture::OpenUdevDirectory())
        for (const capture::InputNode& node : directory->inputNodes()) {
            const std::optional<capture::MouseNode> mouse = capture::FindMouseNode(node);
            if (!mouse)
                continue;
            // A keyboard is never opened, not even to learn whether it could be.
            const int error = mouse->keyboardToo ? 0 : capture::TryOpen(mouse->info.node);
            devices.push_back({mouse->info,
                               mouse->keyboardToo ? capture::DeviceAccess::KeyboardToo
                                                  : capture::AccessAfterOpen(error),
                               error});
        }
    std::sort(devices.begin(), devices.end(),
              [](const Listed& a, const Listed& b) { return a.info.node < b.info.node; });
    if (parser.isSet(QStringLiteral("json")))
        PrintJson(devices);
    else
        PrintTable(devices);
    return Success;
}

} // namespace

Command ListDevicesCommand() {
    return {QStringLiteral("list-devices"),
            {},
            QCoreApplication::translate(
                "cli", "Wymienia myszki (węzeł, nazwę, identyfikatory) i czy można je odczytać."),
            {QCommandLineOption(QStringLiteral("json"),
                                QCoreApplication::translate("cli", "Wynik w formacie JSON."))},
            ListDevices};
}

} // namespace cli
