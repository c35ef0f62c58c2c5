// SPDX-License-Identifier: GPL-2.0-or-later
#include "module_loader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QStringList>
#include <cstdio>

namespace ivok {
namespace {

// Finds a module's library file, loads it and hands out the table its entry function returns, if
// that table carries the expected version. Table() is the way in: it runs Load() once, keeps the
// pointer or the reason for failure, and writes that reason to stderr. One folder record is shared
// by all loaders, and its generation number tells each of them when an earlier result no longer
// counts.
struct TFolder {
    QString Path; // given by a test, else the program's folders
    int Generation = 0;
};

TFolder& Folder() {
    static TFolder folder;
    return folder;
}

QStringList Candidates(const QString& fileName) {
    if (!Folder().Path.isEmpty()) {
        return {QDir(Folder().Path).filePath(fileName)};
    }
    const QDir program(QCoreApplication::applicationDirPath());
    // The second path is built from the program's folder, and cleanPath folds any ".." in it, so
    // "/a/bin/../lib/x" becomes "/a/lib/x".
    return {program.filePath(fileName),
            QDir::cleanPath(program.filePath(QStringLiteral(IVOK_MODULE_FOLDER "/") + fileName))};
}

} // namespace

// Only the pointers are kept, so the strings must outlive the loader, as literals do.
TModuleLoader::TModuleLoader(const char* fileName, const char* entry, int version, const char* name,
                             const char* consequence)
    : FileName(fileName), Entry(entry), Version(version), Name(name), Consequence(consequence) {}

QString TModuleLoader::Problem() const {
    if (Why.isEmpty()) {
        return {};
    }
    // One arg() call with all three values replaces the markers in a single pass, so a "%1" inside
    // a path or error text stays as it is.
    return QStringLiteral("the %1 cannot be loaded: %2. %3")
        .arg(QString::fromLatin1(Name), Why, QString::fromLatin1(Consequence));
}

const void* TModuleLoader::Table() {
    // After UseModuleFolder the shared number is, say, 1 while this loader still holds 0, so its
    // result and reason are dropped and the load below runs again.
    if (FolderGeneration != Folder().Generation) {
        FolderGeneration = Folder().Generation;
        Tried = false;
        Loaded = nullptr;
        Why.clear();
    }
    if (!Tried) {
        // A failure counts as tried too, so later calls return null without searching or printing
        // again.
        Tried = true;
        Loaded = Load();
        if (Loaded == nullptr) {
            std::fprintf(stderr, "ivok: %s\n", Problem().toLocal8Bit().constData());
        }
    }
    return Loaded;
}

const void* TModuleLoader::Load() {
    const QString fileName = QString::fromLatin1(FileName);
    const QStringList candidates = Candidates(fileName);
    for (const QString& path : candidates) {
        if (!QFileInfo(path).isFile()) {
            continue;
        }
        // Never unloaded: what the module made lives until the program ends.
        QLibrary library(path);
        if (!library.load()) {
            // The first file that exists decides: if it fails here or below, the next candidate is
            // not tried.
            Why = library.errorString();
            return nullptr;
        }
        using TEntry = const void* (*)();
        const auto entry = reinterpret_cast<TEntry>(library.resolve(Entry));
        const void* table = entry != nullptr ? entry() : nullptr;
        // The null test must come first, since the version is read through the pointer. A missing
        // entry, a null table and a wrong number all give the same reason.
        if (table == nullptr || *static_cast<const int*>(table) != Version) {
            Why = QStringLiteral("%1 belongs to another version of IVOK").arg(path);
            return nullptr;
        }
        return table;
    }
    Why = QStringLiteral("%1 was not found (looked for %2)")
              .arg(fileName, candidates.join(QStringLiteral(", ")));
    return nullptr;
}

void UseModuleFolder(const QString& folder) {
    Folder().Path = folder;
    ++Folder().Generation;
}

} // namespace ivok
