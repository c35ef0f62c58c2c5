// The main window's status bar: six fixed panels (state, server, session, lock, clock, spare).
#pragma once

#include <QStatusBar>
#include <array>

class QLabel;

namespace ivok {

class TStatusBar : public QStatusBar {
    Q_OBJECT
public:
    static constexpr int kPanelCount = 6;
    static constexpr int kHeight = 19;
    static constexpr std::array<int, kPanelCount> kWidths = {105, 230, 180, 48, 58, 50};

    explicit TStatusBar(QWidget* parent = nullptr);

    void SetPanel(int panel, const QString& text);
    QString Panel(int panel) const;
    QLabel* PanelLabel(int panel) const { return Panels.at(static_cast<std::size_t>(panel)); }

signals:
    // Mouse button pressed on the bar, with every button held down at that moment.
    void MouseDown(Qt::MouseButtons buttons);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::array<QLabel*, kPanelCount> Panels{};
};

// The clock panel's text for a time of day: "%d:%02d:%02d", the hour not padded.
QString ClockText(int hour, int minute, int second);

} // namespace ivok
