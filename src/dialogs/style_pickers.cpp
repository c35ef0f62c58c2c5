// SPDX-License-Identifier: GPL-2.0-or-later
#include "style_pickers.h"

#include <QColorDialog>
#include <QFontDialog>

namespace ivok {

TDialogPickers::TDialogPickers(QWidget* parent)
    : DialogFont(std::make_unique<QFontDialog>(parent)),
      DialogColor(std::make_unique<QColorDialog>(parent)) {
    DialogFont->setObjectName(QStringLiteral("DialogFont"));
    DialogColor->setObjectName(QStringLiteral("DialogColor"));
    // Only fixed-pitch faces; of a pick only the face, size, bold and italic are ever used.
    DialogFont->setOption(QFontDialog::MonospacedFonts, true);
}

TDialogPickers::~TDialogPickers() = default;

std::optional<QFont> TDialogPickers::PickFont(const QString& face) {
    // Only the face is set: size and marks stay as the last pick left them.
    QFont font = DialogFont->currentFont();
    font.setFamily(face);
    DialogFont->setCurrentFont(font);
    if (DialogFont->exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return DialogFont->selectedFont();
}

std::optional<QColor> TDialogPickers::PickColor(std::optional<QColor> start) {
    if (start) {
        DialogColor->setCurrentColor(*start);
    }
    if (DialogColor->exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return DialogColor->selectedColor();
}

} // namespace ivok
