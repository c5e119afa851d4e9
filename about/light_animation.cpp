#include "about/light_animation.h"

#include <cmath>

namespace about {

namespace {

// A phase is kept in single precision and stepped in double.
void Advance(float& phase, double step) {
    phase = static_cast<float>(static_cast<double>(phase) + step);
}

std::int32_t OnPath(double wave, std::int32_t half) {
    return static_cast<std::int32_t>(std::floor(wave * half)) + half;
}

// The 32-bit product as the processor gives it, wrapping on overflow.
std::int32_t WrappingMul(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

} // namespace

void LightAnimation::tick(std::int32_t halfWidthBytes, std::int32_t halfHeight) {
    // This order and these steps give the three lights their paths.
    Advance(LightPhaseY[0], 0.11);
    Advance(LightPhaseX[0], 0.13);
    Advance(LightPhaseY[1], 0.15);
    Advance(LightPhaseX[1], 0.16);
    Advance(LightPhaseY[2], 0.14);
    Advance(LightPhaseX[2], 0.12);
    for (std::size_t k = 0; k < 3; ++k) {
        LightX[k] = OnPath(std::cos(double(LightPhaseX[k])), halfWidthBytes);
        LightY[k] = OnPath(std::sin(double(LightPhaseY[k])), halfHeight);
    }
}

void LightAnimation::pointerLight(std::int32_t x, std::int32_t y, std::int32_t boxWidth,
                                  std::int32_t boxHeight, std::int32_t width, std::int32_t height) {
    const std::int32_t pictureX = WrappingMul(width, x) / boxWidth;
    const std::int32_t pictureY = WrappingMul(height, y) / boxHeight;
    for (std::size_t k = 0; k < 3; ++k) {
        LightX[k] = WrappingMul(4, pictureX);
        LightY[k] = pictureY;
    }
}

} // namespace about
