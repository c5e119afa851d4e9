// emblem_frame PICTURE LX0 LY0 LX1 LY1 LX2 LY2
//
// Renders the emblem frame that the about page should show for the three
// light positions (x in byte units, a quarter pixel each, y in rows) from the
// height picture file, and writes it to standard output as a binary PPM. The
// end-to-end test compares it with a screenshot of the running program. The
// plain C++ render path is used on purpose, so a program that took a faster
// path is held against the reference one.

#include "about/emblem_renderer.h"
#include "about/emblem_tables.h"
#include "about/height_picture.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 8) {
        std::fprintf(stderr, "usage: emblem_frame PICTURE LX0 LY0 LX1 LY1 LX2 LY2\n");
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file),
                                          std::istreambuf_iterator<char>()};
    const about::HeightPicture picture = about::LoadHeightPicture(bytes);
    if (!picture.loaded()) {
        std::fprintf(stderr, "emblem_frame: %s: %s\n", argv[1], picture.error.c_str());
        return 1;
    }
    std::int32_t lightX[3];
    std::int32_t lightY[3];
    for (int k = 0; k < 3; ++k) {
        lightX[k] = std::int32_t(std::strtol(argv[2 + 2 * k], nullptr, 10));
        lightY[k] = std::int32_t(std::strtol(argv[3 + 2 * k], nullptr, 10));
    }
    const about::EmblemTables tables = about::BuildEmblemTables(picture);
    const int w = tables.width;
    const int h = tables.height;
    std::vector<std::uint8_t> frame(std::size_t(w) * std::size_t(h) * 4);
    about::RenderEmblemWith(about::RenderPath::Portable, tables, lightX, lightY, frame.data(),
                            std::ptrdiff_t(w) * 4, w, h);

    std::string ppm = "P6\n" + std::to_string(w) + " " + std::to_string(h) + "\n255\n";
    ppm.reserve(ppm.size() + frame.size() / 4 * 3);
    for (std::size_t i = 0; i < frame.size(); i += 4) {
        ppm += char(frame[i + 2]);
        ppm += char(frame[i + 1]);
        ppm += char(frame[i]);
    }
    return std::fwrite(ppm.data(), 1, ppm.size(), stdout) == ppm.size() ? 0 : 1;
}
