/*
 * Checks that every emblem renderer path this processor offers writes exactly the bytes of the
 * plain reference loop, and pins a few intensities by hand. initTestCase builds EmblemTables once
 * for each named picture and keeps them in tables_, so the names used by the data rows and the
 * slots must match its keys. ExpectSameFrames renders each light set into Buffers prefilled with
 * 0xC3, once with row 0 first in memory and once with it last, and compares whole buffers, margins
 * included. Most light families take their positions from the picture's size.
 */
#include "about/emblem_renderer.h"
#include "about/height_picture.h"
#include "about/light_animation.h"
#include "bmp_bytes.h"
#include "reference_emblem.h"

#include <QFile>
#include <QTest>

#include <algorithm>
#include <array>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <vector>

using namespace about;

namespace {

using Lights = std::array<std::int32_t, 3>;

// Index k is light k, which the reference writes to byte 2 - k of a pixel; x is in quarter pixels
// (compared with 4 * x), y in rows.
struct LightSet {
    Lights x;
    Lights y;
};

// Lights at the 32-bit extremes make the position differences overflow, so every path must wrap
// exactly as reference::WrappingSub does.
constexpr std::int32_t Lowest = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t Highest = std::numeric_limits<std::int32_t>::max();

// Keeps only the paths for which RenderPathAvailable holds, in the order portable, AVX2, AVX-512.
std::vector<RenderPath> AvailablePaths() {
    std::vector<RenderPath> paths;
    for (RenderPath path : {RenderPath::Portable, RenderPath::Avx2, RenderPath::Avx512})
        if (RenderPathAvailable(path))
            paths.push_back(path);
    return paths;
}

const char* Name(RenderPath path) {
    switch (path) {
    case RenderPath::Avx2:
        return "AVX2";
    case RenderPath::Avx512:
        return "AVX-512";
    case RenderPath::Portable:
        break;
    }
    return "portable";
}

// Calls heightAt row by row, x fastest, and stores each value as uint8 in row-major order; Noise
// and Mixed rely on this call order to get the same picture on every run.
HeightPicture Generated(int width, int height, auto heightAt) {
    HeightPicture picture;
    picture.width = width;
    picture.height = height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.indices.push_back(std::uint8_t(heightAt(x, y)));
    return picture;
}

HeightPicture Noise(int width, int height, unsigned seed) {
    std::mt19937 random(seed);
    return Generated(width, height, [&](int, int) { return random() % 256; });
}

// A picture with every kind of ground: flat, even slopes across and down
// (blocks of equal relief), steep steps and noise.
HeightPicture Mixed() {
    // Bands by row: below 100 flat at 255; to 199 a slope of 3 per column that wraps at x = 86
    // (258 % 256 = 2); to 259 a fall of 4 per row from 255 to 19; to 329 a checkerboard of
    // 20-column, 9-row blocks at 0 and 255; then noise, the only band that draws from the
    // generator.
    std::mt19937 random(7);
    return Generated(309, 402, [&](int x, int y) {
        if (y < 100)
            return 255;
        if (y < 200)
            return (x * 3) % 256;
        if (y < 260)
            return 255 - (y - 200) * 4;
        if (y < 330)
            return ((x / 20 + y / 9) % 2) * 255;
        return int(random() % 256);
    });
}

HeightPicture EmblemPicture() {
    // On failure the picture carries an error naming the file, which initTestCase reports through
    // QVERIFY2.
    QFile file(KESTOVAN_EMBLEM_BMP);
    if (!file.open(QIODevice::ReadOnly)) {
        HeightPicture missing;
        missing.error = "cannot open " KESTOVAN_EMBLEM_BMP;
        return missing;
    }
    return testing::Load(file.readAll());
}

// A frame buffer with a margin after every row, filled with a pattern so
// that any byte that the renderer should leave alone shows.
struct Buffer {
    // Each row holds 4 bytes a pixel plus 12 spare bytes, so width 5 gives a stride of 32.
    Buffer(int width, int height)
        : width(width), height(height), stride(4 * width + 12),
          bytes(std::size_t(stride) * std::size_t(height), 0xC3) {}

