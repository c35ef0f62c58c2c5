// SPDX-License-Identifier: GPL-2.0-or-later
#include "qt_sound_output.h"
#include "sound_commands.h"

#include "printable.h"
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace ivok {
namespace {

using Kind = TMciCommand::Kind;

// Follows a sound command from its text to the file that is played. The parser is checked with a
// table of strings, and the interpreter that keeps track of the open alias is checked against a
// fake output, whose log shows which calls got through and in what order. The Qt output is then
// tried with real files in temporary directories, including one that cannot be decoded.
struct ParseCase {
    std::string Command;
    TMciCommand Expected;
};

// Googletest finds this function through the parameter's namespace and uses it to show a case;
// without it the struct would be dumped as raw bytes.
void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << test::Printable(c.Command);
}

class ParseMciCommandTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseMciCommandTest, RecognisesTheFourCommands) {
    EXPECT_EQ(ParseMciCommand(GetParam().Command), GetParam().Expected);
}

// The path is what stands between "open " and " alias sound", so it may hold spaces itself. "open
// alias sound" leaves an empty path and is refused. Keywords match in any case, but the text must
// match to its end: "stop sound " with one trailing space is Unknown.
INSTANTIATE_TEST_SUITE_P(Table, ParseMciCommandTest,
                         testing::Values(ParseCase{"open C:\\IVOK\\ding.wav alias sound",
                                                   {Kind::Open, "C:\\IVOK\\ding.wav"}},
                                         ParseCase{"open /home/me/my sounds/ding.wav alias sound",
                                                   {Kind::Open, "/home/me/my sounds/ding.wav"}},
                                         ParseCase{"OPEN x.wav ALIAS SOUND", {Kind::Open, "x.wav"}},
                                         ParseCase{"play sound from 0 notify", {Kind::Play, ""}},
                                         ParseCase{"stop sound", {Kind::Stop, ""}},
                                         ParseCase{"close sound", {Kind::Close, ""}},
                                         ParseCase{"open  alias sound", {Kind::Unknown, ""}},
                                         ParseCase{"open alias sound", {Kind::Unknown, ""}},
                                         ParseCase{"open x.wav", {Kind::Unknown, ""}},
                                         ParseCase{"play sound", {Kind::Unknown, ""}},
                                         ParseCase{"stop sound ", {Kind::Unknown, ""}},
                                         ParseCase{"", {Kind::Unknown, ""}}));

// Records what the interpreter asks of the sound output.
class FakeOutput : public ISoundOutput {
public:
    bool Loadable = true;
    std::vector<std::string> Calls;

    // The call is logged before the result is given, so a load that fails still appears in Calls.
    bool Load(const std::string& path) override {
        Calls.push_back("load " + path);
        return Loadable;
    }
    void PlayFromStart() override { Calls.push_back("play"); }
    void Stop() override { Calls.push_back("stop"); }
    void Unload() override { Calls.push_back("unload"); }
};

using Calls = std::vector<std::string>;

class SoundCommandsTest : public testing::Test {
protected:
    // Output must stay ahead of Sound, because members are initialised in the order of declaration
    // and Sound is built on Output.
    FakeOutput Output;
    TSoundCommands Sound{Output};
};

TEST_F(SoundCommandsTest, TheBellReopensThenPlaysTheFirstFileFromTheStart) {
    // Start-up opens the file; every bell sends the stored open command again, then play.
    EXPECT_TRUE(Sound.Send("open ding.wav alias sound"));
    EXPECT_FALSE(Sound.Send("open ding.wav alias sound")); // the alias is taken
    EXPECT_TRUE(Sound.Send("play sound from 0 notify"));
    EXPECT_FALSE(Sound.Send("open other.wav alias sound"));
    EXPECT_TRUE(Sound.Send("play sound from 0 notify"));
    // The two refused opens leave no trace here, neither a load nor an unload, so ding.wav stays
    // loaded and the second play still has a file to start.
    EXPECT_EQ(Output.Calls, (Calls{"load ding.wav", "play", "play"}));
    EXPECT_EQ(Sound.OpenFile(), "ding.wav");
}

