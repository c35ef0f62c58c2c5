// SPDX-License-Identifier: GPL-2.0-or-later
// Test fixtures of the store: a private temporary folder for one test, removed afterwards,
// with XDG_CONFIG_HOME inside it so the password key never touches the real one; and a store
// bound to SETTINGS.OCF there.
#pragma once

#include "settings.h"
#include "temp_folder.h"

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

// A temporary folder that is also the configuration home.
class TempDir : public TTempFolder {
public:
    TempDir() { UseAsConfigHome(Path()); }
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
