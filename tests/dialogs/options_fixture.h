// SPDX-License-Identifier: GPL-2.0-or-later
// The options dialog on a real settings file in a private folder, with every modal run it asks
// for answered by the test: prompts and choosers from a queue of answers, message boxes
// recorded and answered from a queue (Yes/OK when it is empty).
#pragma once

#include "../settings/settings_fixture.h"
#include "ini_file.h"
#include "modal.h"
#include "name.h"
#include "options.h"

#include <QAccessible>
#include <QDialog>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace ivok::test {

// Two sessions, two styles, keep-alive on.
inline constexpr const char* kTwoSessions = "[Main]\n"
                                            "DefaultConfiguration=C_Home\n"
                                            "Autorun=yes\n"
                                            "KeepAlive=5,say hi\n"
                                            "AllConfigurations=C_Home,C_Work\n"
                                            "AllStyles=S_Plain,S_Dark\n"
                                            "[C_Home]\n"
                                            "Server=home.example\n"
                                            "Port=4001\n"
                                            "Login=ann\n"
                                            "Style=S_Plain\n"
                                            "BootCmd=say hello\n"
                                            "[C_Work]\n"
                                            "Server=work.example\n"
                                            "Port=4002\n"
                                            "Style=S_Dark\n";

class OptionsTest : public ::testing::Test {
protected:
    // Binds the file holding `content`, reads "Main" as the main window does and creates the
    // dialog over the hand-over copy.
    void Start(const std::string& content = kTwoSessions) {
        Tmp.Write("SETTINGS.OCF", content);
        Store.OpenSettings(Tmp.Path());
        Store.ReadMainParam(Current);
        HandOver = Current;
        Form = std::make_unique<TFormOptions>(Store, HandOver, "Linux 6.1");
        Form->SetNameDialog(&Name);
        Form->Hooks.RunModal = [this](QDialog& dialog) {
            if (Answers.empty()) {
                ADD_FAILURE() << "unexpected dialog " << dialog.windowTitle().toStdString();
                return int(mrCancel);
            }
            auto answer = std::move(Answers.front());
            Answers.pop_front();
            return answer(dialog);
        };
        Form->Hooks.ShowMessage = [this](const TMessage& message) {
            Messages.push_back(message);
            if (MessageAnswers.empty()) {
                return true;
            }
            const bool yes = MessageAnswers.front();
            MessageAnswers.pop_front();
            return yes;
        };
        Form->Hooks.SoundCommand = [this](const std::string& c) { Sounds.push_back(c); };
        Form->Hooks.SetSoundOpenCommand = [this](const std::string& c) { SoundOpen = c; };
        Form->Hooks.MoveAllWinChanged = [this](bool on) { LockPanel = on ? "Lock" : "Unlock"; };
        Form->Hooks.Beep = [this] { ++Beeps; };
    }
    void TearDown() override { Form.reset(); }

    // The prompt answered with OK and `text` typed in place of what it showed.
    void AnswerName(const std::string& text) {
        Answers.push_back([this, text](QDialog&) {
            Shown.push_back({Name.windowTitle().toStdString(), Name.Text()});
            Name.SetText(text);
            return int(mrOk);
        });
    }
    void AnswerCancel() {
        Answers.push_back([this](QDialog&) {
            Shown.push_back({Name.windowTitle().toStdString(), Name.Text()});
            return int(mrCancel);
        });
    }

    // Shows the dialog modally; `act` runs inside it, then the dialog is left open unless
    // `act` closed it.
    int Exec(const std::function<void()>& act) { return ExecAnswered(*Form, act); }

    template <class T> T* Find(const char* name) const {
        T* found = Form->findChild<T*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    std::string Key(const std::string& section, const std::string& key) const {
        return Store.File_().ReadString(section, key, "<missing>");
    }
    TConfigParam Session(const std::string& section) const {
        TConfigParam param;
        Store.ReadConfigParam(param, section);
        return param;
    }
    std::string Content() const { return Tmp.Read("SETTINGS.OCF"); }

    TempDir Tmp;
    TSettings Store;
    TMainParam Current;
    TMainParam HandOver;
    TFormName Name;
    std::unique_ptr<TFormOptions> Form;
    std::deque<std::function<int(QDialog&)>> Answers;
    struct TShownPrompt {
        std::string Caption;
        std::string Text;
    };
    std::vector<TShownPrompt> Shown;
    std::vector<TMessage> Messages;
    std::deque<bool> MessageAnswers;
    std::vector<std::string> Sounds;
    std::string SoundOpen;
    std::string LockPanel;
    int Beeps = 0;
};

// The name assistive software reads for `widget`.
inline QString AccessibleName(QWidget* widget) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face != nullptr ? face->text(QAccessible::Name) : QString();
}

} // namespace ivok::test
