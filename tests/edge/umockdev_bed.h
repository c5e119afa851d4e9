#pragma once

// A umockdev test bed for the edge tests: sysfs, the udev database and
// device nodes faked for this process and the programs it starts, through
// the library that umockdev-wrapper preloads.
#include <umockdev.h>

#include <QFile>

#include <QString>
#include <QtTest>
#include <cstdlib>
#include <cstring>

#define KESTOVAN_DATA(name) QStringLiteral(KESTOVAN_EDGE_DATA "/" name)

class TestBed {
public:
    // The event node of the plain mouse in mice.umockdev, and of the gaming
    // mouse's keyboard interface that must never be opened.
    static constexpr const char* MouseNode = "/dev/input/event5";
    static constexpr const char* MouseSysPath =
        "/sys/devices/pci0000:00/0000:00:14.0/usb1/1-2/1-2:1.0/0003:046D:C077.0001/input/input5/"
        "event5";
    static constexpr const char* KeyboardNode = "/dev/input/event6";

    TestBed() : bed_(umockdev_testbed_new()) {}
    ~TestBed() { g_object_unref(bed_); }
    TestBed(const TestBed&) = delete;
    TestBed& operator=(const TestBed&) = delete;

    // Whether the faking library is preloaded (umockdev_in_mock_environment()
    // of umockdev 0.17 answers false even then).
    static bool Available() {
        const char* preload = std::getenv("LD_PRELOAD");
        return preload && std::strstr(preload, "libumockdev-preload");
    }

    // Adds the devices of a description file; false on an error.
    bool add(const QString& file) {
        QFile in(file);
        if (!in.open(QIODevice::ReadOnly))
            return false;
        GError* error = nullptr;
        const bool ok = umockdev_testbed_add_from_string(bed_, in.readAll().constData(), &error);
        if (error) {
            qWarning("umockdev: %s", error->message);
            g_error_free(error);
        }
        return ok;
    }
    // Replays an evemu events file into the node once a reader opens it.
    bool replay(const char* node, const QString& events) {
        GError* error = nullptr;
        const bool ok = umockdev_testbed_load_evemu_events(
            bed_, node, events.toLocal8Bit().constData(), &error);
        if (error) {
            qWarning("umockdev: %s", error->message);
            g_error_free(error);
        }
        return ok;
    }
    // Unplugs the device: udev hears of it first, as on a real system.
    void remove(const char* sysPath) {
        umockdev_testbed_uevent(bed_, sysPath, "remove");
        umockdev_testbed_remove_device(bed_, sysPath);
    }
    UMockdevTestbed* get() { return bed_; }

private:
    UMockdevTestbed* bed_;
};
