// SPDX-License-Identifier: GPL-2.0-or-later
// TFormIVOK: the keys (FormKeyDown sees each one before the focused control), the wheel, the
// input line's change and focus handlers, and the pointer on the text window.
#include "ivok.h"

#include "away.h"
#include "matchers.h"
#include "speech.h"
#include "status_bar.h"
#include "tray_icon.h"
#include "virtual_keys.h"
#include "widget_text.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

namespace ivok {

namespace {

// Scroll bar single steps taken per wheel event. FormMouseWheel looks only at the sign of the
// delta, so a delta of 120 and one of 240 both move three steps.
constexpr int kWheelLines = 3;

// The input line's text as the core sees it: Windows-1252, each line break as CR LF.
std::string FromWidget(QString text) {
    // The raw text of a QTextDocument marks a new block with U+2029 and a soft break with U+2028.
    // Both must become LF before the conversion to bytes, so that the loop below sees one kind of
    // break. "a", a break and "b" are 3 characters here and 4 bytes in the result.
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    std::string bytes;
    const std::string plain = FromQString(text);
    bytes.reserve(plain.size() + 8);
    for (char c : plain) {
        if (c == '\n') {
            bytes += "\r\n";
        } else {
            bytes.push_back(c);
        }
    }
    return bytes;
}

// The way back from FromWidget: a CR is dropped only when an LF follows it, so "a\r\nb" (4 bytes)
// becomes 3 characters. A lone CR, also one at the very end, is kept.
QString ToWidget(std::string_view bytes) {
    std::string plain;
    plain.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            continue;
        }
        plain.push_back(bytes[i]);
    }
    return ToQString(plain);
}

} // namespace

// --- the input line ---

std::string TFormIVOK::InputText() const {
    return FromWidget(TextSend->document()->toRawText());
}

// A document position counts a line break as one character, the core counts it as two bytes. The
// text before the caret is therefore converted and measured: with the caret right after "a" and a
// break, position 2 becomes 3.
std::size_t TFormIVOK::InputCaret() const {
    const QString raw = TextSend->document()->toRawText();
    const int position = std::clamp(TextSend->textCursor().position(), 0, int(raw.size()));
    return FromWidget(raw.left(position)).size();
}

// `caret` is a byte offset into `text`, so the part before it is converted to find the widget
// position: for "a\r\nb" and caret 3 that is position 2. A caret past the end lands at the end.
// characterCount() includes the document's closing separator, hence the 1 taken off for the last
// valid position.
void TFormIVOK::SetInput(const std::string& text, std::size_t caret) {
    TextSend->setPlainText(ToWidget(text));
    QTextCursor cursor = TextSend->textCursor();
    const int position = int(ToWidget(std::string_view(text).substr(0, caret)).size());
    cursor.setPosition(std::clamp(position, 0, TextSend->document()->characterCount() - 1));
    TextSend->setTextCursor(cursor);
}

// The beep and the new text are independent: an edit may ask for either, both or neither. Without
// SetText the line and its caret stay as they are.
void TFormIVOK::ApplyEdit(const TInputEdit& edit) {
    if (edit.Beep) {
        Beep();
    }
    if (edit.SetText) {
        SetInput(edit.Text, edit.Caret);
    }
}

void TFormIVOK::TextSendChange() {
    // Putting the cleaned text back raises the change again; that pass has nothing to do.
    if (InTextSendChange) {
        return;
    }
    // The mark has to be up before SetInput, whose setPlainText raises the change again from
    // inside this call. The core is held only for the statement that asks it, not while the text
    // is put back.
    InTextSendChange = true;
    const TInputEdit edit = Core()->TextSendChange(InputText());
    if (edit.SetText) {
        SetInput(edit.Text, edit.Caret);
    }
    InTextSendChange = false;
}

// Acts only while a kept selection holds the focus in the text window; otherwise entering the
// input line changes nothing.
void TFormIVOK::TextSendEnter() {
    if (SelectionKeptMark) {
        DropTextSelection();
        SelectionKeptMark = false;
        TextSend->setFocus();
    }
}

// --- keys ---