    // Row 0 first in memory, or last (a negative stride).
    std::uint8_t* row0(bool bottomUp) {
        // With bottomUp the renderer starts at the last row in memory, and step gives the negative
        // stride that walks back towards the first.
        return bottomUp ? bytes.data() + std::size_t(stride) * std::size_t(height - 1)
                        : bytes.data();
    }
    std::ptrdiff_t step(bool bottomUp) const { return bottomUp ? -stride : stride; }

    int width;
    int height;
    std::ptrdiff_t stride;
    std::vector<std::uint8_t> bytes;
};

// Records the lights after each tick, fed with this picture's half sizes, so the first set is
// already one tick in.
std::vector<LightSet> Animation(const EmblemTables& tables, int ticks) {
    LightAnimation animation;
    std::vector<LightSet> sets;
    for (int i = 0; i < ticks; ++i) {
        animation.tick(tables.HalfWidthBytes, tables.HalfHeight);
        sets.push_back({animation.LightX, animation.LightY});
    }
    return sets;
}

// One white light on a grid over the picture and a margin around it, at
// every quarter-pixel phase.
std::vector<LightSet> WhiteGrid(const EmblemTables& tables) {
    std::vector<LightSet> sets;
    // Counts grid points over all rows rather than within one, so the quarter offset phase % 4
    // keeps cycling from row to row.
    int phase = 0;
    for (int y = -140; y < tables.height + 140; y += 61)
        for (int x = -140; x < tables.width + 140; x += 53, ++phase) {
            // Grid column x = -87 at phase 1, for example, gives 4 * -87 + 1 = -347 quarter
            // pixels.
            const std::int32_t lx = 4 * x + phase % 4;
            sets.push_back({{lx, lx, lx}, {y, y, y}});
        }
    return sets;
}

std::vector<LightSet> Scattered(const EmblemTables& tables, int count) {
    // Seed 1234 fixes the sets; within draws from [low, high] inclusive by modulo, reaching 1500
    // quarter pixels past either side and 500 rows past top and bottom.
    std::mt19937 random(1234);
    const auto within = [&](int low, int high) {
        return std::int32_t(low + int(random() % unsigned(high - low + 1)));
    };
    std::vector<LightSet> sets;
    for (int i = 0; i < count; ++i) {
        LightSet set;
        for (int k = 0; k < 3; ++k) {
            set.x[k] = within(-1500, 4 * tables.width + 1500);
            set.y[k] = within(-500, tables.height + 500);
        }
        sets.push_back(set);
    }
    return sets;
}

// Lights stepping across the edge of their reach from each side, where the
// relief may carry their light 64 pixels across and 255 rows up or down.
std::vector<LightSet> AcrossTheReach(const EmblemTables& tables) {
    std::vector<LightSet> sets;
    const std::int32_t right = 4 * tables.width;
    const std::int32_t bottom = tables.height;
    // d takes 28 steps from 0 to 297: left moves from -1100 to -506 quarter pixels and top from
    // -420 to -123 rows, mirrored on the right and bottom. At d = 0 the left light is out of reach
    // even at column 0 with the steepest relief: (-255 + 1100) >> 2 = 211, beyond 127.
    for (int d = 0; d < 300; d += 11) {
        const std::int32_t left = -1100 + 2 * d;
        const std::int32_t top = -420 + d;
        sets.push_back({{left, right + 1100 - 2 * d, right / 2}, {bottom / 2, bottom / 2, top}});
        // The second set shifts the lights by one quarter pixel and puts them on other sides of
        // the picture.
        sets.push_back({{right / 2, left + 1, right + 1101 - 2 * d}, {bottom + 420 - d, top, top}});
    }
    return sets;
}

// Lights at one place share their work: two together and the third
// elsewhere, each pair in turn, and all three in one column or one row but
// apart, which must not be taken for one light.
std::vector<LightSet> Together(const EmblemTables& tables) {
    // x is the middle column plus one quarter pixel; far lies 300 quarter pixels past the right
    // edge, at row 10.
    const std::int32_t x = 2 * tables.width + 1;
    const std::int32_t y = tables.height / 2;
    const std::int32_t far = 4 * tables.width + 300;
    // The first three sets pair two lights in turn; the next four differ by only one row, one
    // quarter pixel, 40 rows or 200 quarter pixels; the last two put a pair at the extremes.
    return {
        {{x, x, far}, {y, y, 10}},
        {{x, far, x}, {y, 10, y}},
        {{far, x, x}, {10, y, y}},
        {{x, x, x}, {y, y, y + 1}},
        {{x, x, x + 1}, {y, y, y}},
        {{x, x, x}, {y - 40, y, y + 40}},
        {{x - 200, x, x + 200}, {y, y, y}},
        {{Lowest, Lowest, x}, {Lowest, Lowest, y}},
        {{x, Lowest, Lowest}, {y, Highest, Highest}},
    };
}

std::vector<LightSet> Extremes() {
    return {
        {{Lowest, Highest, 0}, {0, Lowest, Highest}},
        {{Highest, Lowest, Lowest}, {Highest, Highest, Lowest}},
        {{Lowest + 300, Highest - 300, 400}, {Lowest + 100, Highest - 100, 100}},
        {{-4, Lowest, 4}, {-1, 1, Highest}},
        {{Highest, 600, Lowest}, {200, 200, 200}},
    };
}

// Renders every set through every path that this processor has, with row 0
// first in memory and last, and compares the whole buffer, margins and fourth
// bytes included, with the reference's.
void ExpectSameFrames(const EmblemTables& tables, const std::vector<LightSet>& sets, int width,
                      int height) {
    // The reference frame is rendered once per set and orientation and compared with every path,
    // so a path writing outside its three bytes per pixel fails too.
    for (bool bottomUp : {false, true}) {
        for (const LightSet& set : sets) {
            Buffer expected(width, height);
            reference::RenderEmblem(tables, set.x.data(), set.y.data(), expected.row0(bottomUp),
                                    expected.step(bottomUp), width, height);
            for (RenderPath path : AvailablePaths()) {
                Buffer actual(width, height);
                RenderEmblemWith(path, tables, set.x.data(), set.y.data(), actual.row0(bottomUp),
                                 actual.step(bottomUp), width, height);
                if (actual.bytes != expected.bytes) {
                    std::size_t at = 0;
                    // Stops at the first differing byte, which exists because the equal-sized
                    // vectors compared unequal. The reported row is the row in memory, which for
                    // bottom-up frames is picture row height - 1 - row.
                    while (actual.bytes[at] == expected.bytes[at])
                        ++at;
                    QFAIL(qPrintable(
                        QString("%1 path, lights x %2 %3 %4, y %5 %6 %7%8: byte %9 (row %10, "
                                "offset %11) is %12, expected %13")
                            .arg(Name(path))
                            .arg(set.x[0])
                            .arg(set.x[1])
                            .arg(set.x[2])
                            .arg(set.y[0])
                            .arg(set.y[1])
                            .arg(set.y[2])
                            .arg(bottomUp ? ", bottom-up" : "")
                            .arg(at)
                            .arg(at / std::size_t(actual.stride))
                            .arg(at % std::size_t(actual.stride))
                            .arg(actual.bytes[at])
                            .arg(expected.bytes[at])));
                }
            }
        }
    }
}

} // namespace

