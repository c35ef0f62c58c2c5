// SPDX-License-Identifier: GPL-2.0-or-later
// The steps of closing the main window, run one after the other: each runs whatever the ones
// before it did, and each failure is told with what it concerns.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace ivok {

struct TCloseStep {
    // What the user is told when the step fails, before the reason: "Window positions not
    // saved".
    std::string Failure;
    std::function<void()> Run;
};

// Runs every step in order; a step that throws does not stop the ones after it. Returns one
// text per failed step, in order: its failure, a colon, a line break and the reason.
std::vector<std::string> RunCloseSteps(const std::vector<TCloseStep>& steps);

} // namespace ivok
