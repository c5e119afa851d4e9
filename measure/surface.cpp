#include "measure/surface.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <cstdlib>
#include <stdexcept>

namespace measure {

namespace {

// Products of two 32-bit spans need more than 64 bits before they are
// divided back down.
__extension__ typedef __int128 Wide;

// The values floor((a * i + c) / b) for i = i0, i0 + 1, ..., stepped without
// a division: the walk of a line along its long axis, or of a scaled copy
// along a row. a, c and i0 are at least 0, b is above 0, and every value
// fits in 64 bits.
class Stepper {
public:
    Stepper(std::int64_t i0, std::int64_t a, std::int64_t c, std::int64_t b)
        : wholeStep_(a / b), partStep_(a % b), divisor_(b) {
        const Wide n = Wide{a} * i0 + c;
        value_ = static_cast<std::int64_t>(n / b);
        rest_ = static_cast<std::int64_t>(n % b);
    }

    std::int64_t value() const { return value_; }

    void next() {
        value_ += wholeStep_;
        rest_ += partStep_;
        if (rest_ >= divisor_) {
            rest_ -= divisor_;
            ++value_;
        }
    }

private:
    std::int64_t wholeStep_;
    std::int64_t partStep_;
    std::int64_t divisor_;
    std::int64_t value_;
    std::int64_t rest_;
};

} // namespace

Rect Rect::united(const Rect& other) const {
    if (other.empty())
        return *this;
    if (empty())
        return other;
    return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
            std::max(bottom, other.bottom)};
}

Rect Rect::intersected(const Rect& other) const {
    const Rect r{std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
                 std::min(bottom, other.bottom)};
    return r.empty() ? Rect{} : r;
}

Surface::Surface(int width, int height, Pixel brush) : brush_(opaque(brush)) {
    resize(width, height);
}

Pixel Surface::pixel(int x, int y) const {
    assert(rect().contains(x, y));
    return row(y)[x] & 0xffffff;
}

Rect Surface::resize(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width > MaxExtent || height > MaxExtent)
        throw std::length_error("surface larger than Surface::MaxExtent");
    if (width == width_ && height == height_)
        return {};
    // A fresh block rather than assign(): the storage is then exactly the
    // picture, so no capacity left from a larger size hides a stray access
    // from AddressSanitizer, and a box that shrinks gives its memory back.
    pixels_ = std::vector<Pixel>(std::size_t(width) * std::size_t(height), brush_);
    width_ = width;
    height_ = height;
    dirty_ = {};
    ++changes_;
    return changed(rect());
}

Rect Surface::setPixel(int x, int y, Pixel colour) {
    if (!rect().contains(x, y))
        return {};
    row(y)[x] = opaque(colour);
    return changed({x, y, x + 1, y + 1});
}

Rect Surface::lineTo(int x, int y) {
    const Point from = pen_;
    pen_ = {x, y};
    const std::int64_t dx = std::int64_t{x} - from.x;
    const std::int64_t dy = std::int64_t{y} - from.y;
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    // The line takes one pixel per step along its longer axis, `steps` in
    // all (the target excluded); along the shorter axis step i lies
    // i * run / steps away, rounded to the nearest pixel, halves away from
    // the start.
    const std::int64_t steps = std::abs(xMajor ? dx : dy);
    const std::int64_t run = std::abs(xMajor ? dy : dx);
    if (steps == 0 || pixels_.empty())
        return {};
    const std::int64_t majorStart = xMajor ? from.x : from.y;
    const std::int64_t minorStart = xMajor ? from.y : from.x;
    const int majorDir = (xMajor ? dx : dy) > 0 ? 1 : -1;
    const int minorDir = (xMajor ? dy : dx) >= 0 ? 1 : -1;
    const std::int64_t majorExtent = xMajor ? width_ : height_;
    const std::int64_t minorExtent = xMajor ? height_ : width_;

    // Only the steps whose long-axis coordinate lies on the surface are
    // walked, so a line between far-away points costs no more than one
    // across the surface.
    std::int64_t first = majorDir > 0 ? -majorStart : majorStart - (majorExtent - 1);
    std::int64_t last = majorDir > 0 ? majorExtent - 1 - majorStart : majorStart;
    first = std::max<std::int64_t>(first, 0);
    last = std::min(last, steps - 1);
    if (first > last)
        return {};

    Stepper minor(first, 2 * run, steps, 2 * steps);
    const Pixel pen = opaque(Black);
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    bool entered = false;
    for (std::int64_t i = first; i <= last; ++i, minor.next()) {
        const std::int64_t b = minorStart + minorDir * minor.value();
        if (b < 0 || b >= minorExtent) {
            // The short-axis coordinate only ever moves one way: once the
            // line has left the surface it does not come back.
            if (entered)
                break;
            continue;
        }
        entered = true;
        const auto a = static_cast<int>(majorStart + majorDir * i);
        const int px = xMajor ? a : static_cast<int>(b);
        const int py = xMajor ? static_cast<int>(b) : a;
        row(py)[px] = pen;
        left = std::min(left, px);
        top = std::min(top, py);
        right = std::max(right, px + 1);
        bottom = std::max(bottom, py + 1);
    }
    return entered ? changed({left, top, right, bottom}) : Rect{};
}

