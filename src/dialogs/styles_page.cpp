// SPDX-License-Identifier: GPL-2.0-or-later
#include "styles_page.h"

#include "accessible_names.h"
#include "name.h"
#include "picture_button.h"
#include "quiet_list.h"
#include "sessions_page.h"
#include "shown_names.h"
#include "style_look_editor.h"
#include "style_pickers.h"
#include "widget_text.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace ivok {

namespace {

// Keeps the list of styles in step with the settings and with the options state shared through St.
// A selected row becomes a section name, the section is read into St.WorkingStyle, and the look
// editor shows it; saving takes the same path back to the settings. New, Copy, Rename and Delete
// change St.Working.Styles and then refill the list from it. Selecting a row and loading it are
// separate steps, so code that moves the selection calls StyListClick afterwards. Loading clears
// St.StylesFilled, and SetStyles sets it again as its last step.
constexpr const char* kStylePrefix = "S_";

// The shown name of a section, in the program's bytes.
std::string ShownText(const std::string& section) {
    // "S_Night" gives "Night" and a bare "S_" gives an empty name. The length test also covers
    // shorter strings, on which substr(2) could throw.
    return section.size() > 2 ? section.substr(2) : std::string();
}

// Whole lines of 13 pixels, as in the other lists of the dialog.
constexpr int kItemHeight = 13;

// The item is made without a list. The caller must insert it, which hands ownership to the list
// widget.
QListWidgetItem* NewItem(const QString& name) {
    auto* item = new QListWidgetItem(name);
    item->setSizeHint(QSize(0, kItemHeight));
    return item;
}

// Both names are converted to QString first, so the case-blind comparison works on characters and
// not on raw bytes: "S_Night" and "S_NIGHT" are the same name.
bool SameName(const std::string& a, const std::string& b) {
    return ToQString(a).compare(ToQString(b), Qt::CaseInsensitive) == 0;
}

} // namespace

TStylesPage::TStylesPage(TOptionsState& state, TSettings& settings, TOptionsHooks& hooks,
                         QWidget* parent, TStylePickers* pickers)
    : QWidget(parent), St(state), Settings(settings), Hooks(hooks) {
    setObjectName(QStringLiteral("Styles1"));
    // The pickers are settled before the look editor is built, because the editor is given a
    // reference to them at construction.
    if (pickers == nullptr) {
        OwnPickers = std::make_unique<TDialogPickers>(this);
        pickers = OwnPickers.get();
    }

    auto* listGroup = new QGroupBox(QStringLiteral(" Styles : "), this);
    StyNew = PictureButton(QStyle::SP_FileIcon, "New style", "StyNew", listGroup);
    StyRen =
        PictureButton(QStyle::SP_FileDialogDetailedView, "Rename a style", "StyRen", listGroup);
    StyDel = PictureButton(QStyle::SP_TrashIcon, "Delete style", "StyDel", listGroup);
    StyCopy = PictureButton(QStyle::SP_FileDialogNewFolder, "Copy style", "StyCopy", listGroup);
    StyList = new TQuietList(listGroup);
    StyList->setObjectName(QStringLiteral("StyList"));
    StyList->setAccessibleName(QStringLiteral("Styles"));
    // This holds because NewItem gives its rows one height; a row with another height would break
    // the promise made to the view.
    StyList->setUniformItemSizes(true);
    auto* buttons = new QHBoxLayout;
    for (QToolButton* button : {StyNew, StyRen, StyDel, StyCopy}) {
        buttons->addWidget(button);
    }
    buttons->addStretch();
    auto* listLayout = new QVBoxLayout(listGroup);
    listLayout->addLayout(buttons);
    listLayout->addWidget(StyList);

    auto* lookGroup = new QGroupBox(QStringLiteral(" Style configuration : "), this);
    LookEditor = new TStyleLookEditor(St, *pickers, lookGroup);
    StyStore = new QPushButton(QStringLiteral("Save this style"), lookGroup);
    StyStore->setObjectName(QStringLiteral("StyStore"));
    StyStore->setAccessibleName(QStringLiteral("Save this style"));
    auto* lookLayout = new QVBoxLayout(lookGroup);
    lookLayout->addWidget(LookEditor);
    lookLayout->addWidget(StyStore);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(listGroup, 2);
    layout->addWidget(lookGroup, 3);

    // A refused settings write is shown and the dialog goes on.
    const auto guarded = [this](void (TStylesPage::*handler)()) {
        // The inner lambda runs long after the constructor has returned, so it captures the member
        // pointer by value.
        return [this, handler] { RunGuarded(Hooks, [this, handler] { (this->*handler)(); }); };
    };
    // A user's choice in the list loads that style; the page's own selections call
    // StyListClick themselves.
    connect(StyList, &QListWidget::itemClicked, this, guarded(&TStylesPage::StyListClick));
    // Arrow keys move the row without a click, so a keyboard choice is loaded here. The focus test
    // ignores row changes made by code while another widget has the focus.
    connect(StyList, &QListWidget::currentRowChanged, this, [this] {
        if (StyList->hasFocus()) {
            RunGuarded(Hooks, [this] { StyListClick(); });
        }
    });
    connect(StyNew, &QToolButton::clicked, this, guarded(&TStylesPage::StyNewClick));
    connect(StyRen, &QToolButton::clicked, this, guarded(&TStylesPage::StyRenClick));
    connect(StyDel, &QToolButton::clicked, this, guarded(&TStylesPage::StyDelClick));
    connect(StyCopy, &QToolButton::clicked, this, guarded(&TStylesPage::StyCopyClick));
    connect(StyStore, &QPushButton::clicked, this, guarded(&TStylesPage::StyStoreClick));
}

