// SPDX-License-Identifier: GPL-2.0-or-later
#include "away.h"

#include "oldest_lines.h"
#include "version.h"
#include "widget_text.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextDocument>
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

QString RightTrimmed(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).unicode() <= 0x20) {
        --end;
    }
    return text.left(end);
}

} // namespace

TFormAway::TFormAway(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("FormAway"));
    setWindowTitle(QStringLiteral(" IVOK " IVOK_VERSION " - Your \"Away\" messages :"));

    Memo = new QPlainTextEdit(this);
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setAccessibleName(QStringLiteral("Away messages"));
    Memo->setReadOnly(true);
    // Nothing is ever undone in a read-only memo; an undo history would keep every dropped line.
    Memo->setUndoRedoEnabled(false);
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo->installEventFilter(this);
    Memo->clear();

    DropNotice = new QLabel(this);
    DropNotice->setObjectName(QStringLiteral("DropNotice"));
    DropNotice->setWordWrap(true);
    DropNotice->setTextInteractionFlags(Qt::TextSelectableByMouse);
    DropNotice->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(DropNotice);
    layout->addWidget(Memo);
}

QString TFormAway::DroppedText(int count) {
    return QStringLiteral("%1 older messages were dropped; all are in the session log").arg(count);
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
    const TFontParam& look = style.look(tcDefault);
    QFont font(ToQString(style.Font));
    font.setStyleHint(QFont::TypeWriter); // a face this system lacks falls back to monospace
    if (look.Size > 0) {
        font.setPointSize(look.Size);
    }
    font.setBold(false);
    font.setItalic(false);
    Memo->setFont(font);
    QPalette palette = Memo->palette();
    palette.setColor(QPalette::Text, ToQColor(look.Color));
    Memo->setPalette(palette);
}

void TFormAway::SetMemoBackground(TColor color) {
    QPalette palette = Memo->palette();
    palette.setColor(QPalette::Base, ToQColor(color));
    Memo->setPalette(palette);
    Memo->viewport()->update();
}

void TFormAway::AppendLine(const std::string& line) {
    const QString text = RightTrimmed(ToQString(line));
    const int removed = DropOldestLines(*Memo->document(), static_cast<int>(text.size()) + 1,
                                        Capacity, Capacity / 8);
    if (removed > 0) {
        Dropped += removed;
        DropNotice->setText(DroppedText(Dropped));
        DropNotice->show();
    }
    Memo->appendPlainText(text);
    show();
}

void TFormAway::ClearMessages() {
    Memo->clear();
    Dropped = 0;
    DropNotice->clear();
    DropNotice->hide();
}

QStringList TFormAway::Lines() const {
    if (Memo->document()->isEmpty()) {
        return {};
    }
    return Memo->toPlainText().split(QLatin1Char('\n'));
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
