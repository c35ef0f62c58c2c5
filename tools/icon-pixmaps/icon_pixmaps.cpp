// SPDX-License-Identifier: GPL-2.0-or-later
// Draws the program's SVG icon once per size at build time, into PNG files the program carries
// in its resources: the program then needs no SVG renderer (and no Qt Svg library) at start.
// Drawn per size rather than scaled from one picture, so 16 pixels stay sharp.
//
//   icon_pixmaps ICON.svg OUTPUT-PREFIX SIZE...   writes OUTPUT-PREFIX-SIZE.png for each size
#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fputs("usage: icon_pixmaps ICON.svg OUTPUT-PREFIX SIZE...\n", stderr);
        return 2;
    }
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "icon_pixmaps: %s is not a usable SVG picture\n", argv[1]);
        return 1;
    }
    for (int i = 3; i < argc; ++i) {
        const int size = QString::fromLatin1(argv[i]).toInt();
        if (size <= 0) {
            std::fprintf(stderr, "icon_pixmaps: %s is not a size\n", argv[i]);
            return 2;
        }
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        painter.end();
        const QString file =
            QStringLiteral("%1-%2.png").arg(QString::fromLocal8Bit(argv[2])).arg(size);
        if (!image.save(file, "PNG")) {
            std::fprintf(stderr, "icon_pixmaps: cannot write %s\n", file.toLocal8Bit().constData());
            return 1;
        }
    }
    return 0;
}
