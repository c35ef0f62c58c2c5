// SPDX-License-Identifier: GPL-2.0-or-later
#include "program_icon.h"

#include "program_icon_pictures.h"

#include <QImage>
#include <QPixmap>

namespace ivok {

QIcon ProgramIcon() {
    // Title bars, the tray and task switchers use these; larger pictures come from the installed
    // SVG, and each size here is sent to the X server with every window.
    QIcon icon;
    for (int i = 0; i < kIconPictureCount; ++i) {
        const TIconPicture& picture = kIconPictures[i];
        const QImage image(picture.Pixels, picture.Size, picture.Size, picture.Size * 4,
                           QImage::Format_ARGB32_Premultiplied);
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

} // namespace ivok
