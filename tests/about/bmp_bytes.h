#pragma once

// Small 8-bit bitmaps written byte by byte, for loading tests.

#include "about/height_picture.h"

#include <QByteArray>

#include <cstdint>
#include <vector>

namespace about::testing {

inline void PutU16(QByteArray& bytes, int at, std::uint16_t value) {
    bytes[at] = char(value & 0xFF);
    bytes[at + 1] = char(value >> 8);
}

inline void PutU32(QByteArray& bytes, int at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char((value >> (8 * i)) & 0xFF);
}

// `indices` row-major, top row first. Rows are stored bottom row first
// unless `topDown`; `fileHeader` puts the 14-byte "BM" header in front.
inline QByteArray MakeBitmap(const std::vector<std::uint8_t>& indices, int width, int height,
                             bool topDown, bool fileHeader) {
    const int rowBytes = (width + 3) / 4 * 4;
    const int info = fileHeader ? 14 : 0;
    const int pixels = info + 40 + 256 * 4;
    QByteArray bytes(pixels + rowBytes * height, '\0');
    if (fileHeader) {
        bytes[0] = 'B';
        bytes[1] = 'M';
        PutU32(bytes, 2, std::uint32_t(bytes.size()));
        PutU32(bytes, 10, std::uint32_t(pixels));
    }
    PutU32(bytes, info, 40);
    PutU32(bytes, info + 4, std::uint32_t(width));
    PutU32(bytes, info + 8, std::uint32_t(topDown ? -height : height));
    PutU16(bytes, info + 12, 1);
    PutU16(bytes, info + 14, 8);
    PutU32(bytes, info + 20, std::uint32_t(rowBytes * height));
    PutU32(bytes, info + 24, 2835);
    PutU32(bytes, info + 28, 2835);
    PutU32(bytes, info + 32, 256);
    PutU32(bytes, info + 36, 256);
    for (int i = 0; i < 256; ++i)
        for (int c = 0; c < 3; ++c)
            bytes[info + 40 + 4 * i + c] = char(i);
    for (int y = 0; y < height; ++y) {
        const int storedRow = topDown ? y : height - 1 - y;
        for (int x = 0; x < width; ++x)
            bytes[pixels + storedRow * rowBytes + x] = char(indices[std::size_t(y * width + x)]);
    }
    return bytes;
}

// Loads from a copy of exactly the bytes' size, so that the address
// sanitizer sees any read past their end.
inline HeightPicture Load(const QByteArray& bytes) {
    const std::vector<std::uint8_t> exact(bytes.begin(), bytes.end());
    return LoadHeightPicture(exact);
}

} // namespace about::testing
