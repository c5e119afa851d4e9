/*
 * Checks that an exception escaping an event handler or a timer callback, while ui::Application
 * runs the loop, is passed as text to the display set with ui::SetExceptionDisplay, and that the
 * loop then goes on. Each test installs a lambda that collects the shown messages, drives the
 * loop, compares the list and sets the display back to nullptr. main builds ui::Application
 * itself, so that class is the one dispatching every event in these tests.
 */
#include "ui/application.h"

#include <QTimer>
#include <QtTest>

#include <stdexcept>

namespace {

// Not derived from std::exception; its row expects an empty message to be shown.
struct NotAnException {};

// Throws from inside an event handler, as a form handler would.
class Thrower : public QObject {
public:
    std::function<void()> action;

protected:
    // Only QEvent::User runs the action, and a throw leaves before QObject::event, so the
    // exception escapes through Qt's dispatch of the event.
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User)
            action();
        return QObject::event(e);
    }
};

} // namespace

class TestApplication : public QObject {
    Q_OBJECT
private slots:
    void messages_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        // Kind 0 throws std::runtime_error and expects its what() text verbatim; kind 1 throws
        // NotAnException and expects an empty string.
        QTest::newRow("standard exception") << 0 << QStringLiteral("Zły obraz");
        QTest::newRow("other thrown object") << 1 << QString();
    }
    void messages() {
        QFETCH(int, kind);
        QFETCH(QString, message);
        QStringList shown;
        ui::SetExceptionDisplay([&](const QString& m) { shown << m; });

        Thrower thrower;
        thrower.action = [kind] {
            if (kind == 0)
                throw std::runtime_error("Zły obraz");
            throw NotAnException{};
        };
        // Both events are queued before the loop runs, so the second one is only delivered if
        // dispatch survives the first throw.
        QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
        QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
        QCoreApplication::processEvents();

        // Each escaping exception is shown once and the loop goes on.
        QCOMPARE(shown, QStringList({message, message}));
        // Reset so that the lambda holding a reference to the local list is not called after this
        // function returns.
        ui::SetExceptionDisplay(nullptr);
    }

    void exceptionsEscapingATimerAreShown() {
        QStringList shown;
        ui::SetExceptionDisplay([&](const QString& m) { shown << m; });
        // A zero delay fires on a later loop pass; QTRY_COMPARE keeps the loop running until that
        // happens.
        QTimer::singleShot(0, [] { throw std::logic_error("tick"); });
        QTRY_COMPARE(shown, QStringList{QStringLiteral("tick")});
        ui::SetExceptionDisplay(nullptr);
    }
};

int main(int argc, char** argv) {
    ui::Application app(argc, argv);
    TestApplication test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_application.moc"
