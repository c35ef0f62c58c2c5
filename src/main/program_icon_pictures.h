// SPDX-License-Identifier: GPL-2.0-or-later
// The program's icon as pixels, one picture per size, drawn from data/ivok.svg when the program
// is built (tools/icon-pixmaps writes the table).
#pragma once

namespace ivok {

struct TIconPicture {
    int Size;                    // width and height in pixels
    const unsigned char* Pixels; // Size * Size premultiplied ARGB values, 32 bits each
};

extern const TIconPicture kIconPictures[];
extern const int kIconPictureCount;

} // namespace ivok
