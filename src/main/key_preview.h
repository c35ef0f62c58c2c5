// SPDX-License-Identifier: GPL-2.0-or-later
// Lets a window see every key press aimed at any of its widgets before that widget does, Tab
// included, and then lets the key go on to the widget: nothing is swallowed. A key the widget
// ignores travels up to its parents; the window sees it once, at its first delivery. Wheel
// turns over the window are handed to the window alone: it scrolls its text window itself.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

class QKeyEvent;
class QWheelEvent;

namespace ivok {

class TKeyPreview : public QObject {
    Q_OBJECT
public:
    // Watches the whole application for events aimed at `window` and its children.
    explicit TKeyPreview(QWidget* window);
    ~TKeyPreview() override;
    TKeyPreview(const TKeyPreview&) = delete;
    TKeyPreview& operator=(const TKeyPreview&) = delete;

    std::function<void(const QKeyEvent&)> OnKeyDown;
    std::function<void(const QWheelEvent&)> OnWheel;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool InWindow(const QWidget* widget) const;

    QPointer<QWidget> Window;
    // The press last handed over and the widget it was first delivered to; the same event
    // reaching a parent of that widget is its propagation, not a new key.
    const QEvent* Seen = nullptr;
    QPointer<QWidget> SeenBy;
};

} // namespace ivok