Rect Surface::fillAndFrame(const Rect& r) {
    const Rect clip = r.intersected(rect());
    if (clip.empty())
        return {};
    for (int y = clip.top; y < clip.bottom; ++y)
        fillSpan(y, clip.left, clip.right, brush_);
    const Pixel pen = opaque(Black);
    if (clip.top == r.top)
        fillSpan(clip.top, clip.left, clip.right, pen);
    if (clip.bottom == r.bottom)
        fillSpan(clip.bottom - 1, clip.left, clip.right, pen);
    for (int y = clip.top; y < clip.bottom; ++y) {
        if (clip.left == r.left)
            row(y)[clip.left] = pen;
        if (clip.right == r.right)
            row(y)[clip.right - 1] = pen;
    }
    return changed(clip);
}

Rect Surface::copyRect(const Rect& dest, const Surface& source, const Rect& sourceRect,
                       Pixel background) {
    assert(&source != this);
    const Rect clip = dest.intersected(rect());
    if (clip.empty() || sourceRect.empty())
        return {};
    const Pixel outside = opaque(background);
    const std::int64_t destWidth = dest.width();
    const std::int64_t sourceWidth = sourceRect.width();
    const std::int64_t skipped = std::int64_t{clip.left} - dest.left;
    const std::int64_t span = std::int64_t{clip.right} - clip.left;
    // Destination pixel i of a row shows source pixel floor(i * source
    // span / destination span), so enlarging repeats pixels and shrinking
    // drops them, both spread evenly.
    const Stepper firstColumn(skipped, sourceWidth, 0, destWidth);
    Stepper sourceRow(std::int64_t{clip.top} - dest.top, sourceRect.height(), 0, dest.height());
    std::int64_t previousY = INT64_MIN;

    for (int y = clip.top; y < clip.bottom; ++y, sourceRow.next()) {
        const std::int64_t sy = sourceRect.top + sourceRow.value();
        Pixel* to = row(y) + clip.left;
        if (sy == previousY) {
            // An enlarged row repeats the one above it.
            std::copy_n(to - width_, span, to);
            continue;
        }
        previousY = sy;
        if (sy < 0 || sy >= source.height_) {
            std::fill_n(to, span, outside);
            continue;
        }
        const Pixel* from = source.row(static_cast<int>(sy));
        if (sourceWidth == destWidth) {
            // Unscaled: the part that lies inside the source is one block.
            const std::int64_t sx = sourceRect.left + skipped;
            const std::int64_t inFirst = std::clamp<std::int64_t>(-sx, 0, span);
            const std::int64_t inEnd = std::clamp<std::int64_t>(source.width_ - sx, inFirst, span);
            std::fill_n(to, inFirst, outside);
            std::copy_n(from + (sx + inFirst), inEnd - inFirst, to + inFirst);
            std::fill_n(to + inEnd, span - inEnd, outside);
            continue;
        }
        Stepper column = firstColumn;
        for (std::int64_t i = 0; i < span; ++i, column.next()) {
            const std::int64_t sx = sourceRect.left + column.value();
            to[i] = sx >= 0 && sx < source.width_ ? from[sx] : outside;
        }
    }
    return changed(clip);
}

Rect Surface::stretchDraw(const Rect& dest, const Surface& source) {
    return copyRect(dest, source, source.rect(), Black);
}

void Surface::markChanged(const Rect& r) {
    changed(r.intersected(rect()));
}

Rect Surface::takeDirty() {
    const Rect r = dirty_;
    dirty_ = {};
    return r;
}

void Surface::fillSpan(int y, int left, int right, Pixel value) {
    std::fill(row(y) + left, row(y) + right, value);
}

Rect Surface::changed(const Rect& r) {
    if (r.empty())
        return {};
    dirty_ = dirty_.united(r);
    ++changes_;
    return r;
}

} // namespace measure