class TestEmblemRenderer : public QObject {
    Q_OBJECT

    std::map<QString, std::unique_ptr<EmblemTables>> tables_;

    // at throws std::out_of_range for a name that initTestCase did not build.
    const EmblemTables& tables(const QString& picture) { return *tables_.at(picture); }

private slots:
    // A picture that fails to load stops initTestCase through QVERIFY2, and QTest then runs no
    // other slot.
    void initTestCase() {
        const HeightPicture emblem = EmblemPicture();
        QVERIFY2(emblem.loaded(), emblem.error.c_str());
        const std::map<QString, HeightPicture> pictures = {
            {"emblem", emblem},
            {"flat", Generated(309, 402, [](int, int) { return 180; })},
            {"mixed", Mixed()},
            {"noise", Noise(309, 402, 1)},
            {"37 x 21 noise", Noise(37, 21, 2)},
            {"7 x 3 noise", Noise(7, 3, 3)},
            {"1 x 1", Generated(1, 1, [](int, int) { return 255; })},
        };
        for (const auto& [name, picture] : pictures)
            tables_[name] = std::make_unique<EmblemTables>(BuildEmblemTables(picture));
    }

    // Seven pictures by six light families make 42 rows, named like "mixed, together".
    void sameFramesAsReference_data() {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("lights");
        for (const char* picture :
             {"emblem", "flat", "mixed", "noise", "37 x 21 noise", "7 x 3 noise", "1 x 1"})
            for (const char* lights : {"animation", "white grid", "scattered", "across the reach",
                                       "together", "32-bit limits"})
                QTest::addRow("%s, %s", picture, lights) << QString(picture) << QString(lights);
    }
    void sameFramesAsReference() {
        QFETCH(QString, picture);
        QFETCH(QString, lights);
        const EmblemTables& t = tables(picture);
        // Every family is built for each row and only the named one is used; all but the 32-bit
        // limits take their positions from t.
        const std::map<QString, std::vector<LightSet>> sets = {
            {"animation", Animation(t, 60)}, {"white grid", WhiteGrid(t)},
            {"scattered", Scattered(t, 30)}, {"across the reach", AcrossTheReach(t)},
            {"together", Together(t)},       {"32-bit limits", Extremes()},
        };
        ExpectSameFrames(t, sets.at(lights), t.width, t.height);
    }

