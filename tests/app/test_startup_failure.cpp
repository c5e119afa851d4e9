// A damaged or missing emblem picture stops start-up: the program shows
// one message saying so and still ends with exit code 0. The whole run is
// the program's own, so this test is a plain program around it.
#include "app/run.h"
#include "form_fixture.h"
#include "ui/application.h"

#include <cstdio>

namespace {

int Check(const char* resource, const char* expected, int argc, char** argv) {
    QStringList shown;
    ui::SetExceptionDisplay([&](const QString& message) { shown << message; });
    FormFixture fixture;
    const int code = app::Run(argc, argv, fixture.environment(QString::fromUtf8(resource)));
    const bool ok = code == 0 && shown.size() == 1 && shown[0].contains(QLatin1String(expected));
    std::printf("%s: %s exit %d, shown %s\n", ok ? "PASS" : "FAIL", resource, code,
                qPrintable(shown.join(QLatin1String(" | "))));
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    const int failed = Check(":/res/none.bmp", "cannot be read", argc, argv) +
                       Check(":/res/kestovan-16.png", "damaged", argc, argv);
    std::printf("%d passed, %d failed\n", 2 - failed, failed);
    return failed == 0 ? 0 : 1;
}
