// SPDX-License-Identifier: GPL-2.0-or-later
#include "start_options.h"

#include "settings.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <sys/stat.h>

namespace ivok {

namespace {

// Works out from the arguments and the environment how the program starts. WithoutToolkitOptions
// strips what belongs to Qt, since ParseStartOptions fails on any option but its own three. The
// parsed result is an action with either a folder or a text ready to print. For a run,
// ChooseSettingsFolder settles on one path from that folder, the current one and ConfigHome, and
// MakeSettingsFolder then makes sure that it is a directory.
constexpr const char* kHelp =
    "Usage: ivok [options]\n"
    "IVOK, a chat client for the text chat servers of the Qel family.\n"
    "\n"
    "Options:\n"
    "  -h, --help            Show this help and exit.\n"
    "  -v, --version         Show the version and exit.\n"
    "  --settings-dir <DIR>  Keep SETTINGS.OCF and the session logs in DIR.\n"
    "\n"
    "Without --settings-dir the settings folder is the current folder when it holds a\n"
    "SETTINGS.OCF, otherwise $XDG_CONFIG_HOME/ivok (by default ~/.config/ivok).\n";

// Qt's own options and those of its X11 platform: the ones followed by a value, and the others.
constexpr const char* kToolkitWithValue[] = {"platform",
                                             "platformpluginpath",
                                             "platformtheme",
                                             "plugin",
                                             "qwindowgeometry",
                                             "qwindowicon",
                                             "qwindowtitle",
                                             "geometry",
                                             "icon",
                                             "title",
                                             "session",
                                             "display",
                                             "name",
                                             "visual",
                                             "style",
                                             "stylesheet",
                                             "qmljsdebugger"};
constexpr const char* kToolkitFlags[] = {"reverse", "testability", "widgetcount", "dograb",
                                         "nograb"};

TStartOptions Failure(const QString& error) {
    return {TStartOptions::TAction::Fail,
            {},
            QStringLiteral("ivok: %1\nTry 'ivok --help' for the options.\n").arg(error)};
}

} // namespace

// Errors are tested before help and version, so "ivok -h extra" fails instead of showing the help;
// with both -h and -v the help wins.
TStartOptions ParseStartOptions(const QStringList& arguments, const QString& version) {
    QCommandLineParser parser;
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption showVersion(
        QStringList{QStringLiteral("v"), QStringLiteral("version")});
    const QCommandLineOption settingsDir(QStringLiteral("settings-dir"), QString(),
                                         QStringLiteral("DIR"));
    parser.addOption(help);
    parser.addOption(showVersion);
    parser.addOption(settingsDir);
    // parse() only returns false on a wrong option, where process() would print the error and exit
    // by itself.
    if (!parser.parse(arguments)) {
        return Failure(parser.errorText());
    }
    if (!parser.positionalArguments().isEmpty()) {
        return Failure(
            QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().first()));
    }
    if (parser.isSet(help)) {
        return {TStartOptions::TAction::ShowHelp, {}, QString::fromLatin1(kHelp)};
    }
    if (parser.isSet(showVersion)) {
        return {TStartOptions::TAction::ShowVersion, {}, QStringLiteral("IVOK %1\n").arg(version)};
    }
    // The value is empty both when the option is absent and when it is "--settings-dir=". Only the
    // second is refused; the first goes on as an empty folder, which ChooseSettingsFolder takes as
    // none given.
    const QString dir = parser.value(settingsDir);
    if (parser.isSet(settingsDir) && dir.isEmpty()) {
        return Failure(QStringLiteral("The settings folder of '--settings-dir' is empty."));
    }
    return {TStartOptions::TAction::Run, dir, {}};
}

// For example, "ivok -style fusion --settings-dir /tmp/a" becomes "ivok --settings-dir /tmp/a".
QStringList WithoutToolkitOptions(const QStringList& arguments) {
    QStringList kept;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (i == 0 || !argument.startsWith(u'-') || argument == QStringLiteral("--")) {
            kept << argument;
            continue;
        }
        // One or two leading dashes are cut, so "-style" and "--style" both match the table.
        const QString word = argument.mid(argument.startsWith(QStringLiteral("--")) ? 2 : 1);
        const QString name = word.section(u'=', 0, 0);
        const bool withValue =
            std::any_of(std::begin(kToolkitWithValue), std::end(kToolkitWithValue),
                        [&name](const char* o) { return name == QLatin1String(o); });
        // Flags are compared with the whole word, not the part before "=", so "-reverse=1" is kept
        // and left to the parser.
        const bool flag = std::any_of(std::begin(kToolkitFlags), std::end(kToolkitFlags),
                                      [&word](const char* o) { return word == QLatin1String(o); });
        if (flag) {
            continue;
        }
        if (withValue) {
            // "-style fusion" takes up two arguments, "-style=fusion" one; skipping after the
            // second form would swallow the next argument. When the value is missing at the end,
            // the index just passes the size and the loop stops.
            if (!word.contains(u'=')) {
                ++i; // its value
            }
            continue;
        }
        kept << argument;
    }
    return kept;
}

QString ChooseSettingsFolder(const QString& given, const QString& currentFolder,
                             const QString& configHome) {
    const QDir current(currentFolder);
    if (!given.isEmpty()) {
        // A relative folder is taken from the current one: "logs" in /home/u gives /home/u/logs.
        // An absolute path stays as given, apart from the cleaning.
        return QDir::cleanPath(current.absoluteFilePath(given));
    }
    if (QFileInfo(current, QString::fromLatin1(kSettingsFileName)).isFile()) {
        return QDir::cleanPath(current.absolutePath());
    }
    // Without this, an empty base would give "/ivok", a folder at the root of the file system.
    if (configHome.isEmpty()) {
        return QDir::cleanPath(current.absolutePath());
    }
    return QDir::cleanPath(configHome + QStringLiteral("/ivok"));
}

QString ConfigHome() {
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative value is passed over in favour of HOME, as it would change its meaning with the
    // current folder.
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg)) {
        return xdg;
    }
    const QString home = qEnvironmentVariable("HOME");
    if (!home.isEmpty()) {
        return home + QStringLiteral("/.config");
    }
    return {};
}

// An existing directory is accepted with its permissions unchanged, and anything else of that name
// is refused. If the folder appears between the test and mkdir, EEXIST still counts as success
// when it is a directory.
bool MakeSettingsFolder(const QString& folder) {
    const QFileInfo info(folder);
    if (info.exists()) {
        return info.isDir();
    }
    // Makes the parents only, with the default permissions, and leaves the last folder to mkdir
    // and its 0700. This needs a path without a trailing slash, as cleanPath gives; with one,
    // absolutePath would name the folder itself.
    if (!QDir().mkpath(info.absolutePath())) {
        return false;
    }
    // Session logs and the settings are the user's own: nobody else may list or read them.
    return ::mkdir(QFile::encodeName(info.absoluteFilePath()).constData(), 0700) == 0 ||
           (errno == EEXIST && QFileInfo(folder).isDir());
}

} // namespace ivok
