// SPDX-License-Identifier: GPL-2.0-or-later
// The sound and speech module: this build's module loads and plays its part; one that cannot be
// used is reported once, with its reason, and sounds ring the bell instead.
#include "error_output.h"
#include "media_loader.h"
#include "module_loader.h"
#include "qt_sound_output.h"
#include "speech.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace ivok {
namespace {

bool WriteBytes(const QString& path, const char* bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) >= 0;
}

class MediaModuleTest : public testing::Test {
protected:
    // Every test leaves the loader with this build's module again.
    void TearDown() override { UseModuleFolder(QStringLiteral(IVOK_MODULE_DIR)); }
};

TEST_F(MediaModuleTest, ThisBuildsModuleLoadsWithoutAProblem) {
    const TMediaModule* module = MediaModule();
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->Version, kMediaModuleVersion);
    EXPECT_EQ(MediaModuleProblem(), QString());
}

// The module's own sound: a file that does not decode is reported, so the bell rings for it.
TEST_F(MediaModuleTest, ItsSoundReportsAFileThatDoesNotDecode) {
    const TMediaModule* module = MediaModule();
    ASSERT_NE(module, nullptr);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("broken.wav"));
    ASSERT_TRUE(WriteBytes(path, "RIFF not a wave at all"));

    int failures = 0;
    const std::unique_ptr<IModuleSound> sound(module->MakeSound([&failures] { ++failures; }));
    sound->SetSource(QUrl::fromLocalFile(path));
    const QDeadlineTimer deadline(10000);
    while (failures == 0 && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    EXPECT_EQ(failures, 1);
    EXPECT_TRUE(sound->Failed());
}

TEST_F(MediaModuleTest, AModuleThatCannotBeUsedIsReportedOnceAndSoundsRingTheBell) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString empty = dir.filePath(QStringLiteral("empty"));
    const QString garbage = dir.filePath(QStringLiteral("garbage"));
    ASSERT_TRUE(QDir().mkpath(empty) && QDir().mkpath(garbage));
    ASSERT_TRUE(WriteBytes(garbage + QStringLiteral("/ivok-media.so"), "not a library"));
    const QString sound = dir.filePath(QStringLiteral("ding.wav"));
    ASSERT_TRUE(WriteBytes(sound, "RIFF"));
    const QString tail = QStringLiteral(
        ". Sounds ring the system bell instead; speech uses spd-say where it is installed.");
    const QString head = QStringLiteral("the sound and speech module cannot be loaded: ");

    const struct {
        const char* Name;
        QString Folder;
        QString Problem; // the whole text, or its start when Whole is false
        bool Whole;
    } cases[] = {
        {"missing", empty,
         head +
             QStringLiteral("ivok-media.so was not found (looked for %1/ivok-media.so)")
                 .arg(empty) +
             tail,
         true},
        {"of another version", QStringLiteral(IVOK_OTHER_VERSION_MODULE_DIR),
         head +
             QStringLiteral("%1/ivok-media.so belongs to another version of IVOK")
                 .arg(QStringLiteral(IVOK_OTHER_VERSION_MODULE_DIR)) +
             tail,
         true},
        {"not a library", garbage,
         head + QStringLiteral("Cannot load library %1/ivok-media.so").arg(garbage), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        UseModuleFolder(c.Folder);
        test::TErrorOutput errors;
        EXPECT_EQ(MediaModule(), nullptr);
        EXPECT_EQ(MediaModule(), nullptr);
        const QString problem = MediaModuleProblem();
        if (c.Whole) {
            EXPECT_EQ(problem, c.Problem);
        } else {
            EXPECT_TRUE(problem.startsWith(c.Problem)) << problem.toStdString();
            EXPECT_TRUE(problem.endsWith(tail)) << problem.toStdString();
        }
        EXPECT_EQ(errors.Text(), "ivok: " + problem.toStdString() + "\n");

        TQtSoundOutput output;
        int rings = 0;
        output.SetFallbackBell([&rings] { ++rings; });
        ASSERT_TRUE(output.Load(sound.toStdString()));
        output.PlayFromStart();
        output.PlayFromStart();
        EXPECT_EQ(rings, 2);
        // Speech still has an engine to ask (the command line or none).
        EXPECT_NE(MakeSystemSpeechEngine(), nullptr);
    }
}

} // namespace
} // namespace ivok
