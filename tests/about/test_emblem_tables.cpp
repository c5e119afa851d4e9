/*
 * Checks what BuildEmblemTables produces: the LightMap against an integer square root, the half
 * sizes, the bordered column-major HeightMap, and empty tables for unusable pictures. Each slot
 * builds its own tables from a picture made by Picture or patterned in place.
 */
#include "about/emblem_tables.h"

#include <QTest>

#include <cmath>

using namespace about;

namespace {

// A picture of one height everywhere, with error left at its default.
HeightPicture Picture(int width, int height, std::uint8_t fill) {
    HeightPicture picture;
    picture.width = width;
    picture.height = height;
    picture.indices.assign(std::size_t(width) * std::size_t(height), fill);
    return picture;
}

// The largest r with r * r <= n.
int IntegerSquareRoot(int n) {
    // Counts up from 0; for example 64800 gives 254, since 255² = 65025.
    int r = 0;
    while ((r + 1) * (r + 1) <= n)
        ++r;
    return r;
}

} // namespace

class TestEmblemTables : public QObject {
    Q_OBJECT

private slots:
    void lightMapValues_data() {
        // The table is centred on 128: 10 across gives isqrt(400) = 20 and 235, 3 and 4 give
        // isqrt(100) = 10 and 245, and 128 across gives isqrt(65536) = 256, clamped to 0.
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<int>("intensity");
        QTest::newRow("centre") << 128 << 128 << 255;
        QTest::newRow("10 pixels across") << 138 << 128 << 235;
        QTest::newRow("10 pixels up") << 128 << 118 << 235;
        QTest::newRow("3 across, 4 down") << 131 << 132 << 245;
        QTest::newRow("127 pixels") << 1 << 128 << 1;
        QTest::newRow("128 pixels") << 256 << 128 << 0;
        QTest::newRow("just inside 127.5") << 128 + 90 << 128 + 90 << 1; // sqrt(16200) = 127.3
        QTest::newRow("just beyond 127.5") << 128 + 90 << 128 + 91 << 0; // sqrt(16381) = 127.9
        QTest::newRow("corner") << 0 << 0 << 0;
    }
    void lightMapValues() {
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(int, intensity);
        const EmblemTables tables = BuildEmblemTables(Picture(1, 1, 0));
        QCOMPARE(int(tables.light(a, b)), intensity);
    }

    // The floating-point square root gives the integer square root of 4n for
    // every entry, and the table is symmetric.
    void lightMapIsIntegerSquareRoot() {
        const EmblemTables tables = BuildEmblemTables(Picture(1, 1, 0));
        // The table holds exactly LightMapSide² entries, and each one is checked both ways round,
        // so any asymmetry fails.
        QCOMPARE(tables.LightMap.size(), std::size_t(LightMapSide * LightMapSide));
        for (int a = 0; a < LightMapSide; ++a) {
            for (int b = 0; b < LightMapSide; ++b) {
                const int n = (a - 128) * (a - 128) + (b - 128) * (b - 128);
                const int expected = 255 - std::min(255, IntegerSquareRoot(4 * n));
                if (tables.light(a, b) != expected || tables.light(b, a) != expected)
                    QFAIL(qPrintable(QString("LightMap[%1][%2] = %3, expected %4")
                                         .arg(a)
                                         .arg(b)
                                         .arg(tables.light(a, b))
                                         .arg(expected)));
            }
        }
    }

    // HalfWidthBytes is 4 * (width / 2), whole pixels rounded down (309 gives 616, not 618), and
    // HalfHeight is height / 2 (5 gives 2).
    void halfSizes_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("halfWidthBytes");
        QTest::addColumn<int>("halfHeight");
        QTest::newRow("the emblem") << 309 << 402 << 616 << 201;
        QTest::newRow("odd height") << 8 << 5 << 16 << 2;
        QTest::newRow("one pixel") << 1 << 1 << 0 << 0;
    }
    void halfSizes() {
        QFETCH(int, width);
        QFETCH(int, height);
        const EmblemTables tables = BuildEmblemTables(Picture(width, height, 9));
        QTEST(tables.HalfWidthBytes, "halfWidthBytes");
        QTEST(tables.HalfHeight, "halfHeight");
    }

    // Every neighbour of every pixel of the largest picture lies inside the
    // table, and every one outside the picture reads 0. The table is exactly
    // as large as its layout says, so a read beyond it would be seen by the
    // address sanitizer.
    void heightMapBorders() {
        // Heights 1 + (x + y) % 255 are never 0, so a border read cannot pass for a pixel; the
        // loops run from -1 to width and height inclusive.
        HeightPicture picture = Picture(MaxPictureWidth, MaxPictureHeight, 0);
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x)
                picture.indices[std::size_t(y * picture.width + x)] =
                    std::uint8_t(1 + (x + y) % 255);
        const EmblemTables tables = BuildEmblemTables(picture);
        QCOMPARE(tables.HeightMap.size(), std::size_t(HeightMapColumns * HeightMapColumnBytes));
        for (int x = -1; x <= picture.width; ++x) {
            for (int y = -1; y <= picture.height; ++y) {
                const bool inside = x >= 0 && y >= 0 && x < picture.width && y < picture.height;
                const int expected = inside ? picture.at(x, y) : 0;
                if (tables.heightAt(x, y) != expected)
                    QFAIL(qPrintable(
                        QString("height(%1, %2) = %3").arg(x).arg(y).arg(tables.heightAt(x, y))));
            }
        }
        // Column by column, one zero byte above each column of the picture.
        QCOMPARE(int(tables.HeightMap[std::size_t(1 * HeightMapColumnBytes + 1)]),
                 int(picture.at(0, 0)));
        // Byte y + 1 of column x + 1 holds pixel (x, y), so column 0 lies left of the picture.
        QCOMPARE(int(tables.HeightMap[std::size_t(1 * HeightMapColumnBytes + 2)]),
                 int(picture.at(0, 1)));
        QCOMPARE(int(tables.HeightMap[std::size_t(2 * HeightMapColumnBytes + 1)]),
                 int(picture.at(1, 0)));
    }

    // A picture with an error, or one wider or higher than the maximum with no error, must give
    // width, height and both half sizes of 0.
    void unusablePictureGivesEmptyTables_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("error");
        QTest::newRow("not loaded") << 0 << 0 << "damaged";
        QTest::newRow("too wide") << MaxPictureWidth + 1 << 2 << "";
        QTest::newRow("too high") << 2 << MaxPictureHeight + 1 << "";
    }
    void unusablePictureGivesEmptyTables() {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QString, error);
        // The oversized rows have real pixels, so only their size can make them unusable.
        HeightPicture picture = Picture(width, height, 200);
        picture.error = error.toStdString();
        const EmblemTables tables = BuildEmblemTables(picture);
        QCOMPARE(tables.width, 0);
        QCOMPARE(tables.height, 0);
        QCOMPARE(tables.HalfWidthBytes, 0);
        QCOMPARE(tables.HalfHeight, 0);
    }
};

QTEST_APPLESS_MAIN(TestEmblemTables)
#include "test_emblem_tables.moc"
