// SPDX-License-Identifier: GPL-2.0-or-later
#include "modal_answers.h"

#include "name.h"
#include "select.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QListWidget>
#include <QPushButton>

namespace ivok::test {

// Polls every 2 ms for an active modal dialog, which works while the opening code is blocked
// because the dialog's own event loop keeps the timer running. Poll first records what the dialog
// shows, then runs the front of the queue or, with an empty queue, hands over to AnswerStanding.
// Either way the dialog should be closed when Poll returns, since one still open would be recorded
// again at the next tick.
TModalAnswers::TModalAnswers() {
    connect(&Timer, &QTimer::timeout, this, &TModalAnswers::Poll);
    Timer.start(2);
}

void TModalAnswers::ThenBox(QMessageBox::StandardButton which) {
    // A dialog that is no message box, or lacks the button, is left open here, and Poll then
    // rejects it.
    Then([which](QDialog& dialog) {
        auto* box = qobject_cast<QMessageBox*>(&dialog);
        QAbstractButton* button = box != nullptr ? box->button(which) : nullptr;
        if (button != nullptr) {
            button->click();
        }
    });
}

std::vector<TSeenModal> TModalAnswers::Boxes() const {
    std::vector<TSeenModal> boxes;
    for (const TSeenModal& seen : Seen) {
        if (seen.IsBox) {
            boxes.push_back(seen);
        }
    }
    return boxes;
}

void TModalAnswers::Poll() {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr || !dialog->isVisible() ||
        Ignored.contains(QString::fromLatin1(dialog->metaObject()->className()))) {
        return;
    }
    TSeenModal seen;
    seen.Class = QString::fromLatin1(dialog->metaObject()->className());
    seen.Title = dialog->windowTitle();
    if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
        seen.IsBox = true;
        seen.Text = box->text();
        seen.Icon = box->icon();
        for (QAbstractButton* button : box->buttons()) {
            // The "&" marks the shortcut letter, so "&Save" is recorded as "Save".
            seen.Buttons << button->text().remove(QLatin1Char('&'));
        }
        if (box->defaultButton() != nullptr) {
            seen.DefaultButton = box->defaultButton()->text().remove(QLatin1Char('&'));
        }
    }
    Seen.push_back(seen);
    if (Queue.empty()) {
        AnswerStanding(*dialog);
        return;
    }
    // The answer leaves the queue before it runs, so it can call Then or Next itself without the
    // wrong entry being removed afterwards.
    TAnswer answer = std::move(Queue.front());
    Queue.pop_front();
    answer(*dialog);
    if (dialog->isVisible()) {
        dialog->reject();
    }
}

void TModalAnswers::AnswerStanding(QDialog& dialog) {
    if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
        if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
            ok->click();
            return;
        }
    } else if (auto* files = qobject_cast<QFileDialog*>(&dialog)) {
        SeenFileDialogNames = files->selectedFiles();
        SeenFileDialogDirectory = files->directory().absolutePath();
        if (!LogPath.isEmpty()) {
            files->selectFile(LogPath);
            // accept() is protected in QFileDialog but public in QDialog; being virtual, the call
            // still runs the file dialog's version.
            static_cast<QDialog*>(files)->accept();
            return;
        }
    } else if (auto* name = qobject_cast<TFormName*>(&dialog)) {
        PasswordCaptions.push_back(name->windowTitle());
        if (Password) {
            name->SetText(Password->toStdString());
            name->done(mrOk);
            return;
        }
    } else if (auto* selection = qobject_cast<TFormSelection*>(&dialog)) {
        if (!Pick.isEmpty()) {
            const QList<QListWidgetItem*> found =
                selection->ListBox->findItems(Pick, Qt::MatchExactly);
            if (!found.isEmpty()) {
                selection->ListBox->setCurrentItem(found.first());
            }
            selection->ListBoxDblClick();
            return;
        }
    }
    // Reached when no branch above returned: a box without OK, an unset standing answer, or
    // another kind of dialog.
    ++Unanswered;
    dialog.reject();
}

} // namespace ivok::test
