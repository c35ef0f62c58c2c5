// SPDX-License-Identifier: GPL-2.0-or-later
#include "name.h"

#include "dialog_frame.h"
#include "hash_password_style.h"
#include "mnemonics.h"
#include "widget_text.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace ivok {

namespace {
// Room in a title bar beside its caption: the frame's buttons and margins.
constexpr int kTitleRoom = 96;
} // namespace

TFormName::TFormName(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormName"));
    SetDialogFrame(this, false);
    setWindowTitle(QStringLiteral("Name :"));

    Name = new QLineEdit(this);
    Name->setObjectName(QStringLiteral("Name"));
    // Applies to SetText as well as typing: a longer text is cut to 40 characters.
    Name->setMaxLength(kMaxLength);
    Name->setAccessibleName(windowTitle());
    HashStyle = MakeHashPasswordStyle();
    // setStyle does not take ownership, so HashStyle has to live for as long as the edit uses it.
    Name->setStyle(HashStyle.get());

    ButtonOk = new QPushButton(QStringLiteral("Ok"), this);
    ButtonOk->setObjectName(QStringLiteral("ButtonOk"));
    ButtonOk->setDefault(true);
    ButtonCancel = new QPushButton(QStringLiteral("Cancel"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    // Keeps Enter with "Ok" even when "Cancel" has the focus.
    ButtonCancel->setAutoDefault(false);
    UpdateOkToolTip();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ButtonOk);
    buttons->addWidget(ButtonCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Name);
    layout->addLayout(buttons);

    connect(ButtonOk, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(ButtonCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });

    AssignMnemonics(this);
    setFixedSize(sizeHint());
}

// Members are destroyed before QObject deletes the child widgets, so Name outlives HashStyle.
TFormName::~TFormName() {
    // The edit refers to the style: give it back its own before the style goes.
    Name->setStyle(nullptr);
}

void TFormName::SetCaption(const std::string& caption) {
    setWindowTitle(ToQString(caption));
    // Wide enough for the whole caption in the title bar, beside the frame's own buttons.
    const int titleWidth = fontMetrics().horizontalAdvance(windowTitle()) + kTitleRoom;
    // Worked out afresh for each caption, so a shorter one narrows the dialog again. With a size
    // hint of 200 and a caption 150 pixels wide, the width is 150 + 96 = 246.
    setFixedWidth(std::max(sizeHint().width(), titleWidth));
    // The box has no label of its own: the caption says what to type into it.
    Name->setAccessibleName(windowTitle());
}

void TFormName::SetText(const std::string& text) {
    Name->setText(ToQString(text));
}

std::string TFormName::Text() const {
    return FromQString(Name->text());
}

// Any character but 0 turns masking on, but the mask shown is '#' whichever is passed, since it
// comes from HashStyle. PassChar only remembers the value for PasswordChar().
void TFormName::SetPasswordChar(char passwordChar) {
    PassChar = passwordChar;
    Name->setEchoMode(passwordChar != 0 ? QLineEdit::Password : QLineEdit::Normal);
}

void TFormName::SetOkHint(const std::string& hint) {
    OkHint = hint;
    UpdateOkToolTip();
}

void TFormName::SetCancelHint(const std::string& hint) {
    ButtonCancel->setToolTip(ToQString(hint));
}

// The hint text is kept while hidden, so switching it on again brings back the latest one.
// PrepareNewName and AskPassword set the text but leave this switch alone.
void TFormName::SetOkHintsShown(bool shown) {
    OkShowHint = shown;
    UpdateOkToolTip();
}

void TFormName::UpdateOkToolTip() {
    ButtonOk->setToolTip(OkShowHint ? ToQString(OkHint) : QString());
}

// For a caller at left 100 and 801 wide, a dialog 300 wide goes to 100 + 501 / 2 = 350. A dialog
// larger than the caller gets a negative offset and sticks out on both sides.
QPoint TFormName::CentredPosition(const QRect& caller, const QSize& dialog) {
    return {caller.left() + (caller.width() - dialog.width()) / 2,
            caller.top() + (caller.height() - dialog.height()) / 2};
}

void TFormName::CentreOver(const QWidget* caller) {
    if (caller == nullptr) {
        return;
    }
    move(CentredPosition(caller->frameGeometry(), frameGeometry().size()));
}

void TFormName::PrepareNewName(const std::string& caption, const std::string& okHint,
                               const QWidget* over) {
    // The caption comes first because it sets the dialog's width, which CentreOver then uses.
    SetCaption(caption);
    CentreOver(over);
    SetText("");
    SetPasswordChar(0);
    SetOkHint(okHint);
    SetCancelHint("Cancel operation");
}

// Leaves the stored Ok hint and the Cancel hint as the previous caller set them.
void TFormName::PrepareRename(const std::string& currentName, const QWidget* over) {
    SetCaption("New name :");
    CentreOver(over);
    SetText(currentName);
    SetPasswordChar(0);
    SetOkHintsShown(false);
}

std::optional<std::string> TFormName::AskPassword(const std::string& caption, const QWidget* over) {
    SetCaption(caption);
    CentreOver(over);
    SetText("");
    SetPasswordChar('#');
    SetOkHint("Validate");
    SetCancelHint("Cancel");
    // Any result but mrOk gives nullopt. An empty password confirmed with "Ok" returns an empty
    // string, so callers can tell the two apart.
    if (exec() != mrOk) {
        return std::nullopt;
    }
    SetPasswordChar(0);
    return Text();
}

// The buttons, accept and reject all pass through here. Qt's Rejected (0) becomes mrCancel (2),
// and other results are kept.
void TFormName::done(int result) {
    QDialog::done(result == Rejected ? mrCancel : result);
}

} // namespace ivok
