// SPDX-License-Identifier: GPL-2.0-or-later
// The main window without a server: creation, placement, the status bar and the clock, the
// first showing with the picker, and what closing writes.
#include "away.h"
#include "ivok.h"
#include "name.h"
#include "select.h"
#include "support.h"
#include "version.h"

#include <QGuiApplication>
#include <QLabel>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

namespace ivok::test {
namespace {

// Tests that need the folder prepared first, such as the one with an unreadable settings file,
// build Dir and Form themselves instead of calling Create.
class MainWindowTest : public TWindowTest {
protected:
    void Create(const std::string& settings) { Open(settings); }
};

// Minutes and seconds keep two digits, the hour does not, which is why the patterns below accept
// one or two digits in front.
TEST(Clock, HoursAreNotPadded) {
    EXPECT_EQ(ClockText(9, 5, 3), "9:05:03");
    EXPECT_EQ(ClockText(21, 5, 3), "21:05:03");
    EXPECT_EQ(ClockText(0, 0, 0), "0:00:00");
}

TEST_F(MainWindowTest, CreationPreparesCaptionPanelsAndClock) {
    Create("[Main]\r\nAutorun=no\r\nShowStatus=yes\r\nMoveAllWin=yes\r\n");
    EXPECT_EQ(Form->windowTitle(), " IVOK " IVOK_VERSION);
    // The last caption depends on the settings: MoveAllWin=yes gives "Lock", and the next test
    // gets "Unlock" from no.
    const QStringList design = {"State :", "Server :", "Session :", "Lock"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(FindStatusBar(*Form)->Panel(i), design[i]);
    }
    EXPECT_TRUE(QRegularExpression("^\\d{1,2}:\\d\\d:\\d\\d$")
                    .match(FindStatusBar(*Form)->Panel(4))
                    .hasMatch())
        << FindStatusBar(*Form)->Panel(4).toStdString();
    EXPECT_EQ(FindStatusBar(*Form)->Panel(5), "");
    const int widths[] = {105, 230, 180, 48, 58, 50};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(FindStatusBar(*Form)->PanelLabel(i)->width(), widths[i]) << i;
    }
    // Only the horizontal part is compared here, so the vertical alignment of this panel is left
    // open.
    EXPECT_EQ(FindStatusBar(*Form)->PanelLabel(5)->alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignLeft);
    EXPECT_EQ(FindStatusBar(*Form)->PanelLabel(0)->alignment(), Qt::AlignCenter);
    // With no connection made, there is nothing to read or send, and both controls start disabled.
    EXPECT_FALSE(FindTextIn(*Form)->isEnabled());
    EXPECT_FALSE(FindTextSend(*Form)->isEnabled());
    EXPECT_EQ(FindTextSend(*Form)->height(), 21);
}

TEST_F(MainWindowTest, TitleAndUnlockFromThePreferences) {
    Create("[Main]\r\nAutorun=no\r\nTitle=My chat\r\nMoveAllWin=no\r\n");
    EXPECT_EQ(Form->windowTitle(), "My chat");
    EXPECT_EQ(FindStatusBar(*Form)->Panel(3), "Unlock");
}

// The position is pulled back until 32 pixels remain on each axis, while the size is kept. On a
// screen of 800 by 600 the window would land at 768, 568.
TEST_F(MainWindowTest, AStoredPlaceBeyondTheScreenComesBackInside) {
    Create("[Main]\r\nAutorun=no\r\nPositionIVOK=50000,40000,400,250\r\n");
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    EXPECT_EQ(Form->pos(), QPoint(screen.width() - 32, screen.height() - 32));
    EXPECT_EQ(Form->size(), QSize(400, 250));
}

TEST_F(MainWindowTest, BothBarsHiddenGiveTheTextAllButTheInputLine) {
    Create("[Main]\r\nAutorun=no\r\nShowStatus=no\r\nLoginWin=yes\r\n"
           "PositionIVOK=0,0,500,300\r\n");
    // Qt holds resize events back while a window is hidden, so the layout is run by hand before it
    // is measured.
    Form->FormResize();
    // Of the 300 pixels the input line takes 21 and a gap 1, which leaves 278. In width the users
    // list takes 82 of 500, which leaves 418 for the text.
    EXPECT_EQ(FindTextIn(*Form)->height(), 300 - 21 - 1);
    EXPECT_EQ(FindUsersList(*Form)->height(), 300 - 21 - 1);
    EXPECT_EQ(FindTextIn(*Form)->width(), 500 - 82);
    EXPECT_EQ(FindUsersList(*Form)->geometry().left(), 500 - 82);
    EXPECT_EQ(FindTextSend(*Form)->geometry(), QRect(0, 300 - 21, 500, 21));
    EXPECT_TRUE(FindStatusBar(*Form)->isHidden());
}

TEST_F(MainWindowTest, TheClockTicksOnlyWhileTheStatusBarIsShown) {
    Create("[Main]\r\nAutorun=no\r\nShowStatus=no\r\n");
    QTimer* clock = FindControl<QTimer>(*Form, "TimerH");
    ASSERT_NE(clock, nullptr);
    EXPECT_FALSE(clock->isActive());
    struct Step {
        const char* Name;
        bool ShowStatus; // as the options dialog is left with Ok
        bool Ticking;
    };
    const Step steps[] = {
        {"shownFromTheOptions", true, true},
        {"shownStill", true, true},
        {"hiddenAgain", false, false},
        {"shownOnceMore", true, true},
    };
    bool ticked = false;
    for (const Step& step : steps) {
        // Emptied before each step, so a time found below must have been written by this showing
        // and not left from an earlier one.
        FindStatusBar(*Form)->SetPanel(TStatusBar::kClockPanel, QString());
        // Takes the place of the dialog: it edits the values handed over, and returning true
        // counts as Ok, after which ShowOptions applies them.
        Form->RunOptionsDialog = [&step](TOptionsHandOver& handOver) {
            handOver.Main.ShowStatus = step.ShowStatus;
            return true;
        };
        // What F1 does.
        Form->ShowOptions();
        Form->FormResize();
        EXPECT_EQ(clock->isActive(), step.Ticking) << step.Name;
        EXPECT_EQ(FindStatusBar(*Form)->isHidden(), !step.ShowStatus) << step.Name;
        // Checked only when the clock goes from stopped to running, in the first and last steps.
        // In "shownStill" it was already running, so the emptied panel may wait for the next tick.
        if (step.Ticking && !ticked) {
            // Set at once on showing, not a second later.
            EXPECT_TRUE(QRegularExpression("^\\d{1,2}:\\d\\d:\\d\\d$")
                            .match(FindStatusBar(*Form)->Panel(TStatusBar::kClockPanel))
                            .hasMatch())
                << step.Name;
        }
        ticked = step.Ticking;
    }
}

TEST_F(MainWindowTest, TheFirstShowingsWorkWaitsUntilTheWindowIsOnScreen) {
    // A dialog the first showing opens (the options on a first start) is built only once the
    // window has been painted.
    Create("[Main]\r\nAutorun=no\r\n");
    bool ran = false;
    bool exposed = false;
    // Must be set before show(). The exposed state is noted at the moment of the call, since a
    // look at it afterwards could not tell whether the work ran too early.
    Form->FirstShowing = [&] {
        ran = true;
        exposed = Form->windowHandle()->isExposed();
    };
    Form->show();
    // Spins the event loop, without which the window would not become exposed; gives up after ten
    // seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ran; }, 10000));
    EXPECT_TRUE(exposed);
}

TEST_F(MainWindowTest, OnlyARightClickOnTheStatusBarRunsTheOptions) {
    Create("[Main]\r\nAutorun=no\r\nShowStatus=yes\r\n");
    int runs = 0;
    // Returns false, as if cancelled, so the count is the only effect of a run.
    Form->RunOptionsDialog = [&](TOptionsHandOver&) {
        ++runs;
        return false;
    };
    QTest::mousePress(FindStatusBar(*Form), Qt::LeftButton);
    QTest::mousePress(FindStatusBar(*Form), Qt::MiddleButton);
    EXPECT_EQ(runs, 0);
    QTest::mousePress(FindStatusBar(*Form), Qt::RightButton);
    EXPECT_EQ(runs, 1);
}

// Ok has to reach three places: the preferences in memory, the running timer and the file.
TEST_F(MainWindowTest, OptionsClosedWithOkStoreThePreferences) {
    Create("[Main]\r\nAutorun=no\r\nKeepAlive=0,idle\r\n");
    Form->RunOptionsDialog = [](TOptionsHandOver& handOver) {
        handOver.Main.KeepAliveMinutes = 3;
        handOver.Main.Title = "Changed";
        return true;
    };
    Form->ShowOptions();
    EXPECT_EQ(Form->Core()->MainParam().KeepAliveMinutes, 3);
    // Three minutes are 3 * 60 * 1000 = 180000 ms. The timer also has to start, since the settings
    // began with 0 minutes.
    EXPECT_EQ(FindTimerKA(*Form)->interval(), 180000);
    EXPECT_TRUE(FindTimerKA(*Form)->isActive());
    // The file is read without closing the window, so ShowOptions itself must have written it. The
    // "idle" part, untouched by the dialog, must survive.
    EXPECT_NE(Dir->ReadFile("SETTINGS.OCF").find("KeepAlive=3,idle"), std::string::npos);
}

TEST_F(MainWindowTest, CancellingThePickerEndsTheProgramWithoutConnecting) {
    Create("[Main]\r\nAutorun=no\r\nAllConfigurations=C_One\r\n");
    // Connected before show(), so that a signal sent during the first showing is counted as well.
    QSignalSpy ended(Form.get(), &TFormIVOK::EndProgramRequested);
    Form->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended.count() > 0; }, 10000));
    EXPECT_FALSE(FindClientSocket(*Form)->IsOpen());
    // Still the caption from creation: no connection state was ever written over it.
    EXPECT_EQ(FindStatusBar(*Form)->Panel(0), "State :");
}

