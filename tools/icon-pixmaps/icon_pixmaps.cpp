// SPDX-License-Identifier: GPL-2.0-or-later
// Draws the program's SVG icon once per size at build time and writes the pixels as a C++
// source the program is built with: at start it then needs no SVG renderer, no image decoder and
// no image format plugin (the Qt Svg library, libpng, the plugins' scan). Drawn per size rather
// than scaled from one picture, so 16 pixels stay sharp.
//
//   icon_pixmaps ICON.svg OUTPUT.cpp SIZE...
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fputs("usage: icon_pixmaps ICON.svg OUTPUT.cpp SIZE...\n", stderr);
        return 2;
    }
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "icon_pixmaps: %s is not a usable SVG picture\n", argv[1]);
        return 1;
    }
    QByteArray source = "// Drawn from " + QByteArray(argv[1]) +
                        " by icon_pixmaps; not to be edited.\n"
                        "#include \"program_icon_pictures.h\"\n\nnamespace ivok {\nnamespace {\n";
    QByteArray table;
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
        source += "alignas(4) const unsigned char kPixels" + QByteArray::number(size) + "[] = {";
        const auto* bytes = image.constBits();
        for (qsizetype b = 0; b < image.sizeInBytes(); ++b) {
            source += (b % 16 == 0 ? "\n    " : " ") + QByteArray::number(bytes[b]) + ",";
        }
        source += "\n};\n";
        table +=
            "    {" + QByteArray::number(size) + ", kPixels" + QByteArray::number(size) + "},\n";
    }
    source += "} // namespace\n\nconst TIconPicture kIconPictures[] = {\n" + table +
              "};\nconst int kIconPictureCount = " + QByteArray::number(argc - 3) +
              ";\n\n} // namespace ivok\n";
    QFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly) || out.write(source) != source.size()) {
        std::fprintf(stderr, "icon_pixmaps: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
