// SPDX-License-Identifier: GPL-2.0-or-later
#include "qt_pattern_engine.h"

#include "cp1252.h"

#include <QRegularExpression>
#include <QString>
#include <array>

namespace ivok {

namespace {

// Runs regular expressions over Windows-1252 text by widening each byte to one UTF-16 unit.
// Compile widens the pattern and Find the text through the same table, so both agree on
// characters, and match offsets are byte offsets without conversion. The table is built once, at
// the first call.
QString Widen(std::string_view cp1252) {
    static const std::array<char16_t, 256> table = [] {
        std::array<char16_t, 256> t{};
        for (int b = 0; b < 256; ++b) {
            t[static_cast<std::size_t>(b)] =
                static_cast<char16_t>(Cp1252ToUnicode(static_cast<unsigned char>(b)));
        }
        return t;
    }();
    QString out(static_cast<qsizetype>(cp1252.size()), Qt::Uninitialized);
    QChar* data = out.data();
    for (std::size_t i = 0; i < cp1252.size(); ++i) {
        // Without the cast, bytes from 0x80 up would give a negative index where char is signed.
        data[i] = QChar(table[static_cast<unsigned char>(cp1252[i])]);
    }
    return out;
}

class TQtPattern : public ICompiledPattern {
public:
    explicit TQtPattern(QRegularExpression re) : Re(std::move(re)) {}

    std::optional<TPatternMatch> Find(std::string_view cp1252, std::size_t from) const override {
        const QString text = Widen(cp1252);
        qsizetype at = static_cast<qsizetype>(from);
        while (at <= text.size()) {
            // The whole text is passed with an offset, not a cut string, so a lookbehind can still
            // see what precedes it.
            const QRegularExpressionMatch m = Re.match(text, at);
            if (!m.hasMatch()) {
                return std::nullopt;
            }
            if (m.capturedLength(0) > 0) {
                return TPatternMatch{static_cast<std::size_t>(m.capturedStart(0)),
                                     static_cast<std::size_t>(m.capturedLength(0))};
            }
            // Empty matches are passed over one unit at a time: x* on "abx" is empty at 0 and 1,
            // then gives start 2, length 1. An empty match at the very end moves past the size and
            // ends the loop.
            at = m.capturedStart(0) + 1;
        }
        return std::nullopt;
    }

private:
    QRegularExpression Re;
};

} // namespace

TCompiledPattern TQtPatternEngine::Compile(std::string_view cp1252Pattern, bool matchCase) const {
    QRegularExpression re(Widen(cp1252Pattern), matchCase
                                                    ? QRegularExpression::NoPatternOption
                                                    : QRegularExpression::CaseInsensitiveOption);
    // A bad pattern returns a null pattern with the reason; a good one returns an empty reason.
    if (!re.isValid()) {
        return {nullptr, Utf8ToCp1252((re.errorString() + QStringLiteral(" at offset ") +
                                       QString::number(re.patternErrorOffset()))
                                          .toStdString())};
    }
    re.optimize();
    return {std::make_unique<TQtPattern>(std::move(re)), {}};
}

} // namespace ivok
