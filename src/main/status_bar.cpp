#include "status_bar.h"

#include <QLabel>
#include <QMouseEvent>

namespace ivok {

namespace {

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

} // namespace

TStatusBar::TStatusBar(QWidget* parent) : QStatusBar(parent) {
    setObjectName("StatusBar");
    setSizeGripEnabled(false);
    setFixedHeight(kHeight);
    setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < kPanelCount; ++i) {
        auto* label =
            new QLabel(QString::fromLatin1(kDesign[static_cast<std::size_t>(i)].Text), this);
        label->setObjectName(QStringLiteral("Panel%1").arg(i));
        label->setAlignment(kDesign[static_cast<std::size_t>(i)].Alignment);
        label->setFixedWidth(kWidths[static_cast<std::size_t>(i)]);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        addWidget(label);
        Panels[static_cast<std::size_t>(i)] = label;
    }
}

void TStatusBar::SetPanel(int panel, const QString& text) {
    Panels.at(static_cast<std::size_t>(panel))->setText(text);
}

QString TStatusBar::Panel(int panel) const {
    return Panels.at(static_cast<std::size_t>(panel))->text();
}

void TStatusBar::mousePressEvent(QMouseEvent* event) {
    emit MouseDown(event->buttons());
    QStatusBar::mousePressEvent(event);
}

QString ClockText(int hour, int minute, int second) {
    return QString::asprintf("%d:%02d:%02d", hour, minute, second);
}

} // namespace ivok
