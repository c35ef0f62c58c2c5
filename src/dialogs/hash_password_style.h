// SPDX-License-Identifier: GPL-2.0-or-later
// A line edit style whose password character is "#", as the password boxes show it.
#pragma once

#include <QStyle>
#include <memory>

namespace ivok {

std::unique_ptr<QStyle> MakeHashPasswordStyle();

} // namespace ivok
