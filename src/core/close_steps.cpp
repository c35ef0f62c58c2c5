// SPDX-License-Identifier: GPL-2.0-or-later
#include "close_steps.h"

#include <exception>

namespace ivok {

// Each step gets its own try block inside the loop, so a throw becomes one entry in the returned
// list and the loop moves on.
std::vector<std::string> RunCloseSteps(const std::vector<TCloseStep>& steps) {
    std::vector<std::string> failures;
    for (const TCloseStep& step : steps) {
        try {
            step.Run();
        } catch (const std::exception& error) {
            failures.push_back(step.Failure + ":\n" + error.what());
        } catch (...) {
            failures.push_back(step.Failure + ".");
        }
    }
    return failures;
}

} // namespace ivok
