// SPDX-License-Identifier: GPL-2.0-or-later
#include "newbutton.h"

#include "dialog_frame.h"
#include "mnemonics.h"
#include "widget_text.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ivok {

// Lets the user edit a command button's name and command, converting between the callers' byte
// strings and the text in the two edits. The caller fills in the caption and both texts, runs the
// dialog, and reads the texts back if the result is mrOk. Nothing is checked or emptied here, so
// the edits keep their contents until they are set again.
TFormNB::TFormNB(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormNB"));
    SetDialogFrame(this, true);

    LabelName = new QLabel(QStringLiteral("Button name :"), this);
    NBName = new QLineEdit(this);
    NBName->setObjectName(QStringLiteral("NBName"));
    LabelCmd = new QLabel(QStringLiteral("Button Command :"), this);
    NBCmd = new QLineEdit(this);
    NBCmd->setObjectName(QStringLiteral("NBCmd"));
    // The buddies must be set before AssignMnemonics, which passes over labels without one.
    LabelName->setBuddy(NBName);
    LabelCmd->setBuddy(NBCmd);
    // Read before AssignMnemonics puts an "&" into the labels, so the accessible names stay plain.
    NBName->setAccessibleName(LabelName->text());
    NBCmd->setAccessibleName(LabelCmd->text());
    NBButton1 = new QPushButton(QStringLiteral("Ok"), this);
    NBButton1->setObjectName(QStringLiteral("NBButton1"));
    NBButton2 = new QPushButton(QStringLiteral("Cancel"), this);
    NBButton2->setObjectName(QStringLiteral("NBButton2"));
    // Neither button is the default one: Enter in an edit does not close the editor.
    for (QPushButton* button : {NBButton1, NBButton2}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }

    auto* layout = new QGridLayout(this);
    layout->addWidget(LabelName, 0, 0);
    layout->addWidget(NBName, 0, 1);
    layout->addWidget(LabelCmd, 1, 0);
    layout->addWidget(NBCmd, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(NBButton1);
    buttons->addWidget(NBButton2);
    // Row 2, one row high and two columns wide: the buttons span both labels and edits.
    layout->addLayout(buttons, 2, 0, 1, 2);
    layout->setColumnMinimumWidth(1, 260);

    connect(NBButton1, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(NBButton2, &QPushButton::clicked, this, [this] { done(mrCancel); });

    AssignMnemonics(this);
    // Measured after the captions are final and the size is then frozen, so the user cannot resize
    // the dialog.
    setFixedSize(sizeHint());
    CentreOnScreen(this);
}

void TFormNB::SetCaption(const std::string& caption) {
    setWindowTitle(ToQString(caption));
}

void TFormNB::SetButtonName(const std::string& name) {
    NBName->setText(ToQString(name));
}

void TFormNB::SetButtonCommand(const std::string& command) {
    NBCmd->setText(ToQString(command));
}

std::string TFormNB::ButtonName() const {
    return FromQString(NBName->text());
}

std::string TFormNB::ButtonCommand() const {
    return FromQString(NBCmd->text());
}

// A dialog shown again would keep the focus where it was left, perhaps on a button; this puts it
// back in the name edit.
void TFormNB::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    NBName->setFocus();
}

// Turns Qt's Rejected (0) into mrCancel (2), so exec returns a value from TModalResult when the
// dialog is dismissed.
void TFormNB::done(int result) {
    QDialog::done(result == Rejected ? mrCancel : result);
}

} // namespace ivok
