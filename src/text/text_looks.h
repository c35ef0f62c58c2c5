// SPDX-License-Identifier: GPL-2.0-or-later
// The fonts and character widths of the looks a text store holds, prepared the first time a
// look is painted or wrapped and kept until the face changes.
#pragma once

#include "settings.h"
#include "text_store.h"
#include "text_wrap.h"

#include <QFont>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class QPaintDevice;

namespace ivok {

class TLookTable {
public:
    // `device` is what the text is painted on: widths are measured for it.
    TLookTable(const TTextStore& store, const QPaintDevice* device);

    // The face of every look: `family` when this system has it, else its fixed font.
    void SetFamily(const QString& family);
    const QString& Family() const { return FamilyName; }
    // The font a look is painted in.
    QFont FontFor(const TFontParam& look) const;

    const QFont& Font(std::uint16_t lookId) const;
    const TLookMetrics& Metrics(std::uint16_t lookId) const;
    // The store renumbered its looks: what was prepared no longer matches.
    void Forget();

private:
    const TTextStore& Store;
    const QPaintDevice* Device;
    QString FamilyName;
    mutable std::vector<std::unique_ptr<TLookMetrics>> LookMetrics; // by look id
    mutable std::vector<std::unique_ptr<QFont>> LookFonts;          // by look id
};

} // namespace ivok
