// SPDX-License-Identifier: GPL-2.0-or-later
// The command line of the real program, run offscreen: what it prints, its exit status, and the
// settings folder it starts with (seen by which server the session in that folder's
// SETTINGS.OCF connects to).
#include "scripted_server.h"
#include "version.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// Compared in full with standard output for --help and -h, so a change of wording, spacing or the
// last line break in the program's help must be made here too.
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

// Ends each expected answer to a wrong command line. Standard error is compared whole, so an extra
// line printed there by a library fails those cases as well.
constexpr const char* kTryHelp = "Try 'ivok --help' for the options.\n";

// The folders a start can use, under one temporary root.
enum class TFolder { Current, XdgConfig, HomeConfig, Given };

// Paths relative to the temporary root. The map is also the list that SetUp and the cleanup walk,
// so a new TFolder value needs an entry here or PutSettings throws from at(). Two paths end in
// "ivok" because the environment names only their parent: XDG_CONFIG_HOME set to xdg leads to
// xdg/ivok.
const std::map<TFolder, QString>& FolderPaths() {
    static const std::map<TFolder, QString> paths = {{TFolder::Current, "cwd"},
                                                     {TFolder::XdgConfig, "xdg/ivok"},
                                                     {TFolder::HomeConfig, "home/.config/ivok"},
                                                     {TFolder::Given, "given"}};
    return paths;
}

// Gives each folder its own server and port. PutSettings writes that port into the folder's
// SETTINGS.OCF, Start runs the program, and Connected then tells which file was read by which
// server was reached.
class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Root.isValid());
        // Only the starting points are made. The ivok folders and "given" stay missing until
        // PutSettings or the program makes them, so a test can tell whether the program did.
        for (const char* dir : {"cwd", "xdg", "home", "runtime"}) {
            ASSERT_TRUE(QDir(Root.path()).mkpath(dir));
        }
        // Qt warns on standard error about a runtime folder that others can enter, which would
        // spoil the exact comparisons of that output.
        QFile::setPermissions(Path("runtime"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        for (const auto& [folder, path] : FolderPaths()) {
            Servers[folder] = std::make_unique<ivok::test::TScriptedServer>();
            ASSERT_NE(Servers[folder]->Port(), 0);
        }
    }

    QString Path(const QString& relative) const { return Root.filePath(relative); }

    // A SETTINGS.OCF in `folder` whose automatic session connects to that folder's server.
    void PutSettings(TFolder folder) {
        const QString dir = Path(FolderPaths().at(folder));
        // A failed ASSERT in this helper leaves only the helper; the calling test goes on without
        // a settings file.
        ASSERT_TRUE(QDir().mkpath(dir));
        QFile file(dir + "/SETTINGS.OCF");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Autorun with a default configuration makes the program connect with nobody at the
        // keyboard. With the server on port 40123, the last line reads "Port=40123".
        file.write("[Main]\r\nDefaultConfiguration=C_Test\r\nAutorun=yes\r\n[C_Test]\r\n"
                   "Server=127.0.0.1\r\nLogin=ann\r\nPort=" +
                   QByteArray::number(Servers[folder]->Port()) + "\r\n");
    }

    // Without a display, nothing tells Qt where to draw: the program must not need one.
    void Start(QProcess& process, const QStringList& arguments, bool setXdg = true,
               bool display = true) {
        // Begins with the tester's own environment, so library paths and the like still reach the
        // program, then replaces what decides the display and the folders.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (display) {
            env.insert("QT_QPA_PLATFORM", "offscreen");
        } else {
            // All three must go: any one left over from the tester's desktop could still give Qt a
            // platform or a display.
            for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
                env.remove(name);
            }
        }
        env.insert("HOME", Path("home"));
        env.insert("XDG_RUNTIME_DIR", Path("runtime"));
        if (setXdg) {
            env.insert("XDG_CONFIG_HOME", Path("xdg"));
        } else {
            // An inherited value would win over HOME and lead the program out of the temporary
            // root.
            env.remove("XDG_CONFIG_HOME");
        }
        process.setProcessEnvironment(env);
        // Relative arguments count from here: "../given" becomes the "given" folder under the
        // root.
        process.setWorkingDirectory(Path("cwd"));
        // Returns without waiting for the program, so each caller waits for its end or for a
        // visible effect.
        process.start(IVOK_BINARY, arguments);
    }

    // The folders whose server saw a connection.
    std::vector<TFolder> Connected() const {
        // Follows the order of TFolder. Comparing the result with a list of one folder also fails
        // when a second server was reached.
        std::vector<TFolder> connected;
        for (const auto& [folder, server] : Servers) {
            if (server->Connections > 0) {
                connected.push_back(folder);
            }
        }
        return connected;
    }

    // Removed together with the fixture, so each test begins with empty folders.
    QTemporaryDir Root;
    std::map<TFolder, std::unique_ptr<ivok::test::TScriptedServer>> Servers;
};

