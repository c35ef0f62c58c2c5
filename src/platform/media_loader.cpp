// SPDX-License-Identifier: GPL-2.0-or-later
#include "media_loader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QStringList>
#include <cstdio>

namespace ivok {
namespace {

constexpr char kFileName[] = "ivok-media.so";

struct TLoaderState {
    bool Tried = false;
    const TMediaModule* Module = nullptr;
    QString Problem;
    QString Folder; // given by a test, else the program's folders
};

TLoaderState& State() {
    static TLoaderState state;
    return state;
}

QStringList Candidates() {
    if (!State().Folder.isEmpty()) {
        return {QDir(State().Folder).filePath(kFileName)};
    }
    const QDir program(QCoreApplication::applicationDirPath());
    return {program.filePath(kFileName),
            QDir::cleanPath(
                program.filePath(QStringLiteral(IVOK_MEDIA_MODULE_FOLDER "/") + kFileName))};
}

// The module's entry, or the reason there is none.
const TMediaModule* Load(QString& problem) {
    const QStringList candidates = Candidates();
    for (const QString& path : candidates) {
        if (!QFileInfo(path).isFile()) {
            continue;
        }
        // Never unloaded: the sound and the voice it made live until the program ends.
        QLibrary library(path);
        if (!library.load()) {
            problem = library.errorString();
            return nullptr;
        }
        const auto entry = reinterpret_cast<TMediaModuleEntry>(library.resolve(kMediaModuleEntry));
        const TMediaModule* module = entry != nullptr ? entry() : nullptr;
        if (module == nullptr || module->Version != kMediaModuleVersion) {
            problem = QStringLiteral("%1 belongs to another version of IVOK").arg(path);
            return nullptr;
        }
        return module;
    }
    problem = QStringLiteral("%1 was not found (looked for %2)")
                  .arg(QString::fromLatin1(kFileName), candidates.join(QStringLiteral(", ")));
    return nullptr;
}

} // namespace

const TMediaModule* MediaModule() {
    TLoaderState& state = State();
    if (!state.Tried) {
        state.Tried = true;
        state.Module = Load(state.Problem);
        if (state.Module == nullptr) {
            std::fprintf(stderr, "ivok: %s\n", MediaModuleProblem().toLocal8Bit().constData());
        }
    }
    return state.Module;
}

QString MediaModuleProblem() {
    const TLoaderState& state = State();
    if (state.Problem.isEmpty()) {
        return {};
    }
    return QStringLiteral("the sound and speech module cannot be loaded: %1. Sounds ring the "
                          "system bell instead; speech uses spd-say where it is installed.")
        .arg(state.Problem);
}

void UseMediaModuleFolder(const QString& folder) {
    State() = TLoaderState{};
    State().Folder = folder;
}

} // namespace ivok
