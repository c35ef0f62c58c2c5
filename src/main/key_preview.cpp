// SPDX-License-Identifier: GPL-2.0-or-later
#include "key_preview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWheelEvent>

namespace ivok {

TKeyPreview::TKeyPreview(QWidget* window) : QObject(window), Window(window) {
    qApp->installEventFilter(this);
}

TKeyPreview::~TKeyPreview() {
    if (qApp != nullptr) {
        qApp->removeEventFilter(this);
    }
}

bool TKeyPreview::InWindow(const QWidget* widget) const {
    return Window != nullptr && widget != nullptr && widget->window() == Window;
}

bool TKeyPreview::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::Wheel) {
        return false;
    }
    if (!watched->isWidgetType()) {
        return false;
    }
    auto* receiver = static_cast<QWidget*>(watched);
    if (!InWindow(receiver)) {
        return false;
    }
    if (type == QEvent::KeyRelease) {
        // The press before it has finished its way up; the next press is a new key.
        Seen = nullptr;
        SeenBy = nullptr;
        return false;
    }
    if (type == QEvent::Wheel) {
        if (OnWheel) {
            OnWheel(*static_cast<QWheelEvent*>(event));
        }
        return true;
    }
    // A held modifier and the key after it can share one address: only a parent counts.
    if (event == Seen && SeenBy != nullptr && receiver != SeenBy &&
        receiver->isAncestorOf(SeenBy)) {
        return false;
    }
    Seen = event;
    SeenBy = receiver;
    if (OnKeyDown) {
        // The handler may run a modal loop; the widget may be gone when it returns.
        QPointer<QWidget> alive(receiver);
        OnKeyDown(*static_cast<QKeyEvent*>(event));
        if (alive == nullptr) {
            return true;
        }
    }
    return false;
}

} // namespace ivok