TEST_F(MainWindowTest, ClosingWritesPositionsAndPreferencesButNoLogWhenNotLoggedIn) {
    Create("[Main]\r\nAutorun=no\r\nAutoLog=yes\r\nPositionIVOK=20,30,410,220\r\n"
           "PositionAway=5,6,300,70\r\n");
    QSignalSpy ended(Form.get(), &TFormIVOK::EndProgramRequested);
    // Both windows leave their stored places, so only a fresh write gives these.
    Form->move(40, 50);
    Form->resize(430, 240);
    Away->move(7, 8);
    Away->resize(310, 90);
    Form->FormClose();
    const std::string file = Dir->ReadFile("SETTINGS.OCF");
    EXPECT_NE(file.find("PositionIVOK=40,50,430,240"), std::string::npos) << file;
    EXPECT_NE(file.find("PositionAway=7,8,310,90"), std::string::npos) << file;
    EXPECT_NE(file.find("AutoLog=yes"), std::string::npos);
    // UseESC is not in the text given to Create, so finding it shows that the preferences were
    // written out and not just the positions replaced.
    EXPECT_NE(file.find("UseESC="), std::string::npos); // the preferences were written
    // AutoLog=yes alone must not leave a log in the program folder; this window never logged in.
    const QStringList logs =
        QDir(QString::fromStdString(Dir->Path())).entryList(QStringList{"Ivok - *"}, QDir::Files);
    EXPECT_TRUE(logs.isEmpty());
}

