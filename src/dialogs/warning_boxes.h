// The message boxes of the style and button pages, with their exact titles, icons, buttons and
// default button. Texts are Windows-1252.
#pragma once

#include <string>

class QWidget;

namespace ivok {

// "IVOK Warning :", a warning icon and an OK button.
void ShowWarning(QWidget* parent, const std::string& text);
// "IVOK Warning :", a question icon, Yes and No with No the default; true on Yes.
bool AskWarningYesNo(QWidget* parent, const std::string& text);
// A plain box: the program's title, no icon, an OK button.
void ShowPlainMessage(QWidget* parent, const std::string& text);

} // namespace ivok
