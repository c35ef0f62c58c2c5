// SPDX-License-Identifier: GPL-2.0-or-later
// The options dialog over a real SETTINGS.OCF in a private folder, shown as its first showing
// fills it, with the font and colour pickers answered by the test and every other modal dialog
// answered from a queue.
#pragma once

#include "buttons_page.h"
#include "insert.h"
#include "modal_answers.h"
#include "name.h"
#include "newbutton.h"
#include "options.h"
#include "options_state.h"
#include "sessions_page.h"
#include "settings.h"
#include "style_look_editor.h"
#include "style_pickers.h"
#include "styles_page.h"

#include "ini_file.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <deque>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ivok::test {

// Pickers that answer with what the test queued (Cancel when nothing is queued) and remember
// where each colour pick started.
class TFakePickers : public TStylePickers {
public:
    std::optional<QFont> PickFont(const QFont& start) override {
        FontStarts.push_back(start);
        if (Fonts.empty()) {
            return std::nullopt;
        }
        std::optional<QFont> font = Fonts.front();
        Fonts.pop_front();
        return font;
    }
    std::optional<QColor> PickColor(std::optional<QColor> start) override {
        ColorStarts.push_back(start);
        if (Colors.empty()) {
            return std::nullopt;
        }
        std::optional<QColor> color = Colors.front();
        Colors.pop_front();
        return color;
    }

    std::deque<std::optional<QFont>> Fonts;
    std::deque<std::optional<QColor>> Colors;
    std::vector<QFont> FontStarts;
    std::vector<std::optional<QColor>> ColorStarts;
};

// A font as the font dialog would give it back.
inline QFont ChosenFont(const QString& face, int points, bool bold, bool italic) {
    QFont font(face);
    font.setPointSize(points);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

class StylePagesTest : public testing::Test {
protected:
    StylePagesTest() {
        qputenv("XDG_CONFIG_HOME", Dir.filePath(QStringLiteral("config")).toLocal8Bit());
    }

    // Writes SETTINGS.OCF, reads "Main" as the main window does, and fills the dialog as its
    // showing does.
    void Open(const std::string& settingsText) {
        QFile file(Dir.filePath(QStringLiteral("SETTINGS.OCF")));
        file.open(QIODevice::WriteOnly);
        file.write(settingsText.data(), static_cast<qint64>(settingsText.size()));
        file.close();
        Store.OpenSettings(QFile::encodeName(Dir.path()).toStdString());
        Store.ReadMainParam(HandOver);
        Form = std::make_unique<TFormOptions>(Store, HandOver, "Test OS");
        Form->SetNameDialog(&Prompt);
        Form->SetButtonDialogs(&InsertForm, &EditorForm);
        Form->Styles1->SetPickers(Pickers);
        Styles = Form->Styles1;
        Buttons = Form->Styles2;
        QObject::connect(Styles, &TStylesPage::StyleListChanged, Styles,
                         [this] { ++StyleListChanges; });
        Form->FormShow();
    }
    TOptionsState& State() const { return Form->State(); }
    // The styles the Sessions page offers.
    QStringList SessionStyles() const {
        QStringList names;
        for (int row = 0; row < Form->Connections->ConStyles->count(); ++row) {
            names << Form->Connections->ConStyles->itemText(row);
        }
        return names;
    }

    TStyleLookEditor& Editor() { return *Styles->Editor(); }
    std::string Key(const std::string& section, const std::string& key) {
        return Store.File_().ReadString(section, key, "<missing>");
    }
    bool HasSection(const std::string& section) { return Store.File_().SectionExists(section); }
    std::string FileText() {
        QFile file(Dir.filePath(QStringLiteral("SETTINGS.OCF")));
        file.open(QIODevice::ReadOnly);
        return file.readAll().toStdString();
    }
    void Select(const QString& style) {
        const auto found = Styles->StyList->findItems(style, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << style.toStdString();
        Styles->StyList->setCurrentItem(found.first());
        Styles->StyListClick();
    }
    QStringList Listed() const {
        QStringList names;
        for (int row = 0; row < Styles->StyList->count(); ++row) {
            names << Styles->StyList->item(row)->text();
        }
        return names;
    }
    // Answers the one-line prompt with `text` and OK (or Cancel when `ok` is false).
    // A box saying why the name before was refused is recorded and closed first.
    void PromptAnswer(const QString& text, bool ok = true) {
        Answers.Then(PromptAnswerOf(text, ok));
    }
    TModalAnswers::TAnswer PromptAnswerOf(const QString& text, bool ok) {
        return [this, text, ok](QDialog& dialog) {
            if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
                Refusals << box->text();
                box->button(QMessageBox::Ok)->click();
                Answers.Next(PromptAnswerOf(text, ok));
                return;
            }
            auto& prompt = static_cast<TFormName&>(dialog);
            PromptTexts << prompt.Name->text();
            prompt.Name->setText(text);
            prompt.done(ok ? mrOk : mrCancel);
        };
    }
    QStringList Refusals;    // the texts of the boxes that refused a name
    QStringList PromptTexts; // what each prompt showed when it opened

    QTemporaryDir Dir;
    TSettings Store;
    TFakePickers Pickers;
    TFormName Prompt;
    TFormOptionsInsert InsertForm;
    TFormNB EditorForm;
    TMainParam HandOver;
    std::unique_ptr<TFormOptions> Form;
    TStylesPage* Styles = nullptr;
    TButtonsPage* Buttons = nullptr;
    TModalAnswers Answers;
    int StyleListChanges = 0;
};

// Two styles, Dark (the default session's) and Plain, and three sessions.
inline const char* const kTwoStyles = "[Main]\r\n"
                                      "DefaultConfiguration=C_Home\r\n"
                                      "AllConfigurations=C_Home,C_Work,C_Club\r\n"
                                      "AllStyles=S_Plain,S_Dark\r\n"
                                      "[C_Home]\r\n"
                                      "Server=127.0.0.1\r\n"
                                      "Style=S_Dark\r\n"
                                      "[C_Work]\r\n"
                                      "Server=work.example\r\n"
                                      "Style=S_dark\r\n"
                                      "[C_Club]\r\n"
                                      "Server=club.example\r\n"
                                      "Style=S_Plain\r\n"
                                      "[S_Dark]\r\n"
                                      "Font=Courier\r\n"
                                      "Background=0x202020,0x404040\r\n"
                                      "Default=0xEEEEEE,9,n\r\n"
                                      "Echo=0x880000,10,n\r\n"
                                      "Server=0xFF0000,11,b\r\n"
                                      "Me=0x0000FF,12,i\r\n"
                                      "Emote=0xBB5500,13,n\r\n"
                                      "Other=0x009900,14,n\r\n"
                                      "AboutMe=0x0000FF,15,n\r\n"
                                      "MyTalk=0x009900,16,ib\r\n"
                                      "Buttons=yes\r\n"
                                      "Button1=Who,who\r\n"
                                      "Button2=Look,look\r\n"
                                      "[S_Plain]\r\n"
                                      "Font=Fixed\r\n";

} // namespace ivok::test
