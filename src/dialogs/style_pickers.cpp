// SPDX-License-Identifier: GPL-2.0-or-later
#include "style_pickers.h"

#include <QColorDialog>
#include <QComboBox>
#include <QFontDialog>
#include <QGroupBox>
#include <QLabel>

namespace ivok {

TDialogPickers::TDialogPickers(QWidget* parent) : Parent(parent) {}

TDialogPickers::~TDialogPickers() = default;

QFontDialog* TDialogPickers::FontDialog() {
    if (!DialogFont) {
        DialogFont = std::make_unique<QFontDialog>(Parent);
        DialogFont->setObjectName(QStringLiteral("DialogFont"));
        // Only fixed-pitch faces; of a pick only the face, size, bold and italic are ever used.
        DialogFont->setOption(QFontDialog::DontUseNativeDialog, true);
        DialogFont->setOption(QFontDialog::MonospacedFonts, true);
        // Effects and the writing system are not stored: they are not offered.
        for (QGroupBox* group : DialogFont->findChildren<QGroupBox*>()) {
            group->hide();
        }
        for (QComboBox* box : DialogFont->findChildren<QComboBox*>()) {
            box->hide();
            for (QLabel* label : DialogFont->findChildren<QLabel*>()) {
                if (label->buddy() == box) {
                    label->hide();
                }
            }
        }
    }
    return DialogFont.get();
}

QColorDialog* TDialogPickers::ColorDialog() {
    if (!DialogColor) {
        DialogColor = std::make_unique<QColorDialog>(Parent);
        DialogColor->setObjectName(QStringLiteral("DialogColor"));
    }
    return DialogColor.get();
}

std::optional<QFont> TDialogPickers::PickFont(const QString& face) {
    QFontDialog* dialog = FontDialog();
    // Only the face is set: size and marks stay as the last pick left them.
    QFont font = dialog->currentFont();
    font.setFamily(face);
    dialog->setCurrentFont(font);
    if (dialog->exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog->selectedFont();
}

std::optional<QColor> TDialogPickers::PickColor(std::optional<QColor> start) {
    QColorDialog* dialog = ColorDialog();
    if (start) {
        dialog->setCurrentColor(*start);
    }
    if (dialog->exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog->selectedColor();
}

} // namespace ivok
