// SPDX-License-Identifier: GPL-2.0-or-later
// Modal results of the small dialogs. The values are those the callers compare with, so a
// dialog's exec() returns one of them directly.
#pragma once

namespace ivok {

enum TModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrYes = 6,
};

} // namespace ivok
