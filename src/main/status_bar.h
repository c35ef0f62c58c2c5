// SPDX-License-Identifier: GPL-2.0-or-later
// The main window's status bar: six fixed panels (state, server, session, lock, clock, spare).
// Each panel keeps its own width and place whatever the bar's width: a narrow window cuts the
// panels at its right edge, and a text too long for its panel is cut at the panel's right edge.
#pragma once

#include <QLabel>
#include <QStatusBar>
#include <array>

namespace ivok {

// One panel: its text centred (or as aligned) when it fits, else from the left and cut at the
// panel's own right edge, never drawn over its neighbour.
class TStatusPanel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

    // A quiet panel paints the text given here and never tells assistive software of it: the
    // label's own text (and so its accessible name) is left alone.
    void SetQuietText(const QString& text);
    QString ShownText() const { return Quiet ? QuietText : text(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool Quiet = false;
    QString QuietText;
};

class TStatusBar : public QStatusBar {
    Q_OBJECT
public:
    static constexpr int kPanelCount = 6;
    static constexpr int kClockPanel = 4;
    static constexpr int kSparePanel = 5;
    static constexpr int kHeight = 19;
    static constexpr std::array<int, kPanelCount> kWidths = {105, 230, 180, 48, 58, 50};
    // The longest texts the state panel shows; the panels' font is chosen so they fit.
    static constexpr std::array<const char*, 3> kStateTexts = {
        "State : Connection", "State : Connected", "State : Disconnect"};

    explicit TStatusBar(QWidget* parent = nullptr);

    void SetPanel(int panel, const QString& text);
    QString Panel(int panel) const;
    QLabel* PanelLabel(int panel) const { return Panels.at(static_cast<std::size_t>(panel)); }

signals:
    // Mouse button pressed on the bar, with every button held down at that moment.
    void MouseDown(Qt::MouseButtons buttons);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The clock ticks every second; assistive software hears of it only while the bar is
    // shown, and only when the minute changes (its name is the time without the seconds).
    void TellClock();

    std::array<TStatusPanel*, kPanelCount> Panels{};
    QString ToldClock;
};

// The clock panel's text for a time of day: "%d:%02d:%02d", the hour not padded.
QString ClockText(int hour, int minute, int second);

} // namespace ivok
