// SPDX-License-Identifier: GPL-2.0-or-later
#include "sessions_page.h"

#include "accessible_names.h"
#include "hash_password_style.h"
#include "ini_file.h"
#include "modal_result.h"
#include "name.h"
#include "picture_button.h"
#include "quiet_list.h"
#include "shown_names.h"
#include "value_forms.h"
#include "widget_text.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace ivok {

namespace {

// Runs the session list and the fields of the session selected in it. A session is keyed by its
// section, "C_" plus the shown name: ConListClick sets State.SessionSection from the selected row
// and reads that section into the fields, and ConStoreClick checks the fields and writes them
// back. New, rename, copy and delete change both the list widget and the name list in
// State.Working, then call ListChanged. New alone writes no settings: its session waits in
// State.UnsavedSessions until it is stored, renamed or deleted, or DropUnsavedSessions takes it
// out.
constexpr int kItemHeight = 13;
constexpr int kLoginMaxLength = 8;

QLineEdit* NewEdit(const char* name, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    return edit;
}

// The cast matters for accented letters: where char is signed, 0xE9 is negative and would count as
// a blank.
bool IsBlank(char c) {
    return static_cast<unsigned char>(c) <= ' ';
}

// Removes the first item shown as `shown` (a hand-edited item need not start with "C_").
void EraseShown(NameList& list, const std::string& shown) {
    // Compares byte for byte, so case counts here, unlike in SameSection. An item too short to
    // hold a name after its prefix is taken as shown empty, which also keeps substr in range.
    const auto item = std::find_if(list.begin(), list.end(), [&shown](const std::string& section) {
        return (section.size() > 2 ? section.substr(2) : std::string()) == shown;
    });
    if (item != list.end()) {
        list.erase(item);
    }
}

// Sections match without regard to case: "C_Home" and "c_home" are the same session.
bool SameSection(const std::string& a, const std::string& b) {
    return ToQString(a).compare(ToQString(b), Qt::CaseInsensitive) == 0;
}

// The file's own list loses `deleted`; an autorun pointing at it moves to the first session
// left in the order the chooser shows them, or goes off when none is left. Written at once, so
// a dialog cancelled afterwards never leaves the file naming a session that is gone.
void ForgetSessionInFile(const TSettings& settings, const std::string& deleted) {
    static const std::string kMain = "Main";
    IniFile& file = settings.File_();
    IniBatch batch(file);
    // The list is read from the file and not taken from the working preferences, which may also
    // hold sessions made by New and not saved yet.
    NameList listed = forms::ParseList(file.ReadString(kMain, "AllConfigurations", ""));
    std::erase_if(listed,
                  [&deleted](const std::string& item) { return SameSection(item, deleted); });
    file.WriteString(kMain, "AllConfigurations", forms::FormatList(listed));
    if (SameSection(file.ReadString(kMain, "DefaultConfiguration", ""), deleted)) {
        const QStringList shown = SortedShownNames(listed);
        if (shown.isEmpty()) {
            file.WriteString(kMain, "Autorun", forms::FormatFlag(false));
            file.WriteString(kMain, "DefaultConfiguration", "");
        } else {
            // `listed` has already lost the deleted session, so the first name shown is one that
            // remains. The "C_" prefix is put back, as shown names go without it.
            file.WriteString(kMain, "DefaultConfiguration", "C_" + FromQString(shown.front()));
        }
    }
    batch.UpdateFile();
}

void EraseSection(NameList& list, const std::string& section) {
    std::erase_if(list, [&section](const std::string& item) { return SameSection(item, section); });
}

} // namespace

// Searches from each end for the first character that is not blank; base() turns the backward hit
// into the position just past it. For "  Home " that keeps positions 2 up to 6. In a text of
// blanks `first` is the end and `last` the beginning, so the comparison fails and the result is
// empty.
std::string TrimName(const std::string& text) {
    const auto first = std::find_if_not(text.begin(), text.end(), IsBlank);
    const auto last = std::find_if_not(text.rbegin(), text.rend(), IsBlank).base();
    return first < last ? std::string(first, last) : std::string();
}

