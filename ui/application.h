#pragma once

#include <QApplication>

#include <exception>
#include <functional>

namespace ui {

// The message of whatever was thrown: a standard exception's what(), and an
// empty text for any other thrown object.
QString ExceptionMessage(std::exception_ptr error);

// Shows a failure to the user. Replaceable so that tests run headless
// without a blocking message box.
using ExceptionDisplay = std::function<void(const QString& message)>;
void SetExceptionDisplay(ExceptionDisplay display);
void ShowException(std::exception_ptr error);

// Qt lets no exception pass through its event loop, so every event is
// dispatched inside a try block here: an exception escaping a handler is
// shown and the program goes on with the next event.
class Application : public QApplication {
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace ui