TEST_F(MainWindowTest, ASettingsFileThatCannotBeReadIsToldAtStartAndNeverWritten) {
    Dir = std::make_unique<TProgramDir>();
    // A directory under the file's name makes reading fail for any user, even one whom file
    // permissions would not stop. It has to exist before the form is built, because the
    // constructor reads the settings.
    ASSERT_TRUE(QDir(QString::fromStdString(Dir->Path())).mkdir("SETTINGS.OCF"));
    Form = std::make_unique<TFormIVOK>(Dir->Path());
    // The box opens inside the constructor, so it has already been answered by the time control
    // gets here.
    ASSERT_EQ(Answerer.Boxes().size(), 1u);
    EXPECT_EQ(Answerer.Boxes()[0].Title, "IVOK Error :");
    EXPECT_EQ(Answerer.Boxes()[0].Text.toStdString(),
              "Unable to read the settings file " + Dir->Path() +
                  "/SETTINGS.OCF (Is a directory).\nIVOK starts with the default settings and "
                  "writes nothing to this file until it ends.");
    EXPECT_EQ(Answerer.Boxes()[0].Icon, QMessageBox::Critical);
    EXPECT_TRUE(Form->Core()->MainParam().Autorun); // the defaults
    // Closing normally writes positions and preferences; after a failed read it must leave the
    // place alone, so the directory stays empty.
    Form->FormClose();
    EXPECT_TRUE(QDir(Dir->File("SETTINGS.OCF")).isEmpty());
}

} // namespace
} // namespace ivok::test