// Null means there is nothing to tell the user. AskName then shows the prompt again without an
// error box, which is what happens for an empty name.
const char* RefusalText(TNameRefusal refusal) {
    switch (refusal) {
    case TNameRefusal::Unstorable:
        return "\"]\", \"=\" and \",\" cannot be part of a name.   ";
    case TNameRefusal::Taken:
        return "That name exists.   ";
    case TNameRefusal::None:
    case TNameRefusal::Empty:
        break;
    }
    return nullptr;
}

// Tests for a blank name first, then for characters that cannot be stored, then for a clash
// without regard to case. `current` is the section being renamed, and it does not clash with
// itself: "home" may become "Home". With an empty `current` no session is exempt.
TNameRefusal RefuseSessionName(const std::string& name, const NameList& sessions,
                               const std::string& current) {
    if (TrimName(name).empty()) {
        return TNameRefusal::Empty;
    }
    // The session list is stored with commas between its items; the section line cannot hold
    // "]", "=" or a line break.
    if (name.find_first_of(",]=\r\n") != std::string::npos) {
        return TNameRefusal::Unstorable;
    }
    const std::string section = "C_" + name;
    const QString wanted = ToQString(section);
    const QString own = ToQString(current);
    for (const std::string& item : sessions) {
        const QString held = ToQString(item);
        if (held.compare(wanted, Qt::CaseInsensitive) != 0) {
            continue;
        }
        if (!current.empty() && held.compare(own, Qt::CaseInsensitive) == 0) {
            continue;
        }
        return TNameRefusal::Taken;
    }
    return TNameRefusal::None;
}

TSessionsPage::TSessionsPage(TOptionsState& state, TOptionsHooks& hooks, TSettings& settings,
                             QWidget* parent)
    : QWidget(parent), State(state), Hooks(hooks), Settings(settings) {
    setObjectName(QStringLiteral("Connections"));
    CreateControls();

    // The handlers can write settings and so can fail, and an exception must not escape from a Qt
    // slot: each one runs inside RunGuarded. `handler` is captured by value because the connection
    // outlives this constructor.
    const auto guarded = [this](void (TSessionsPage::*handler)()) {
        return [this, handler] { RunGuarded(Hooks, [this, handler] { (this->*handler)(); }); };
    };
    connect(ConNew, &QToolButton::clicked, this, guarded(&TSessionsPage::ConNewClick));
    connect(ConRen, &QToolButton::clicked, this, guarded(&TSessionsPage::ConRenClick));
    connect(ConDel, &QToolButton::clicked, this, guarded(&TSessionsPage::ConDelClick));
    connect(ConCopy, &QToolButton::clicked, this, guarded(&TSessionsPage::ConCopyClick));
    connect(ConStore, &QPushButton::clicked, this,
            [this] { RunGuarded(Hooks, [this] { ConStoreClick(); }); });
    // A row change made by the user or by code runs ConListClick, unless the list's signals are
    // blocked as in SelectRow.
    connect(ConList, &QListWidget::currentRowChanged, this, guarded(&TSessionsPage::ConListClick));
}

TSessionsPage::~TSessionsPage() {
    // The password box refers to the style: give it back its own before the style goes.
    ConPassword->setStyle(nullptr);
}

