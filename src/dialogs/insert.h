// SPDX-License-Identifier: GPL-2.0-or-later
// The before/after choice for a new command button: OK inserts before the button shown, Yes
// after it, anything else inserts nothing.
#pragma once

#include "modal_result.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace ivok {

class TFormOptionsInsert : public QDialog {
    Q_OBJECT
public:
    explicit TFormOptionsInsert(QWidget* parent = nullptr);

    // What the caller does before each showing: "Before" becomes the default button, `Number`
    // shows `buttonNumber`, and "Before" is enabled only when that number is above 0.
    void Prepare(int buttonNumber);

    void done(int result) override;
    void reject() override { done(mrCancel); }
    void accept() override { done(mrOk); }

    QLabel* Label1 = nullptr;       // "Insert a button before or after button "
    QLabel* Number = nullptr;       // the button number, "1" until set
    QPushButton* Button1 = nullptr; // "Before", result OK
    QPushButton* Button2 = nullptr; // "After", result Yes
    QPushButton* Button3 = nullptr; // "Cancel", result Cancel
};

} // namespace ivok
