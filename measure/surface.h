#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace measure {

// A colour as 0x00RRGGBB. In a surface's memory every pixel is stored as
// 0xffRRGGBB, which on a little-endian machine is the bytes blue, green, red
// and 0xff: the layout QImage::Format_RGB32 reads, whose fast paths assume
// the fourth byte is 0xff. The fourth byte of a colour handed in is ignored.
using Pixel = std::uint32_t;

constexpr Pixel Black = 0x000000;
constexpr Pixel White = 0xffffff;

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};

// (left, top, right, bottom) with the right and bottom edges exclusive.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    std::int64_t width() const { return std::int64_t{right} - left; }
    std::int64_t height() const { return std::int64_t{bottom} - top; }
    bool empty() const { return right <= left || bottom <= top; }
    bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    // The smallest rectangle holding both; an empty one adds nothing.
    Rect united(const Rect& other) const;
    // The common part, or Rect{} when there is none.
    Rect intersected(const Rect& other) const;
    bool operator==(const Rect&) const = default;
};

// A block of 32-bit pixels with the drawing state of a paint box's surface:
// a brush colour, a pen position and a pen that is always one pixel, solid
// and black. Every operation clips to the surface, accepts any 32-bit
// coordinates and returns the rectangle it changed (Rect{} when nothing
// changed); the changed rectangles also add up until takeDirty(), so a view
// can repaint only what changed.
class Surface {
public:
    // No surface is wider or higher than this, so that coordinates a few
    // pixels beyond a surface's far edge still fit in an int.
    static constexpr int MaxExtent = 1 << 20;

    Surface() = default;
    // A surface of the given size filled with `brush`, which it keeps as its
    // brush colour.
    Surface(int width, int height, Pixel brush = White);

    int width() const { return width_; }
    int height() const { return height_; }
    Rect rect() const { return {0, 0, width_, height_}; }

    // Rows follow each other `bytesPerLine()` bytes apart, top row first.
    std::uint8_t* bits() { return reinterpret_cast<std::uint8_t*>(pixels_.data()); }
    const std::uint8_t* bits() const {
        return reinterpret_cast<const std::uint8_t*>(pixels_.data());
    }
    std::ptrdiff_t bytesPerLine() const {
        return std::ptrdiff_t{width_} * std::ptrdiff_t{sizeof(Pixel)};
    }

    // The colour at a point inside the surface.
    Pixel pixel(int x, int y) const;

    Pixel brush() const { return brush_ & 0xffffff; }
    void setBrush(Pixel colour) { brush_ = opaque(colour); }

    // (0, 0) until a line is drawn; only moveTo and lineTo change it.
    Point penPos() const { return pen_; }

    // Sizes below zero count as zero; sizes above MaxExtent throw
    // std::length_error. A new size fills every pixel with the brush colour
    // (the old picture is not kept: a box that changes size is painted
    // afresh anyway); the same size changes nothing.
    Rect resize(int width, int height);

    Rect setPixel(int x, int y, Pixel colour);
    void moveTo(int x, int y) { pen_ = {x, y}; }
    // Draws from the pen position up to, but not including, (x, y) and
    // leaves the pen there.
    Rect lineTo(int x, int y);
    // Fills `r` with the brush colour and draws the pen along its outermost
    // pixels.
    Rect fillAndFrame(const Rect& r);
    // Scales `sourceRect` of `source` onto `dest` by pixel replication,
    // replacing what was there. Parts of `sourceRect` outside `source` give
    // `background`; nothing outside `source`'s pixels is read. An empty
    // `sourceRect` copies nothing. `source` must be another surface.
    Rect copyRect(const Rect& dest, const Surface& source, const Rect& sourceRect,
                  Pixel background);
    // Scales the whole of `source` onto `dest` by pixel replication.
    Rect stretchDraw(const Rect& dest, const Surface& source);

    // For code that writes through bits(): records the change like the
    // operations do, so that the dirty area and changeCount() stay true.
    void markChanged(const Rect& r);
    // The rectangle changed since the last call, clipped to the surface.
    Rect takeDirty();
    // Goes up with every change; equal values mean an unchanged picture.
    std::uint64_t changeCount() const { return changes_; }

private:
    static constexpr Pixel opaque(Pixel colour) { return colour | 0xff000000u; }
    Pixel* row(int y) { return pixels_.data() + std::ptrdiff_t{y} * width_; }
    const Pixel* row(int y) const { return pixels_.data() + std::ptrdiff_t{y} * width_; }
    void fillSpan(int y, int left, int right, Pixel value);
    Rect changed(const Rect& r);

    int width_ = 0;
    int height_ = 0;
    std::vector<Pixel> pixels_;
    Pixel brush_ = opaque(White);
    Point pen_;
    Rect dirty_;
    std::uint64_t changes_ = 0;
};

} // namespace measure
