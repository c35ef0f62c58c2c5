// SPDX-License-Identifier: GPL-2.0-or-later
#include "message_box.h"

#include "accessible_names.h"
#include "widget_text.h"

#include <QMessageBox>
#include <QPushButton>
#include <exception>

namespace ivok {

namespace {

// Turns a TMessage into a modal QMessageBox and the button pressed back into a TMsgResult. Yes/No
// boxes are handled apart from those with Ok and an optional Cancel. RunGuarded wraps a caught
// error with StandardErrorMessage and leaves the showing to its callback, while ShowStandardError
// takes a QString and opens a box itself.
QMessageBox::Icon BoxIcon(TMsgIcon icon) {
    switch (icon) {
    case TMsgIcon::Error:
        return QMessageBox::Critical;
    case TMsgIcon::Warning:
        return QMessageBox::Warning;
    case TMsgIcon::Information:
        return QMessageBox::Information;
    case TMsgIcon::Question:
        return QMessageBox::Question;
    case TMsgIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

TMsgResult ShowMessageBox(QWidget* parent, const TMessage& message) {
    QMessageBox box(parent);
    box.setWindowTitle(ToQString(message.Title));
    box.setText(ToQString(message.Text));
    // The default format guesses, and could render a text that looks like HTML as markup.
    box.setTextFormat(Qt::PlainText);
    box.setIcon(BoxIcon(message.Icon));
    NameBoxIcon(box);
    if (message.Buttons == TMsgButtons::YesNo) {
        QPushButton* yes = box.addButton(QMessageBox::Yes);
        QPushButton* no = box.addButton(QMessageBox::No);
        box.setEscapeButton(no);
        // "Yes" is the default unless the message names No, so a DefaultButton of Ok also gives
        // "Yes".
        box.setDefaultButton(message.DefaultButton == TMsgResult::No ? no : yes);
        box.exec();
        return box.clickedButton() == yes ? TMsgResult::Yes : TMsgResult::No;
    }
    QPushButton* ok = box.addButton(QMessageBox::Ok);
    QPushButton* cancel = nullptr;
    if (message.Buttons == TMsgButtons::OkCancel) {
        cancel = box.addButton(QMessageBox::Cancel);
        box.setEscapeButton(cancel);
    } else {
        box.setEscapeButton(ok);
    }
    // Cancel can be the default only if the box has that button; otherwise the request falls back
    // to Ok.
    box.setDefaultButton(message.DefaultButton == TMsgResult::Cancel && cancel != nullptr ? cancel
                                                                                          : ok);
    box.exec();
    if (box.clickedButton() == ok) {
        return TMsgResult::Ok;
    }
    // Reached when Ok was not the button clicked. A box without Cancel still reports Ok, so
    // callers never get a result the box did not offer.
    return cancel != nullptr ? TMsgResult::Cancel : TMsgResult::Ok;
}

TMessage StandardErrorMessage(std::string text) {
    return {kProgramTitle, std::move(text), TMsgIcon::Error, TMsgButtons::Ok, TMsgResult::Ok};
}

void ShowStandardError(QWidget* parent, const QString& text) {
    // The text as it came (a system's message may hold any character).
    QMessageBox box(QMessageBox::Critical, QString::fromLatin1(kProgramTitle), text,
                    QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    NameBoxIcon(box);
    box.exec();
}

void RunGuarded(const std::function<void()>& handler,
                const std::function<void(const TMessage&)>& show) {
    // Only exceptions derived from std::exception are caught; others, and those thrown by show
    // itself, pass on to the caller.
    try {
        handler();
    } catch (const std::exception& error) {
        show(StandardErrorMessage(error.what()));
    }
}

} // namespace ivok
