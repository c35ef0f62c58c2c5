// SPDX-License-Identifier: GPL-2.0-or-later
#include "style_pickers.h"

#include <QColorDialog>
#include <QComboBox>
#include <QFontDialog>
#include <QFontInfo>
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

std::optional<QFont> TDialogPickers::PickFont(const QFont& start) {
    QFontDialog* dialog = FontDialog();
    // The dialog opens on the look being edited, never on the last pick. It lists real faces
    // only: a face that stands for another ("monospace", a face not installed) opens on the
    // face that is drawn for it, with the look's size and marks.
    QFont shown = start;
    shown.setFamily(QFontInfo(start).family());
    dialog->setCurrentFont(shown);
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
