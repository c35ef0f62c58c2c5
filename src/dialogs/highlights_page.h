// SPDX-License-Identifier: GPL-2.0-or-later
// The options dialog's Highlights page: the words, phrases or expressions that mark a line, each
// with its colour, sound and on/off switch. A word or expression the rules refuse is not taken:
// the page says why and the rule keeps what it had. It reads the [Highlights] section each time
// the dialog is shown and writes it when the dialog closes with Ok.
#pragma once

#include "highlight_settings.h"
#include "settings.h"

#include <QColor>
#include <QWidget>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace ivok {

class THighlightsPage : public QWidget {
    Q_OBJECT
public:
    // `parent` is inside the options dialog: its showing and its Ok are followed from here.
    THighlightsPage(TSettings settings, QWidget* parent);

    void Fill(const THighlightRules& rules);
    const THighlightRules& Taken() const { return Working; }
    void Load();
    void Save() const;

    // Asks for a colour; nothing on Cancel. A colour dialog unless a test answers.
    std::function<std::optional<QColor>(const QColor& start)> PickColor;

    QListWidget* Rules = nullptr;   // "Highlight rules"
    QPushButton* Add = nullptr;     // "Add"
    QPushButton* Remove = nullptr;  // "Remove"
    QLineEdit* Word = nullptr;      // "Word or phrase"
    QCheckBox* Regex = nullptr;     // "Regular expression"
    QCheckBox* MatchCase = nullptr; // "Match case"
    QCheckBox* On = nullptr;        // "On"
    QComboBox* Sound = nullptr;     // "Sound": No sound / Beep / Notification sound
    QPushButton* Colour = nullptr;  // "Colour..."
    QLabel* Error = nullptr;        // why a word or expression was refused

private:
    void ShowRule(int row);
    void EditRule(); // the fields changed: take them into the current rule, or say why not
    QString RowText(const THighlightRule& rule) const;

    TSettings SettingsFile;
    THighlightRules Working;
    bool Filling = false;
};

} // namespace ivok