void TSessionsPage::CreateControls() {
    // Controls are created in the order the tab key visits them.
    auto* sessions = new QGroupBox(QStringLiteral(" Sessions : "), this);
    ConNew = PictureButton(QStyle::SP_FileIcon, "New session", "ConNew", sessions);
    ConRen =
        PictureButton(QStyle::SP_FileDialogDetailedView, "Rename a session", "ConRen", sessions);
    ConDel = PictureButton(QStyle::SP_TrashIcon, "Delete a session", "ConDel", sessions);
    ConCopy = PictureButton(QStyle::SP_FileLinkIcon, "Copy a session", "ConCopy", sessions);
    ConList = new TQuietList(sessions);
    ConList->setObjectName(QStringLiteral("ConList"));
    ConList->setAccessibleName(QStringLiteral("Sessions"));
    ConList->setUniformItemSizes(true);
    ConList->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* buttons = new QHBoxLayout;
    for (QToolButton* button : {ConNew, ConRen, ConDel, ConCopy}) {
        buttons->addWidget(button);
    }
    buttons->addStretch();
    auto* sessionsLayout = new QVBoxLayout(sessions);
    sessionsLayout->addLayout(buttons);
    sessionsLayout->addWidget(ConList);

    auto* config = new QGroupBox(QStringLiteral(" Session configuration : "), this);
    ConServer = NewEdit("ConServer", config);
    ConPort = NewEdit("ConPort", config);
    ConTls = new QCheckBox(QStringLiteral("TLS"), config);
    ConTls->setObjectName(QStringLiteral("ConTls"));
    ConTls->setAccessibleName(QStringLiteral("Encrypted link (TLS)"));
    ConLogin = NewEdit("ConLogin", config);
    ConLogin->setMaxLength(kLoginMaxLength);
    ConPassword = NewEdit("ConPassword", config);
    ConPassword->setEchoMode(QLineEdit::Password);
    HashStyle = MakeHashPasswordStyle();
    // setStyle takes no ownership, so HashStyle must keep the style alive for as long as the box
    // uses it.
    ConPassword->setStyle(HashStyle.get());
    ConStyles = new QComboBox(config);
    ConStyles->setObjectName(QStringLiteral("ConStyles"));
    ConStyles->setEditable(false);
    ConBootCmd = NewEdit("ConBootCmd", config);
    ConBootCmd->setToolTip(
        QStringLiteral("use '\\n' for multiples commands : Coucou !\\n$LOGIN est la !"));
    ConReconnect =
        new QCheckBox(QStringLiteral("Reconnect by itself when the connection is lost"), config);
    ConReconnect->setObjectName(QStringLiteral("ConReconnect"));
    ConStore = new QPushButton(QStringLiteral("Save this session"), config);
    ConStore->setObjectName(QStringLiteral("ConStore"));
    ConStore->setAutoDefault(false);
    auto* form = new QFormLayout(config);
    const std::pair<const char*, QWidget*> rows[] = {
        {"Server :", ConServer},     {"Port :", ConPort},    {"Login :", ConLogin},
        {"Password :", ConPassword}, {"Style :", ConStyles}, {"At login, send :", ConBootCmd}};
    for (const auto& [caption, field] : rows) {
        auto* label = new QLabel(QLatin1String(caption), config);
        label->setBuddy(field);
        // The port shares its row with the TLS box, so the row takes a layout instead of the field
        // alone. The stretch of 1 gives the spare width to the port.
        if (field == ConPort) {
            auto* port = new QHBoxLayout;
            port->addWidget(ConPort, 1);
            port->addWidget(ConTls);
            form->addRow(label, port);
            continue;
        }
        form->addRow(label, field);
    }
    form->addRow(ConReconnect);
    NameCombo(*ConStyles, ComboName(*ConStyles));
    form->addRow(ConStore);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(sessions, 1);
    layout->addWidget(config, 2);
}

QString TSessionsPage::SelectedName() const {
    const QListWidgetItem* item = ConList->currentItem();
    return item != nullptr ? item->text() : QString();
}

// Moves the selection without running ConListClick. State.SessionSection and the fields still
// belong to the former session until the caller runs ConListClick itself.
void TSessionsPage::SelectRow(int row) {
    const QSignalBlocker quiet(ConList);
    ConList->setCurrentRow(row);
}

// Finds the row from the names now in the widget, so the list stays sorted without being filled
// again. The name list in State.Working is left to the caller.
void TSessionsPage::AddAndSelect(const QString& name) {
    QStringList names;
    for (int row = 0; row < ConList->count(); ++row) {
        names.push_back(ConList->item(row)->text());
    }
    const int row = SortedRow(names, name);
    auto* item = new QListWidgetItem(name);
    item->setSizeHint(QSize(0, kItemHeight));
    ConList->insertItem(row, item);
    SelectRow(row);
}

void TSessionsPage::SetSessions(TMainParam param) {
    if (State.SessionsFilled) {
        return;
    }
    // Clearing and filling can change the current row, and each change would read a session from
    // the settings. With signals blocked, the one call of ConListClick at the end does it once.
    const QSignalBlocker quiet(ConList);
    ConList->clear();
    if (param.Configurations) {
        for (const QString& name : SortedShownNames(*param.Configurations)) {
            auto* item = new QListWidgetItem(name, ConList);
            item->setSizeHint(QSize(0, kItemHeight));
        }
    }
    ConStyles->clear();
    if (param.Styles) {
        ConStyles->addItems(SortedShownNames(*param.Styles));
    }
    const QString wanted = ShownName(param.DefaultConfiguration);
    // The first row stands in when the default session is not listed.
    int row = 0;
    for (int i = 0; i < ConList->count(); ++i) {
        if (ConList->item(i)->text().compare(wanted, Qt::CaseInsensitive) == 0) {
            row = i;
            break;
        }
    }
    ConList->setCurrentRow(ConList->count() > 0 ? row : -1);
    ConListClick();
    State.SessionsFilled = true;
}

