// SPDX-License-Identifier: GPL-2.0-or-later
// The look editor of the Styles page: the style's font face, background and away colours, and
// the size, colour, bold and italic of each text category, one category at a time. Every edit
// but the size goes into the working style at once; the size shown goes in at the next size
// commit (a category change, or the style's save). Nothing here writes the file.
#pragma once

#include "options_state.h"
#include "settings.h"

#include <QLabel>
#include <QWidget>
#include <array>

class QCheckBox;
class QComboBox;
class QPushButton;

namespace ivok {

class TStylePickers;

// A 22 by 22 square of one colour with a thin black edge; a click on it is reported.
class TColorSwatch : public QLabel {
    Q_OBJECT
public:
    explicit TColorSwatch(QWidget* parent = nullptr);
    void Paint(TColor color);
    TColor Color() const { return Shown; }
    // What the swatch is the colour of; its accessible name adds the colour shown.
    void SetCaption(const QString& caption);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    TColor Shown = 0;
    QString Caption;
};

// The chooser's entries, in their order; entries 4 and 5 are the categories Other and Emote.
inline constexpr std::array<const char*, kLookCount> kCategoryEntries = {
    "Default style [Default]",
    "What you send [Echo]",
    "Server messages [Server]",
    "Tell for you [Me]",
    "Your tell [Other]",
    "Emote [Emote]",
    "What is told about you [About me]",
    "What you say [MyTalk]"};
// The text category (1 to 8) whose look each entry edits.
inline constexpr std::array<int, kLookCount> kEntryCategory = {
    tcDefault, tcEcho, tcServer, tcMe, tcOther, tcEmote, tcAboutMe, tcMyTalk};

class TStyleLookEditor : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kPreviewText = "<Qel> Alice tells you: hello";

    TStyleLookEditor(TOptionsState& state, TStylePickers& pickers, QWidget* parent = nullptr);
    // Another set of pickers (a test answers them); it must outlive the editor.
    void SetPickers(TStylePickers& pickers) { Pickers = &pickers; }

    // Shows a style; its edits then go into the working style.
    void SetStylesParam(TStyleParam style);
    // No style to edit: the labels as before any style, the controls disabled.
    void ShowNoStyle();

    // A choice in the chooser: the size shown goes into the remembered category, then the
    // chosen entry's look is shown. Also what the dialog's show does with entry 0.
    void StyCBClick();
    // Selects `entry` as a user would, committing the size shown first.
    void ChooseCategory(int entry);
    // The size shown becomes the size of `entry`'s look.
    void SizeCommit(int entry);
    // The size shown goes into the entry selected in the chooser (the style's save).
    void CommitShownSize() { SizeCommit(SelectedEntry()); }
    int SelectedEntry() const;
    // The face the font label shows (Windows-1252).
    std::string FontName() const;

    void StyCBItalicClick();
    void StyCBBoldClick();
    void StyFontClick();
    void StyFontStyleSizeClick();
    void StyColorClick();
    void StyBGClick();
    void StyImgAwayClick();

    QPushButton* StyFont = nullptr;
    QLabel* StyFontLabel = nullptr;
    QPushButton* StyBG = nullptr;
    TColorSwatch* StyImgBG = nullptr;
    QPushButton* StyAway = nullptr;
    TColorSwatch* StyImgAway = nullptr;
    QComboBox* StyCB = nullptr;
    QPushButton* StyFontStyleSize = nullptr;
    QLabel* StySize = nullptr;
    QCheckBox* StyCBItalic = nullptr;
    QCheckBox* StyCBBold = nullptr;
    QPushButton* StyColor = nullptr;
    TColorSwatch* StyImgColor = nullptr;
    // The sample line in the looks being edited; it only shows.
    QLabel* Preview = nullptr;

private:
    TFontParam& LookOf(int entry);
    // The style's face with the size and marks of the look shown: where the font dialog opens.
    QFont ShownFont() const;
    void ShowLook(int entry);
    void SetMark(QCheckBox* box, TFontStyle mark);
    void UpdatePreview();

    TOptionsState& St;
    TStylePickers* Pickers;
};

} // namespace ivok
