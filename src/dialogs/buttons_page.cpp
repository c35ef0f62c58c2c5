// SPDX-License-Identifier: GPL-2.0-or-later
#include "buttons_page.h"

#include "insert.h"
#include "newbutton.h"
#include "picture_button.h"
#include "widget_text.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace ivok {

namespace {

// Edits the buttons of St.WorkingStyle in memory, showing one at a time. ShowStyle fills the page;
// after that the editing handlers change the style first and then refresh the page through
// SetUpDown and ShowButton, or ShowNoButton once the list is empty. Number is the button shown,
// counted from 1 with 0 for none, while the slots of Button count from 0. On this page only
// MStStoreClick writes to the settings.
constexpr const char* kNone = "-None-";

// The field is disabled, so it only displays; the values are edited in the dialogs. The label
// needs its text beforehand, as it is copied here for the accessible name.
QLineEdit* ShownField(const char* objectName, QLabel* label, QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(QString::fromLatin1(objectName));
    field->setReadOnly(true);
    field->setEnabled(false);
    label->setBuddy(field);
    field->setAccessibleName(label->text());
    return field;
}

} // namespace

TButtonsPage::TButtonsPage(TOptionsState& state, TSettings& settings, TOptionsHooks& hooks,
                           QWidget* parent)
    : QWidget(parent), St(state), Settings(settings), Hooks(hooks) {
    setObjectName(QStringLiteral("Styles2"));

    MStLabel = new QLabel(this);
    MStLabel->setObjectName(QStringLiteral("MStLabel"));
    QFont bold = MStLabel->font();
    bold.setBold(true);
    MStLabel->setFont(bold);
    MStLabel->setToolTip(QStringLiteral("Choose the style with Styles box."));
    MStCheckButton = new QCheckBox(QStringLiteral("Enable button in this style :"), this);
    MStCheckButton->setObjectName(QStringLiteral("MStCheckButton"));
    MStCheckButton->setAccessibleName(MStCheckButton->text());

    auto* numberLabel = new QLabel(QStringLiteral("Button number : "), this);
    MstButton = new QLabel(QStringLiteral("0"), this);
    MstButton->setObjectName(QStringLiteral("MstButton"));
    MstButton->setAccessibleName(QStringLiteral("Button number"));
    MstUpDown = new QSpinBox(this);
    MstUpDown->setObjectName(QStringLiteral("MstUpDown"));
    MstUpDown->setAccessibleName(QStringLiteral("Button number"));
    MstUpDown->setWrapping(false);
    // The value 0 stands for no button until a style is loaded.
    MstUpDown->setRange(0, 0);
    numberLabel->setBuddy(MstUpDown);

    MStNew = PictureButton(QStyle::SP_FileIcon, "New button", "MStNew", this);
    MStChange =
        PictureButton(QStyle::SP_FileDialogContentsView, "Change this button", "MStChange", this);
    MStDel = PictureButton(QStyle::SP_TrashIcon, "Delete button", "MStDel", this);

    auto* nameLabel = new QLabel(QStringLiteral("Button name :"), this);
    MStButtonName = ShownField("MStButtonName", nameLabel, this);
    auto* cmdLabel = new QLabel(QStringLiteral("Button Command :"), this);
    MStButtonCmd = ShownField("MStButtonCmd", cmdLabel, this);
    MStStore = new QPushButton(QStringLiteral("Save the buttons configuration"), this);
    MStStore->setObjectName(QStringLiteral("MStStore"));
    MStStore->setAccessibleName(MStStore->text());
    MStSavedNote = new QLabel(QString::fromLatin1(kSavedWhenLeftText), this);
    MStSavedNote->setObjectName(QStringLiteral("MStSavedNote"));
    MStSavedNote->setWordWrap(true);

    auto* numberRow = new QHBoxLayout;
    numberRow->addWidget(numberLabel);
    numberRow->addWidget(MstButton);
    numberRow->addWidget(MstUpDown);
    numberRow->addStretch();
    for (QToolButton* button : {MStNew, MStChange, MStDel}) {
        numberRow->addWidget(button);
    }
    auto* fields = new QGridLayout;
    fields->addWidget(nameLabel, 0, 0);
    fields->addWidget(MStButtonName, 0, 1);
    fields->addWidget(cmdLabel, 1, 0);
    fields->addWidget(MStButtonCmd, 1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MStLabel);
    layout->addWidget(MStCheckButton);
    layout->addLayout(numberRow);
    layout->addLayout(fields);
    layout->addStretch();
    layout->addWidget(MStSavedNote);
    layout->addWidget(MStStore, 0, Qt::AlignRight);

    connect(MStCheckButton, &QCheckBox::toggled, this, [this] { MStCheckButtonClick(); });
    connect(MstUpDown, &QSpinBox::valueChanged, this, [this] {
        // Setting the range or value in code emits this signal too. Without the flag, SetUpDown
        // would call MstUpDownClick, which calls SetUpDown again.
        if (!Filling) {
            MstUpDownClick();
        }
    });
    connect(MStNew, &QToolButton::clicked, this, [this] { MStNewClick(); });
    connect(MStChange, &QToolButton::clicked, this, [this] { MStChangeClick(); });
    connect(MStDel, &QToolButton::clicked, this, [this] { MStDelClick(); });
    // A refused settings write is shown and the dialog goes on.
    connect(MStStore, &QPushButton::clicked, this,
            [this] { RunGuarded(Hooks, [this] { MStStoreClick(); }); });
}

