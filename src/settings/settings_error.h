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

// A section or key name that would corrupt the file ("]", "=", CR, LF, or empty).
class SettingsNameError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

} // namespace ivok