void TSessionsPage::SetSessionsParam(const TConfigParam& param) {
    ConServer->setText(ToQString(param.Server));
    ConPort->setText(ToQString(param.Port));
    ConLogin->setText(ToQString(param.Login));
    ConPassword->setText(ToQString(param.Password));
    ConBootCmd->setText(ToQString(param.BootCmd));
    // A style that is no longer listed gives -1 and leaves the chooser empty; CheckFields refuses
    // the session until one is chosen.
    ConStyles->setCurrentIndex(ConStyles->findText(ShownName(param.Style), Qt::MatchFixedString));
}

void TSessionsPage::SetLinkParam(const TLinkParam& link) {
    ConTls->setChecked(link.Tls);
    ConReconnect->setChecked(link.Reconnect);
}

// Points State.SessionSection at the selected row and replaces what the fields show, so edits not
// stored are lost when the row changes. With no row selected the section is just "C_"; the
// dialog's Ok handler tests for more than two characters before it makes a section the autorun
// session.
void TSessionsPage::ConListClick() {
    State.SessionSection = "C_" + FromQString(SelectedName());
    TConfigParam param;
    Settings.ReadConfigParam(param, State.SessionSection);
    SetSessionsParam(param);
    TLinkParam link;
    Settings.ReadLinkParam(link, State.SessionSection);
    SetLinkParam(link);
}

void TSessionsPage::ListChanged() {
    if (SessionsListChanged) {
        SessionsListChanged();
    }
}

// Repeats prepare, prompt, clean and refuse until a name passes. No value comes back after a
// cancel, or when SetNameDialog has not supplied a prompt. `refuse` judges the cleaned name, but
// the prompt shows the raw text again: with TrimName, " a,b " is judged as "a,b" and comes back
// with its spaces.
std::optional<std::string>
TSessionsPage::AskName(const std::function<void()>& prepare,
                       const std::function<TNameRefusal(const std::string&)>& refuse,
                       const std::function<std::string(const std::string&)>& clean) {
    if (FormName == nullptr) {
        return std::nullopt;
    }
    // A refused name shows the prompt again, with why and with what was typed, until a name is
    // taken or the user cancels.
    std::optional<std::string> refused;
    for (;;) {
        prepare();
        // Comes after prepare(), so that the refused text replaces the one prepare set.
        if (refused) {
            FormName->SetText(*refused);
        }
        if (Hooks.RunModal(*FormName) != mrOk) {
            return std::nullopt;
        }
        const std::string typed = FormName->Text();
        const std::string name = clean(typed);
        const TNameRefusal refusal = refuse(name);
        if (refusal == TNameRefusal::None) {
            return name;
        }
        if (const char* why = RefusalText(refusal)) {
            ShowError(why);
        }
        refused = typed;
    }
}

void TSessionsPage::ConNewClick() {
    const NameList& sessions = *State.Working.Configurations;
    const std::optional<std::string> name = AskName(
        [this] { FormName->PrepareNewName("Session name :", "Validate session", window()); },
        [&sessions](const std::string& typed) { return RefuseSessionName(typed, sessions); },
        TrimName);
    if (!name) {
        return;
    }
    AddAndSelect(ToQString(*name));
    // AddAndSelect keeps the list's signal quiet, so the section and the fields are brought to the
    // new session here.
    ConListClick();
    State.Working.Configurations->push_back("C_" + *name);
    // The mark lets DropUnsavedSessions find this session if the dialog closes before it is
    // stored.
    State.UnsavedSessions.push_back("C_" + *name);
    ListChanged();
}