TEST_F(SoundCommandsTest, StopStopsAndCloseFreesTheAlias) {
    Sound.Send("open ding.wav alias sound");
    Sound.Send("play sound from 0 notify");
    EXPECT_TRUE(Sound.Send("stop sound"));
    EXPECT_TRUE(Sound.Send("close sound"));
    EXPECT_FALSE(Sound.IsOpen());
    EXPECT_TRUE(Sound.Send("open bell.wav alias sound"));
    // The second "stop" comes from the close command, which stops the sound before it unloads the
    // file. The load of bell.wav then shows that the alias is free again.
    EXPECT_EQ(Output.Calls,
              (Calls{"load ding.wav", "play", "stop", "stop", "unload", "load bell.wav"}));
}

TEST_F(SoundCommandsTest, NothingPlaysWhenTheFileCouldNotBeOpened) {
    Output.Loadable = false;
    EXPECT_FALSE(Sound.Send("open missing.wav alias sound"));
    EXPECT_FALSE(Sound.Send("play sound from 0 notify"));
    EXPECT_FALSE(Sound.Send("stop sound"));
    EXPECT_FALSE(Sound.IsOpen());
    // After the failed load, play and stop are refused before they reach the output.
    EXPECT_EQ(Output.Calls, (Calls{"load missing.wav"}));
}

TEST_F(SoundCommandsTest, UnknownCommandsDoNothing) {
    Sound.Send("open ding.wav alias sound");
    EXPECT_FALSE(Sound.Send("play ding.wav"));
    EXPECT_FALSE(Sound.Send("set sound time format ms"));
    EXPECT_EQ(Output.Calls, (Calls{"load ding.wav"}));
}

bool WriteBytes(const QString& path, const char* bytes) {
    QFile file(path);
    // write returns the number of bytes, or -1 on failure. The file is flushed and closed when the
    // local object goes out of scope, so the caller finds it complete.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) >= 0;
}

// The Qt output loads the named file (Windows-1252 name, UTF-8 on disk) without playing it.
TEST(QtSoundOutputTest, LoadsAnExistingFileAndRefusesAMissingOne) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("d\u00e9clic.wav"));
    ASSERT_TRUE(WriteBytes(path, "RIFF"));

    TQtSoundOutput output;
    EXPECT_FALSE(output.Load(QDir(dir.path()).filePath("absent.wav").toStdString()));
    EXPECT_TRUE(output.Source().isEmpty());

    // Byte E9 is e-acute in Windows-1252. The literal is split after it because a hex escape takes
    // every hex digit that follows, and the "c" of "clic" is one.
    const std::string cp1252Path = dir.path().toStdString() + "/d\xe9" + "clic.wav";
    EXPECT_TRUE(output.Load(cp1252Path));
    EXPECT_EQ(output.Source(), QUrl::fromLocalFile(path));
    output.Unload();
    EXPECT_TRUE(output.Source().isEmpty());
}

// A wav that cannot be heard (no audio output here, or a file that does not decode) rings the
// system bell instead of staying silent.
TEST(QtSoundOutputTest, AWavThatCannotBePlayedRingsTheBellInstead) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("broken.wav"));
    ASSERT_TRUE(WriteBytes(path, "RIFF not a wave at all"));

    TQtSoundOutput output;
    int rings = 0;
    output.SetFallbackBell([&rings] { ++rings; });
    // Load succeeds although the contents are no wave; the failure only shows once the file is to
    // be played.
    ASSERT_TRUE(output.Load(path.toStdString()));
    output.PlayFromStart();
    // The effect says that it cannot decode the file from the event loop.
    const QDeadlineTimer deadline(10000);
    // The report arrives only while events are processed. The loop ends at the first ring, or
    // after ten seconds so that a missing ring fails the test instead of hanging it.
    while (rings == 0 && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    EXPECT_EQ(rings, 1);
}

} // namespace
} // namespace ivok