// Out and Err are the whole expected streams: an empty string demands that nothing at all is
// printed.
struct TPrintCase {
    const char* Name;
    QStringList Arguments; // "{root}" stands for the temporary root
    int ExitStatus;
    std::string Out;
    std::string Err;
};

// A wrong command line, answered alike with a display and without one.
const std::vector<TPrintCase>& WrongCommandLines() {
    static const std::vector<TPrintCase> cases = {
        {"unknown option",
         {"--bogus"},
         2,
         "",
         std::string("ivok: Unknown option 'bogus'.\n") + kTryHelp},
        {"--settings-dir without its folder",
         {"--settings-dir"},
         2,
         "",
         std::string("ivok: Missing value after '--settings-dir'.\n") + kTryHelp},
        {"an argument that is no option",
         {"chat.example.org"},
         2,
         "",
         std::string("ivok: Unexpected argument 'chat.example.org'.\n") + kTryHelp},
    };
    return cases;
}

TEST_F(CommandLineTest, AnswersOnTheTerminalWithoutStartingASession) {
    std::string badOption = "ivok: Unknown option 'bogus'.\n";
    std::vector<TPrintCase> cases = {
        {"--help", {"--help"}, 0, kHelp, ""},
        {"-h", {"-h"}, 0, kHelp, ""},
        {"--version", {"--version"}, 0, "IVOK " IVOK_VERSION "\n", ""},
        {"-v", {"-v"}, 0, "IVOK " IVOK_VERSION "\n", ""},
        {"unknown option beside --help", {"--help", "--bogus"}, 2, "", badOption + kTryHelp},
        {"--settings-dir naming a file",
         {"--settings-dir", "{root}/cwd/SETTINGS.OCF"},
         1,
         "",
         "ivok: '{root}/cwd/SETTINGS.OCF' cannot be used as the settings folder.\n"},
    };
    cases.insert(cases.end(), WrongCommandLines().begin(), WrongCommandLines().end());
    // Does two jobs: a program that went on after its answer would find this session and connect,
    // and the case that names a file as the folder needs that file to exist.
    PutSettings(TFolder::Current);
    const std::string root = Root.path().toStdString();
    const auto withRoot = [&](std::string text) {
        // Searches from the beginning after each replacement, so it ends only because the root's
        // own path does not contain "{root}". The 6 is the length of that mark.
        for (std::size_t at; (at = text.find("{root}")) != std::string::npos;) {
            text.replace(at, 6, root);
        }
        return text;
    };
    for (const TPrintCase& c : cases) {
        SCOPED_TRACE(c.Name);
        QStringList arguments;
        for (const QString& argument : c.Arguments) {
            arguments << QString::fromStdString(withRoot(argument.toStdString()));
        }
        QProcess process;
        Start(process, arguments);
        ASSERT_TRUE(process.waitForFinished(10000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), c.ExitStatus);
        EXPECT_EQ(process.readAllStandardOutput().toStdString(), c.Out);
        EXPECT_EQ(process.readAllStandardError().toStdString(), withRoot(c.Err));
        // Runs this process's event loop for a moment, so that a connection made by the program
        // has a chance to be counted before the check for none.
        QTest::qWait(50);
        EXPECT_TRUE(Connected().empty());
        // Answering must not create the default settings folder either.
        EXPECT_FALSE(QFileInfo::exists(Path("xdg/ivok")));
    }
}

