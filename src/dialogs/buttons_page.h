// The "More Styles" page of the options dialog: the command buttons of the style selected on
// the Styles page, whether its button bar shows, and "Save the buttons configuration". The
// edits stay in the working style until the page saves; leaving the page saves.
#pragma once

#include "options_state.h"
#include "settings.h"

#include <QWidget>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QToolButton;

namespace ivok {

class TFormNB;
class TFormOptionsInsert;

class TButtonsPage : public QWidget {
    Q_OBJECT
public:
    // `insert` and `editor` are the program's insert choice and button editor; the page makes
    // its own when they are not given.
    TButtonsPage(TOptionsState& state, TSettings& settings, QWidget* parent = nullptr,
                 TFormOptionsInsert* insert = nullptr, TFormNB* editor = nullptr);
    ~TButtonsPage() override;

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

    // The number of the button shown, counted from 1; 0 when the style has none.
    int ShownNumber() const { return Number; }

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

private:
    TFormOptionsInsert& Insert();
    TFormNB& Editor();
    void ShowButton(int number);
    void ShowNoButton();
    void SetUpDown(int position);

    TOptionsState& St;
    TSettings& Settings;
    TFormOptionsInsert* InsertForm;
    TFormNB* EditorForm;
    std::unique_ptr<TFormOptionsInsert> OwnInsert;
    std::unique_ptr<TFormNB> OwnEditor;
    int Number = 0;
    bool Filling = false;
};

// Leaving `page` for another page of `pages` saves the buttons, whatever closes the dialog then.
void SaveButtonsWhenLeft(QTabWidget& pages, TButtonsPage& page);

} // namespace ivok
