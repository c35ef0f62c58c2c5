// SPDX-License-Identifier: GPL-2.0-or-later
// The program's modal message boxes: a TMessage shown exactly as described (title, text, icon,
// buttons, default button), and the standard box for an error that escaped a handler.
#pragma once

#include "version.h"
#include "view.h"

#include <QString>

class QMessageBox;
class QWidget;

namespace ivok {

inline constexpr const char* kApplicationTitle = "IVOK " IVOK_VERSION;

// Shows the box modally and returns the button chosen; closing the box counts as Cancel when
// it has one, else OK.
TMsgResult ShowMessageBox(QWidget* parent, const TMessage& message);

// The error box for an exception that escaped a handler: the application title, an error
// icon and the exception's text.
void ShowStandardError(QWidget* parent, const QString& text);

} // namespace ivok