// Moves the stored settings to a new section, not the values in the fields: edits not saved are
// replaced when ConListClick reads the section at the end. The name is kept as typed, without the
// trimming New and Copy do.
void TSessionsPage::ConRenClick() {
    // A copy is needed: taking the row out below can run ConListClick, which changes
    // State.SessionSection.
    const std::string current = State.SessionSection;
    const NameList& sessions = *State.Working.Configurations;
    std::string shown = FromQString(SelectedName());
    const std::optional<std::string> name =
        AskName([this, &shown] { FormName->PrepareRename(shown, window()); },
                [&](const std::string& typed) {
                    // Shown again with what was typed, to be mended.
                    shown = typed;
                    return RefuseSessionName(typed, sessions, current);
                },
                [](const std::string& typed) { return typed; });
    if (!name) {
        return;
    }
    const std::string section = "C_" + *name;
    TConfigParam stored;
    Settings.ReadConfigParam(stored, current);
    TLinkParam link;
    Settings.ReadLinkParam(link, current);
    // Both records are in memory before the erase, and the erase comes before the writes. If the
    // name is left unchanged the two sections are the same, and erasing last would remove what was
    // just written.
    Settings.EraseConfigParam(current);
    Settings.WriteConfigParam(section, stored);
    Settings.WriteLinkParam(section, link);
    // The new section has just been written, so this session no longer counts as unsaved, even if
    // it came from New.
    EraseSection(State.UnsavedSessions, current);

    NameList& list = *State.Working.Configurations;
    EraseShown(list, current.substr(2));
    list.push_back(section);
    delete ConList->takeItem(ConList->currentRow());
    AddAndSelect(ToQString(*name));
    ConListClick();
    ListChanged();
}

// Copies the stored settings, not edits still in the fields. "Home" becomes "Copy of Home" without
// a question; copying "Home" again clashes with that name and opens the prompt with it filled in.
void TSessionsPage::ConCopyClick() {
    const std::string current = State.SessionSection;
    const NameList& sessions = *State.Working.Configurations;
    std::string name = "Copy of " + FromQString(SelectedName());
    if (RefuseSessionName(name, sessions) != TNameRefusal::None) {
        // The copy would overwrite a session: the user names it, as for a new session.
        const std::string proposed = name;
        const std::optional<std::string> chosen = AskName(
            [this, &proposed] {
                FormName->PrepareNewName("Session name :", "Validate session", window());
                FormName->SetText(proposed);
            },
            [&sessions](const std::string& typed) { return RefuseSessionName(typed, sessions); },
            TrimName);
        if (!chosen) {
            return;
        }
        name = *chosen;
    }
    const std::string section = "C_" + name;
    TConfigParam stored;
    Settings.ReadConfigParam(stored, current);
    Settings.WriteConfigParam(section, stored);
    TLinkParam link;
    Settings.ReadLinkParam(link, current);
    Settings.WriteLinkParam(section, link);
    // Both records are already written, so the copy is not added to State.UnsavedSessions and
    // stays after a cancel.
    State.Working.Configurations->push_back(section);
    AddAndSelect(ToQString(name));
    ConListClick();
    ListChanged();
}

void TSessionsPage::ConDelClick() {
    // The last session cannot be deleted: with fewer than two rows the user is told so and nothing
    // changes.
    if (ConList->count() < 2) {
        Hooks.ShowMessage({"IVOK Warning :", " At least, one configuration !", TMsgIcon::Warning});
        return;
    }
    const bool yes =
        Hooks.ShowMessage({"IVOK Warning :", "Are you sure to delete   \nthis session ?",
                           TMsgIcon::Question, TMsgButtons::YesNo, TMsgResult::No});
    if (yes) {
        // Copied before the row is taken out, because that can move State.SessionSection to a
        // neighbour while the old section is still needed.
        const std::string current = State.SessionSection;
        Settings.EraseConfigParam(current);
        // The file's list and its default change at once, apart from the working list below, so a
        // later cancel does not bring the session back.
        ForgetSessionInFile(Settings, current);
        EraseSection(State.UnsavedSessions, current);
        EraseShown(*State.Working.Configurations, current.substr(2));
        delete ConList->takeItem(ConList->currentRow());
    }
    // Reached after a No as well: either way the first session ends up selected, and ConListClick
    // loads it.
    SelectRow(0);
    ListChanged();
    ConListClick();
}

void TSessionsPage::ShowError(const std::string& text) {
    Hooks.ShowMessage({"IVOK Error :", text, TMsgIcon::Warning});
}

