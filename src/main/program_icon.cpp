// SPDX-License-Identifier: GPL-2.0-or-later
#include "program_icon.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace ivok {

QIcon ProgramIcon() {
    QSvgRenderer renderer(QStringLiteral(":/icons/ivok.svg"));
    QIcon icon;
    if (!renderer.isValid()) {
        return icon;
    }
    // Drawn once per size rather than scaled from one picture, so 16 pixels stay sharp. Title
    // bars, the tray and task switchers use these; larger pictures come from the installed SVG,
    // and each size here is sent to the X server with every window.
    for (const int size : {16, 24, 32, 48, 64}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        renderer.render(&painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace ivok
