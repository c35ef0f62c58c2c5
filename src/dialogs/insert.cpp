// SPDX-License-Identifier: GPL-2.0-or-later
#include "insert.h"

#include "dialog_frame.h"
#include "mnemonics.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ivok {

// Asks whether a new button goes before or after a numbered one and reports the choice as the
// dialog's result. The caller runs Prepare before each showing, since the dialog keeps its state
// between uses. The three buttons, accept and reject all end in done, which settles the value that
// exec returns.
TFormOptionsInsert::TFormOptionsInsert(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormOptionsInsert"));
    SetDialogFrame(this, false);
    setWindowTitle(QStringLiteral(" IVOK : New button"));

    Label1 = new QLabel(QStringLiteral("Insert a button before or after button "), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Number = new QLabel(QStringLiteral("1"), this);
    Number->setObjectName(QStringLiteral("Number"));
    Button1 = new QPushButton(QStringLiteral("Before"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("After"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button3 = new QPushButton(QStringLiteral("Cancel"), this);
    Button3->setObjectName(QStringLiteral("Button3"));
    // Push buttons in a dialog are auto-default, so a focused one would take over as the default.
    // With this off, Enter stays with "Before".
    for (QPushButton* button : {Button2, Button3}) {
        button->setAutoDefault(false);
    }

    auto* text = new QHBoxLayout;
    text->addWidget(Label1);
    text->addWidget(Number);
    text->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    buttons->addWidget(Button3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(text);
    layout->addLayout(buttons);

    connect(Button1, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(Button2, &QPushButton::clicked, this, [this] { done(mrYes); });
    connect(Button3, &QPushButton::clicked, this, [this] { done(mrCancel); });

    AssignMnemonics(this);
    setFixedSize(sizeHint());
    CentreOnScreen(this);
}

void TFormOptionsInsert::Prepare(int buttonNumber) {
    Button1->setDefault(true);
    Button2->setDefault(false);
    Button3->setDefault(false);
    // Disabled first, then enabled for a positive number: Prepare(0) leaves only "After" and
    // "Cancel" to press, while Prepare(3) offers all three.
    Button1->setEnabled(false);
    Number->setText(QString::number(buttonNumber));
    if (buttonNumber > 0) {
        Button1->setEnabled(true);
    }
}

// Qt's Rejected is 0, the same as mrNone, so it is turned into mrCancel (2) for callers that
// compare with it. mrOk and mrYes pass unchanged.
void TFormOptionsInsert::done(int result) {
    QDialog::done(result == Rejected ? mrCancel : result);
}

} // namespace ivok
