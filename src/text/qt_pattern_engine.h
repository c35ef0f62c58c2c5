// SPDX-License-Identifier: GPL-2.0-or-later
// The program's regular expressions: QRegularExpression (Perl syntax) behind the core's pattern
// interface. Windows-1252 text maps one byte to one UTF-16 unit, so offsets carry over as they
// are.
#pragma once

#include "pattern_engine.h"

namespace ivok {

class TQtPatternEngine : public IPatternEngine {
public:
    // A bad pattern gives Qt's reason and where it was found ("missing closing parenthesis at
    // offset 3").
    TCompiledPattern Compile(std::string_view cp1252Pattern, bool matchCase) const override;
};

} // namespace ivok
