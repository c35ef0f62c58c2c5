// SPDX-License-Identifier: GPL-2.0-or-later
// The command line and the settings folder it leads to. Help, the version and a wrong command
// line are answered on the terminal; only a run opens windows.
#pragma once

#include <QString>
#include <QStringList>

namespace ivok {

struct TStartOptions {
    enum class TAction { Run, ShowHelp, ShowVersion, Fail };
    TAction Action = TAction::Run;
    // --settings-dir as given (empty when not given).
    QString SettingsDir;
    // What to print: the help or the version for standard output, the error for standard error.
    QString Text;
};

// Reads the arguments (the program's own name first). `version` is the program's version.
TStartOptions ParseStartOptions(const QStringList& arguments, const QString& version);

// The arguments without those the toolkit takes for itself (-platform NAME, -style=NAME,
// -reverse, ...; with one dash or two), so that the command line can be judged before the
// display is opened.
QStringList WithoutToolkitOptions(const QStringList& arguments);

// The exit status of a wrong command line.
inline constexpr int kUsageExitStatus = 2;

// The folder that holds SETTINGS.OCF and the session logs: the one given on the command line
// (relative to the current folder), else the current folder when it holds a SETTINGS.OCF (a
// portable copy, the demo), else <configHome>/ivok (the current folder when there is no
// configHome).
QString ChooseSettingsFolder(const QString& given, const QString& currentFolder,
                             const QString& configHome);

// $XDG_CONFIG_HOME when it is an absolute path, else $HOME/.config; empty when neither is set.
QString ConfigHome();

// Makes the folder, readable by its owner only, when it is missing (its parents as usual).
// False when the path cannot be used as a folder.
bool MakeSettingsFolder(const QString& folder);

} // namespace ivok
