// SPDX-License-Identifier: GPL-2.0-or-later
#include "status_bar.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QShowEvent>
#include <QStyle>

namespace ivok {

namespace {

// One row of the panel table. The panel's width is not here but in TStatusBar::kWidths under the
// same index, so both tables must list the panels in the same order.
struct PanelDesign {
    const char* Text;
    Qt::Alignment Alignment;
};

constexpr std::array<PanelDesign, TStatusBar::kPanelCount> kDesign = {{
    {"State :", Qt::AlignCenter},
    {"Server :", Qt::AlignCenter},
    {"Session :", Qt::AlignCenter},
    {"Unlock", Qt::AlignCenter},
    {"88:88:88", Qt::AlignCenter},
    {"", Qt::AlignLeft | Qt::AlignVCenter},
}};

// The largest font, from 11 pixels down, in which every state text fits the state panel.
QFont PanelFont(QFont font, int room) {
    constexpr int kLargest = 11;
    constexpr int kSmallest = 7;
    for (int pixels = kLargest; pixels >= kSmallest; --pixels) {
        font.setPixelSize(pixels);
        const QFontMetrics metrics(font);
        bool fits = true;
        // One state text that is too wide is enough to reject the size.
        for (const char* text : TStatusBar::kStateTexts) {
            fits = fits && metrics.horizontalAdvance(QString::fromLatin1(text)) <= room;
        }
        if (fits) {
            break;
        }
    }
    // When even 7 pixels is too wide the loop runs out and the font keeps that size; paintEvent
    // then cuts the text.
    return font;
}

} // namespace

void TStatusPanel::SetQuietText(const QString& text) {
    Quiet = true;
    // Setting the same text again costs no repaint, which matters for a panel that is set every
    // second.
    if (text != QuietText) {
        QuietText = text;
        update();
    }
}

void TStatusPanel::paintEvent(QPaintEvent* /*event*/) {
    const QString text = ShownText();
    QPainter painter(this);
    drawFrame(&painter);
    const QRect room = contentsRect();
    painter.setClipRect(room);
    Qt::Alignment align = alignment();
    // A centred text wider than its room would lose both ends; started from the left it loses only
    // its tail.
    if (fontMetrics().horizontalAdvance(text) > room.width()) {
        align = Qt::AlignLeft | Qt::AlignVCenter;
    }
    style()->drawItemText(&painter, room, int(align), palette(), isEnabled(), text,
                          foregroundRole());
}

TStatusBar::TStatusBar(QWidget* parent) : QStatusBar(parent) {
    setObjectName("StatusBar");
    setAccessibleName(QStringLiteral("Status"));
    setSizeGripEnabled(false);
    setFixedHeight(kHeight);
    setContentsMargins(0, 0, 0, 0);
    // Placed by hand, not by the bar's layout, which squeezes fixed panels over each other
    // when the window is narrower than their sum.
    int left = 0;
    // The left edges are running sums of the widths: 0, 105, 335, 515, 563 and 621, with the last
    // panel ending at 671.
    for (int i = 0; i < kPanelCount; ++i) {
        const auto at = static_cast<std::size_t>(i);
        const QString text = QString::fromLatin1(kDesign[at].Text);
        auto* label = new TStatusPanel(i == kClockPanel ? QString() : text, this);
        if (i == kClockPanel) {
            label->SetQuietText(text);
        }
        label->setObjectName(QStringLiteral("Panel%1").arg(i));
        label->setAlignment(kDesign[at].Alignment);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setGeometry(left, 0, kWidths[at], kHeight);
        left += kWidths[at];
        Panels[at] = label;
    }
    // Measured only after the frame style and geometry are set, because contentsRect leaves out
    // the frame and follows the panel's width.
    const QFont font = PanelFont(Panels[0]->font(), Panels[0]->contentsRect().width());
    for (TStatusPanel* panel : Panels) {
        panel->setFont(font);
    }
}

void TStatusBar::SetPanel(int panel, const QString& text) {
    // The clock goes through the quiet text so that its ticks do not change the label's own text.
    // Other panels use setText, and a panel number outside the table makes at() throw.
    if (panel == kClockPanel) {
        Panels[kClockPanel]->SetQuietText(text);
        TellClock();
        return;
    }
    Panels.at(static_cast<std::size_t>(panel))->setText(text);
}

QString TStatusBar::Panel(int panel) const {
    return Panels.at(static_cast<std::size_t>(panel))->ShownText();
}

void TStatusBar::TellClock() {
    // ToldClock stays as it was while the bar is hidden, so the call from showEvent tells the
    // current minute if it has changed since.
    if (!isVisible()) {
        return;
    }
    QString minute = Panels[kClockPanel]->ShownText();
    // "h:mm:ss" -> "h:mm"
    if (minute.count(QLatin1Char(':')) == 2) {
        // "10:05:59" becomes "10:05"; a text without exactly two colons is told whole.
        minute.truncate(minute.lastIndexOf(QLatin1Char(':')));
    }
    if (minute != ToldClock) {
        ToldClock = minute;
        Panels[kClockPanel]->setAccessibleName(minute);
    }
}

void TStatusBar::showEvent(QShowEvent* event) {
    QStatusBar::showEvent(event);
    TellClock();
}

void TStatusBar::mousePressEvent(QMouseEvent* event) {
    emit MouseDown(event->buttons());
    QStatusBar::mousePressEvent(event);
}

QString ClockText(int hour, int minute, int second) {
    return QString::asprintf("%d:%02d:%02d", hour, minute, second);
}

} // namespace ivok