TEST_F(CommandLineTest, AnswersAWrongCommandLineWithoutADisplay) {
    std::vector<TPrintCase> cases = WrongCommandLines();
    // The first case ends in a missing value on purpose: had "offscreen" been taken for a plain
    // argument, the message would be about an unexpected argument instead. The second asks for xcb
    // with no display to reach, so the version must be printed before Qt tries to connect.
    const std::vector<TPrintCase> qtOptions = {
        {"Qt's own options are left to Qt",
         {"-platform", "offscreen", "-style=Fusion", "--reverse", "--settings-dir"},
         2,
         "",
         std::string("ivok: Missing value after '--settings-dir'.\n") + kTryHelp},
        {"the version beside Qt's options",
         {"-platform", "xcb", "-v"},
         0,
         "IVOK " IVOK_VERSION "\n",
         ""},
    };
    cases.insert(cases.end(), qtOptions.begin(), qtOptions.end());
    for (const TPrintCase& c : cases) {
        SCOPED_TRACE(c.Name);
        QProcess process;
        // Arguments are passed as they stand here, so a case shared with this test cannot use
        // "{root}".
        Start(process, c.Arguments, true, false);
        ASSERT_TRUE(process.waitForFinished(10000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), c.ExitStatus);
        EXPECT_EQ(process.readAllStandardOutput().toStdString(), c.Out);
        EXPECT_EQ(process.readAllStandardError().toStdString(), c.Err);
        EXPECT_FALSE(QFileInfo::exists(Path("xdg/ivok")));
    }
}

// SettingsIn lists the folders that hold a file, Used the one that must win. Two folders in
// SettingsIn make the case a test of precedence, since either could be connected to.
struct TRunCase {
    const char* Name;
    QStringList Arguments;
    std::vector<TFolder> SettingsIn;
    bool SetXdg;
    TFolder Used;
};

TEST_F(CommandLineTest, StartsWithTheSettingsOfTheChosenFolder) {
    const std::vector<TRunCase> cases = {
        {"the current folder holds SETTINGS.OCF",
         {},
         {TFolder::Current, TFolder::XdgConfig},
         true,
         TFolder::Current},
        {"no SETTINGS.OCF here: the configuration folder",
         {},
         {TFolder::XdgConfig},
         true,
         TFolder::XdgConfig},
        {"no XDG_CONFIG_HOME: ~/.config/ivok",
         {},
         {TFolder::HomeConfig},
         false,
         TFolder::HomeConfig},
        {"--settings-dir before the current folder",
         {"--settings-dir", "{given}"},
         {TFolder::Current, TFolder::Given},
         true,
         TFolder::Given},
        {"--settings-dir relative to the current folder",
         {"--settings-dir=../given"},
         {TFolder::Current, TFolder::Given},
         true,
         TFolder::Given},
    };
    for (const TRunCase& c : cases) {
        SCOPED_TRACE(c.Name);
        for (const TFolder folder : c.SettingsIn) {
            PutSettings(folder);
        }
        QStringList arguments = c.Arguments;
        // Gives the absolute form of the folder; the case with "../given" has no mark and passes
        // unchanged.
        arguments.replaceInStrings("{given}", Path("given"));
        QProcess process;
        Start(process, arguments, c.SetXdg);
        // Keeps the event loop running while it waits. It is an EXPECT so that a timeout still
        // reaches the kill and the cleanup below.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !Connected().empty(); }, 15000));
        process.kill();
        // The program must be gone before the counters are reset, or a late connection would count
        // for the next case.
        process.waitForFinished(10000);
        EXPECT_EQ(Connected(), std::vector<TFolder>{c.Used});
        for (const auto& [folder, path] : FolderPaths()) {
            // Cases share the fixture, so both traces are wiped. A SETTINGS.OCF left in the
            // current folder by the first case would win in the second, which expects the XDG
            // folder. Removing a file that is not there just returns false.
            Servers[folder]->Connections = 0;
            QFile::remove(Path(path) + "/SETTINGS.OCF");
        }
    }
}

TEST_F(CommandLineTest, MakesAMissingSettingsFolderForItsOwnerOnly) {
    // No settings file exists in this test, so no arguments means the XDG folder. In the second
    // case "new" is missing too, so the parent has to be made as well.
    const std::vector<std::pair<QStringList, QString>> cases = {
        {{}, "xdg/ivok"},
        {{"--settings-dir", Path("new/settings")}, "new/settings"},
    };
    for (const auto& [arguments, folder] : cases) {
        SCOPED_TRACE(folder.toStdString());
        QProcess process;
        Start(process, arguments);
        EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo(Path(folder)).isDir(); }, 15000));
        process.kill();
        process.waitForFinished(10000);
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(Path(folder)).constData(), &info), 0);
        // The mask drops the file type bits. A folder made with the common umask 022 and no
        // further care would have 0755 and fail.
        EXPECT_EQ(info.st_mode & 0777, 0700u);
    }
}

} // namespace
