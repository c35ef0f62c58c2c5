// SPDX-License-Identifier: GPL-2.0-or-later
// The "More Styles" page of the options dialog: the command buttons of the style selected on
// the Styles page, whether its button bar shows, and "Save the buttons configuration". The
// edits stay in the working style until the page saves (the dialog saves it whenever the page
// is left, and at OK).
#pragma once

#include "options_hooks.h"
#include "options_state.h"
#include "settings.h"

#include <QWidget>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace ivok {

class TFormNB;
class TFormOptionsInsert;

// Leaving the page saves its buttons, also when the dialog is then cancelled: the page says so.
inline constexpr const char* kSavedWhenLeftText = "Buttons are saved when you leave this page.";

class TButtonsPage : public QWidget {
    Q_OBJECT
public:
    TButtonsPage(TOptionsState& state, TSettings& settings, TOptionsHooks& hooks,
                 QWidget* parent = nullptr);
    ~TButtonsPage() override;

    // The program's insert choice and button editor (created after the dialog); the page makes
    // its own until it is given them.
    void SetButtonDialogs(TFormOptionsInsert* insert, TFormNB* editor) {
        InsertForm = insert;
        EditorForm = editor;
    }

    // The Styles page loaded a style into the working style: its name goes on the label and
    // its buttons are shown. An empty name means there is no style to edit.
    void ShowStyle(const QString& name);
    void SetMoreStylesParams(const TStyleParam& style);
    void MstUpDownClick();
    void MStCheckButtonClick();
    void MStNewClick();
    void MStChangeClick();
    void MStDelClick();
    // Writes the buttons-shown flag and the buttons of the working style into its section.
    void MStStoreClick();

    QLabel* MStLabel = nullptr;
    QCheckBox* MStCheckButton = nullptr;
    QLabel* MstButton = nullptr;
    QSpinBox* MstUpDown = nullptr;
    QToolButton* MStNew = nullptr;
    QToolButton* MStChange = nullptr;
    QToolButton* MStDel = nullptr;
    QLineEdit* MStButtonName = nullptr;
    QLineEdit* MStButtonCmd = nullptr;
    QPushButton* MStStore = nullptr;
    // Says that leaving the page saves, whatever button later closes the dialog.
    QLabel* MStSavedNote = nullptr;

private:
    TFormOptionsInsert& Insert();
    TFormNB& Editor();
    void ShowButton(int number);
    void ShowNoButton();
    void SetUpDown(int position);

    TOptionsState& St;
    TSettings& Settings;
    TOptionsHooks& Hooks;
    TFormOptionsInsert* InsertForm = nullptr;
    TFormNB* EditorForm = nullptr;
    std::unique_ptr<TFormOptionsInsert> OwnInsert;
    std::unique_ptr<TFormNB> OwnEditor;
    int Number = 0;
    bool Filling = false;
};

} // namespace ivok
