// What a new user meets first on the main window, without a server: the status bar at narrow
// widths, a kept selection while the focus is elsewhere, the smallest window, F3 in the away
// window after the main window was minimised, and what assistive software reads.
#include "away.h"
#include "form_layout.h"
#include "ivok.h"
#include "name.h"
#include "select.h"
#include "support.h"
#include "widget_text.h"

#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTest>
#include <QTextBlock>
#include <gtest/gtest.h>

namespace ivok::test {
namespace {

class FirstMinutesTest : public ::testing::Test {
protected:
    // An automatic session to a server that stays silent: no dialog opens.
    void Create(const std::string& mainExtra) {
        TSettingsText settings;
        settings.Port = Server.Port();
        settings.MainExtra = mainExtra;
        Dir = std::make_unique<TProgramDir>(settings.Build());
        Form = std::make_unique<TFormIVOK>(Dir->Path());
        Away = std::make_unique<TFormAway>();
        Form->SetDialogs(new TFormSelection(Form.get()), new TFormName(Form.get()), Away.get());
    }
    void Show() {
        Form->show();
        Form->activateWindow();
        ASSERT_TRUE(Server.WaitForClient());
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    }
    template <class T> T* Find(const char* name) const {
        T* found = Form->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    void TearDown() override {
        Form.reset();
        Away.reset();
    }

    TScriptedServer Server;
    TModalAnswerer Answerer;
    std::unique_ptr<TProgramDir> Dir;
    std::unique_ptr<TFormIVOK> Form;
    std::unique_ptr<TFormAway> Away;
};

TEST_F(FirstMinutesTest, StatusPanelsKeepTheirPlacesAndTheStateTextFits) {
    Create("ShowStatus=yes\r\n");
    Show();
    auto* bar = Find<QStatusBar>("StatusBar");
    ASSERT_NE(bar, nullptr);
    std::vector<QLabel*> panels;
    for (int i = 0; i < 6; ++i) {
        panels.push_back(bar->findChild<QLabel*>(QStringLiteral("Panel%1").arg(i)));
        ASSERT_NE(panels.back(), nullptr) << i;
    }
    const int widths[] = {105, 230, 180, 48, 58, 50};
    for (int width : {500, 650, 760}) {
        SCOPED_TRACE(width);
        Form->resize(width, 300);
        QCoreApplication::processEvents(); // a pending relayout of the bar would run here
        ASSERT_EQ(bar->width(), width);
        int left = 0;
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(panels[std::size_t(i)]->geometry(), QRect(left, 0, widths[i], bar->height()))
                << "panel " << i;
            left += widths[i];
            for (int j = i + 1; j < 6; ++j) {
                EXPECT_FALSE(panels[std::size_t(i)]->geometry().intersects(
                    panels[std::size_t(j)]->geometry()))
                    << i << " over " << j;
            }
        }
        QLabel* state = panels[0];
        for (const char* text : {"State : Connection", "State : Connected", "State : Disconnect"}) {
            state->setText(QString::fromLatin1(text));
            EXPECT_LE(state->fontMetrics().horizontalAdvance(state->text()),
                      state->contentsRect().width())
                << text;
        }
    }
}

} // namespace
} // namespace ivok::test