    // A frame smaller than the picture gets the part of the picture that it covers.
    void cutFrame() {
        // A frame 5 columns and 3 rows short of the emblem, then 13 pixels of a single row, both
        // covering the picture from its top-left corner.
        const EmblemTables& t = tables("emblem");
        ExpectSameFrames(t, Animation(t, 10), t.width - 5, t.height - 3);
        ExpectSameFrames(t, Animation(t, 10), 13, 1);
    }

    void largerFrameKeepsTheRest() {
        const EmblemTables& t = tables("37 x 21 noise");
        // At 17.5, 15 and 20 pixels across, the lights stand inside the 37 x 21 picture, yet
        // columns 37 to 39 and rows 21 to 24 of the frame must keep 0xC3 in all four bytes.
        const Lights x{70, 60, 80};
        const Lights y{10, 5, 15};
        Buffer frame(40, 25);
        RenderEmblem(t, x.data(), y.data(), frame.row0(false), frame.step(false), 40, 25);
        for (int row = 0; row < 25; ++row)
            for (int column = 0; column < 40; ++column)
                if (row >= 21 || column >= 37)
                    for (int byte = 0; byte < 4; ++byte)
                        QCOMPARE(
                            int(frame.bytes[std::size_t(row * frame.stride + 4 * column + byte)]),
                            0xC3);
    }

