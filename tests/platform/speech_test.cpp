// SPDX-License-Identifier: GPL-2.0-or-later
// The speaker's queue in front of an engine: one utterance at a time, in order; Stop and
// SayNow drop what waits; an engine that cannot speak is given nothing.
#include "speech.h"

#include <gtest/gtest.h>

namespace ivok {
namespace {

// Speaks nothing: records what it was given, and finishes when the test says so.
class TRecordingEngine : public TSpeechEngine {
public:
    explicit TRecordingEngine(bool usable = true) : CanSpeak(usable) {}
    bool Usable() const override { return CanSpeak; }
    void Speak(const QString& text) override { Given << text; }
    void Stop() override { ++Stops; }
    void Finish() { emit Finished(); }
    bool CanSpeak;
    QStringList Given;
    int Stops = 0;
};

struct TSpeakerRig {
    explicit TSpeakerRig(bool usable = true) {
        auto engine = std::make_unique<TRecordingEngine>(usable);
        Engine = engine.get();
        Speaker = std::make_unique<TSpeaker>(std::move(engine));
        Speaker->OnRoom = [this] { ++Rooms; };
    }
    TRecordingEngine* Engine = nullptr;
    std::unique_ptr<TSpeaker> Speaker;
    int Rooms = 0;
};

TEST(Speaker, OneUtteranceAtATimeInOrder) {
    TSpeakerRig rig;
    rig.Speaker->Say("one");
    rig.Speaker->Say("two");
    rig.Speaker->Say("three");
    EXPECT_EQ(rig.Engine->Given, QStringList({"one"}));
    EXPECT_EQ(rig.Speaker->Waiting(), 3);
    rig.Engine->Finish();
    EXPECT_EQ(rig.Engine->Given, QStringList({"one", "two"}));
    EXPECT_EQ(rig.Speaker->Waiting(), 2);
    EXPECT_EQ(rig.Rooms, 1);
    rig.Engine->Finish();
    rig.Engine->Finish();
    EXPECT_EQ(rig.Engine->Given, QStringList({"one", "two", "three"}));
    EXPECT_EQ(rig.Speaker->Waiting(), 0);
    EXPECT_EQ(rig.Speaker->Spoken(), QStringList({"one", "two", "three"}));
}

TEST(Speaker, StopDropsEverythingAndSayNowGoesFirst) {
    TSpeakerRig rig;
    rig.Speaker->Say("one");
    rig.Speaker->Say("two");
    rig.Speaker->Stop();
    EXPECT_EQ(rig.Engine->Stops, 1);
    EXPECT_EQ(rig.Speaker->Waiting(), 0);
    rig.Speaker->Say("three");
    rig.Speaker->Say("four");
    rig.Speaker->SayNow("now");
    EXPECT_EQ(rig.Engine->Stops, 2);
    EXPECT_EQ(rig.Engine->Given, QStringList({"one", "three", "now"}));
    EXPECT_EQ(rig.Speaker->Waiting(), 1);
    // Stopping when nothing is said asks nothing of the engine.
    rig.Engine->Finish();
    rig.Speaker->Stop();
    EXPECT_EQ(rig.Engine->Stops, 2);
}

TEST(Speaker, BlankTextAndAnEngineThatCannotSpeakGiveNothing) {
    TSpeakerRig silent(false);
    silent.Speaker->Say("hello");
    EXPECT_TRUE(silent.Engine->Given.isEmpty());
    EXPECT_EQ(silent.Speaker->Waiting(), 0);
    TSpeakerRig rig;
    rig.Speaker->Say("   ");
    EXPECT_TRUE(rig.Engine->Given.isEmpty());
}

TEST(Speaker, TheSystemEngineIsAlwaysThere) {
    // Whatever this machine has, the speaker gets an engine it can ask.
    const std::unique_ptr<TSpeechEngine> engine = MakeSystemSpeechEngine();
    ASSERT_NE(engine, nullptr);
    if (!engine->Usable()) {
        TSpeaker speaker(MakeSystemSpeechEngine());
        speaker.Say("nothing to say it with");
        EXPECT_EQ(speaker.Waiting(), 0);
    }
}

} // namespace
} // namespace ivok
