// SPDX-License-Identifier: GPL-2.0-or-later
// A page with a section of the settings file of its own follows the options dialog it is in:
// it reads its section at each showing of the dialog, so a cancelled choice is forgotten, and
// writes it when the dialog closes with Ok.
#pragma once

#include <functional>

class QWidget;

namespace ivok {

// Call at the end of the page's constructor, once its controls exist: `load` runs at once and
// at each showing, `save` on Ok.
void FollowOptionsDialog(QWidget& page, std::function<void()> load, std::function<void()> save);

} // namespace ivok
