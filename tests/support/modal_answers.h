// SPDX-License-Identifier: GPL-2.0-or-later
// The one answerer of modal dialogs: each dialog that opens is recorded and answered, so no test
// ever waits for a person. A queued answer goes first; with none queued, the standing answers
// below; anything else is cancelled and counted in Unanswered.
#pragma once

#include "modal_result.h"

#include <QDialog>
#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace ivok::test {

// One modal dialog as the user saw it.
struct TSeenModal {
    QString Class; // class name of the dialog
    QString Title;
    QString Text; // a message box's text
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    QStringList Buttons;
    QString DefaultButton;
    bool IsBox = false; // a message box
};
using TSeenBox = TSeenModal;

class TModalAnswers : public QObject {
    Q_OBJECT
public:
    using TAnswer = std::function<void(QDialog&)>;

    TModalAnswers();

    void Then(TAnswer answer) { Queue.push_back(std::move(answer)); }
    // An answer for the very next dialog, before those queued.
    void Next(TAnswer answer) { Queue.push_front(std::move(answer)); }
    // A message box answered with its button `which` (cancelled when it has none).
    void ThenBox(QMessageBox::StandardButton which);
    bool AllUsed() const { return Queue.empty(); }

    // Class names of dialogs left to the test itself (a dialog the test is working in).
    QStringList Ignored;

    // Standing answers, for dialogs that come with nothing queued: a message box gets OK
    // (cancelled when it has no OK); the save dialog `LogPath` (cancelled when empty); the
    // password prompt `Password` (cancelled when unset); the session picker `Pick` (cancelled
    // when empty).
    QString LogPath;
    std::optional<QString> Password;
    QString Pick;

    std::vector<TSeenModal> Seen;
    std::vector<TSeenModal> Boxes() const; // the message boxes among them
    QStringList SeenFileDialogNames;       // the file dialog's names when it opened
    QString SeenFileDialogDirectory;
    std::vector<QString> PasswordCaptions;
    int Unanswered = 0;

private:
    void Poll();
    void AnswerStanding(QDialog& dialog);

    std::deque<TAnswer> Queue;
    QTimer Timer;
};

// The old name of the window tests.
using TModalAnswerer = TModalAnswers;

} // namespace ivok::test
