// SPDX-License-Identifier: GPL-2.0-or-later
#include "about_page.h"

#include "version.h"
#include "widget_text.h"

#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

namespace ivok {

namespace {

// Builds the whole page once, in the constructor: a raised panel with a painted title, a
// description, the system text and the version, stacked from top to bottom. The widgets belong to
// the panel or the page, so Qt deletes them along with it. The public label pointers are therefore
// valid only as long as the page lives.
constexpr int kBannerWidth = 457;
constexpr int kBannerHeight = 33;

// A plain title drawn on a transparent ground.
QPixmap TitleBanner() {
    QPixmap banner(kBannerWidth, kBannerHeight);
    // A new pixmap has undefined pixels, so it must be filled before the text is drawn over it.
    banner.fill(Qt::transparent);
    QPainter painter(&banner);
    QFont font(QStringLiteral("Verdana"));
    // A size in pixels keeps the title within the 33-pixel banner whatever the screen's
    // resolution; a point size would grow with it.
    font.setPixelSize(24);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(0x00, 0x33, 0x99));
    painter.drawText(banner.rect(), Qt::AlignCenter, QStringLiteral("IVOK"));
    return banner;
}

// A QLabel guesses its format by default and could take text that looks like a tag for rich text.
QLabel* NewPlainLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    // "<Qel>" is text, not markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

TAboutPage::TAboutPage(const std::string& osVersionText, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("About"));

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("AboPanel"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(2);
    panel->setAccessibleName(QStringLiteral("About IVOK"));

    AboBanner = new QLabel(panel);
    AboBanner->setObjectName(QStringLiteral("AboBanner"));
    AboBanner->setPixmap(TitleBanner());
    AboBanner->setFixedSize(kBannerWidth, kBannerHeight);
    // The title is a picture, so a screen reader has no text to speak without this name.
    AboBanner->setAccessibleName(QStringLiteral("IVOK"));

    QLabel* what =
        NewPlainLabel(QStringLiteral("A Windows 9x/Me/NT 4.0/2000/XP <Qel> Chat client !"), panel);
    what->setObjectName(QStringLiteral("AboDescription"));
    QFont verdana(QStringLiteral("Verdana"));
    verdana.setPointSize(8);
    what->setFont(verdana);

    AboWinVersion =
        NewPlainLabel(QStringLiteral("Running under ") + ToQString(osVersionText), panel);
    AboWinVersion->setObjectName(QStringLiteral("AboWinVersion"));
    AboVersion = NewPlainLabel(QStringLiteral("v " IVOK_VERSION), panel);
    AboVersion->setObjectName(QStringLiteral("AboVersion"));
    AboVersion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->addWidget(AboBanner, 0, Qt::AlignHCenter);
    panelLayout->addWidget(what);
    panelLayout->addWidget(AboWinVersion);
    // The stretch takes up spare height and so keeps the version at the bottom of the panel.
    panelLayout->addStretch();
    panelLayout->addWidget(AboVersion);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel);
}

} // namespace ivok