    // The expected intensity is the LightMap entry 255 - min(255, isqrt(4 n)) for offset (u, v)
    // with n = u² + v², or 0 when u or v falls outside -127 to 127.
    void pinnedIntensities_data() {
        QTest::addColumn<QByteArray>("heights"); // 5 x 5, row by row
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("light");
        QTest::addColumn<int>("lightX");
        QTest::addColumn<int>("lightY");
        QTest::addColumn<int>("intensity");

        const QByteArray flat(25, char(100));
        const auto with = [](QByteArray heights, std::initializer_list<std::array<int, 3>> set) {
            for (const auto& [x, y, h] : set)
                heights[y * 5 + x] = char(h);
            return heights;
        };
        struct Row {
            const char* name;
            QByteArray heights;
            int x, y, light, lightX, lightY, intensity;
        };
        // Outside the picture heights read 0, so at column 0 of an all-255 grid dx = 0 - 255, u =
        // -255 >> 2 = -64 and 255 - 128 = 127; the pixel's own height never enters dx.
        const QByteArray white(25, char(255));
        // Flat ground has dx = dy = 0: a light 40 quarter pixels right gives u = (8 - 48) >> 2 =
        // -10 and 235. The shift rounds down, so a light at 9 gives u = -1 and 253 at x = 2 but 0
        // and 255 at x = 3. Relief dx = 200 moves it only 50 pixels (155), while dy = 100 moves it
        // 100 rows (55), which a light 100 rows down cancels to 255.
        const Row rows[] = {
            {"flat, light on the pixel", flat, 2, 2, 0, 8, 2, 255},
            {"flat, 10 pixels right", flat, 2, 2, 0, 8 + 40, 2, 235},
            {"flat, 10 pixels left", flat, 2, 2, 0, 8 - 40, 2, 235},
            {"flat, 3 across and 4 down", flat, 2, 2, 0, 8 + 12, 2 + 4, 245},
            {"flat, 127 pixels across", flat, 2, 2, 0, 8 + 4 * 127, 2, 1},
            {"flat, 128 pixels across", flat, 2, 2, 0, 8 + 4 * 128, 2, 0},
            {"flat, 127 pixels up", flat, 2, 2, 0, 8, 2 - 127, 1},
            {"flat, 128 pixels down", flat, 2, 2, 0, 8, 2 + 128, 0},
            {"flat, green light", flat, 2, 2, 1, 8, 2, 255},
            {"flat, blue light", flat, 2, 2, 2, 8 + 40, 2, 235},
            {"light a quarter right, its pixel", flat, 2, 2, 0, 9, 2, 253},
            {"light a quarter right, next pixel", flat, 3, 2, 0, 9, 2, 255},
            {"light a quarter left, its pixel", flat, 2, 2, 0, 7, 2, 255},
            {"light a quarter left, pixel before", flat, 1, 2, 0, 7, 2, 253},
            {"dx 200", with(flat, {{1, 2, 255}, {3, 2, 55}}), 2, 2, 0, 8, 2, 155},
            {"dx 100", with(flat, {{1, 2, 150}, {3, 2, 50}}), 2, 2, 0, 8, 2, 205},
            {"dx -200", with(flat, {{1, 2, 55}, {3, 2, 255}}), 2, 2, 0, 8, 2, 155},
            {"dy 100", with(flat, {{2, 1, 150}, {2, 3, 50}}), 2, 2, 0, 8, 2, 55},
            {"dy 200", with(flat, {{2, 1, 250}, {2, 3, 50}}), 2, 2, 0, 8, 2, 0},
            {"dy -100", with(flat, {{2, 1, 50}, {2, 3, 150}}), 2, 2, 0, 8, 2, 55},
            {"dy 100, light 100 rows down", with(flat, {{2, 1, 150}, {2, 3, 50}}), 2, 2, 0, 8, 102,
             255},
            {"left column, column 1 at 255", white, 0, 2, 0, 0, 2, 127},
            {"left column, column 1 at 100", with(white, {{1, 2, 100}}), 0, 2, 0, 0, 2, 205},
            {"left column at 0, column 1 at 255", with(white, {{0, 2, 0}}), 0, 2, 0, 0, 2, 127},
        };
        for (const Row& r : rows)
            QTest::newRow(r.name) << r.heights << r.x << r.y << r.light << r.lightX << r.lightY
                                  << r.intensity;
    }
    void pinnedIntensities() {
        QFETCH(QByteArray, heights);
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(int, light);
        QFETCH(int, lightX);
        QFETCH(int, lightY);
        QFETCH(int, intensity);
        // The lambda turns each stored char back into its 0 to 255 height.
        const EmblemTables t = BuildEmblemTables(
            Generated(5, 5, [&](int px, int py) { return std::uint8_t(heights[py * 5 + px]); }));
        // The other two lights stand far away.
        Lights xs{Lowest, Lowest, Lowest};
        Lights ys{Lowest, Lowest, Lowest};
        // The other two lights stay at Lowest, whose wrapped differences lie far out of range, so
        // their bytes must read 0.
        xs[std::size_t(light)] = lightX;
        ys[std::size_t(light)] = lightY;
        // Renders into a fresh 0xC3 buffer and checks all four bytes of the chosen pixel; the
        // fourth must stay 0xC3.
        const auto check = [&](const char* name, auto render) {
            Buffer frame(5, 5);
            render(frame);
            const std::uint8_t* pixel = frame.bytes.data() + y * frame.stride + 4 * x;
            // Light 0 red (the third byte), 1 green, 2 blue (the first).
            const int expected[4] = {light == 2 ? intensity : 0, light == 1 ? intensity : 0,
                                     light == 0 ? intensity : 0, 0xC3};
            for (int byte = 0; byte < 4; ++byte)
                QVERIFY2(pixel[byte] == expected[byte],
                         qPrintable(QString("%1: byte %2 is %3, expected %4")
                                        .arg(name)
                                        .arg(byte)
                                        .arg(pixel[byte])
                                        .arg(expected[byte])));
        };
        check("reference", [&](Buffer& frame) {
            reference::RenderEmblem(t, xs.data(), ys.data(), frame.row0(false), frame.stride, 5, 5);
        });
        for (RenderPath path : AvailablePaths())
            check(Name(path), [&](Buffer& frame) {
                RenderEmblemWith(path, t, xs.data(), ys.data(), frame.row0(false), frame.stride, 5,
                                 5);
            });
    }

