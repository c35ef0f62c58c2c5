#include "style_pickers.h"

#include <QColorDialog>
#include <QFontDialog>

namespace ivok {

TDialogPickers::TDialogPickers(QWidget* parent)
    : DialogFont(std::make_unique<QFontDialog>(parent)),
      DialogColor(std::make_unique<QColorDialog>(parent)) {
    DialogFont->setObjectName(QStringLiteral("DialogFont"));
    DialogColor->setObjectName(QStringLiteral("DialogColor"));
    // Only the face, size, bold and italic matter: no colour, underline or strike-out part.
    DialogFont->setOption(QFontDialog::NoButtons, false);
    DialogFont->setOption(QFontDialog::MonospacedFonts, true);
    DialogColor->setOption(QColorDialog::NoButtons, false);
}

TDialogPickers::~TDialogPickers() = default;

std::optional<QFont> TDialogPickers::PickFont(const QString& face) {
    // Only the face is set: size and marks stay as the last pick left them.
    QFont font = DialogFont->currentFont();
    font.setFamily(face);
    DialogFont->setCurrentFont(font);
    if (DialogFont->exec() != QDialog::Accepted)
        return std::nullopt;
    return DialogFont->selectedFont();
}

std::optional<QColor> TDialogPickers::PickColor(std::optional<QColor> start) {
    if (start)
        DialogColor->setCurrentColor(*start);
    if (DialogColor->exec() != QDialog::Accepted)
        return std::nullopt;
    return DialogColor->selectedColor();
}

} // namespace ivok
