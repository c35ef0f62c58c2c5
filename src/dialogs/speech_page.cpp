// SPDX-License-Identifier: GPL-2.0-or-later
#include "speech_page.h"

#include "accessible_names.h"
#include "dialog_follower.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

namespace ivok {

// Builds two drop-downs about speaking incoming lines and ties them to the settings. When the
// options dialog is shown, Load reads a TSpeechParam and Fill turns it into list positions; on Ok,
// Save has Taken turn the positions back and writes the result. In between, the combo boxes alone
// hold the user's choice.
TSpeechPage::TSpeechPage(TSettings settings, QWidget* parent)
    : QWidget(parent), SettingsFile(std::move(settings)) {
    setObjectName(QStringLiteral("Speech"));

    SpeakLines = new QComboBox(this);
    SpeakLines->setObjectName(QStringLiteral("SpeakLines"));
    // The order matters: Fill and Taken cast between these positions and TSpeakLines, so the
    // entries must follow the enumerators' values.
    SpeakLines->addItems({QStringLiteral("Never"), QStringLiteral("Tells and lines that name me"),
                          QStringLiteral("All lines")});
    SpeakWhen = new QComboBox(this);
    SpeakWhen->setObjectName(QStringLiteral("SpeakWhen"));
    // Position 1 has to stay the "Always" choice, because Fill sets it and Taken tests for it.
    SpeakWhen->addItems(
        {QStringLiteral("Only while IVOK is not the active window"), QStringLiteral("Always")});

    auto* linesLabel = new QLabel(QStringLiteral("S&peak incoming lines :"), this);
    linesLabel->setBuddy(SpeakLines);
    auto* whenLabel = new QLabel(QStringLiteral("&When :"), this);
    whenLabel->setBuddy(SpeakWhen);
    // Named by their captions, not by the value they show.
    NameCombo(*SpeakLines, QStringLiteral("Speak incoming lines"));
    NameCombo(*SpeakWhen, QStringLiteral("When"));

    auto* keys = new QLabel(
        QStringLiteral("Alt+1 to Alt+9 read the last tells again, newest first, whether or not "
                       "lines are spoken. Alt+0 stops speaking."),
        this);
    keys->setObjectName(QStringLiteral("SpeechKeys"));
    keys->setWordWrap(true);

    auto* form = new QFormLayout;
    form->addRow(linesLabel, SpeakLines);
    form->addRow(whenLabel, SpeakWhen);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(keys);
    layout->addStretch(1);

    // Comes after the combo boxes are made, because Load and Save use them.
    FollowOptionsDialog(
        *this, [this] { Load(); }, [this] { Save(); });
}

void TSpeechPage::Fill(const TSpeechParam& param) {
    SpeakLines->setCurrentIndex(static_cast<int>(param.Lines));
    SpeakWhen->setCurrentIndex(param.Always ? 1 : 0);
}

TSpeechParam TSpeechPage::Taken() const {
    TSpeechParam param;
    // With nothing selected the index is -1, which the clamp turns into 0, so the cast gets a
    // value from 0 to 2.
    param.Lines = static_cast<TSpeakLines>(std::clamp(SpeakLines->currentIndex(), 0, 2));
    param.Always = SpeakWhen->currentIndex() == 1;
    return param;
}

void TSpeechPage::Load() {
    TSpeechParam param;
    ReadSpeechParam(SettingsFile, param);
    Fill(param);
}

void TSpeechPage::Save() const {
    WriteSpeechParam(SettingsFile, Taken());
}

} // namespace ivok
