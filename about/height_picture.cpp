/*
 * Turns an uncompressed 8-bit palettised bitmap, held in a byte span, into a HeightPicture of raw
 * palette indices. LoadHeightPicture accepts either a file starting with "BM" or a bare
 * information header. It checks the header fields one after another, and each rejection returns
 * through Failure with a message and no pixels. It then works out where the pixel rows start and
 * copies each row, dropping the row padding and flipping bottom-up storage. The little-endian
 * readers index the span directly, so each read comes after a size check that covers it.
 */
#include "about/height_picture.h"

#include <algorithm>
#include <cstddef>

namespace about {

namespace {

// The file header's pixel-data offset sits at byte 10 of these 14.
constexpr std::size_t FileHeaderSize = 14;
constexpr std::uint32_t InfoHeaderSize = 40;
// Later versions of the information header (V4, V5) begin with the same 40 bytes.
constexpr std::uint32_t InfoHeaderV4Size = 108;
constexpr std::uint32_t InfoHeaderV5Size = 124;

// Little-endian: the bytes 01 00 00 00 read as 1.
std::uint32_t ReadU32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return std::uint32_t(bytes[at]) | std::uint32_t(bytes[at + 1]) << 8 |
           std::uint32_t(bytes[at + 2]) << 16 | std::uint32_t(bytes[at + 3]) << 24;
}

std::uint16_t ReadU16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return std::uint16_t(bytes[at] | bytes[at + 1] << 8);
}

// The same bits read as signed: a stored height of 9C FF FF FF reads as -100, a top-down picture
// of 100 rows.
std::int32_t ReadI32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::int32_t>(ReadU32(bytes, at));
}

// The returned picture keeps width and height 0 and no indices; the non-empty message makes
// loaded() false.
HeightPicture Failure(std::string why) {
    HeightPicture picture;
    picture.error = std::move(why);
    return picture;
}

// Any other size, such as a 12-byte core header, is refused.
bool KnownInfoHeaderSize(std::uint32_t size) {
    return size == InfoHeaderSize || size == InfoHeaderV4Size || size == InfoHeaderV5Size;
}

} // namespace

HeightPicture LoadHeightPicture(std::span<const std::uint8_t> bytes) {
    // Where the information header starts, and where the pixels start if a
    // file header says so (0: right after the palette).
    std::size_t info = 0;
    std::size_t pixelOffset = 0;
    // With "BM", 54 bytes are needed. Without it, the first four bytes must be a known header
    // size, which is how a bare header is recognised.
    if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') {
        if (bytes.size() < FileHeaderSize + InfoHeaderSize)
            return Failure("bitmap file too short for its headers");
        info = FileHeaderSize;
        pixelOffset = ReadU32(bytes, 10);
    } else if (bytes.size() < InfoHeaderSize) {
        return Failure("too short for a bitmap");
    } else if (!KnownInfoHeaderSize(ReadU32(bytes, 0))) {
        return Failure("not a bitmap: neither the \"BM\" signature nor an information header");
    }

    const std::uint32_t headerSize = ReadU32(bytes, info);
    if (!KnownInfoHeaderSize(headerSize))
        return Failure("unsupported bitmap information header of " + std::to_string(headerSize) +
                       " bytes");
    // The whole declared header must be present, 124 bytes for V5, although only its first 40 are
    // read.
    if (bytes.size() - info < headerSize)
        return Failure("bitmap too short for its information header");

    // Held in 64 bits so that negating a stored height of INT32_MIN cannot overflow.
    const std::int64_t width = ReadI32(bytes, info + 4);
    const std::int64_t storedHeight = ReadI32(bytes, info + 8);
    const std::uint16_t planes = ReadU16(bytes, info + 12);
    const std::uint16_t bitsPerPixel = ReadU16(bytes, info + 14);
    const std::uint32_t compression = ReadU32(bytes, info + 16);
    const std::uint32_t coloursUsed = ReadU32(bytes, info + 32);

    if (planes != 1)
        return Failure("bitmap has " + std::to_string(planes) + " planes, not 1");
    if (bitsPerPixel != 8)
        return Failure("bitmap has " + std::to_string(bitsPerPixel) + " bits per pixel, not 8");
    if (compression != 0)
        return Failure("bitmap is compressed (method " + std::to_string(compression) + ")");
    if (coloursUsed > 256)
        return Failure("bitmap palette of " + std::to_string(coloursUsed) +
                       " colours does not fit 8 bits per pixel");

    // A negative height stores the top row first.
    const bool topDown = storedHeight < 0;
    const std::int64_t height = topDown ? -storedHeight : storedHeight;
    // Negative widths are refused; only the height's sign means row order.
    if (width <= 0 || height == 0)
        return Failure("bitmap is empty (" + std::to_string(width) + " x " +
                       std::to_string(storedHeight) + ")");
    if (width > MaxPictureWidth || height > MaxPictureHeight)
        return Failure("bitmap of " + std::to_string(width) + " x " + std::to_string(height) +
                       " is larger than " + std::to_string(MaxPictureWidth) + " x " +
                       std::to_string(MaxPictureHeight));

    // A colour count of 0 means a full palette: 256 * 4 = 1024 bytes. With no offset, a bare
    // 40-byte header puts the pixels at 40 + 1024 = 1064.
    const std::size_t paletteBytes = std::size_t(coloursUsed == 0 ? 256 : coloursUsed) * 4;
    if (pixelOffset == 0)
        pixelOffset = info + headerSize + paletteBytes;
    else if (pixelOffset < info + headerSize)
        return Failure("bitmap pixels start inside its headers");

    // Rows are padded to a multiple of four bytes.
    const std::size_t rowBytes = (std::size_t(width) + 3) / 4 * 4;
    const std::size_t pixelBytes = rowBytes * std::size_t(height);
    // pixelOffset is compared with the size before subtracting, so the difference cannot
    // underflow.
    if (pixelOffset > bytes.size() || bytes.size() - pixelOffset < pixelBytes)
        return Failure("bitmap of " + std::to_string(width) + " x " + std::to_string(height) +
                       " needs " + std::to_string(pixelBytes) + " bytes of pixels, " +
                       std::to_string(bytes.size() > pixelOffset ? bytes.size() - pixelOffset : 0) +
                       " present");

    HeightPicture picture;
    picture.width = int(width);
    picture.height = int(height);
    picture.indices.resize(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < picture.height; ++y) {
        // Bottom-up storage keeps the bottom row first, so output row 0 reads stored row height -
        // 1.
        const int storedRow = topDown ? y : picture.height - 1 - y;
        // Only `width` bytes of each stored row are taken, skipping its padding.
        const auto row =
            bytes.subspan(pixelOffset + rowBytes * std::size_t(storedRow), std::size_t(width));
        std::copy(row.begin(), row.end(),
                  picture.indices.begin() + std::ptrdiff_t(y) * std::ptrdiff_t(width));
    }
    return picture;
}

} // namespace about
