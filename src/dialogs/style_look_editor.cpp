// SPDX-License-Identifier: GPL-2.0-or-later
#include "style_look_editor.h"

#include "accessible_names.h"
#include "style_pickers.h"
#include "widget_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

namespace ivok {

namespace {

// Edits one style's font, colours and per-category looks, with a sample line that follows the
// edits. Changes go straight into the shared St.WorkingStyle, except a new size, which stays in
// the StySize label until SizeCommit copies it on a category change. St.Category remembers which
// entry that label belongs to. The check boxes reach the style through their toggled signals, so
// setting them from code writes to it as well.
constexpr int kSwatchSide = 22;

QPushButton* FlatButton(const char* caption, const char* hint, const char* objectName,
                        QWidget* parent) {
    auto* button = new QPushButton(QString::fromLatin1(caption), parent);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setFlat(true);
    button->setToolTip(QString::fromLatin1(hint));
    button->setAccessibleName(QString::fromLatin1(caption));
    return button;
}

TColorSwatch* Swatch(const char* objectName, const char* accessibleName, QWidget* parent) {
    auto* swatch = new TColorSwatch(parent);
    swatch->setObjectName(QString::fromLatin1(objectName));
    swatch->SetCaption(QString::fromLatin1(accessibleName));
    return swatch;
}

} // namespace

// Painting colour 0 here gives Shown a value before SetCaption repaints with it.
TColorSwatch::TColorSwatch(QWidget* parent) : QLabel(parent) {
    setFixedSize(kSwatchSide, kSwatchSide);
    Paint(0);
}

// Draws the square and rebuilds the accessible name from caption and colour: the caption "Away
// color" with pure red reads "Away color #FF0000". The colour is kept in Shown so that SetCaption
// can run this again.
void TColorSwatch::Paint(TColor color) {
    Shown = color;
    QPixmap picture(kSwatchSide, kSwatchSide);
    QPainter painter(&picture);
    painter.setBrush(ToQColor(color));
    painter.setPen(QPen(Qt::black, 1));
    // The edge runs along the outermost pixels of the square.
    painter.drawRect(0, 0, kSwatchSide - 1, kSwatchSide - 1);
    // Painting has to end before the label takes the picture, since the painter is still active on
    // it until then.
    painter.end();
    setPixmap(picture);
    // A reader hears the colour itself, not only what it is the colour of.
    setAccessibleName(Caption + QStringLiteral(" ") + ToQColor(color).name().toUpper());
}

void TColorSwatch::SetCaption(const QString& caption) {
    Caption = caption;
    Paint(Shown);
}

// Emits on the press, not the release, and for whichever mouse button it was.
void TColorSwatch::mousePressEvent(QMouseEvent* event) {
    QLabel::mousePressEvent(event);
    emit clicked();
}

TStyleLookEditor::TStyleLookEditor(TOptionsState& state, TStylePickers& pickers, QWidget* parent)
    : QWidget(parent), St(state), Pickers(&pickers) {
    StyFont = FlatButton("Font name :", "Select the font", "StyFont", this);
    StyFontLabel = new QLabel(QStringLiteral("..."), this);
    StyFontLabel->setObjectName(QStringLiteral("StyFontLabel"));
    StyBG = FlatButton("Background :", "Select the background color", "StyBG", this);
    StyImgBG = Swatch("StyImgBG", "Background color", this);
    StyAway = FlatButton("Away :", "Select the Away color", "StyAway", this);
    StyImgAway = Swatch("StyImgAway", "Away color", this);
    StyImgAway->setToolTip(QStringLiteral("Select the Away color"));

    StyCB = new QComboBox(this);
    StyCB->setObjectName(QStringLiteral("StyCB"));
    StyCB->setEditable(false);
    NameCombo(*StyCB, QStringLiteral("Category"));
    for (const char* entry : kCategoryEntries) {
        StyCB->addItem(QString::fromLatin1(entry));
    }
    StyCB->setCurrentIndex(0);

    StyFontStyleSize =
        FlatButton("Size and style :", "Select the size and the style", "StyFontStyleSize", this);
    StySize = new QLabel(QStringLiteral("0"), this);
    StySize->setObjectName(QStringLiteral("StySize"));
    StyCBItalic = new QCheckBox(QStringLiteral("Italic"), this);
    StyCBItalic->setObjectName(QStringLiteral("StyCBItalic"));
    StyCBItalic->setAccessibleName(QStringLiteral("Italic"));
    StyCBBold = new QCheckBox(QStringLiteral("Bold"), this);
    StyCBBold->setObjectName(QStringLiteral("StyCBBold"));
    StyCBBold->setAccessibleName(QStringLiteral("Bold"));
    StyColor = FlatButton("Font color :", "Select the font color", "StyColor", this);
    StyImgColor = Swatch("StyImgColor", "Font color", this);

    Preview = new QLabel(QString::fromLatin1(kPreviewText), this);
    Preview->setObjectName(QStringLiteral("Preview"));
    Preview->setTextFormat(Qt::PlainText);
    // Without this the label would not paint the Window colour that UpdatePreview puts in its
    // palette, and the style's background would not show.
    Preview->setAutoFillBackground(true);
    Preview->setFrameShape(QFrame::Box);
    // The sample is what a reader should hear; what it is comes as the description.
    Preview->setAccessibleName(Preview->text());
    Preview->setAccessibleDescription(QStringLiteral("Preview"));
    // One line, as high as its font needs; the room left goes below it.
    Preview->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    Preview->setMargin(4);

    auto* grid = new QGridLayout(this);
    grid->addWidget(StyFont, 0, 0);
    grid->addWidget(StyFontLabel, 0, 1, 1, 3);
    grid->addWidget(StyBG, 1, 0);
    grid->addWidget(StyImgBG, 1, 1);
    grid->addWidget(StyAway, 1, 2);
    grid->addWidget(StyImgAway, 1, 3);
    grid->addWidget(StyCB, 2, 0, 1, 4);
    grid->addWidget(StyFontStyleSize, 3, 0);
    grid->addWidget(StySize, 3, 1);
    grid->addWidget(StyCBItalic, 3, 2);
    grid->addWidget(StyCBBold, 3, 3);
    grid->addWidget(StyColor, 4, 0);
    grid->addWidget(StyImgColor, 4, 1);
    grid->addWidget(Preview, 5, 0, 1, 4);
    grid->setRowStretch(6, 1);
    grid->setColumnStretch(1, 1);

    // The signals are connected once the widgets are filled. Adding the first category already
    // changes the combo box's index, and StyCBClick would then have used labels and check boxes
    // that did not exist yet.
    connect(StyCB, &QComboBox::currentIndexChanged, this, [this] { StyCBClick(); });
    connect(StyCBItalic, &QCheckBox::toggled, this, [this] { StyCBItalicClick(); });
    connect(StyCBBold, &QCheckBox::toggled, this, [this] { StyCBBoldClick(); });
    connect(StyFont, &QPushButton::clicked, this, [this] { StyFontClick(); });
    connect(StyFontStyleSize, &QPushButton::clicked, this, [this] { StyFontStyleSizeClick(); });
    connect(StyColor, &QPushButton::clicked, this, [this] { StyColorClick(); });
    connect(StyBG, &QPushButton::clicked, this, [this] { StyBGClick(); });
    connect(StyAway, &QPushButton::clicked, this, [this] { StyImgAwayClick(); });
    connect(StyImgAway, &TColorSwatch::clicked, this, [this] {
        // The swatch emits without checking its state, so this keeps a click from changing the
        // working style after ShowNoStyle has disabled the editor.
        if (isEnabled()) {
            StyImgAwayClick();
        }
    });
    UpdatePreview();
}

// Treats an empty selection (-1) as entry 0, so the result can be used as an index.
int TStyleLookEditor::SelectedEntry() const {
    const int entry = StyCB->currentIndex();
    return entry < 0 ? 0 : entry;
}

// Maps a drop-down entry to its look in the working style. Categories count from 1 and Looks from
// 0, so category 3 is Looks[2]. The reference points into St.WorkingStyle, so writing through it
// edits the style.
TFontParam& TStyleLookEditor::LookOf(int entry) {
    return St.WorkingStyle.Looks.at(static_cast<std::size_t>(kEntryCategory.at(entry) - 1));
}

std::string TStyleLookEditor::FontName() const {
    return FromQString(StyFontLabel->text());
}

// Shows `style` under the category already selected. It does not copy `style` into
// St.WorkingStyle, which must hold the same style beforehand: UpdatePreview reads the font and
// colours from there, and a check box that changes here writes its mark there through SetMark.
void TStyleLookEditor::SetStylesParam(TStyleParam style) {
    setEnabled(true);
    StyFontLabel->setText(ToQString(style.Font));
    StyImgBG->Paint(style.Background);
    StyImgAway->Paint(style.AwayColor);
    const int entry = SelectedEntry();
    const TFontParam& look = style.Looks.at(static_cast<std::size_t>(kEntryCategory[entry] - 1));
    StySize->setText(QString::number(look.Size));
    StyCBItalic->setChecked(look.italic());
    StyCBBold->setChecked(look.bold());
    StyImgColor->Paint(look.Color);
    St.Category = entry;
    UpdatePreview();
}

// Resets the two labels and disables the editor until the next SetStylesParam. The working style
// is not changed, so the preview still takes its font name and colours from it.
void TStyleLookEditor::ShowNoStyle() {
    StyFontLabel->setText(QStringLiteral("..."));
    StySize->setText(QStringLiteral("0"));
    setEnabled(false);
    UpdatePreview();
}

// Moves the size from the label into the look of `entry`; text that is not a number becomes 0.
// Code that needs the current size from St.WorkingStyle has to run this first.
void TStyleLookEditor::SizeCommit(int entry) {
    LookOf(entry).Size = StySize->text().toInt();
}

// `entry` must be the one selected in StyCB, because a check box that changes here makes SetMark
// write to the selected entry's look.
void TStyleLookEditor::ShowLook(int entry) {
    const TFontParam look = LookOf(entry);
    StySize->setText(QString::number(look.Size));
    StyImgColor->Paint(look.Color);
    StyCBItalic->setChecked(look.italic());
    StyCBBold->setChecked(look.bold());
    UpdatePreview();
}

void TStyleLookEditor::StyCBClick() {
    // The label still holds the size of the category being left, so it is stored under the old
    // St.Category before ShowLook overwrites it.
    SizeCommit(St.Category);
    const int entry = SelectedEntry();
    ShowLook(entry);
    if (StyCB->currentIndex() >= 0) {
        St.Category = entry;
    }
}

// Picking the entry already selected would send no signal, so StyCBClick is called directly;
// either way the pending size is committed and the look shown again.
void TStyleLookEditor::ChooseCategory(int entry) {
    if (StyCB->currentIndex() != entry) {
        StyCB->setCurrentIndex(entry); // runs StyCBClick
    } else {
        StyCBClick();
    }
}

// Sets or clears one bit of the selected look and leaves the others alone: with a mark of 2, a
// Style of 1 becomes 3 when checked and 1 again when unchecked.
void TStyleLookEditor::SetMark(QCheckBox* box, TFontStyle mark) {
    TFontParam& look = LookOf(SelectedEntry());
    if (box->isChecked()) {
        look.Style = static_cast<std::uint8_t>(look.Style | mark);
    } else {
        look.Style = static_cast<std::uint8_t>(look.Style & ~mark);
    }
    UpdatePreview();
}

void TStyleLookEditor::StyCBItalicClick() {
    SetMark(StyCBItalic, fsItalic);
}

void TStyleLookEditor::StyCBBoldClick() {
    SetMark(StyCBBold, fsBold);
}

// Gives the font picker its starting font: the family from the working style, the size and marks
// from the widgets, so an uncommitted size is included. A size of 0 is skipped because Qt accepts
// only point sizes above zero.
QFont TStyleLookEditor::ShownFont() const {
    QFont font(ToQString(St.WorkingStyle.Font));
    if (const int size = StySize->text().toInt(); size > 0) {
        font.setPointSize(size);
    }
    font.setBold(StyCBBold->isChecked());
    font.setItalic(StyCBItalic->isChecked());
    return font;
}

void TStyleLookEditor::StyFontClick() {
    const std::optional<QFont> font = Pickers->PickFont(ShownFont());
    if (!font) {
        return;
    }
    // Only the family is taken; a size or style picked in the same dialog is ignored here.
    StyFontLabel->setText(font->family());
    St.WorkingStyle.Font = FromQString(font->family());
    UpdatePreview();
}

void TStyleLookEditor::StyFontStyleSizeClick() {
    const std::optional<QFont> font = Pickers->PickFont(ShownFont());
    if (!font) {
        return;
    }
    // The family picked is ignored. These two calls store the marks through SetMark, while the
    // size below goes to the label alone and waits for SizeCommit.
    StyCBItalic->setChecked(font->italic());
    StyCBBold->setChecked(font->bold());
    // pointSize() is -1 for a font sized in pixels, and the old size is then kept.
    if (font->pointSize() > 0) {
        StySize->setText(QString::number(font->pointSize()));
    }
    UpdatePreview();
}

void TStyleLookEditor::StyColorClick() {
    TFontParam& look = LookOf(SelectedEntry());
    if (const std::optional<QColor> color = Pickers->PickColor(ToQColor(look.Color))) {
        look.Color = FromQColor(*color);
    }
    // After a cancel this repaints the unchanged colour.
    StyImgColor->Paint(look.Color);
    UpdatePreview();
}

void TStyleLookEditor::StyBGClick() {
    if (const std::optional<QColor> color =
            Pickers->PickColor(ToQColor(St.WorkingStyle.Background))) {
        St.WorkingStyle.Background = FromQColor(*color);
    }
    StyImgBG->Paint(St.WorkingStyle.Background);
    UpdatePreview();
}

void TStyleLookEditor::StyImgAwayClick() {
    // The dialog starts on whatever colour it showed last.
    if (const std::optional<QColor> color = Pickers->PickColor(std::nullopt)) {
        St.WorkingStyle.AwayColor = FromQColor(*color);
    }
    // No preview update is needed, as the sample does not use the away colour.
    StyImgAway->Paint(St.WorkingStyle.AwayColor);
}

// Mixes two sources: font name and colours come from the working style, size and marks from the
// widgets. Handlers therefore store a new font or colour before calling this, while a new size
// shows without being committed.
void TStyleLookEditor::UpdatePreview() {
    const TFontParam& look = LookOf(SelectedEntry());
    QFont font(ToQString(St.WorkingStyle.Font));
    const int size = StySize->text().toInt();
    if (size > 0) {
        font.setPointSize(size);
    }
    font.setBold(StyCBBold->isChecked());
    font.setItalic(StyCBItalic->isChecked());
    Preview->setFont(font);
    QPalette palette = Preview->palette();
    palette.setColor(QPalette::Window, ToQColor(St.WorkingStyle.Background));
    palette.setColor(QPalette::WindowText, ToQColor(look.Color));
    Preview->setPalette(palette);
}

} // namespace ivok