bool TFormIVOK::FindKey(const QKeyEvent& event) {
    // Other modifier bits, such as the keypad's, are masked out, so the comparisons below ask for
    // exact combinations: Ctrl+Shift+F does not open the bar.
    const Qt::KeyboardModifiers mods =
        event.modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    if (event.key() == Qt::Key_F && mods == Qt::ControlModifier) {
        FindBar->Open();
        FormResize();
        return true;
    }
    if (event.key() == Qt::Key_M && mods == Qt::ControlModifier) {
        // The key counts as handled even when there is no marker to jump to; only the focus
        // depends on the jump.
        if (ReadMarker->JumpToMarker()) {
            TextIn->setFocus();
        }
        return true;
    }
    // Ctrl+G and Ctrl+Shift+G from anywhere in the window while the bar is open (inside the
    // bar it takes them itself).
    if (event.key() == Qt::Key_G && (mods & ~Qt::ShiftModifier) == Qt::ControlModifier &&
        FindBar->isVisible() && !FindBar->isAncestorOf(QApplication::focusWidget())) {
        // The argument is true for a step backwards, which is Shift held.
        FindBar->Step((mods & Qt::ShiftModifier) != 0);
        return true;
    }
    return false;
}

// The order of the checks matters. Pane walking comes first, so Ctrl+Tab also leads out of the
// find bar. A plain Tab goes on to KeyDown, where it can be the completion or tell key, while
// Shift+Tab alone ends here.
void TFormIVOK::FormKeyDown(int key, Qt::KeyboardModifiers shift) {
    const bool ctrl = (shift & Qt::ControlModifier) != 0;
    if (key == vk::Tab && (ctrl || (shift & Qt::ShiftModifier) != 0)) {
        // Only a plain Tab is a command key; Ctrl+Tab and Ctrl+Shift+Tab walk the panes.
        if (ctrl) {
            CyclePanes((shift & Qt::ShiftModifier) == 0);
        }
        return;
    }
    // The find bar's keys (Enter, Escape, Ctrl+G) are its own while the focus is in it.
    if (FindBar->isVisible() && FindBar->isAncestorOf(QApplication::focusWidget())) {
        return;
    }
    if (TextIn->hasFocus() && IsReadingKey(key)) {
        // The conversation has the focus: these keys move its reading caret (the text window
        // takes them next), not the scroll bar or the input history.
        return;
    }
    Guarded([this, key, ctrl] { KeyDown(key, ctrl); });
}

// Ctrl makes no difference here, so with the focus in the conversation Ctrl+Home and Ctrl+End do
// not reach KeyDown either.
bool TFormIVOK::IsReadingKey(int key) {
    return key == vk::Up || key == vk::Down || key == vk::Left || key == vk::Right ||
           key == vk::PageUp || key == vk::PageDown || key == vk::Home || key == vk::End;
}

// The order of this list is the order of the walk. The input line and the conversation are always
// in it, so CyclePanes never divides by a count of zero.
std::vector<QWidget*> TFormIVOK::Panes() const {
    // While the find bar filters the conversation, its window of matching lines stands in.
    QWidget* conversation = FindBar->FilterView->isVisible() ? FindBar->FilterView : TextIn;
    std::vector<QWidget*> panes{TextSend, conversation};
    if (ListBoxMC->isVisible()) {
        panes.push_back(ListBoxMC);
    }
    if (FormAway != nullptr && FormAway->isVisible() && !FormAway->isMinimized()) {
        panes.push_back(FormAway->Memo);
    }
    return panes;
}

