// SPDX-License-Identifier: GPL-2.0-or-later
// The one maker of temporary folders for the Qt-free tests and the benchmarks.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace ivok::test {

// A new, empty folder under the system's temporary folder, named `prefix`-XXXXXX; the caller
// removes it (a benchmark whose children share it).
inline std::string MakeTempFolder(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    const char* made = ::mkdtemp(pattern.data());
    return made != nullptr ? std::string(made) : std::string();
}

// Points XDG_CONFIG_HOME into `folder`, so nothing reads or writes the user's configuration.
inline void UseAsConfigHome(const std::string& folder) {
    ::setenv("XDG_CONFIG_HOME", (std::filesystem::path(folder) / "config").c_str(), 1);
}

// A temporary folder removed with everything in it.
class TTempFolder {
public:
    explicit TTempFolder(const std::string& prefix = "ivok-test") : Dir(MakeTempFolder(prefix)) {}
    ~TTempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(Dir, ignored);
    }
    TTempFolder(const TTempFolder&) = delete;
    TTempFolder& operator=(const TTempFolder&) = delete;

    const std::string& Path() const { return Dir; }
    std::string File(const std::string& name) const { return Dir + "/" + name; }
    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(File(name), std::ios::binary) << bytes;
    }
    // The whole of a file as bytes (empty when it cannot be read).
    std::string Read(const std::string& name) const {
        std::ifstream in(File(name), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    std::string Dir;
};

} // namespace ivok::test
