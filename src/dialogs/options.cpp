// SPDX-License-Identifier: GPL-2.0-or-later
#include "options.h"

#include "about_page.h"
#include "accessible_names.h"
#include "buttons_page.h"
#include "dialog_frame.h"
#include "general_page.h"
#include "highlights_page.h"
#include "mnemonics.h"
#include "notify_page.h"
#include "sessions_page.h"
#include "speech_page.h"
#include "style_look_editor.h"
#include "styles_page.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace ivok {

TFormOptions::TFormOptions(TSettings settings, TMainParam& handOver,
                           const std::string& osVersionText, QWidget* parent)
    : QDialog(parent), Hooks(DefaultOptionsHooks(this)), SettingsFile(std::move(settings)),
      HandOverMain(handOver) {
    // Before any drop-down of the pages exists.
    RegisterNamedComboAccessible();
    setObjectName(QStringLiteral("FormOptions"));
    SetDialogFrame(this, true);
    setWindowTitle(QStringLiteral("IVOK Options"));

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    General = new TGeneralPage(OptionsState, Hooks, PageControl);
    Connections = new TSessionsPage(OptionsState, Hooks, SettingsFile, PageControl);
    Connections->SessionsListChanged = [this] { RefillGeneral(); };
    Styles1 = new TStylesPage(OptionsState, SettingsFile, Hooks, PageControl);
    Styles2 = new TButtonsPage(OptionsState, SettingsFile, Hooks, PageControl);
    connect(Styles1, &TStylesPage::StyleLoaded, Styles2, &TButtonsPage::ShowStyle);
    // The Sessions page lists the styles too.
    connect(Styles1, &TStylesPage::StyleListChanged, this, [this] { RefillSessions(); });
    About = new TAboutPage(osVersionText, PageControl);
    PageControl->addTab(General, QStringLiteral("General"));
    PageControl->addTab(Connections, QStringLiteral("Connections"));
    PageControl->addTab(Styles1, QStringLiteral("Styles"));
    PageControl->addTab(Styles2, QStringLiteral("More Styles"));
    PageControl->addTab(About, QStringLiteral("About"));
    PageControl->addTab(new TSpeechPage(SettingsFile, PageControl), QStringLiteral("Speech"));
    PageControl->addTab(new TNotifyPage(SettingsFile, PageControl),
                        QStringLiteral("Notifications"));
    PageControl->addTab(new THighlightsPage(SettingsFile, PageControl),
                        QStringLiteral("Highlights"));
    PageControl->setCurrentIndex(kPageGeneral);
    connect(PageControl, &QTabWidget::currentChanged, this, [this](int index) {
        const int leaving = ShownPage;
        ShownPage = index;
        PageControlChanging(leaving);
    });

    GenButtonOk = new QPushButton(QStringLiteral("Ok"), this);
    GenButtonOk->setObjectName(QStringLiteral("GenButtonOk"));
    GenButtonOk->setDefault(true);
    ButtonCancel = new QPushButton(QStringLiteral("Cancel"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    ButtonCancel->setAutoDefault(false);
    connect(GenButtonOk, &QPushButton::clicked, this,
            [this] { RunGuarded(Hooks, [this] { GenButtonOkClick(); }); });
    connect(ButtonCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });

    // Ok and Cancel are there with every page: their letters are kept from every page's.
    GenButtonOk->setText(QStringLiteral("&Ok"));
    ButtonCancel->setText(QStringLiteral("&Cancel"));
    for (int page = 0; page < PageControl->count(); ++page) {
        AssignMnemonics(PageControl->widget(page), QStringLiteral("oc"));
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(GenButtonOk);
    buttons->addWidget(ButtonCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl);
    layout->addLayout(buttons);

    setFixedSize(sizeHint());
    CentreOnScreen(this);
}

TFormOptions::~TFormOptions() {
    // The pages refer to the state, the hooks and the store: they go first, and the page changes
    // their removal makes are not page changes of the user's.
    disconnect(PageControl, nullptr, this, nullptr);
    delete PageControl;
}

void TFormOptions::SetNameDialog(TFormName* name) {
    Connections->SetNameDialog(name);
    Styles1->SetNameDialog(name);
}

void TFormOptions::SetButtonDialogs(TFormOptionsInsert* insert, TFormNB* editor) {
    Styles2->SetButtonDialogs(insert, editor);
}

void TFormOptions::SetGeneral(TMainParam param) {
    General->SetGeneral(std::move(param));
}

void TFormOptions::SetSessions(TMainParam param) {
    Connections->SetSessions(std::move(param));
}

void TFormOptions::SetStyles(TMainParam param) {
    Styles1->SetStyles(std::move(param));
}

void TFormOptions::RefillGeneral() {
    // Only the session chooser follows the list: what was typed on the page stays.
    if (!OptionsState.GeneralFilled) {
        SetGeneral(OptionsState.Working);
        return;
    }
    General->RefreshSessions();
}

void TFormOptions::RefillSessions() {
    // Only the style chooser follows the list: the session shown and its unsaved fields stay.
    Connections->RefreshStyles();
    OptionsState.SessionsFilled = true;
}

bool TFormOptions::ConStoreClick() {
    return Connections->ConStoreClick();
}

void TFormOptions::OpenOnNewSession() {
    FirstSession = true;
    PageControl->setCurrentIndex(kPageConnections);
}

void TFormOptions::MStStoreClick() {
    Styles2->MStStoreClick();
}

void TFormOptions::StyStoreClick() {
    Styles1->StyStoreClick();
}

void TFormOptions::showEvent(QShowEvent* event) {
    // A window shown again by the system (restored) is not a new show of the dialog.
    if (!event->spontaneous()) {
        RunGuarded(Hooks, [this] { FormShow(); });
        if (FirstSession) {
            // The name is asked once the dialog is on screen, over it.
            QMetaObject::invokeMethod(
                this, [this] { RunGuarded(Hooks, [this] { Connections->NewSessionToFill(); }); },
                Qt::QueuedConnection);
        }
    }
    QDialog::showEvent(event);
}

void TFormOptions::FormShow() {
    // Every show starts from what the file holds: values left by a cancelled show are not
    // taken by a later OK.
    OptionsState.GeneralFilled = false;
    OptionsState.SessionsFilled = false;
    OptionsState.StylesFilled = false;
    OptionsState.UnsavedSessions.clear();
    OptionsState.Working = HandOverMain;
    SetGeneral(OptionsState.Working);
    SetSessions(OptionsState.Working);
    SetStyles(OptionsState.Working);
    // The look editor opens on the first category, the size shown committed first.
    Styles1->Editor()->ChooseCategory(0);
}

void TFormOptions::PageControlChanging(int leaving) {
    // The buttons configuration is saved whenever its page is left.
    if (leaving == kPageMoreStyles) {
        RunGuarded(Hooks, [this] { MStStoreClick(); });
    }
}

void TFormOptions::GenButtonOkClick() {
    // Every check comes first: a failure keeps the dialog open on the page and field to mend,
    // and nothing is taken.
    if (!Connections->CheckFields()) {
        PageControl->setCurrentIndex(kPageConnections);
        Connections->RefusedField->setFocus();
        return;
    }
    if (!General->TakeAtOk()) {
        PageControl->setCurrentIndex(kPageGeneral);
        General->GenKATime->setFocus();
        return;
    }
    if (FirstSession && OptionsState.SessionSection.size() > 2) {
        // The first session made: it is the one the next starts run, and it runs now.
        OptionsState.Working.Autorun = true;
        OptionsState.Working.DefaultConfiguration = OptionsState.SessionSection;
    }
    FirstSession = false;
    // Each save reports its own failure; the others still run and the dialog closes with OK.
    RunGuarded(Hooks, [this] { ConStoreClick(); });
    Connections->DropUnsavedSessions();
    HandOverMain = OptionsState.Working;
    RunGuarded(Hooks, [this] { MStStoreClick(); });
    RunGuarded(Hooks, [this] { StyStoreClick(); });
    done(mrOk);
}

void TFormOptions::done(int result) {
    General->EndSample();
    if (result != mrOk) {
        // The session list is the main window's: a session never saved must not stay in it.
        Connections->DropUnsavedSessions();
    }
    QDialog::done(result == Rejected ? mrCancel : result);
}

} // namespace ivok