// Defined here because the header only forward-declares the types held by the unique_ptr members,
// and deleting them needs the full types. Those members go before the QWidget base deletes its
// children, so picker dialogs parented to the page are already gone by then and are not deleted
// twice.
TStylesPage::~TStylesPage() = default;

void TStylesPage::SetPickers(TStylePickers& pickers) {
    LookEditor->SetPickers(pickers);
}

// PromptForm is a plain pointer whichever prompt is in use; OwnPrompt holds ownership when the
// page had to make one.
TFormName& TStylesPage::Prompt() {
    if (PromptForm == nullptr) {
        OwnPrompt = std::make_unique<TFormName>(this);
        PromptForm = OwnPrompt.get();
    }
    return *PromptForm;
}

// Creates the list on first need, so callers can add to it at once. Copies of St.Working made
// after that share this same list through the pointer.
NameList& TStylesPage::Styles() {
    if (!St.Working.Styles) {
        St.Working.Styles = std::make_shared<NameList>();
    }
    return *St.Working.Styles;
}

// Returns -1 when no row matches; callers test for that before using the row. The name is the
// shown one, without the "S_" prefix.
int TStylesPage::FindItem(const QString& name) const {
    for (int row = 0; row < StyList->count(); ++row) {
        if (StyList->item(row)->text().compare(name, Qt::CaseInsensitive) == 0) {
            return row;
        }
    }
    return -1;
}

// The row is computed from the texts now in the list, so the order holds without a refill. This
// does not load the style by itself; callers follow it with StyListClick.
void TStylesPage::AddAndSelect(const QString& name) {
    QStringList names;
    for (int row = 0; row < StyList->count(); ++row) {
        names << StyList->item(row)->text();
    }
    const int row = SortedRow(names, name);
    StyList->insertItem(row, NewItem(name));
    StyList->setCurrentRow(row);
}

std::optional<std::string>
TStylesPage::AskName(const std::function<void()>& prepare,
                     const std::function<std::string(const std::string&)>& clean,
                     const std::string& except) {
    std::optional<std::string> refused;
    for (;;) {
        // Runs on every round and may reset the prompt's text, so the refused text is put back
        // after it and not before.
        prepare();
        if (refused) {
            Prompt().SetText(*refused); // shown again to be mended
        }
        if (Hooks.RunModal(Prompt()) != mrOk) {
            return std::nullopt;
        }
        const std::string typed = Prompt().Text();
        std::string name = clean(typed);
        if (!NameRefused(name, except)) {
            return name;
        }
        // For "Night, dark" the comma makes the name unstorable, the message says so, and the
        // prompt returns with the same text. A blank name gets no message; the prompt simply opens
        // again.
        const bool unstorable = name.find_first_of(",]=\r\n") != std::string::npos;
        if (!TrimName(name).empty()) {
            Hooks.ShowMessage(
                {"IVOK Error :",
                 RefusalText(unstorable ? TNameRefusal::Unstorable : TNameRefusal::Taken),
                 TMsgIcon::Warning});
        }
        refused = typed;
    }
}

bool TStylesPage::NameRefused(const std::string& name, const std::string& except) const {
    // The style list separates its items with commas, and a section name cannot hold "]", "="
    // or a line break.
    if (TrimName(name).empty() || name.find_first_of(",]=\r\n") != std::string::npos) {
        return true;
    }
    const std::string section = kStylePrefix + name;
    if (!St.Working.Styles) {
        return false;
    }
    return std::any_of(St.Working.Styles->begin(), St.Working.Styles->end(),
                       [&](const std::string& item) {
                           // When "S_Night" is renamed to "NIGHT", its own entry matches both the
                           // new section and `except`, so it is no collision. Renaming it to "Day"
                           // while "S_Day" is listed is refused. With the default empty `except`,
                           // a match on the section is enough to refuse.
                           return SameName(item, section) && !SameName(item, except);
                       });
}

