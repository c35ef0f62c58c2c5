// SPDX-License-Identifier: GPL-2.0-or-later
// Answers the modal dialogs a page opens, in order, from a queue the test fills. Every dialog
// seen is recorded; a dialog with no answer left is cancelled, so no test ever waits.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <deque>
#include <functional>
#include <vector>

namespace ivok::test {

// One modal dialog as the user saw it.
struct TSeenModal {
    QString Class; // class name of the dialog
    QString Title;
    QString Text; // a message box's text
    QStringList Buttons;
    QString DefaultButton;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
};

class TModalAnswers : public QObject {
public:
    using TAnswer = std::function<void(QDialog&)>;

    TModalAnswers() {
        connect(&Timer, &QTimer::timeout, this, [this] { Poll(); });
        Timer.start(2);
    }

    void Then(TAnswer answer) { Queue.push_back(std::move(answer)); }
    // An answer for the very next dialog, before those queued.
    void Next(TAnswer answer) { Queue.push_front(std::move(answer)); }
    // A message box answered with its button `which`.
    void ThenBox(QMessageBox::StandardButton which) {
        Then([which](QDialog& dialog) {
            auto& box = static_cast<QMessageBox&>(dialog);
            box.button(which)->click();
        });
    }
    bool AllUsed() const { return Queue.empty(); }

    // Class names of dialogs left to the test itself (a dialog the test is working in).
    QStringList Ignored;

    std::vector<TSeenModal> Seen;
    int Unanswered = 0;

private:
    void Poll() {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || !dialog->isVisible() ||
            Ignored.contains(QString::fromLatin1(dialog->metaObject()->className()))) {
            return;
        }
        TSeenModal seen;
        seen.Class = QString::fromLatin1(dialog->metaObject()->className());
        seen.Title = dialog->windowTitle();
        if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
            seen.Text = box->text();
            seen.Icon = box->icon();
            for (QAbstractButton* button : box->buttons()) {
                seen.Buttons << button->text().remove(QLatin1Char('&'));
            }
            if (box->defaultButton() != nullptr) {
                seen.DefaultButton = box->defaultButton()->text().remove(QLatin1Char('&'));
            }
        }
        Seen.push_back(seen);
        if (Queue.empty()) {
            ++Unanswered;
            dialog->reject();
            return;
        }
        TAnswer answer = std::move(Queue.front());
        Queue.pop_front();
        answer(*dialog);
        if (dialog->isVisible()) {
            dialog->reject();
        }
    }

    std::deque<TAnswer> Queue;
    QTimer Timer;
};

} // namespace ivok::test
