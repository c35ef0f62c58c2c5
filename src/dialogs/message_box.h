// SPDX-License-Identifier: GPL-2.0-or-later
// The program's modal message boxes: a TMessage shown exactly as described (title, text, icon,
// buttons, default button), the standard box for an error that escaped a handler, and the guard
// that shows it.
#pragma once

#include "message.h"
#include "version.h"

#include <QString>
#include <functional>
#include <string>

class QWidget;

namespace ivok {

// Shows the box modally and returns the button chosen; closing the box counts as Cancel or No
// when it has one, else OK.
TMsgResult ShowMessageBox(QWidget* parent, const TMessage& message);

// The error box for an exception that escaped a handler: the program title, an error icon and
// the exception's text.
TMessage StandardErrorMessage(std::string text);
void ShowStandardError(QWidget* parent, const QString& text);

// Runs a handler; an exception that escapes it is shown, as the standard error box, through
// `show`, and the program goes on.
void RunGuarded(const std::function<void()>& handler,
                const std::function<void(const TMessage&)>& show);

} // namespace ivok
