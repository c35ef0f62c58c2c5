// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "qel_server.h"

#include <QString>
#include <QStringList>

namespace qelsim {

enum class OptionsResult { Run, Help, Error };

// Reads the command line (arguments[0] is the program) into config. Help: text holds the usage
// to print; Error: text holds the message.
OptionsResult parseServerOptions(const QStringList& arguments, ServerConfig& config, QString& text);

} // namespace qelsim
