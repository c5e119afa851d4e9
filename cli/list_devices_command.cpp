#include "capture/device_directory.h"
#include "capture/pointing_device.h"
#include "cli/commands.h"
#include "edge/device_node.h"
#include "edge/udev_directory.h"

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
    int openError; // 0 when this user can read the node
};

QString Hex4(std::uint16_t value) {
    return QStringLiteral("%1").arg(value, 4, 16, QLatin1Char('0'));
}

QString Ids(const capture::DeviceInfo& info) {
    return QStringLiteral("%1:%2:%3:%4")
        .arg(Hex4(info.bus), Hex4(info.vendor), Hex4(info.product), Hex4(info.version));
}

QString Access(int error) {
    if (error == 0)
        return QCoreApplication::translate("cli", "tak");
    if (error == EACCES || error == EPERM)
        return QCoreApplication::translate("cli", "nie: brak uprawnień");
    return QCoreApplication::translate("cli", "nie: %1")
        .arg(QString::fromLocal8Bit(std::strerror(error)));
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
            {QStringLiteral("readable"), d.openError == 0},
        });
    std::fputs(QJsonDocument(array).toJson(QJsonDocument::Indented).constData(), stdout);
}

void PrintTable(const std::vector<Listed>& devices) {
    if (devices.empty()) {
        std::puts(qPrintable(QCoreApplication::translate("cli", "Nie znaleziono żadnej myszki.")));
        return;
    }
    std::vector<QStringList> rows{
        {QCoreApplication::translate("cli", "Węzeł"), QCoreApplication::translate("cli", "Nazwa"),
         QCoreApplication::translate("cli", "Szyna:producent:produkt:wersja"),
         QCoreApplication::translate("cli", "Odczyt")}};
    for (const Listed& d : devices)
        rows.push_back({QString::fromStdString(d.info.node), QString::fromStdString(d.info.name),
                        Ids(d.info), Access(d.openError)});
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
}

int ListDevices(const QCommandLineParser& parser) {
    std::vector<Listed> devices;
    if (const std::unique_ptr<capture::DeviceDirectory> directory = capture::OpenUdevDirectory())
        for (const capture::InputNode& node : directory->inputNodes())
            if (const std::optional<capture::DeviceInfo> info = capture::PointingDevice(node))
                devices.push_back({*info, capture::TryOpen(info->node)});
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