// Deleting the two owned dialogs needs their full types, which are included here.
TButtonsPage::~TButtonsPage() = default;

// Makes the dialog on first use and keeps it for later ones. If InsertForm already points to a
// dialog, that one is used and nothing is made.
TFormOptionsInsert& TButtonsPage::Insert() {
    if (InsertForm == nullptr) {
        // The dialog has two owners, this pointer and its Qt parent. That works because members
        // are destroyed before the QWidget base, and a deleted child takes itself off its parent's
        // list.
        OwnInsert = std::make_unique<TFormOptionsInsert>(this);
        InsertForm = OwnInsert.get();
    }
    return *InsertForm;
}

// Works as Insert() does. New and Change share this one dialog, so each must set the caption and
// both fields before running it.
TFormNB& TButtonsPage::Editor() {
    if (EditorForm == nullptr) {
        OwnEditor = std::make_unique<TFormNB>(this);
        EditorForm = OwnEditor.get();
    }
    return *EditorForm;
}

void TButtonsPage::ShowStyle(const QString& name) {
    MStLabel->setText(name);
    // Without any style there is nothing to edit or save.
    setEnabled(!St.StyleSection.empty());
    // This may enable single controls, but under a disabled page they stay disabled, as Qt does
    // not let a child be enabled on its own.
    SetMoreStylesParams(St.WorkingStyle);
}

void TButtonsPage::SetUpDown(int position) {
    Filling = true;
    // Five buttons give 1 to 5, none gives 0 to 0. The range must come before the value, which is
    // clamped to it: going from two buttons to three, a 3 would otherwise end up as 2.
    MstUpDown->setRange(std::min(1, St.WorkingStyle.Count), St.WorkingStyle.Count);
    MstUpDown->setValue(position);
    Filling = false;
}

void TButtonsPage::ShowButton(int number) {
    Number = number;
    // The number must be at least 1: a 0 would turn into a huge index, and at() would throw.
    const TButtonStyle& button = St.WorkingStyle.Button.at(static_cast<std::size_t>(number - 1));
    MstButton->setText(QString::number(number));
    MStButtonName->setText(ToQString(button.Name));
    MStButtonCmd->setText(ToQString(button.Command));
}

void TButtonsPage::ShowNoButton() {
    Number = 0;
    SetUpDown(0);
    MstButton->setText(QStringLiteral("0"));
    MStButtonName->setText(QString::fromLatin1(kNone));
    MStButtonCmd->setText(QString::fromLatin1(kNone));
    MStDel->setEnabled(false);
}

void TButtonsPage::SetMoreStylesParams(const TStyleParam& style) {
    // If the tick changes, MStCheckButtonClick runs at once and writes the same value back to the
    // working style. If it does not change, no signal comes, so the controls are set below in
    // either case.
    MStCheckButton->setChecked(style.Buttons);
    const bool on = MStCheckButton->isChecked();
    for (QWidget* control : {static_cast<QWidget*>(MstButton), static_cast<QWidget*>(MstUpDown),
                             static_cast<QWidget*>(MStNew), static_cast<QWidget*>(MStDel)}) {
        control->setEnabled(on);
    }
    if (style.Count <= 0) {
        // Has to follow the loop above, which may have enabled Delete; with no buttons it must end
        // up disabled.
        ShowNoButton();
    } else {
        ShowButton(1);
        SetUpDown(1);
    }
}

void TButtonsPage::MstUpDownClick() {
    if (St.WorkingStyle.Count <= 0) {
        return;
    }
    // With buttons present the range starts at 1, so the value is a number ShowButton can take.
    SetUpDown(MstUpDown->value());
    ShowButton(MstUpDown->value());
}

