// SPDX-License-Identifier: GPL-2.0-or-later
// The Connections page of the options dialog: the sessions, one edited at a time. Copy, Rename
// and Delete change the settings file at once; New reaches it when the session is saved. The
// session list is the program's one list, so every change to it is the main window's at once.
#pragma once

#include "options_hooks.h"
#include "options_state.h"

#include <QWidget>
#include <functional>
#include <optional>
#include <string>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStyle;
class QToolButton;

namespace ivok {

class TFormName;

// Why a session name typed into the prompt is refused, if it is.
enum class TNameRefusal { None, Empty, Unstorable, Taken };
// `name` as the section "C_" + name would stand in `sessions`; `current` is the section being
// renamed, which may keep its own name in another letter case.
TNameRefusal RefuseSessionName(const std::string& name, const NameList& sessions,
                               const std::string& current = {});

// Why a name is refused, as the user is told; nothing for an empty name (the prompt is just
// shown again) or an accepted one.
const char* RefusalText(TNameRefusal refusal);

// Trims leading and trailing blanks and control characters.
std::string TrimName(const std::string& text);

class TSessionsPage : public QWidget {
    Q_OBJECT
public:
    TSessionsPage(TOptionsState& state, TOptionsHooks& hooks, TSettings& settings,
                  QWidget* parent = nullptr);
    ~TSessionsPage() override;

    // The one-line prompt that New, Rename and Copy show (created after the dialog).
    void SetNameDialog(TFormName* name) { FormName = name; }
    // Run after each New, Rename, Copy and Delete: the General page lists the sessions again.
    std::function<void()> SessionsListChanged;

    // Fills the page from `param` unless the Sessions filled mark is set; sets the mark.
    void SetSessions(TMainParam param);
    void SetSessionsParam(const TConfigParam& param);
    void SetLinkParam(const TLinkParam& link);
    void ConListClick();
    void ConNewClick();
    void ConRenClick();
    void ConCopyClick();
    void ConDelClick();
    // "Save this session"; also run by the dialog's OK. False, with the error shown and the
    // focus in the field to mend, when a field is missing; nothing is written then.
    bool ConStoreClick();
    // The session shown, as it would be saved; nothing, with the error shown, when a field is
    // missing.
    std::optional<TConfigParam> CheckFields();
    // The style list changed: the style chooser lists it again, keeping its choice; nothing
    // else on the page changes.
    void RefreshStyles();
    // Sessions made by New and never saved leave the list (and the autorun chooser); autorun
    // on one of them moves to the first session left, or goes off.
    void DropUnsavedSessions();
    // New, then an empty server to type with the focus in it. False when no session was made.
    bool NewSessionToFill();

    QToolButton* ConNew = nullptr;
    QToolButton* ConRen = nullptr;
    QToolButton* ConDel = nullptr;
    QToolButton* ConCopy = nullptr;
    QListWidget* ConList = nullptr;
    QLineEdit* ConServer = nullptr;
    QLineEdit* ConPort = nullptr;
    QLineEdit* ConLogin = nullptr;
    QLineEdit* ConPassword = nullptr;
    QComboBox* ConStyles = nullptr;
    QLineEdit* ConBootCmd = nullptr;
    QCheckBox* ConTls = nullptr;       // next to the port: an encrypted link
    QCheckBox* ConReconnect = nullptr; // come back by itself after a lost connection
    QPushButton* ConStore = nullptr;
    // The field the last refused save wants mended.
    QWidget* RefusedField = nullptr;

private:
    void CreateControls();
    // Adds `name` to ConList at its sorted place and selects it.
    void AddAndSelect(const QString& name);
    void SelectRow(int row);
    QString SelectedName() const;
    // Asks for a name with the prompt as prepared by `prepare` until one is accepted by
    // `refuse`; nothing on Cancel.
    std::optional<std::string>
    AskName(const std::function<void()>& prepare,
            const std::function<TNameRefusal(const std::string&)>& refuse,
            const std::function<std::string(const std::string&)>& clean);
    void ShowError(const std::string& text);
    void ListChanged();

    TOptionsState& State;
    TOptionsHooks& Hooks;
    TSettings& Settings;
    TFormName* FormName = nullptr;
    std::unique_ptr<QStyle> HashStyle;
};

} // namespace ivok
