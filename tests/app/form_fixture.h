#pragma once

#include "app/frm_trevalo.h"

#include <QUrl>
#include <QtTest>

#include <memory>

// A calibration that takes no time: the reference counter reaches its
// target at the first reading, over which the time-stamp counter advances
// by a sixteenth of a second at 3000 MHz.
class InstantCalibration final : public timing::CalibrationPlatform {
public:
    int processPriority() override { return 0; }
    timing::ThreadPriority threadPriority() override { return {}; }
    void setProcessPriority(int) override {}
    void setThreadPriority(timing::ThreadPriority) override {}
    int mostUrgentProcessPriority() override { return 0; }
    timing::ThreadPriority mostUrgentThreadPriority() override { return {}; }
    std::int64_t referenceFrequency() override { return 16; }
    std::int64_t referenceCounter() override { return counter_++; }
    timing::TimeStamp timeStamp() override {
        const timing::TimeStamp t = stamp_;
        stamp_ += 3000ull * 62500;
        return t;
    }

private:
    std::int64_t counter_ = 0;
    timing::TimeStamp stamp_ = 0;
};

struct FormFixture {
    QList<QUrl> opened;
    std::unique_ptr<TfrmTrevalo> form;

    FormEnvironment environment(const QString& emblem = QStringLiteral(":/res/ID_BUMP_AB.bmp")) {
        FormEnvironment env;
        env.emblemResource = emblem;
        env.calibration = [] { return std::make_unique<InstantCalibration>(); };
        env.openUrl = [this](const QUrl& url) { opened << url; };
        return env;
    }

    // The form at the client size of the layout's worked example.
    TfrmTrevalo& show(QSize client = {1024, 779}) {
        form = std::make_unique<TfrmTrevalo>(environment());
        form->resize(client);
        form->show();
        if (!QTest::qWaitForWindowExposed(form.get()))
            qFatal("the form was not shown");
        return *form;
    }
};
