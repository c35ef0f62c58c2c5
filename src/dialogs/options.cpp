// SPDX-License-Identifier: GPL-2.0-or-later
#include "options.h"

#include "about_page.h"
#include "buttons_page.h"
#include "dialog_frame.h"
#include "general_page.h"
#include "sessions_page.h"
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
    OptionsState.GeneralFilled = false;
    SetGeneral(OptionsState.Working);
}

void TFormOptions::RefillSessions() {
    OptionsState.SessionsFilled = false;
    SetSessions(OptionsState.Working);
}

void TFormOptions::ConStoreClick() {
    Connections->ConStoreClick();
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
    }
    QDialog::showEvent(event);
}

void TFormOptions::FormShow() {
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
    if (!General->TakeAtOk()) {
        PageControl->setCurrentIndex(kPageGeneral);
        General->GenKATime->setFocus();
        return;
    }
    HandOverMain = OptionsState.Working;
    // Each save reports its own failure; the others still run and the dialog closes with OK.
    RunGuarded(Hooks, [this] { ConStoreClick(); });
    RunGuarded(Hooks, [this] { MStStoreClick(); });
    RunGuarded(Hooks, [this] { StyStoreClick(); });
    done(mrOk);
}

void TFormOptions::done(int result) {
    QDialog::done(result == Rejected ? mrCancel : result);
}

} // namespace ivok