void TButtonsPage::MStCheckButtonClick() {
    const bool on = MStCheckButton->isChecked();
    MStNew->setEnabled(on);
    // With no buttons there is nothing to step through or delete, so only New follows the tick.
    if (St.WorkingStyle.Count >= 1) {
        MstButton->setEnabled(on);
        MstUpDown->setEnabled(on);
        MStDel->setEnabled(on);
    }
    St.WorkingStyle.Buttons = on;
}

void TButtonsPage::MStNewClick() {
    TStyleParam& style = St.WorkingStyle;
    Editor().SetCaption(" IVOK : New button ");
    Insert().Prepare(Number);
    // The shift below writes one slot beyond the last button in use, so a full list has to stop
    // here.
    if (style.Count >= kMaxButtons) {
        Hooks.ShowMessage({kProgramTitle, "Too Many buttons !", TMsgIcon::None});
        return;
    }
    int place = 0;
    // Ok puts the new button at the current place, Yes after it. With button 3 shown, that is
    // place 3, moving the old one to 4, or place 4. In an empty list both give place 1.
    switch (Hooks.RunModal(Insert())) {
    case mrOk:
        place = std::max(Number, 1);
        break;
    case mrYes:
        place = Number + 1;
        break;
    default:
        return;
    }
    Editor().SetButtonName("");
    Editor().SetButtonCommand("");
    if (Hooks.RunModal(Editor()) != mrOk) {
        return;
    }
    // Runs from the top down so that no button is overwritten before it is copied. With four
    // buttons and place 2, slot 3 goes to 4, 2 to 3 and 1 to 2, which frees slot 1 for the new
    // button.
    for (int slot = style.Count; slot >= place; --slot) {
        style.Button.at(static_cast<std::size_t>(slot)) =
            style.Button.at(static_cast<std::size_t>(slot - 1));
    }
    style.Button.at(static_cast<std::size_t>(place - 1)) = {Editor().ButtonName(),
                                                            Editor().ButtonCommand()};
    // The count must rise before SetUpDown, which takes its upper limit from it.
    ++style.Count;
    SetUpDown(place);
    ShowButton(place);
    // The first button of a bar ticked on while empty: the number now has buttons to step.
    MstButton->setEnabled(MStCheckButton->isChecked());
    MstUpDown->setEnabled(MStCheckButton->isChecked());
    MStDel->setEnabled(true);
}

void TButtonsPage::MStChangeClick() {
    if (St.WorkingStyle.Count <= 0 || Number < 1) {
        return;
    }
    // The slot is written through this reference only after Ok, so any other answer leaves the
    // button as it was.
    TButtonStyle& button = St.WorkingStyle.Button.at(static_cast<std::size_t>(Number - 1));
    Editor().SetCaption(" IVOK : Change the button");
    Editor().SetButtonName(button.Name);
    Editor().SetButtonCommand(button.Command);
    if (Hooks.RunModal(Editor()) != mrOk) {
        return;
    }
    button = {Editor().ButtonName(), Editor().ButtonCommand()};
    ShowButton(Number);
}

void TButtonsPage::MStDelClick() {
    TStyleParam& style = St.WorkingStyle;
    if (style.Count <= 0 || Number < 1) {
        return;
    }
    if (!Hooks.ShowMessage({"IVOK Warning :", "Are you sure to delete   \nthis button ?",
                            TMsgIcon::Question, TMsgButtons::YesNo, TMsgResult::No})) {
        return;
    }
    int number = Number;
    // Closes the gap from the bottom up. Deleting button 2 of four copies slot 2 to 1 and then 3
    // to 2.
    for (int slot = number; slot < style.Count; ++slot) {
        style.Button.at(static_cast<std::size_t>(slot - 1)) =
            style.Button.at(static_cast<std::size_t>(slot));
    }
    // The last slot still holds a copy of the button that moved down, so it is emptied.
    style.Button.at(static_cast<std::size_t>(style.Count - 1)) = {};
    --style.Count;
    // After deleting 4 of 4 the page shows 3. After deleting 2 of 4 it stays on 2, which is now
    // the former button 3.
    if (number > style.Count) {
        --number;
    }
    if (style.Count > 0) {
        ShowButton(number);
        SetUpDown(number);
    } else {
        ShowNoButton();
    }
}

void TButtonsPage::MStStoreClick() {
    if (St.StyleSection.empty()) {
        return;
    }
    // Errors are not handled here: the click connection wraps this method in RunGuarded, and
    // another caller would need to do likewise.
    Settings.WriteButtonStyles(St.StyleSection, St.WorkingStyle);
}

} // namespace ivok
