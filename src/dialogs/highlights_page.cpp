// SPDX-License-Identifier: GPL-2.0-or-later
#include "highlights_page.h"

#include "accessible_names.h"
#include "dialog_follower.h"
#include "highlight.h"
#include "qt_pattern_engine.h"
#include "quiet_list.h"
#include "style_pickers.h"
#include "widget_text.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace ivok {

// Edits a list of highlight rules held in Working, with one row in the Rules list for each entry
// at the same index. Selecting a row runs ShowRule, which copies the rule into the fields;
// changing a field runs EditRule, which checks a changed copy and stores it only if it is
// accepted. Load fills Working from the settings and Save writes it back, so the fields themselves
// are never saved. Code that adds or removes a rule must change Working and Rules together, and
// Filling keeps field updates made by the page from being taken for user edits.
THighlightsPage::THighlightsPage(TSettings settings, QWidget* parent)
    : QWidget(parent), SettingsFile(std::move(settings)) {
    setObjectName(QStringLiteral("Highlights"));
    // QColorDialog returns an invalid colour on Cancel; it becomes nullopt here, so the Colour
    // handler leaves the rule alone.
    PickColor = [this](const QColor& start) -> std::optional<QColor> {
        const QColor chosen = QColorDialog::getColor(start, this);
        return chosen.isValid() ? std::optional<QColor>(chosen) : std::nullopt;
    };

    Rules = new TQuietList(this);
    Rules->setObjectName(QStringLiteral("HighlightRules"));
    Rules->setAccessibleName(QStringLiteral("Highlight rules"));
    Add = new QPushButton(QStringLiteral("&Add"), this);
    Add->setObjectName(QStringLiteral("HighlightAdd"));
    Remove = new QPushButton(QStringLiteral("&Remove"), this);
    Remove->setObjectName(QStringLiteral("HighlightRemove"));
    Word = new QLineEdit(this);
    Word->setObjectName(QStringLiteral("HighlightWord"));
    Word->setAccessibleName(QStringLiteral("Word or phrase"));
    Regex = new QCheckBox(QStringLiteral("Regular e&xpression"), this);
    Regex->setObjectName(QStringLiteral("HighlightRegex"));
    MatchCase = new QCheckBox(QStringLiteral("&Match case"), this);
    MatchCase->setObjectName(QStringLiteral("HighlightCase"));
    On = new QCheckBox(QStringLiteral("O&n"), this);
    On->setObjectName(QStringLiteral("HighlightOn"));
    Sound = new QComboBox(this);
    Sound->setObjectName(QStringLiteral("HighlightSound"));
    // The order must match the values of THighlightSound: ShowRule and EditRule cast between that
    // type and the combo's index.
    Sound->addItems(
        {QStringLiteral("No sound"), QStringLiteral("Beep"), QStringLiteral("Notification sound")});
    NameCombo(*Sound, QStringLiteral("Sound"));
    Colour = new QPushButton(QStringLiteral("Co&lour..."), this);
    Colour->setObjectName(QStringLiteral("HighlightColour"));
    Colour->setAccessibleName(QStringLiteral("Colour"));
    Error = new QLabel(this);
    Error->setObjectName(QStringLiteral("HighlightError"));
    Error->setWordWrap(true);

    auto* wordLabel = new QLabel(QStringLiteral("&Word or phrase :"), this);
    wordLabel->setBuddy(Word);
    auto* soundLabel = new QLabel(QStringLiteral("&Sound :"), this);
    soundLabel->setBuddy(Sound);

    auto* listButtons = new QHBoxLayout;
    listButtons->addWidget(Add);
    listButtons->addWidget(Remove);
    listButtons->addStretch(1);
    auto* form = new QFormLayout;
    form->addRow(wordLabel, Word);
    form->addRow(QString(), Regex);
    form->addRow(QString(), MatchCase);
    form->addRow(QString(), On);
    form->addRow(soundLabel, Sound);
    form->addRow(QString(), Colour);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Rules, 1);
    layout->addLayout(listButtons);
    layout->addLayout(form);
    layout->addWidget(Error);

    connect(Rules, &QListWidget::currentRowChanged, this, [this](int row) { ShowRule(row); });
    // textEdited comes only from the user's typing, not from setText. The toggled and
    // currentIndexChanged signals below also come from changes made in code, which is why EditRule
    // has to check Filling.
    connect(Word, &QLineEdit::textEdited, this, [this] { EditRule(); });
    for (QCheckBox* box : {Regex, MatchCase, On}) {
        connect(box, &QCheckBox::toggled, this, [this] { EditRule(); });
    }
    connect(Sound, &QComboBox::currentIndexChanged, this, [this] { EditRule(); });
    connect(Add, &QPushButton::clicked, this, [this] {
        // At the limit the click does nothing, and no message is shown.
        if (static_cast<int>(Working.size()) >= kMaxHighlightRules) {
            return;
        }
        THighlightRule rule;
        rule.Text = "word";
        // The rule goes into Working before its row becomes current, because setCurrentRow leads
        // to ShowRule, which reads Working at that row. ShowRule has then put the text into the
        // edit, so selectAll lets the first key typed replace "word".
        Working.push_back(rule);
        Rules->addItem(RowText(rule));
        Rules->setCurrentRow(Rules->count() - 1);
        Word->setFocus();
        Word->selectAll();
    });
    connect(Remove, &QPushButton::clicked, this, [this] {
        const int row = Rules->currentRow();
        if (row < 0) {
            return;
        }
        Working.erase(Working.begin() + row);
        delete Rules->takeItem(row);
        // Shown again once both lists have shrunk: the row signal can arrive while the item is
        // still being taken, when its number does not yet match Working. With no rule left the row
        // is -1, which empties and disables the fields.
        ShowRule(Rules->currentRow());
    });
    connect(Colour, &QPushButton::clicked, this, [this] {
        const int row = Rules->currentRow();
        if (row < 0) {
            return;
        }
        THighlightRule& rule = Working[static_cast<std::size_t>(row)];
        if (const auto chosen = PickColor(ToQColor(rule.Color))) {
            rule.Color = FromQColor(*chosen);
            // Repaints both the button and the list row in the new colour.
            ShowRule(row);
        }
    });

    FollowOptionsDialog(
        *this, [this] { Load(); }, [this] { Save(); });
}

