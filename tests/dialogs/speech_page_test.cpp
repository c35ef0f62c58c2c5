// SPDX-License-Identifier: GPL-2.0-or-later
// The Speech page: filled from the file at each showing of its dialog, written on Ok only,
// its combos named by their captions.
#include "modal_result.h"
#include "speech_page.h"

#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace ivok {
namespace {

// Each test works on a SETTINGS.OCF in its own temporary folder, which SetUp writes before the
// settings are opened and the page is built on them. The tests change the combos and close the
// dialog with a result code. Stored then reads the outcome through a second settings object, so
// the comparison is with the file and not with what the page or Settings still holds in memory.
class SpeechPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        QFile file(Dir.filePath("SETTINGS.OCF"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Lines=2 is the third choice counted from 0, "All lines", and Always=yes is "Always". The
        // tests pick other entries, so a write can be told from the starting values.
        file.write("[Main]\r\nAutorun=no\r\n[Speech]\r\nLines=2\r\nAlways=yes\r\n");
        file.close();
        Settings.OpenSettings(QFile::encodeName(Dir.path()).toStdString());
        auto* layout = new QVBoxLayout(&Dialog);
        Page = new TSpeechPage(Settings, &Dialog);
        layout->addWidget(Page);
    }
    TSpeechParam Stored() const {
        TSettings fresh;
        fresh.OpenSettings(QFile::encodeName(Dir.path()).toStdString());
        TSpeechParam param;
        ReadSpeechParam(fresh, param);
        return param;
    }
    QTemporaryDir Dir;
    // Members are destroyed in reverse order, so Dialog and the page it owns go before Settings,
    // which the page was given, and the folder goes last.
    TSettings Settings;
    QDialog Dialog;
    TSpeechPage* Page = nullptr;
};

TEST_F(SpeechPageTest, OkWritesAndCancelForgets) {
    Dialog.show();
    EXPECT_EQ(Page->SpeakLines->currentText(), "All lines");
    EXPECT_EQ(Page->SpeakWhen->currentText(), "Always");
    Page->SpeakLines->setCurrentIndex(1);
    Page->SpeakWhen->setCurrentIndex(0);
    // Any result but mrOk must leave the file as it was, though both combos were changed.
    Dialog.done(0);
    EXPECT_EQ(Stored(), (TSpeechParam{TSpeakLines::All, true}));
    Dialog.show();
    // The second showing has to replace index 1, left in the combo by the cancelled edit, with the
    // stored choice.
    EXPECT_EQ(Page->SpeakLines->currentText(), "All lines");
    Page->SpeakLines->setCurrentIndex(1);
    Page->SpeakWhen->setCurrentIndex(0);
    Dialog.done(mrOk);
    EXPECT_EQ(Stored(), (TSpeechParam{TSpeakLines::TellsAndMentions, false}));
}

TEST_F(SpeechPageTest, ChoicesAndNames) {
    const QStringList lines = {"Never", "Tells and lines that name me", "All lines"};
    const QStringList when = {"Only while IVOK is not the active window", "Always"};
    for (int i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(Page->SpeakLines->itemText(i), lines[i]);
    }
    for (int i = 0; i < when.size(); ++i) {
        EXPECT_EQ(Page->SpeakWhen->itemText(i), when[i]);
    }
    // The accessible name is the caption without its mnemonic mark and closing colon: "S&peak
    // incoming lines :" gives "Speak incoming lines".
    EXPECT_EQ(Page->SpeakLines->accessibleName(), "Speak incoming lines");
    EXPECT_EQ(Page->SpeakWhen->accessibleName(), "When");
    QStringList captions;
    for (const QLabel* label : Page->findChildren<QLabel*>()) {
        if (label->buddy() != nullptr) {
            captions << label->text();
        }
    }
    // Sorting frees the comparison from the order in which the labels were created; "&" sorts
    // before "S".
    captions.sort();
    EXPECT_EQ(captions, QStringList({"&When :", "S&peak incoming lines :"}));
    EXPECT_EQ(Page->findChild<QLabel*>("SpeechKeys")->text(),
              "Alt+1 to Alt+9 read the last tells again, newest first, whether or not lines are "
              "spoken. Alt+0 stops speaking.");
}

} // namespace
} // namespace ivok