void TStylesPage::SetStyles(TMainParam param) {
    if (St.StylesFilled) {
        return;
    }
    StyList->clear();
    if (param.Styles) {
        for (const QString& name : SortedShownNames(*param.Styles)) {
            StyList->addItem(NewItem(name));
        }
    }
    TConfigParam session;
    Settings.ReadConfigParam(session, param.DefaultConfiguration);
    // If the session's style is not in the list, FindItem gives -1 and the first row is used. In
    // an empty list no row becomes current, and StyListClick handles that case.
    const int row = FindItem(ShownName(session.Style));
    StyList->setCurrentRow(row >= 0 ? row : 0);
    StyListClick();
    // Must stay after StyListClick, which clears the flag; set earlier, it would be lost and the
    // next call would fill the page again.
    St.StylesFilled = true;
}

void TStylesPage::StyListClick() {
    QListWidgetItem* item = StyList->currentItem();
    if (item == nullptr) {
        item = StyList->item(0);
    }
    // After a style is loaded by choice, the next SetStyles therefore rebuilds the list and goes
    // back to the default session's style.
    St.StylesFilled = false;
    if (item == nullptr) {
        // A hand-edited file without any style: nothing to show and nothing to save.
        St.StyleSection.clear();
        St.WorkingStyle = TStyleParam{};
        LookEditor->ShowNoStyle();
        emit StyleLoaded(QString());
        return;
    }
    St.StyleSection = kStylePrefix + FromQString(item->text());
    // Starting from a fresh value keeps the previous style's fields from carrying over, whatever
    // the read leaves unset. Edits not yet stored are dropped here.
    St.WorkingStyle = TStyleParam{};
    Settings.ReadStyleParam(St.WorkingStyle, St.StyleSection);
    LookEditor->SetStylesParam(St.WorkingStyle);
    emit StyleLoaded(item->text());
}

void TStylesPage::RefillAfterListChange() {
    // SetStyles returns at once while this flag is set, so it is cleared first. The sessions flag
    // is likewise cleared before the signal, so that listeners already see it down.
    St.StylesFilled = false;
    SetStyles(St.Working);
    St.SessionsFilled = false;
    emit StyleListChanged();
}

void TStylesPage::StyNewClick() {
    // An empty name would make the section "S_", which no session can be saved with.
    const std::optional<std::string> name = AskName(
        [this] { Prompt().PrepareNewName("Style name :", "Validate style", window()); }, TrimName);
    if (!name) {
        return;
    }
    AddAndSelect(ToQString(*name));
    StyListClick();
    // The name must be in the working list before the refill, which rebuilds the rows from that
    // list. The refill also moves the selection to the default session's style, hence the second
    // selection below.
    Styles().push_back(kStylePrefix + *name);
    RefillAfterListChange();
    // The style just made is the one to edit next.
    StyList->setCurrentRow(FindItem(ToQString(*name)));
    StyListClick();
}

void TStylesPage::StyCopyClick() {
    if (St.StyleSection.empty()) {
        return;
    }
    std::string name = "Copy of " + ShownText(St.StyleSection);
    // A second copy of "Night" meets the existing "Copy of Night", so the prompt opens with that
    // name filled in.
    if (NameRefused(name)) {
        // The copy would overwrite a style: the user names it, as for a new style.
        const std::optional<std::string> chosen = AskName(
            [this, &name] {
                Prompt().PrepareNewName("Style name :", "Validate style", window());
                Prompt().SetText(name);
            },
            TrimName);
        if (!chosen) {
            return;
        }
        name = *chosen;
    }
    TStyleParam stored;
    // The copy is made from the stored style, not from St.WorkingStyle, so unsaved edits in the
    // editor do not go into it.
    Settings.ReadStyleParam(stored, St.StyleSection);
    Settings.WriteStyleParam(kStylePrefix + name, stored);
    Settings.WriteButtonStyles(kStylePrefix + name, stored);
    Styles().push_back(kStylePrefix + name);
    AddAndSelect(ToQString(name));
    StyListClick();
    RefillAfterListChange();
}

