// SPDX-License-Identifier: GPL-2.0-or-later
// Finds and loads one of the program's modules at its first use, once for the whole run. A
// module is looked for beside the program (a build folder, a copy kept with its settings), then
// in the library folder of an installed program; never anywhere the environment or the current
// folder could point at. Every module's entry returns a table whose first member is the int
// version of the build it belongs to.
#pragma once

#include <QString>

namespace ivok {

class TModuleLoader {
public:
    // `fileName` as built ("ivok-media.so"), the entry's name, the version this build expects;
    // `name` and `consequence` make the one line written to the error output when the module
    // cannot be used: "the <name> cannot be loaded: <why>. <consequence>".
    TModuleLoader(const char* fileName, const char* entry, int version, const char* name,
                  const char* consequence);

    // The module's table, loaded by the first call; null when the module is missing or of
    // another build, and then Problem() is written to the error output, once.
    const void* Table();
    // Why the module could not be used, as the error output says it ("" when it was loaded or
    // not yet asked for).
    QString Problem() const;

private:
    const void* Load();

    const char* FileName;
    const char* Entry;
    int Version;
    const char* Name;
    const char* Consequence;
    bool Tried = false;
    int FolderGeneration = 0;
    const void* Loaded = nullptr;
    QString Why;
};

// The folder to take every module from instead of the program's own (tests, which do not run
// from the program's folder). Modules loaded before are forgotten: the next use loads again.
void UseModuleFolder(const QString& folder);

} // namespace ivok