// Focus on a child widget counts as focus in its pane. The result is -1 when the focus is in none
// of the panes or nowhere in the program.
int TFormIVOK::CurrentPane() const {
    const std::vector<QWidget*> panes = Panes();
    const QWidget* focus = QApplication::focusWidget();
    for (std::size_t i = 0; i < panes.size(); ++i) {
        if (focus != nullptr && (focus == panes[i] || panes[i]->isAncestorOf(focus))) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void TFormIVOK::CyclePanes(bool forward) {
    const std::vector<QWidget*> panes = Panes();
    const int count = static_cast<int>(panes.size());
    const int current = CurrentPane();
    int next = 0;
    if (current < 0) {
        next = forward ? 0 : count - 1;
    } else {
        // Going back adds count - 1 rather than subtracting 1, which keeps the value from going
        // negative: with 4 panes, back from 0 gives (0 + 3) % 4 = 3.
        next = (current + (forward ? 1 : count - 1)) % count;
    }
    QWidget* pane = panes[static_cast<std::size_t>(next)];
    // The input line is stored as null: it is the normal place of the focus and needs no holding.
    KeyboardPane = pane == TextSend ? nullptr : pane;
    // The away window's pane lives in another top-level window. Focus takes effect only in an
    // active window, so the right window is activated before setFocus. On the way back this one
    // may also be minimised, which activating alone would not undo.
    if (pane->window() != window()) {
        pane->window()->raise();
        pane->window()->activateWindow();
    } else if (!isActiveWindow()) {
        setWindowState(windowState() & ~Qt::WindowMinimized);
        raise();
        activateWindow();
    }
    pane->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

// The modifiers must be Alt and nothing else, so digits of the numeric keypad, which carry their
// own modifier bit, are not taken.
bool TFormIVOK::SpeechKey(const QKeyEvent& event) {
    if (event.modifiers() != Qt::AltModifier || event.key() < Qt::Key_0 ||
        event.key() > Qt::Key_9) {
        return false;
    }
    const int digit = event.key() - Qt::Key_0;
    if (digit == 0) {
        MergedLines = 0;
        Speech().Stop();
        return true;
    }
    // Digit 1 is the newest tell. An empty answer means there is none that far back, and the key
    // then says so, for example "No tell 3".
    const std::string& tell = Tells.Newest(static_cast<std::size_t>(digit));
    Speech().SayNow(tell.empty() ? QStringLiteral("No tell %1").arg(digit) : ToQString(tell));
    return true;
}

bool TFormIVOK::eventFilter(QObject* watched, QEvent* event) {
    // Ctrl+Tab in the away window goes on round the panes, back into this window.
    if (event->type() == QEvent::KeyPress && FormAway != nullptr && watched == FormAway->Memo) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        // Qt reports Shift+Tab as Key_Backtab, so both codes are accepted and the direction is
        // read from Shift. Returning true keeps the key from the away window's own control.
        const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        if (tab && (key->modifiers() & Qt::ControlModifier) != 0) {
            CyclePanes((key->modifiers() & Qt::ShiftModifier) == 0);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TFormIVOK::KeyDown(int key, bool ctrl) {
    // Held for the whole key, because `p` refers into the core. SetInput raises the input line's
    // change, whose handler takes the core again, so uses of it must be able to nest.
    TCoreUse core = Core();
    const TMainParam& p = core->MainParam();
    const bool completionKey = key == p.CompletionKey;
    core->KeyDown(completionKey);
    // With UDMode 1 plain Up and Down walk the history and Ctrl scrolls; with 2 it is the other
    // way round. With another value both scroll.
    const bool historyKeys = (p.UDMode == 1 && !ctrl) || (p.UDMode == 2 && ctrl);

    // The first match wins. The configurable completion key therefore overrides each fixed key
    // below it, Return included; the tell key overrides those after Return.
    if (completionKey) {
        ApplyEdit(core->Complete(InputText(), InputCaret()));
    } else if (key == vk::Return) {
        DropTextSelection();
        // The line is read and sent before it is cleared; swapping the two would send an empty
        // line.
        core->SendInputLine(InputText());
        SetInput("", 0);
    } else if (key == p.TellKey) {
        SetInput("", 0);
        // The caret after the partner's name, wherever the focus is.
        const TInputEdit tell = core->TellKey();
        SetInput(tell.Text, tell.Text.size());
    } else if (key == vk::Up) {
        if (historyKeys) {
            ApplyEdit(core->HistoryBack(InputText()));
        } else {
            ScrollText(QAbstractSlider::SliderSingleStepSub, 1);
        }
    } else if (key == vk::Down) {
        if (historyKeys) {
            ApplyEdit(core->HistoryForward());
        } else {
            ScrollText(QAbstractSlider::SliderSingleStepAdd, 1);
        }
    } else if (key == vk::PageUp) {
        ScrollText(QAbstractSlider::SliderPageStepSub, 1);
    } else if (key == vk::PageDown) {
        ScrollText(QAbstractSlider::SliderPageStepAdd, 1);
        EndCheck();
    } else if (key == vk::Home) {
        if (ctrl) {
            TextIn->verticalScrollBar()->setValue(TextIn->verticalScrollBar()->minimum());
        }
    } else if (key == vk::End) {
        if (ctrl) {
            FullJumpToEnd();
        }
    } else if (key == vk::Escape) {
        // While the status says a reconnect is coming, Escape calls it off and does no more.
        if (core->CancelReconnect()) {
            return;
        }
        if (p.UseESC) {
            HideToTray();
        } else if (isVisible()) {
            SetInput("", 0);
        }
    } else if (key == vk::F1) {
        ShowOptions();
        FormResize();
    } else if (key == vk::F2) {
        // isHidden() tells whether the list itself was hidden, whereas isVisible() would also be
        // false while the whole window is out of sight.
        ListBoxMC->setVisible(ListBoxMC->isHidden());
        core->SetUsersWindowShown(!ListBoxMC->isHidden());
        FormResize();
    } else if (key == vk::F3) {
        if (p.AwayWin && FormAway != nullptr) {
            FormAway->ToggleFromMainWindow();
        }
    } else if (key == vk::F4) {
        SoundCommand("stop sound");
    } else if (key == vk::F5) {
        core->WhoKey();
    } else if (key == vk::F6) {
        if (FormAway != nullptr) {
            FormAway->ClearMessages();
        }
    } else if (key == vk::F8) {
        Reconnect();
    } else if (key == vk::F9) {
        const bool locked = core->ToggleWindowLock();
        StatusBar->SetPanel(kPanelLock, locked ? "Lock" : "Unlock");
    } else if (key == vk::F11) {
        core->UpdateStyle(core->CurrentSession());
        // The whole style: the text window's colour and face too, not only the buttons.
        SetTextBackground(core->TextInColour());
        SetTextFont(core->Style().Font);
        ListBoxMC->viewport()->update();
        FormResize();
    }
}

// --- scrolling the text window ---

void TFormIVOK::ScrollText(QAbstractSlider::SliderAction action, int times) {
    QScrollBar* bar = TextIn->verticalScrollBar();
    for (int i = 0; i < times; ++i) {
        bar->triggerAction(action);
    }
}

// Called only after downward moves: near the end the view snaps to it, while a small scroll up is
// not pulled back.
void TFormIVOK::EndCheck() {
    QScrollBar* bar = TextIn->verticalScrollBar();
    if (TextIn->Bottom().IsNear(bar->value())) {
        bar->setValue(bar->maximum());
    }
}

// The page up and page down end at the maximum again: 100, 80, 100 with a page of 20. Bottom() is
// given the value read after these moves.
void TFormIVOK::FullJumpToEnd() {
    QScrollBar* bar = TextIn->verticalScrollBar();
    bar->setValue(bar->maximum());
    ScrollText(QAbstractSlider::SliderPageStepSub, 1);
    ScrollText(QAbstractSlider::SliderPageStepAdd, 1);
    TextIn->Bottom().JumpedTo(bar->value());
}

void TFormIVOK::FormMouseWheel(int wheelDelta) {
    if (wheelDelta > 0) {
        ScrollText(QAbstractSlider::SliderSingleStepSub, kWheelLines);
    } else if (wheelDelta < 0) {
        ScrollText(QAbstractSlider::SliderSingleStepAdd, kWheelLines);
        EndCheck();
    }
}

// --- the pointer on the text window ---

void TFormIVOK::DropTextSelection() {
    if (TextIn->HasSelection()) {
        TextIn->ClearSelection();
    }
}

std::string TFormIVOK::TextSelection() const {
    return FromWidget(TextIn->SelectedText());
}

void TFormIVOK::TextInMouseUp(Qt::MouseButton button, QPoint pos) {
    if (button == Qt::LeftButton || button == Qt::RightButton) {
        const std::string whole = TextSelection();
        // Surrounding blanks are trimmed so that a name selected with its trailing space still
        // matches a login. A selection of blanks alone opens no menu.
        const std::string selection(Trimmed(whole));
        if (!selection.empty()) {
            // popup() wants screen coordinates: the window's position, the text window's offset in
            // it and the pointer are added up, 5 pixels lower. With y 100, 30 and 40 the menu
            // opens at 175.
            const QPoint at(x() + pos.x(), y() + TextIn->y() + pos.y() + 5);
            bool isLogin = false;
            {
                // The inner block lets go of the core before a menu opens; only the answer is
                // carried out.
                const TCoreUse core = Core();
                const std::vector<_user>& users = core->Users();
                isLogin = std::any_of(users.begin(), users.end(),
                                      [&](const _user& user) { return user.login == selection; });
            }
            if (isLogin) {
                // The login is stored in Menus first. popup() returns at once, so the selection is
                // dropped while the menu is still open.
                Menus.OpenOnUser(pmUserFromText, selection);
                PopupUser->popup(at);
                DropTextSelection();
            } else {
                Menus.OpenOnText();
                PopupTextInCmd->popup(at);
            }
        }
    }
    // Cleared before the focus moves, so that TextSendEnter finds no mark and leaves the selection
    // in place under the text menu.
    SelectionKeptMark = false;
    TextSend->setFocus();
}

} // namespace ivok
