// SPDX-License-Identifier: GPL-2.0-or-later
#include "text_looks.h"

#include "text_chars.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QRawFont>
#include <cmath>

namespace ivok {

TLookTable::TLookTable(const TTextStore& store, const QPaintDevice* device)
    : Store(store), Device(device) {
    SetFamily(QString());
}

void TLookTable::SetFamily(const QString& family) {
    FamilyName = !family.isEmpty() && QFontDatabase::hasFamily(family)
                     ? family
                     : QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    Forget();
}

QFont TLookTable::FontFor(const TFontParam& look) const {
    QFont font(FamilyName);
    font.setPointSize(look.Size > 0 ? look.Size : 1);
    font.setBold(look.bold());
    font.setItalic(look.italic());
    // Painted widths must be the sums of the characters' widths that wrapping counts.
    font.setKerning(false);
    return font;
}

const QFont& TLookTable::Font(std::uint16_t lookId) const {
    if (LookFonts.size() <= lookId) {
        LookFonts.resize(static_cast<std::size_t>(lookId) + 1);
    }
    std::unique_ptr<QFont>& font = LookFonts[lookId];
    if (!font) {
        font = std::make_unique<QFont>(FontFor(Store.Look(lookId)));
    }
    return *font;
}

const TLookMetrics& TLookTable::Metrics(std::uint16_t lookId) const {
    if (LookMetrics.size() <= lookId) {
        LookMetrics.resize(static_cast<std::size_t>(lookId) + 1);
    }
    std::unique_ptr<TLookMetrics>& metrics = LookMetrics[lookId];
    if (!metrics) {
        metrics = std::make_unique<TLookMetrics>();
        const QFont& font = Font(lookId);
        const QFontMetricsF fm(font, Device);
        metrics->Advance.fill(-1.0F);
        metrics->Measure = [fm, raw = QRawFont::fromFont(font)](unsigned char byte) {
            const QChar c = CharTable()[byte];
            // Asked of the face itself: measuring through the metrics shapes the character
            // as a string and costs far more. A character the face lacks is drawn from
            // another face: that one is measured as drawn.
            const QList<quint32> glyphs =
                raw.isValid() ? raw.glyphIndexesForString(QString(c)) : QList<quint32>();
            if (glyphs.size() == 1 && glyphs.front() != 0) {
                const QList<QPointF> advances = raw.advancesForGlyphIndexes(glyphs);
                if (advances.size() == 1) {
                    return static_cast<float>(advances.front().x());
                }
            }
            return static_cast<float>(fm.horizontalAdvance(c));
        };
        metrics->Ascent = static_cast<int>(std::ceil(fm.ascent()));
        metrics->Height = metrics->Ascent + static_cast<int>(std::ceil(fm.descent()));
    }
    return *metrics;
}

void TLookTable::Forget() {
    LookMetrics.clear();
    LookFonts.clear();
}

} // namespace ivok
