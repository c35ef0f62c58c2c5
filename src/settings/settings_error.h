// SPDX-License-Identifier: GPL-2.0-or-later
// Errors of the configuration store. Both reach the application's standard error box.
#pragma once

#include <stdexcept>
#include <string>

namespace ivok {

// The system refused a write: "Unable to write to <path>".
class SettingsWriteError : public std::runtime_error {
public:
    explicit SettingsWriteError(const std::string& path)
        : std::runtime_error("Unable to write to " + path) {}
};

// The password key file exists but cannot be used; it is never replaced, so nothing is sealed.
class KeyFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Something about the settings or key file that the user must be told at start.
struct TFileProblem {
    bool Warning = false; // true: a warning; false: an error
    std::string Text;
    bool operator==(const TFileProblem&) const = default;
};

// A section or key name that would corrupt the file ("]", "=", CR, LF, a leading "[", ";" or "#",
// or empty).
class SettingsNameError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

} // namespace ivok
