// SPDX-License-Identifier: GPL-2.0-or-later
// The "Styles" page of the options dialog: the list of styles with New, Rename, Delete and Copy,
// and the look editor of the style selected, with "Save this style". New, Copy, Rename and
// Delete take effect at once, whatever button later closes the dialog.
#pragma once

#include "options_hooks.h"
#include "options_state.h"
#include "settings.h"

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QListWidget;
class QPushButton;
class QToolButton;

namespace ivok {

class TFormName;
class TStyleLookEditor;
class TStylePickers;

class TStylesPage : public QWidget {
    Q_OBJECT
public:
    // `pickers` are the font and colour pickers; the page makes its own when none are given.
    TStylesPage(TOptionsState& state, TSettings& settings, TOptionsHooks& hooks,
                QWidget* parent = nullptr, TStylePickers* pickers = nullptr);
    ~TStylesPage() override;

    // The one-line prompt that New, Rename and Copy show (created after the dialog); the page
    // makes its own until it is given one.
    void SetNameDialog(TFormName* name) { PromptForm = name; }

    // Fills the page, selecting the default session's style read again from the file; nothing
    // while the page is filled.
    void SetStyles(TMainParam param);
    // Loads the selected style (the first when none is) into the working style.
    void StyListClick();
    void StyNewClick();
    void StyCopyClick();
    void StyRenClick();
    void StyDelClick();
    // "Save this style": the font, the size shown, the looks and then the buttons.
    void StyStoreClick();

    TStyleLookEditor* Editor() const { return LookEditor; }
    // Another set of font and colour pickers (a test answers them); it must outlive the page.
    void SetPickers(TStylePickers& pickers);

    QToolButton* StyNew = nullptr;
    QToolButton* StyRen = nullptr;
    QToolButton* StyDel = nullptr;
    QToolButton* StyCopy = nullptr;
    QListWidget* StyList = nullptr;
    QPushButton* StyStore = nullptr;

signals:
    // The style list changed (New, Copy, Rename, Delete): the Sessions page lists the styles.
    void StyleListChanged();
    // A style was loaded into the working style; `name` is its shown name (empty: none).
    void StyleLoaded(const QString& name);

private:
    TFormName& Prompt();
    // Shows the prompt as `prepare` sets it until it gives a name `NameRefused` accepts;
    // `clean` turns the typed text into the name. Nothing on Cancel.
    std::optional<std::string> AskName(const std::function<void()>& prepare,
                                       const std::function<std::string(const std::string&)>& clean,
                                       const std::string& except = {});
    // The list item whose text equals `name`, letter case not regarded.
    int FindItem(const QString& name) const;
    // Adds `name` in its sorted place and selects it.
    void AddAndSelect(const QString& name);
    // A name that would break the style list or collide with another style; `except` is a
    // section the name may equal (the style being renamed).
    bool NameRefused(const std::string& name, const std::string& except = {}) const;
    NameList& Styles();
    // The end of every list operation: the page and the Sessions page are filled again.
    void RefillAfterListChange();

    TOptionsState& St;
    TSettings& Settings;
    TOptionsHooks& Hooks;
    TFormName* PromptForm = nullptr;
    std::unique_ptr<TFormName> OwnPrompt;
    std::unique_ptr<TStylePickers> OwnPickers;
    TStyleLookEditor* LookEditor = nullptr;
};

} // namespace ivok