// The row's caption: a rule for "word" that is switched off reads "word (off)", and an own-login
// rule shows a fixed caption in place of its text.
QString THighlightsPage::RowText(const THighlightRule& rule) const {
    QString text = rule.OwnLogin ? QStringLiteral("(my login)") : ToQString(rule.Text);
    if (!rule.On) {
        text += QStringLiteral(" (off)");
    }
    return text;
}

void THighlightsPage::Fill(const THighlightRules& rules) {
    Working = rules;
    Filling = true;
    Rules->clear();
    for (const THighlightRule& rule : Working) {
        Rules->addItem(RowText(rule));
    }
    Filling = false;
    Rules->setCurrentRow(Working.empty() ? -1 : 0);
    // Called directly because setCurrentRow signals only a change: for an empty list the row can
    // already be -1, and the fields would keep the previous rule.
    ShowRule(Rules->currentRow());
}

// Accepts any row number. With two rules, rows 0 and 1 are shown; -1 or 2 shows a default rule
// with the controls disabled.
void THighlightsPage::ShowRule(int row) {
    const bool valid = row >= 0 && row < static_cast<int>(Working.size());
    // Without this flag the first setChecked below would run EditRule, which would store a mix of
    // this rule and the fields of the one shown before.
    Filling = true;
    Error->clear();
    const THighlightRule rule = valid ? Working[static_cast<std::size_t>(row)] : THighlightRule{};
    Word->setText(rule.OwnLogin ? QStringLiteral("(my login)") : ToQString(rule.Text));
    // An own-login rule has no editable text or expression switch; its other fields stay open.
    Word->setEnabled(valid && !rule.OwnLogin);
    Regex->setChecked(rule.Regex);
    Regex->setEnabled(valid && !rule.OwnLogin);
    MatchCase->setChecked(rule.MatchCase);
    On->setChecked(rule.On);
    Sound->setCurrentIndex(static_cast<int>(rule.Sound));
    for (QWidget* w : std::initializer_list<QWidget*>{MatchCase, On, Sound, Colour, Remove}) {
        w->setEnabled(valid);
    }
    Colour->setStyleSheet(valid ? QStringLiteral("color: %1").arg(ToQColor(rule.Color).name())
                                : QString());
    if (valid) {
        Rules->item(row)->setForeground(ToQColor(rule.Color));
    }
    Filling = false;
}

void THighlightsPage::EditRule() {
    const int row = Rules->currentRow();
    if (Filling || row < 0 || row >= static_cast<int>(Working.size())) {
        return;
    }
    // Works on a copy, so a refusal leaves the stored rule whole. While the text is refused, a
    // change to another field, such as the sound, is not stored either.
    THighlightRule candidate = Working[static_cast<std::size_t>(row)];
    // For an own-login rule the edit holds the caption "(my login)", which must not be stored as
    // the rule's text.
    if (!candidate.OwnLogin) {
        candidate.Text = FromQString(Word->text());
        candidate.Regex = Regex->isChecked();
    }
    candidate.MatchCase = MatchCase->isChecked();
    candidate.On = On->isChecked();
    candidate.Sound = static_cast<THighlightSound>(Sound->currentIndex());
    // Built at the first edit and used again by later ones.
    static const TQtPatternEngine engine;
    const std::string error = HighlightRuleError(candidate, engine);
    Error->setText(ToQString(error));
    Error->setAccessibleName(ToQString(error));
    if (!error.empty()) {
        return; // the rule keeps what it had
    }
    Working[static_cast<std::size_t>(row)] = candidate;
    Rules->item(row)->setText(RowText(candidate));
}

void THighlightsPage::Load() {
    Fill(ReadHighlightRules(SettingsFile));
}

void THighlightsPage::Save() const {
    WriteHighlightRules(SettingsFile, Working);
}

} // namespace ivok
