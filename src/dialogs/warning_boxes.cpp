/*
 * Builds modal message boxes on the stack under one of two fixed titles and returns once the user
 * has closed them.
 */
#include "warning_boxes.h"

#include "widget_text.h"

#include <QMessageBox>

namespace ivok {

namespace {

constexpr const char* kWarningTitle = "IVOK Warning :";
constexpr const char* kProgramTitle = "IVOK 0.3.10";

void ShowOk(QWidget* parent, QMessageBox::Icon icon, const char* title, const std::string& text) {
    QMessageBox box(icon, QString::fromLatin1(title), ToQString(text), QMessageBox::Ok, parent);
    // With Qt's default format a text that looks like markup would be rendered as rich text.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace

void ShowWarning(QWidget* parent, const std::string& text) {
    ShowOk(parent, QMessageBox::Warning, kWarningTitle, text);
}

bool AskWarningYesNo(QWidget* parent, const std::string& text) {
    QMessageBox box(QMessageBox::Question, QString::fromLatin1(kWarningTitle), ToQString(text),
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::No);
    // Escape or closing the window counts as No, so true takes a press on Yes.
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void ShowPlainMessage(QWidget* parent, const std::string& text) {
    ShowOk(parent, QMessageBox::NoIcon, kProgramTitle, text);
}

} // namespace ivok