void TStylesPage::StyRenClick() {
    if (St.StyleSection.empty()) {
        return;
    }
    // A copy is needed: StyListClick below replaces St.StyleSection, and the old name is still
    // used after that.
    const std::string oldSection = St.StyleSection;
    // The typed name is taken as typed; it may keep its own name in another letter case.
    const std::optional<std::string> chosen =
        AskName([this, &oldSection] { Prompt().PrepareRename(ShownText(oldSection), window()); },
                [](const std::string& typed) { return typed; }, oldSection);
    if (!chosen) {
        return;
    }
    const std::string& typed = *chosen;
    const std::string newSection = kStylePrefix + typed;

    TStyleParam stored;
    Settings.ReadStyleParam(stored, oldSection);
    // Erased before the new section is written. The new name may equal the old one, and erasing
    // last would then remove the style just stored.
    Settings.EraseStyleParam(oldSection);
    Settings.WriteStyleParam(newSection, stored);
    Settings.WriteButtonStyles(newSection, stored);

    NameList& styles = Styles();
    const auto old = std::find_if(styles.begin(), styles.end(), [&](const std::string& item) {
        return SameName(item, oldSection);
    });
    if (old != styles.end()) {
        styles.erase(old);
    }
    styles.push_back(newSection);
    // Sessions never saved have no section yet: the file does not list them.
    TMainParam written = St.Working;
    if (written.Configurations) {
        // The copied struct still points to the working list, so a separate list is made before
        // anything is removed. With sessions A and B, B unsaved, the file gets A while the working
        // list keeps both.
        written.Configurations = std::make_shared<NameList>(*written.Configurations);
        std::erase_if(*written.Configurations, [this](const std::string& item) {
            return std::find(St.UnsavedSessions.begin(), St.UnsavedSessions.end(), item) !=
                   St.UnsavedSessions.end();
        });
    }
    Settings.WriteMainParam(written);

    const int oldRow = FindItem(ShownName(oldSection));
    if (oldRow >= 0) {
        // takeItem hands the item over to the caller, so it is deleted here. The old row goes
        // before the new one is added, so a change of letter case does not leave two matching
        // rows.
        delete StyList->takeItem(oldRow);
    }
    AddAndSelect(ToQString(typed));
    StyListClick();

    // Sessions that used the old section are pointed to the new one before the refill. The refill
    // reads the default session again to choose a row, and with the old name it would fall back to
    // the first.
    if (St.Working.Configurations) {
        for (const std::string& sessionSection : *St.Working.Configurations) {
            TConfigParam session;
            Settings.ReadConfigParam(session, sessionSection);
            if (session.Style == oldSection) {
                session.Style = newSection;
                Settings.WriteConfigParam(sessionSection, session);
            }
        }
    }
    RefillAfterListChange();
}

void TStylesPage::StyDelClick() {
    // Refusing at one row keeps at least one style in the list.
    if (StyList->count() < 2) {
        Hooks.ShowMessage({"IVOK Warning :", " At least, one configuration !", TMsgIcon::Warning});
        return;
    }
    if (Hooks.ShowMessage({"IVOK Warning :", "Are you sure to delete   \nthis style ?",
                           TMsgIcon::Question, TMsgButtons::YesNo, TMsgResult::No})) {
        // Kept as a copy because removing the row can load another style and so change
        // St.StyleSection.
        const std::string section = St.StyleSection;
        Settings.EraseStyleParam(section);
        NameList& styles = Styles();
        // Matched as the row shows it: the blank-named item of old files ("AllStyles=,S_Night")
        // is the row "", whose section is "S_".
        const QString shown = ShownName(section);
        const auto found = std::find_if(styles.begin(), styles.end(), [&](const std::string& item) {
            return ShownName(item).compare(shown, Qt::CaseInsensitive) == 0;
        });
        if (found != styles.end()) {
            styles.erase(found);
        }
        const int row = FindItem(ShownName(section));
        if (row >= 0) {
            delete StyList->takeItem(row);
        }
    }
    StyList->setCurrentRow(0);
    StyListClick();
    RefillAfterListChange();
}

void TStylesPage::StyStoreClick() {
    QListWidgetItem* item = StyList->currentItem();
    if (item == nullptr || St.StyleSection.empty()) {
        return;
    }
    const std::string section = kStylePrefix + FromQString(item->text());
    // The face and the shown size are put into the working style before the writes; a size not yet
    // committed would otherwise be missing from the stored style.
    St.WorkingStyle.Font = LookEditor->FontName();
    LookEditor->CommitShownSize();
    Settings.WriteStyleParam(section, St.WorkingStyle);
    Settings.WriteButtonStyles(section, St.WorkingStyle);
}

} // namespace ivok
