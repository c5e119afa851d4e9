/*
 * Sends exceptions that escape event handling to one replaceable display. Application::notify
 * catches whatever Qt's dispatch throws, and ShowException turns it into text through
 * ExceptionMessage. That text goes to the display held in CurrentDisplay, which starts as a
 * critical message box and can be replaced with SetExceptionDisplay.
 */
#include "ui/application.h"

#include <QMessageBox>

namespace ui {
namespace {

void ShowInMessageBox(const QString& message) {
    QMessageBox::critical(QApplication::activeWindow(), QApplication::applicationDisplayName(),
                          message);
}

ExceptionDisplay& CurrentDisplay() {
    static ExceptionDisplay display = ShowInMessageBox;
    return display;
}

} // namespace

QString ExceptionMessage(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        // An exception not derived from std::exception gives an empty message.
        return {};
    }
}

void SetExceptionDisplay(ExceptionDisplay display) {
    CurrentDisplay() = display ? std::move(display) : ExceptionDisplay(ShowInMessageBox);
}

void ShowException(std::exception_ptr error) {
    CurrentDisplay()(ExceptionMessage(error));
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ShowException(std::current_exception());
        return false;
    }
}

} // namespace ui
