// SPDX-License-Identifier: GPL-2.0-or-later
// Test fixtures of the store: a private temporary folder for one test, removed afterwards,
// with XDG_CONFIG_HOME inside it so the password key never touches the real one; and a store
// bound to SETTINGS.OCF there.
#pragma once

#include "settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

namespace ivok {

inline void PrintTo(const TFileProblem& problem, std::ostream* out) {
    *out << (problem.Warning ? "warning: " : "error: ") << problem.Text;
}

} // namespace ivok

namespace ivok::test {

class TempDir {
public:
    TempDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "ivok-test-XXXXXX").string();
        Dir = ::mkdtemp(pattern.data());
        ::setenv("XDG_CONFIG_HOME", (std::filesystem::path(Dir) / "config").c_str(), 1);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(Dir, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return Dir; }
    std::string File(const std::string& name) const { return Dir + "/" + name; }

    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(File(name), std::ios::binary) << bytes;
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(File(name), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

private:
    std::string Dir;
};

// A store bound to SETTINGS.OCF in a private folder.
class SettingsFileTest : public ::testing::Test {
protected:
    TempDir Tmp;
    TSettings Store;
    void SetUp() override { Store.OpenSettings(Tmp.Path()); }
    void WriteFile(const std::string& content) { Tmp.Write("SETTINGS.OCF", content); }
    std::string Content() const { return Tmp.Read("SETTINGS.OCF"); }
};

} // namespace ivok::test
