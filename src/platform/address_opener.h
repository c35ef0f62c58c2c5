// SPDX-License-Identifier: GPL-2.0-or-later
// "Open URL" on a selection: only web and mail addresses are handed to the desktop (http,
// https, ftp, mailto; a leading "www." means http). Anything else, local paths, file: URLs or
// programs included, is not opened.
#pragma once

#include <QUrl>
#include <optional>
#include <string_view>

namespace ivok {

// The address to open for a selection (Windows-1252), trimmed of blanks and control
// characters at both ends; nothing when it is not a web or mail address.
std::optional<QUrl> AddressToOpen(std::string_view selection);

// Opens AddressToOpen(selection) with the desktop's handler. False when nothing was opened.
bool OpenAddress(std::string_view selection);

} // namespace ivok
