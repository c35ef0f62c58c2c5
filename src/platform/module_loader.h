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
    using TReport = void (*)(const QString& problem);
    // `fileName` as built ("ivok-media.so"), the entry's name, the version this build expects;
    // `report` is told once why the module cannot be used.
    TModuleLoader(const char* fileName, const char* entry, int version, TReport report);

    // The module's table, loaded by the first call; null when the module is missing or of
    // another build.
    const void* Table();
    // Why the module could not be used ("" when it was loaded or not yet asked for).
    const QString& Problem() const { return Why; }

private:
    const void* Load();

    const char* FileName;
    const char* Entry;
    int Version;
    TReport Report;
    bool Tried = false;
    int FolderGeneration = 0;
    const void* Loaded = nullptr;
    QString Why;
};

// The folder to take every module from instead of the program's own (tests, which do not run
// from the program's folder). Modules loaded before are forgotten: the next use loads again.
void UseModuleFolder(const QString& folder);

} // namespace ivok
