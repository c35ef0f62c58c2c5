// SPDX-License-Identifier: GPL-2.0-or-later
// The command button editor: a name (the caption) and the command the button sends.
#pragma once

#include "modal_result.h"

#include <QDialog>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace ivok {

class TFormNB : public QDialog {
    Q_OBJECT
public:
    explicit TFormNB(QWidget* parent = nullptr);

    // Texts are Windows-1252.
    void SetCaption(const std::string& caption);
    void SetButtonName(const std::string& name);
    void SetButtonCommand(const std::string& command);
    std::string ButtonName() const;
    std::string ButtonCommand() const;

    void done(int result) override;
    void reject() override { done(mrCancel); }
    void accept() override { done(mrOk); }

    QLabel* LabelName = nullptr; // "Button name :"
    QLabel* LabelCmd = nullptr;  // "Button Command :"
    QLineEdit* NBName = nullptr;
    QLineEdit* NBCmd = nullptr;
    QPushButton* NBButton1 = nullptr; // "Ok", result OK
    QPushButton* NBButton2 = nullptr; // "Cancel", result Cancel

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace ivok
