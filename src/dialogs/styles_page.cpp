#include "styles_page.h"

#include "name.h"
#include "style_look_editor.h"
#include "style_pickers.h"
#include "warning_boxes.h"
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

constexpr const char* kStylePrefix = "S_";

// Blanks and control characters off both ends.
std::string Trimmed(const std::string& text) {
    const auto keep = [](char c) { return static_cast<unsigned char>(c) > ' '; };
    const auto first = std::find_if(text.begin(), text.end(), keep);
    const auto last = std::find_if(text.rbegin(), text.rend(), keep).base();
    return first < last ? std::string(first, last) : std::string();
}

// The name shown for a section: the section without its first two characters.
std::string ShownName(const std::string& section) {
    return section.size() > 2 ? section.substr(2) : std::string();
}

bool SameName(const std::string& a, const std::string& b) {
    return ToQString(a).compare(ToQString(b), Qt::CaseInsensitive) == 0;
}

QToolButton* PictureButton(QStyle::StandardPixmap picture, const char* hint, const char* objectName,
                           QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setAutoRaise(true);
    button->setIcon(parent->style()->standardIcon(picture));
    button->setToolTip(QString::fromLatin1(hint));
    button->setAccessibleName(QString::fromLatin1(hint));
    return button;
}

} // namespace

TStylesPage::TStylesPage(TOptionsState& state, TSettings& settings, QWidget* parent,
                         TFormName* prompt, TStylePickers* pickers)
    : QWidget(parent), St(state), Settings(settings), PromptForm(prompt) {
    setObjectName(QStringLiteral("Styles1"));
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
    StyList = new QListWidget(listGroup);
    StyList->setObjectName(QStringLiteral("StyList"));
    StyList->setAccessibleName(QStringLiteral("Styles"));
    StyList->setUniformItemSizes(true);
    auto* buttons = new QHBoxLayout;
    for (QToolButton* button : {StyNew, StyRen, StyDel, StyCopy})
        buttons->addWidget(button);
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

    // A user's choice in the list loads that style; the page's own selections call
    // StyListClick themselves.
    connect(StyList, &QListWidget::itemClicked, this, [this] { StyListClick(); });
    connect(StyList, &QListWidget::currentRowChanged, this, [this] {
        if (StyList->hasFocus())
            StyListClick();
    });
    connect(StyNew, &QToolButton::clicked, this, [this] { StyNewClick(); });
    connect(StyRen, &QToolButton::clicked, this, [this] { StyRenClick(); });
    connect(StyDel, &QToolButton::clicked, this, [this] { StyDelClick(); });
    connect(StyCopy, &QToolButton::clicked, this, [this] { StyCopyClick(); });
    connect(StyStore, &QPushButton::clicked, this, [this] { StyStoreClick(); });
}

TStylesPage::~TStylesPage() = default;

TFormName& TStylesPage::Prompt() {
    if (PromptForm == nullptr) {
        OwnPrompt = std::make_unique<TFormName>(this);
        PromptForm = OwnPrompt.get();
    }
    return *PromptForm;
}

NameList& TStylesPage::Styles() {
    if (!St.Working.Styles)
        St.Working.Styles = std::make_shared<NameList>();
    return *St.Working.Styles;
}

int TStylesPage::FindItem(const QString& name) const {
    for (int row = 0; row < StyList->count(); ++row) {
        if (StyList->item(row)->text().compare(name, Qt::CaseInsensitive) == 0)
            return row;
    }
    return -1;
}

void TStylesPage::AddAndSelect(const QString& name) {
    // The list stays sorted, letter case not regarded.
    int row = 0;
    while (row < StyList->count() &&
           StyList->item(row)->text().compare(name, Qt::CaseInsensitive) <= 0)
        ++row;
    StyList->insertItem(row, name);
    StyList->setCurrentRow(row);
}

bool TStylesPage::NameRefused(const std::string& name, const std::string& except) const {
    if (Trimmed(name).empty() || name.find(',') != std::string::npos)
        return true;
    const std::string section = kStylePrefix + name;
    if (!St.Working.Styles)
        return false;
    return std::any_of(St.Working.Styles->begin(), St.Working.Styles->end(),
                       [&](const std::string& item) {
                           return SameName(item, section) && !SameName(item, except);
                       });
}