// Gathers the fields into a record and stops at the first empty one, in the order server, port,
// style. Login, password and the text sent at login may be empty. After a refusal RefusedField
// holds the field to mend, which the dialog's Ok handler focuses again once it has switched to
// this page.
std::optional<TConfigParam> TSessionsPage::CheckFields() {
    TConfigParam param;
    param.Section = "C_" + FromQString(SelectedName());
    param.Server = FromQString(ConServer->text());
    param.Port = FromQString(ConPort->text());
    param.Login = FromQString(ConLogin->text());
    param.Password = FromQString(ConPassword->text());
    // An empty chooser leaves just "S_", which is how a missing style is recognised below.
    param.Style = "S_" + FromQString(ConStyles->currentText());
    param.BootCmd = FromQString(ConBootCmd->text());
    const std::pair<const char*, QWidget*> refusal =
        param.Server.empty()
            ? std::pair<const char*, QWidget*>{"Server name is empty !   ", ConServer}
        : param.Port.empty()
            ? std::pair<const char*, QWidget*>{"Port Number is empty !   ", ConPort}
        : param.Style == "S_"
            ? std::pair<const char*, QWidget*>{"Style type is empty !   ", ConStyles}
            : std::pair<const char*, QWidget*>{nullptr, nullptr};
    if (refusal.first != nullptr) {
        ShowError(refusal.first);
        // The field to mend has the focus when the box closes.
        RefusedField = refusal.second;
        RefusedField->setFocus();
        return std::nullopt;
    }
    return param;
}

// Stores the session selected in the list. False means a field was refused and nothing was
// written.
bool TSessionsPage::ConStoreClick() {
    const std::optional<TConfigParam> param = CheckFields();
    if (!param) {
        return false;
    }
    Settings.WriteConfigParam(param->Section, *param);
    // The certificate the user trusted stays with the session.
    TLinkParam link;
    // Reading the record before writing it keeps its other values: just the two boxes on the page
    // are replaced.
    Settings.ReadLinkParam(link, param->Section);
    link.Tls = ConTls->isChecked();
    link.Reconnect = ConReconnect->isChecked();
    Settings.WriteLinkParam(param->Section, link);
    // At Ok the dialog runs DropUnsavedSessions after this, and a session still marked would leave
    // the list although it was stored.
    EraseSection(State.UnsavedSessions, param->Section);
    return true;
}

// Works in two steps. The loop takes out every unsaved session and clears a default that names
// one; a new default is chosen after that, so it cannot be another session about to go. If the
// default was an unsaved "C_New" and "Alpha" remains, it becomes "C_Alpha"; with no session left,
// Autorun goes off.
void TSessionsPage::DropUnsavedSessions() {
    if (State.UnsavedSessions.empty()) {
        return;
    }
    TMainParam& working = State.Working;
    for (const std::string& section : State.UnsavedSessions) {
        EraseSection(*working.Configurations, section);
        if (working.Autorun && SameSection(working.DefaultConfiguration, section)) {
            working.DefaultConfiguration.clear();
        }
    }
    // Emptied so that a second call returns at once and does not report a change again.
    State.UnsavedSessions.clear();
    if (working.Autorun && working.DefaultConfiguration.empty()) {
        const QStringList shown = SortedShownNames(*working.Configurations);
        working.Autorun = !shown.isEmpty();
        if (working.Autorun) {
            working.DefaultConfiguration = "C_" + FromQString(shown.front());
        }
    }
    ListChanged();
}

void TSessionsPage::RefreshStyles() {
    // Only the style chooser changes: the session selected and the fields typed stay.
    const QString chosen = ConStyles->currentText();
    // Filling an empty combo box selects its first entry, so a chooser that had no style must be
    // set back to -1. A chosen style that has since gone gives -1 too, and is not replaced by
    // another.
    const bool had = ConStyles->currentIndex() >= 0;
    ConStyles->clear();
    if (State.Working.Styles) {
        ConStyles->addItems(SortedShownNames(*State.Working.Styles));
    }
    ConStyles->setCurrentIndex(had ? ConStyles->findText(chosen, Qt::MatchFixedString) : -1);
}

// ConNewClick returns nothing, so the row count tells whether a session was added: it stays the
// same when the user cancels the prompt.
bool TSessionsPage::NewSessionToFill() {
    const int rows = ConList->count();
    ConNewClick();
    if (ConList->count() == rows) {
        return false;
    }
    // A server of our own choosing would be dialled without the user ever typing one.
    ConServer->clear();
    ConServer->setFocus();
    return true;
}

} // namespace ivok
