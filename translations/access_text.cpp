/*
 * Turns the access states of the mice present into translated texts: a short reason per mouse for
 * a device list, and one piece of advice for the whole set. AccessAdvice scans the mice once per
 * access state in a fixed order and words the first mouse found in the earliest state. It uses
 * NotPermitted and KeyboardToo for the two long texts and AccessReason for a failed open's system
 * words. Every text is marked and looked up in the one "access" context, so QT_TRANSLATE_NOOP and
 * Tr must name the same context.
 */
#include "translations/access_text.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstring>

namespace translations {

namespace {

using capture::DeviceAccess;

// The texts are marked where written with QT_TRANSLATE_NOOP, which lupdate
// reads; this translates them.
QString Tr(const char* text) {
    // Qt returns `text` itself when no translation holds it, so the Polish text as written is
    // shown then.
    return QCoreApplication::translate("access", text);
}

QString NotPermitted(const MouseAccess& mouse, const QString& rulePath) {
    // A non-empty rule path gets the text with the trigger command and the path in %3; an empty
    // one gets the text telling how to install the rule.
    if (!rulePath.isEmpty())
        return Tr(QT_TRANSLATE_NOOP(
                      "access",
                      "Brak prawa odczytu myszki %1 (%2). Reguła udev programu jest zainstalowana "
                      "(%3), ale jeszcze nie objęła tej myszki; zastosuj ją bez odłączania myszki "
                      "poleceniem: sudo udevadm trigger --subsystem-match=input --action=change. "
                      "Dostęp dostaje tylko użytkownik zalogowany przy tym stanowisku."))
            .arg(mouse.name, mouse.node, rulePath);
    return Tr(QT_TRANSLATE_NOOP(
                  "access",
                  "Brak prawa odczytu myszki %1 (%2): węzeł należy do root:input. Zainstaluj "
                  "regułę "
                  "udev programu (70-kestovan-mouse.rules, dostęp do odczytu i zapisu samych myszy "
                  "dla użytkownika przy stanowisku): w katalogu źródeł programu wykonaj: make "
                  "install-rule (pakiet Debiana instaluje ją sam)."))
        .arg(mouse.name, mouse.node);
}

QString KeyboardToo(const MouseAccess& mouse) {
    return Tr(QT_TRANSLATE_NOOP(
                  "access",
                  "Myszka %1 (%2) jest pominięta: to też klawiatura (udev widzi w niej klawisze), "
                  "a program nie otwiera klawiatur, bo czytałby, co się pisze. Zmierz ją przez jej "
                  "drugi interfejs, jeśli go ma, albo nagraj ją poza programem (sudo evemu-record "
                  "%2 > mysz.evemu, z pakietu evemu-tools) i otwórz nagranie na karcie Analiza."))
        .arg(mouse.name, mouse.node);
}

} // namespace

// Readable gives an empty string, so a list shows nothing beside it. Failed leaves the switch and
// gets strerror's words for `error`, which is read only in that case.
QString AccessReason(DeviceAccess access, int error) {
    switch (access) {
    case DeviceAccess::Readable:
        return {};
    case DeviceAccess::NotPermitted:
        return Tr(QT_TRANSLATE_NOOP("access", "brak uprawnień"));
    case DeviceAccess::KeyboardToo:
        return Tr(QT_TRANSLATE_NOOP("access", "pominięta: to też klawiatura"));
    case DeviceAccess::Gone:
        return Tr(QT_TRANSLATE_NOOP("access", "odłączona"));
    case DeviceAccess::Failed:
        break;
    }
    return QString::fromLocal8Bit(std::strerror(error));
}

QString AccessAdvice(std::span<const MouseAccess> mice, const QString& rulePath) {
    // No mice at all gets its own text, while mice that are all readable fall through every scan
    // to the empty result.
    if (mice.empty())
        return Tr(QT_TRANSLATE_NOOP(
            "access", "Nie znaleziono żadnej myszki: udev nie zgłasza żadnego węzła myszy. Podłącz "
                      "myszkę; program zauważy ją sam."));
    // The case the user can mend with a command comes first.
    for (const DeviceAccess access : {DeviceAccess::NotPermitted, DeviceAccess::KeyboardToo,
                                      DeviceAccess::Failed, DeviceAccess::Gone}) {
        // Each state takes a fresh scan. With mouse 1 Gone and mouse 2 NotPermitted, mouse 2 is
        // reported: the order of states decides, not the order of the mice.
        const auto found = std::find_if(mice.begin(), mice.end(), [access](const MouseAccess& m) {
            return m.access == access;
        });
        if (found == mice.end())
            continue;
        switch (access) {
        case DeviceAccess::NotPermitted:
            return NotPermitted(*found, rulePath);
        case DeviceAccess::KeyboardToo:
            return KeyboardToo(*found);
        case DeviceAccess::Failed:
            return Tr(QT_TRANSLATE_NOOP("access", "Nie można otworzyć myszki %1 (%2): %3."))
                .arg(found->name, found->node, AccessReason(access, found->error));
        // Readable is not in the list of states, so `default` only ever takes Gone.
        default:
            return Tr(QT_TRANSLATE_NOOP(
                          "access",
                          "Myszka %1 (%2) zniknęła, zanim dała się otworzyć: odłączono ją."))
                .arg(found->name, found->node);
        }
    }
    // Reached only when each mouse is Readable.
    return {};
}

} // namespace translations
