// SPDX-License-Identifier: GPL-2.0-or-later
#include "away.h"

#include "version.h"
#include "widget_text.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QVBoxLayout>

namespace ivok {

namespace {

constexpr int kScreenEdgeInset = 32;

// Qt function keys to the virtual-key codes the handler compares (F1 = 112 ... F12 = 123).
int VirtualKeyOf(const QKeyEvent* event) {
    const int key = event->key();
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) {
        return 112 + (key - Qt::Key_F1);
    }
    return 0;
}

std::string_view RightTrimmed(std::string_view text) {
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= 0x20) {
        text.remove_suffix(1);
    }
    return text;
}

} // namespace

TFormAway::TFormAway(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("FormAway"));
    setWindowTitle(QStringLiteral(" IVOK " IVOK_VERSION " - Your \"Away\" messages :"));

    Memo = new TTextIn(this);
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setAccessibleName(QStringLiteral("Away messages"));
    // The only control of its window: it takes the focus there, by click or by tab.
    Memo->setFocusPolicy(Qt::StrongFocus);
    // What the memo drops is in the session log already: the memo keeps nothing of it but
    // the count on its first line.
    Memo->SetDroppedLinesGo(TTextIn::TDroppedGo::Forgotten);
    LineLook.Size = QFont().pointSize();
    Memo->SetDropNotice([](std::size_t count) { return DroppedText(count); }, LineLook);
    Memo->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Memo);
}

std::string TFormAway::DroppedText(std::size_t count) {
    return std::to_string(count) + " older messages were dropped";
}

TRect32 TFormAway::PlaceOnScreen(TRect32 position, const QSize& screen) {
    if (position.Left > screen.width()) {
        position.Left = screen.width() - kScreenEdgeInset;
    }
    if (position.Top > screen.height()) {
        position.Top = screen.height() - kScreenEdgeInset;
    }
    return position;
}

void TFormAway::PlaceFrom(const TRect32& positionAway) {
    QSize screen(0, 0);
    if (const QScreen* primary = QGuiApplication::primaryScreen()) {
        screen = primary->geometry().size();
    }
    const TRect32 placed = PlaceOnScreen(positionAway, screen);
    move(placed.Left, placed.Top);
    resize(placed.Width, placed.Height);
}

TRect32 TFormAway::Position() const {
    TRect32 position;
    position.Left = x();
    position.Top = y();
    position.Width = width();
    position.Height = height();
    return position;
}

void TFormAway::SetLookSource(std::function<const TStyleParam&()> style,
                              std::function<bool()> away) {
    StyleSource = std::move(style);
    AwaySource = std::move(away);
}

void TFormAway::ApplyLook(const TStyleParam& style, bool away) {
    SetMemoBackground(away ? style.AwayColor : style.Background);
    // A face this system lacks falls back to its fixed font.
    Memo->SetFontName(style.Font);
    LineLook = style.look(tcDefault);
    LineLook.Style = fsNone;
    if (LineLook.Size <= 0) {
        LineLook.Size = QFont().pointSize();
    }
    Memo->SetUniformLook(LineLook);
}

void TFormAway::SetMemoBackground(TColor color) {
    Memo->SetBackground(color);
}

void TFormAway::AppendLine(const std::string& line) {
    const std::string_view text = RightTrimmed(line);
    // The first message fills the empty line an empty memo holds.
    if (Memo->CharacterCount() == 0 && Memo->LineCount() == 1) {
        Memo->InsertText(text, LineLook);
    } else {
        Memo->AppendText(text, LineLook);
    }
    show();
}

void TFormAway::ClearMessages() {
    Memo->ClearAll();
}

QStringList TFormAway::Lines() const {
    QStringList lines;
    if (Memo->CharacterCount() == 0) {
        return lines;
    }
    for (int line = Memo->ShowsDropNotice() ? 1 : 0; line < Memo->LineCount(); ++line) {
        lines.push_back(Memo->LineText(line));
    }
    return lines;
}

void TFormAway::ToggleFromMainWindow() {
    activateWindow();
    if (isVisible()) {
        hide();
    } else {
        show();
    }
}

void TFormAway::FormKeyDown(int virtualKey) {
    if (virtualKey == kVK_F3) {
        if (isVisible()) {
            hide();
        }
        emit ActivateMainWindow();
    } else if (virtualKey == kVK_F6) {
        ClearMessages();
    }
}

void TFormAway::showEvent(QShowEvent* event) {
    if (StyleSource && AwaySource) {
        ApplyLook(StyleSource(), AwaySource());
    }
    QWidget::showEvent(event);
}

void TFormAway::keyPressEvent(QKeyEvent* event) {
    FormKeyDown(VirtualKeyOf(event));
    QWidget::keyPressEvent(event);
}

bool TFormAway::eventFilter(QObject* watched, QEvent* event) {
    // The window sees the memo's keys first. F3 and F6 mean nothing to the read-only memo, so
    // they stop here instead of coming back up to keyPressEvent a second time.
    if (watched == Memo && event->type() == QEvent::KeyPress) {
        const int key = VirtualKeyOf(static_cast<QKeyEvent*>(event));
        FormKeyDown(key);
        if (key == kVK_F3 || key == kVK_F6) {
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace ivok