    // Three lights at one place make one white light: every pixel grey.
    void equalLightsGiveGrey() {
        // For every WhiteGrid set on each path, three equal lights must make the three colour
        // bytes equal at every pixel and leave the fourth at 0xC3; margins are not checked here.
        const EmblemTables& t = tables("emblem");
        for (RenderPath path : AvailablePaths()) {
            for (const LightSet& set : WhiteGrid(t)) {
                Buffer frame(t.width, t.height);
                RenderEmblemWith(path, t, set.x.data(), set.y.data(), frame.row0(false),
                                 frame.stride, t.width, t.height);
                for (int y = 0; y < t.height; ++y)
                    for (int x = 0; x < t.width; ++x) {
                        const std::uint8_t* pixel = frame.bytes.data() + y * frame.stride + 4 * x;
                        if (pixel[0] != pixel[1] || pixel[1] != pixel[2] || pixel[3] != 0xC3)
                            QFAIL(qPrintable(QString("%1 path: pixel (%2, %3) is not grey")
                                                 .arg(Name(path))
                                                 .arg(x)
                                                 .arg(y)));
                    }
            }
        }
    }

    void emptyPictureRendersNothing() {
        // A default HeightPicture gives empty tables, so a 4 x 4 request must leave every byte,
        // margins included, at 0xC3.
        const EmblemTables t = BuildEmblemTables(HeightPicture{});
        const Lights x{0, 0, 0};
        Buffer frame(4, 4);
        RenderEmblem(t, x.data(), x.data(), frame.row0(false), frame.stride, 4, 4);
        QVERIFY(
            std::all_of(frame.bytes.begin(), frame.bytes.end(), [](auto b) { return b == 0xC3; }));
    }
};

QTEST_APPLESS_MAIN(TestEmblemRenderer)
#include "test_emblem_renderer.moc"
