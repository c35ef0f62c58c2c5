// SPDX-License-Identifier: GPL-2.0-or-later
// TFormOptions: the tabbed options dialog. Created once at start-up, right after the main
// window, and shown modally whenever the user asks for the options. It edits a working copy of
// the preferences taken from the hand-over set at each show and gives it back on OK; the pages
// write sessions, styles and buttons to the settings file themselves.
#pragma once

#include "modal_result.h"
#include "options_hooks.h"
#include "options_state.h"
#include "settings.h"

#include <QDialog>
#include <string>

class QPushButton;
class QTabWidget;

namespace ivok {

class TAboutPage;
class TButtonsPage;
class TFormName;
class TFormNB;
class TFormOptionsInsert;
class TGeneralPage;
class TSessionsPage;
class TStylesPage;

class TFormOptions : public QDialog {
    Q_OBJECT
public:
    // Page indexes of PageControl.
    static constexpr int kPageGeneral = 0;
    static constexpr int kPageConnections = 1;
    static constexpr int kPageStyles = 2;
    static constexpr int kPageMoreStyles = 3;
    static constexpr int kPageAbout = 4;

    // `handOver` is the main window's hand-over preferences, which must outlive the dialog;
    // `osVersionText` the OS version text computed at start-up (Windows-1252).
    TFormOptions(TSettings settings, TMainParam& handOver, const std::string& osVersionText,
                 QWidget* parent = nullptr);
    ~TFormOptions() override;

    // The one-line prompt, created after this dialog.
    void SetNameDialog(TFormName* name);
    // The insert choice and the button editor, created after this dialog.
    void SetButtonDialogs(TFormOptionsInsert* insert, TFormNB* editor);

    // Page fills: each does nothing while its page's filled mark is set.
    void SetGeneral(TMainParam param);
    void SetSessions(TMainParam param);
    void SetStyles(TMainParam param);
    // The General page lists the sessions again (after a session is created, copied, renamed or
    // deleted).
    void RefillGeneral();
    // The Sessions page fills itself again from the working preferences (after the style list
    // changed).
    void RefillSessions();

    // The page saves OK runs, in this order.
    bool ConStoreClick();
    void MStStoreClick();
    void StyStoreClick();

    // OK: the General page's values, the working preferences into the hand-over set, the page
    // saves; then the dialog closes with OK. Minutes that are not an integer keep it open.
    void GenButtonOkClick();
    // Each show: the working preferences from the hand-over set, then the page fills.
    void FormShow();
    // The first start: the next show opens on the Connections page and asks at once for a new
    // session's name; OK with that session complete makes it the autorun session.
    void OpenOnNewSession();

    TOptionsState& State() { return OptionsState; }
    TSettings& Settings() { return SettingsFile; }
    TMainParam& HandOver() { return HandOverMain; }

    void done(int result) override;
    void reject() override { done(mrCancel); }
    void accept() override { GenButtonOkClick(); }

    // Replaced by the main window and the tests; the pages use the same set.
    TOptionsHooks Hooks;

    QTabWidget* PageControl = nullptr;
    TGeneralPage* General = nullptr;
    TSessionsPage* Connections = nullptr;
    TStylesPage* Styles1 = nullptr;
    TButtonsPage* Styles2 = nullptr;
    TAboutPage* About = nullptr;
    QPushButton* GenButtonOk = nullptr;
    QPushButton* ButtonCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void PageControlChanging(int leaving);

    TSettings SettingsFile;
    TMainParam& HandOverMain;
    TOptionsState OptionsState;
    int ShownPage = kPageGeneral;
    bool FirstSession = false;
};

} // namespace ivok
