// SPDX-License-Identifier: GPL-2.0-or-later
// TFormIVOK as the core's view: the text window, the users list, the bar of command buttons,
// the status bar, the dialogs and the signals.
#include "ivok.h"

#include "address_opener.h"
#include "away.h"
#include "ivok_mnemonics.h"
#include "message_box.h"
#include "modal_result.h"
#include "name.h"
#include "select.h"
#include "speech.h"
#include "system_signals.h"
#include "widget_text.h"

#include <QFile>
#include <QFileDialog>
#include <QFontDatabase>
#include <QTimer>
#include <QToolButton>
#include <utility>

namespace ivok {

// --- text window ---

TDroppedLines TFormIVOK::AppendLine(std::string_view text, int category, const TFontParam& look,
                                    bool noDisplay, bool followEnd) {
    // 1. A selection survives incoming text; the mark keeps the focus on the text window.
    if (TextIn->HasSelection()) {
        SelectionKeptMark = true;
    }
    const bool visible = isVisible();
    // 4. Follow the end while the reader is at the bottom or has just sent something.
    const int position = TextIn->ScrollPosition();
    TextIn->Bottom().ReachedPosition(position);
    bool focusText = false;
    if (visible && Menus.Which() == pmNone && (TextIn->Bottom().IsAt(position) || followEnd)) {
        TextIn->RequestScrollToEnd();
        focusText = true;
    }
    // 5. and 6.
    TDroppedLines dropped;
    if (!noDisplay) {
        dropped = TextIn->AppendText(text, look);
        SpeakIncoming(text, category);
        NoticeIncoming(text, category);
    }
    // A pane the user went to with the keyboard keeps the focus, and so does the find bar:
    // reading the conversation or the users list, or typing a search, is not cut short by
    // every new line.
    if ((KeyboardPane != nullptr && KeyboardPane->hasFocus()) || FindBar->HoldsFocus()) {
        return dropped;
    }
    // 3., 7. and 8.: where the keyboard focus ends up (a flood asks it of every line: the
    // control that has it already is left as it is).
    const auto focus = [](QWidget* control) {
        if (!control->hasFocus()) {
            control->setFocus();
        }
    };
    if (visible && !SelectionKeptMark && Menus.Which() != pmUserFromList) {
        focus(TextSend);
    } else if (SelectionKeptMark || focusText) {
        focus(TextIn);
    } else if (visible && isActiveWindow()) {
        focus(TextSend);
    }
    return dropped;
}

void TFormIVOK::SetTextCapacity(int characters) {
    TextIn->Capacity = characters;
}

TDroppedLines TFormIVOK::InsertAtEnd(std::string_view text, const TFontParam& look) {
    return TextIn->InsertText(text, look);
}

void TFormIVOK::ClearText() {
    TextIn->ClearAll();
}

std::vector<std::string> TFormIVOK::ShownLines() const {
    return TextIn->Lines();
}

void TFormIVOK::SetTextBackground(TColor color) {
    TextIn->SetBackground(color);
}

void TFormIVOK::SetTextFont(const std::string& fontName) {
    TextIn->SetFontName(fontName);
}

void TFormIVOK::FocusTextIn() {
    TextIn->setFocus();
}

void TFormIVOK::PopupCmdCopyClick() {
    TextIn->Copy();
    Menus.Close();
    TextIn->ClearSelection();
}

void TFormIVOK::PopupCmdOpenURLClick() {
    OpenAddress(FromQString(TextIn->SelectedText()));
    Menus.Close();
    TextIn->ClearSelection();
}

// --- speech ---

void TFormIVOK::SpeakIncoming(std::string_view text, int category) {
    if (category == tcMe) {
        Tells.Add(std::string(text));
    }
    if (SpeechPrefs.Lines == TSpeakLines::Never) {
        return; // nothing more per line: a flood costs no more than without speech
    }
    TSpeechMoment moment;
    moment.Category = static_cast<TextCategory>(category);
    moment.WindowActive = isActiveWindow();
    moment.Waiting = Speech().Waiting();
    moment.Merged = MergedLines;
    switch (ChooseSpeech(SpeechPrefs, moment)) {
    case TSpeechAction::Say:
        Speech().Say(ToQString(text));
        break;
    case TSpeechAction::Merge:
        ++MergedLines;
        break;
    case TSpeechAction::Silent:
        break;
    }
}

TSpeaker& TFormIVOK::Speech() {
    if (Speaker == nullptr) {
        UseSpeechEngine(MakeSystemSpeechEngine());
    }
    return *Speaker;
}

void TFormIVOK::UseSpeechEngine(std::unique_ptr<TSpeechEngine> engine) {
    delete Speaker;
    MergedLines = 0;
    Speaker = new TSpeaker(std::move(engine), this);
    Speaker->OnRoom = [this] {
        if (MergedLines > 0 && Speaker->Waiting() < kSpeechQueueRoom) {
            const int merged = std::exchange(MergedLines, 0);
            Speaker->Say(QString::fromStdString(MergedLinesText(merged)));
        }
    };
}

void TFormIVOK::ReloadSpeechSettings() {
    ReadSpeechParam(SettingsFile, SpeechPrefs);
    ReloadPresenceSettings();
}

// --- main window ---

void TFormIVOK::SetCaption(const std::string& caption) {
    Caption = ToQString(caption);
    ShowTitle();
}

void TFormIVOK::SetStatusPanel(int panel, const std::string& text) {
    StatusBar->SetPanel(panel, ToQString(text));
}

void TFormIVOK::SetEnabled(TControl control, bool enabled) {
    switch (control) {
    case TControl::TextIn:
        TextIn->setEnabled(enabled);
        break;
    case TControl::InputLine:
        TextSend->setEnabled(enabled);
        break;
    case TControl::UsersList:
        ListBoxMC->setEnabled(enabled);
        break;
    case TControl::CommandButtons:
        for (QToolButton* button : SpeedButtons) {
            button->setEnabled(enabled);
        }
        break;
    }
}

void TFormIVOK::BringToFront() {
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void TFormIVOK::ResetSessionView() {
    Menus.Close();
    TrayRestoreMark = false;
    TextIn->Bottom().Forget();
}

void TFormIVOK::BuildCommandButtons(const TStyleParam& style, bool enabled) {
    for (QToolButton* button : SpeedButtons) {
        button->hide();
        button->deleteLater();
    }
    SpeedButtons.clear();
    if (style.Buttons) {
        QString taken; // the letters of the shortcuts given so far
        const int count = std::clamp(style.Count, 0, kMaxButtons);
        for (int i = 0; i < count; ++i) {
            const TButtonStyle& stored = style.Button[static_cast<std::size_t>(i)];
            auto* button = new QToolButton(this);
            button->setObjectName(QStringLiteral("SpeedButton%1").arg(i));
            button->setText(ToQString(stored.Name));
            // Alt + a letter of the caption presses it; a screen reader tells the key.
            button->setShortcut(MnemonicFor(button->text(), taken));
            button->setToolTip(ToQString(stored.Command));
            button->setFixedHeight(19);
            button->setAutoRaise(false);
            button->setFocusPolicy(Qt::NoFocus);
            button->setEnabled(enabled);
            connect(button, &QToolButton::clicked, this,
                    [this, i] { Guarded([this, i] { Core()->SpeedButtonOnClick(i); }); });
            SpeedButtons.push_back(button);
            button->show();
        }
    }
    FormResize();
}

// --- users window ---

void TFormIVOK::ShowUsers(const TUsersPane& pane) {
    Users = pane;
    // Inside a read the list is filled once, when the read's batch ends (before any dialog a
    // line opens, too).
    if (TextIn->InBatch()) {
        UsersFillPending = true;
        return;
    }
    FillUsers();
}

void TFormIVOK::FillUsers() {
    UsersFillPending = false;
    const TStyleParam& style = Users.Style;
    // Palette and font only when they change: both make the list lay itself out again.
    QPalette palette = ListBoxMC->palette();
    const QColor background = ToQColor(Users.Away ? style.AwayColor : style.Background);
    if (palette.color(QPalette::Active, QPalette::Base) != background) {
        for (QPalette::ColorGroup group :
             {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            palette.setColor(group, QPalette::Base, background);
        }
        ListBoxMC->setPalette(palette);
    }
    if (style.Font != UsersFontName) {
        // Looking a face up costs a font-configuration query: once per style font.
        UsersFontName = style.Font;
        UsersFontFamily = ToQString(style.Font);
        if (!QFontDatabase::hasFamily(UsersFontFamily)) {
            UsersFontFamily = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
        }
    }
    QFont font(UsersFontFamily);
    const TFontParam& look = style.look(tcDefault);
    font.setPointSize(look.Size > 0 ? look.Size : 8);
    font.setBold(false);
    font.setItalic(false);
    if (ListBoxMC->font() != font) {
        ListBoxMC->setFont(font);
    }
    QStringList rows;
    rows.reserve(static_cast<qsizetype>(Users.Rows.size()));
    for (const std::string& row : Users.Rows) {
        rows << ToQString(row);
    }
    ListBoxMC->SetRows(rows);
}

// --- away window ---

void TFormIVOK::AwayAppend(const std::string& line) {
    if (FormAway != nullptr) {
        FormAway->AppendLine(line);
    }
}

void TFormIVOK::SetAwayBackground(TColor color) {
    if (FormAway != nullptr) {
        FormAway->SetMemoBackground(color);
    }
}

// --- dialogs ---

TMsgResult TFormIVOK::ShowMessage(const TMessage& message) {
    TBatchPause pause(*TextIn);
    return ShowMessageBox(this, message);
}

std::optional<std::string> TFormIVOK::AskPassword(const std::string& caption) {
    if (FormName == nullptr) {
        return std::nullopt;
    }
    TBatchPause pause(*TextIn);
    FormName->CentreOver(this);
    FormName->SetText("");
    FormName->SetCaption(caption);
    FormName->SetOkHint("Validate");
    FormName->SetCancelHint("Cancel");
    FormName->SetPasswordChar('#');
    if (FormName->exec() != mrOk) {
        return std::nullopt;
    }
    std::string typed = FormName->Text();
    FormName->SetPasswordChar(0);
    return typed;
}

std::optional<std::string> TFormIVOK::PickSession() {
    if (FormSelection == nullptr) {
        return std::nullopt;
    }
    TBatchPause pause(*TextIn);
    FormSelection->SetMainParam(&Core()->HandOver().Main);
    if (FormSelection->exec() != mrOk) {
        return std::nullopt;
    }
    return FormSelection->ChosenName();
}

std::optional<std::string> TFormIVOK::AskLogFile(const std::string& proposedName,
                                                 const std::string& folder) {
    TBatchPause pause(*TextIn);
    QFileDialog dialog(this);
    dialog.setObjectName("SaveFileDialog");
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    dialog.setNameFilter(QStringLiteral("Fichier texte (*.txt)"));
    dialog.setDirectory(QFile::decodeName(QByteArray::fromStdString(folder)));
    dialog.selectFile(ToQString(proposedName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return QFile::encodeName(dialog.selectedFiles().constFirst()).toStdString();
}

// --- signals, sound, keepalive ---

void TFormIVOK::Beep() {
    ExclamationBeep();
}

void TFormIVOK::FlashWindow() {
    FlashWindowOnce(this);
}

void TFormIVOK::SoundCommand(const std::string& command) {
    Sound.Send(command);
}

void TFormIVOK::KeepAliveStop() {
    TimerKA->stop();
}

void TFormIVOK::KeepAliveStart(int periodMs) {
    TimerKA->stop();
    TimerKA->setInterval(periodMs);
    TimerKA->start();
}

void TFormIVOK::QuietTimerStart(int delayMs) {
    TimerQuiet->start(delayMs);
}

void TFormIVOK::QuietTimerStop() {
    TimerQuiet->stop();
}

void TFormIVOK::KeepAliveResume() {
    if (!TimerKA->isActive()) {
        TimerKA->start();
    }
}

} // namespace ivok