void TStylesPage::SetStyles(TMainParam param) {
    if (St.StylesFilled)
        return;
    StyList->clear();
    if (param.Styles) {
        QStringList names;
        for (const std::string& section : *param.Styles)
            names << ToQString(ShownName(section));
        std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
            return a.compare(b, Qt::CaseInsensitive) < 0;
        });
        StyList->addItems(names);
    }
    TConfigParam session;
    Settings.ReadConfigParam(session, param.DefaultConfiguration);
    const int row = FindItem(ToQString(ShownName(session.Style)));
    StyList->setCurrentRow(row >= 0 ? row : 0);
    StyListClick();
    St.StylesFilled = true;
}

void TStylesPage::StyListClick() {
    QListWidgetItem* item = StyList->currentItem();
    if (item == nullptr)
        item = StyList->item(0);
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
    St.WorkingStyle = TStyleParam{};
    Settings.ReadStyleParam(St.WorkingStyle, St.StyleSection);
    LookEditor->SetStylesParam(St.WorkingStyle);
    emit StyleLoaded(item->text());
}

void TStylesPage::RefillAfterListChange() {
    St.StylesFilled = false;
    SetStyles(St.Working);
    St.SessionsFilled = false;
    emit StyleListChanged();
}

void TStylesPage::StyNewClick() {
    std::string name;
    for (;;) {
        Prompt().PrepareNewName("Style name :", "Validate style", window());
        if (Prompt().exec() != mrOk)
            return;
        name = Trimmed(Prompt().Text());
        // An empty name would make the section "S_", which no session can be saved with.
        if (!NameRefused(name))
            break;
    }
    AddAndSelect(ToQString(name));
    StyListClick();
    Styles().push_back(kStylePrefix + name);
    RefillAfterListChange();
}

void TStylesPage::StyCopyClick() {
    if (St.StyleSection.empty())
        return;
    const std::string name = "Copy of " + ShownName(St.StyleSection);
    if (NameRefused(name)) {
        ShowWarning(window(), "The style \"" + name + "\" already exists !");
        return;
    }
    TStyleParam stored;
    Settings.ReadStyleParam(stored, St.StyleSection);
    Settings.WriteStyleParam(kStylePrefix + name, stored);
    Settings.WriteButtonStyles(kStylePrefix + name, stored);
    Styles().push_back(kStylePrefix + name);
    AddAndSelect(ToQString(name));
    StyListClick();
    RefillAfterListChange();
}

void TStylesPage::StyRenClick() {
    if (St.StyleSection.empty())
        return;
    const std::string oldSection = St.StyleSection;
    std::string typed;
    for (;;) {
        Prompt().PrepareRename(ShownName(oldSection), window());
        if (Prompt().exec() != mrOk)
            return;
        typed = Prompt().Text();
        if (!NameRefused(typed, oldSection))
            break;
    }
    const std::string newSection = kStylePrefix + typed;

    TStyleParam stored;
    Settings.ReadStyleParam(stored, oldSection);
    Settings.EraseStyleParam(oldSection);
    Settings.WriteStyleParam(newSection, stored);
    Settings.WriteButtonStyles(newSection, stored);

    NameList& styles = Styles();
    const auto old = std::find_if(styles.begin(), styles.end(), [&](const std::string& item) {
        return SameName(item, oldSection);
    });
    if (old != styles.end())
        styles.erase(old);
    styles.push_back(newSection);
    Settings.WriteMainParam(St.Working);

    const int oldRow = FindItem(ToQString(ShownName(oldSection)));
    if (oldRow >= 0)
        delete StyList->takeItem(oldRow);
    AddAndSelect(ToQString(typed));
    StyListClick();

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
    if (StyList->count() < 2) {
        ShowWarning(window(), " At least, one configuration !");
        return;
    }
    if (AskWarningYesNo(window(), "Are you sure to delete   \nthis style ?")) {
        const std::string section = St.StyleSection;
        Settings.EraseStyleParam(section);
        NameList& styles = Styles();
        const auto found = std::find_if(styles.begin(), styles.end(), [&](const std::string& item) {
            return SameName(item, section);
        });
        if (found != styles.end())
            styles.erase(found);
        const int row = FindItem(ToQString(ShownName(section)));
        if (row >= 0)
            delete StyList->takeItem(row);
    }
    StyList->setCurrentRow(0);
    StyListClick();
    RefillAfterListChange();
}

void TStylesPage::StyStoreClick() {
    QListWidgetItem* item = StyList->currentItem();
    if (item == nullptr || St.StyleSection.empty())
        return;
    const std::string section = kStylePrefix + FromQString(item->text());
    St.WorkingStyle.Font = LookEditor->FontName();
    LookEditor->CommitShownSize();
    Settings.WriteStyleParam(section, St.WorkingStyle);
    Settings.WriteButtonStyles(section, St.WorkingStyle);
}

} // namespace ivok
