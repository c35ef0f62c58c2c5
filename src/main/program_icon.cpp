// SPDX-License-Identifier: GPL-2.0-or-later
#include "program_icon.h"

#include <QDirIterator>

namespace ivok {

QIcon ProgramIcon() {
    // One picture per size, drawn from the SVG at build time; each size here is sent to the X
    // server with every window.
    QIcon icon;
    QDirIterator pictures(QStringLiteral(":/icons"), {QStringLiteral("ivok-*.png")});
    while (pictures.hasNext()) {
        icon.addFile(pictures.next());
    }
    return icon;
}

} // namespace ivok
