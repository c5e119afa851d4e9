/*
 * Attaches a filter object, owned by the target so that it goes with it, which runs a handler for
 * one event type.
 */
#include "ui/event_hook.h"

namespace ui {
namespace {

class EventHook : public QObject {
public:
    EventHook(QObject* target, QEvent::Type type, std::function<void()> handler)
        : QObject(target), type_(type), handler_(std::move(handler)) {
        target->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parent() && event->type() == type_)
            handler_();
        // Returning false lets the target still handle the event after the handler.
        return false;
    }

private:
    QEvent::Type type_;
    std::function<void()> handler_;
};

} // namespace

void On(QObject* target, QEvent::Type type, std::function<void()> handler) {
    new EventHook(target, type, std::move(handler));
}

} // namespace ui
