// SPDX-License-Identifier: GPL-2.0-or-later
// The font and colour pickers of the look editor. The editor asks through this interface so a
// test can answer in place of a person; the program uses TDialogPickers, whose two dialogs
// live as long as it does, so whatever a pick does not set stays as the last pick left it.
#pragma once

#include "settings.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <memory>
#include <optional>

class QColorDialog;
class QFontDialog;
class QWidget;

namespace ivok {

class TStylePickers {
public:
    virtual ~TStylePickers() = default;
    // A font dialog offering fixed-pitch faces only, starting on `start` (face, size, bold and
    // italic); the chosen font, or nothing on Cancel.
    virtual std::optional<QFont> PickFont(const QFont& start) = 0;
    // A colour dialog, fully open; it starts on `start`, or on the colour it showed last when
    // no start is given. The chosen colour, or nothing on Cancel.
    virtual std::optional<QColor> PickColor(std::optional<QColor> start) = 0;
};

// A picked colour in the stored layout: red in the lowest byte, then green, then blue.
inline TColor FromQColor(const QColor& color) {
    return static_cast<TColor>(color.red()) | (static_cast<TColor>(color.green()) << 8) |
           (static_cast<TColor>(color.blue()) << 16);
}

class TDialogPickers : public TStylePickers {
public:
    explicit TDialogPickers(QWidget* parent);
    ~TDialogPickers() override;
    std::optional<QFont> PickFont(const QFont& start) override;
    std::optional<QColor> PickColor(std::optional<QColor> start) override;

    // Each dialog is made when first used: the font dialog fills long lists of faces and sizes,
    // which would otherwise be walked by assistive software while the options dialog opens.
    QFontDialog* FontDialog();
    QColorDialog* ColorDialog();

private:
    QWidget* Parent;
    std::unique_ptr<QFontDialog> DialogFont;
    std::unique_ptr<QColorDialog> DialogColor;
};

} // namespace ivok
