/*
 * Feeds bitmaps to about::testing::Load and checks the HeightPicture it returns: its width,
 * height, per-pixel index bytes, at() values and error text. A real bitmap file is probed at
 * corners and drawn features, a small 5 x 3 picture is built in every row order with and without a
 * file header, and one damaged copy per rule checks that loading fails with a matching complaint
 * and leaves the picture empty. The damaged rows change fields at their standard BMP offsets: 10
 * pixel offset, 14 header size, 18 width, 22 height, 26 planes, 28 bits per pixel, 30 compression
 * and 46 colours used.
 */
#include "about/height_picture.h"
#include "bmp_bytes.h"

#include <QFile>
#include <QTest>

using about::HeightPicture;
using about::testing::Load;
using about::testing::MakeBitmap;
using about::testing::PutU16;
using about::testing::PutU32;

namespace {

// 5 x 3: rows padded by 3 bytes, every pixel different.
const std::vector<std::uint8_t> Small = {10, 11, 12, 13, 14, 20, 21, 22,
                                         23, 24, 30, 31, 32, 33, 34};

// An 8-bit bottom-up bitmap with a file header, used as the intact base that damaged_data changes.
QByteArray SmallBitmap() {
    return MakeBitmap(Small, 5, 3, false, true);
}

} // namespace

class TestHeightPicture : public QObject {
    Q_OBJECT

private slots:
    void realPicture_data() {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("height");
        // All four corners and both edge columns are expected at the full height, 255.
        QTest::newRow("top left corner") << 0 << 0 << 255;
        QTest::newRow("top right corner") << 308 << 0 << 255;
        QTest::newRow("bottom left corner") << 0 << 401 << 255;
        QTest::newRow("bottom right corner") << 308 << 401 << 255;
        QTest::newRow("left column") << 0 << 200 << 255;
        QTest::newRow("right column") << 308 << 123 << 255;
        // Drawn features; row 35 mirrors row 366 of a picture read upside down.
        QTest::newRow("rule under the name") << 154 << 366 << 157;
        QTest::newRow("background above the mouse") << 154 << 35 << 255;
        QTest::newRow("top of the mouse") << 154 << 200 << 250;
        QTest::newRow("frame groove") << 12 << 12 << 116;
        QTest::newRow("where the seams meet") << 154 << 142 << 74;
    }
    void realPicture() {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(int, height);
        QFile file(KESTOVAN_EMBLEM_BMP);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Load takes the whole file's bytes, headers included.
        const HeightPicture picture = Load(file.readAll());
        QCOMPARE(QString::fromStdString(picture.error), QString());
        // 309 x 402 is also the largest size accepted; see largestPicture and the "too wide" and
        // "too high" rows.
        QCOMPARE(picture.width, 309);
        QCOMPARE(picture.height, 402);
        QCOMPARE(int(picture.at(x, y)), height);
    }

    void rowOrders_data() {
        QTest::addColumn<bool>("topDown");
        QTest::addColumn<bool>("fileHeader");
        QTest::newRow("bottom-up file") << false << true;
        QTest::newRow("top-down file") << true << true;
        QTest::newRow("bottom-up bare") << false << false;
        QTest::newRow("top-down bare") << true << false;
    }
    void rowOrders() {
        QFETCH(bool, topDown);
        QFETCH(bool, fileHeader);
        // Whatever the row order or header, the indices must come out equal to Small.
        const HeightPicture picture = Load(MakeBitmap(Small, 5, 3, topDown, fileHeader));
        QCOMPARE(QString::fromStdString(picture.error), QString());
        QCOMPARE(picture.width, 5);
        QCOMPARE(picture.height, 3);
        QCOMPARE(picture.indices, Small);
    }

    void largestPicture() {
        // A picture of exactly the largest accepted size, one pixel beyond which the "larger" rows
        // fail.
        const std::vector<std::uint8_t> indices(309 * 402, 7);
        const HeightPicture picture = Load(MakeBitmap(indices, 309, 402, false, true));
        QCOMPARE(QString::fromStdString(picture.error), QString());
        QCOMPARE(picture.indices, indices);
    }

    void damaged_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("complaint");
        const QByteArray good = SmallBitmap();
        // Each damaged row is a copy of the intact bitmap with one change applied.
        const auto changed = [&](auto change) {
            QByteArray bytes = good;
            change(bytes);
            return bytes;
        };
        QTest::newRow("empty") << QByteArray() << "too short";
        QTest::newRow("three bytes") << good.left(3) << "too short";
        QTest::newRow("file header only") << good.left(20) << "too short";
        // A bare header is 40 bytes; this cuts it to 30.
        QTest::newRow("information header cut") << good.mid(14, 30) << "too short";
        QTest::newRow("wrong signature")
            << changed([](QByteArray& b) { b[1] = 'X'; }) << "not a bitmap";
        QTest::newRow("core header")
            << changed([](QByteArray& b) { PutU32(b, 14, 12); }) << "header";
        QTest::newRow("two planes") << changed([](QByteArray& b) { PutU16(b, 26, 2); }) << "planes";
        QTest::newRow("24 bits") << changed([](QByteArray& b) { PutU16(b, 28, 24); })
                                 << "bits per pixel";
        QTest::newRow("4 bits") << changed([](QByteArray& b) { PutU16(b, 28, 4); })
                                << "bits per pixel";
        QTest::newRow("run-length")
            << changed([](QByteArray& b) { PutU32(b, 30, 1); }) << "compressed";
        QTest::newRow("too many colours")
            << changed([](QByteArray& b) { PutU32(b, 46, 300); }) << "palette";
        QTest::newRow("zero width") << changed([](QByteArray& b) { PutU32(b, 18, 0); }) << "empty";
        QTest::newRow("negative width")
            << changed([](QByteArray& b) { PutU32(b, 18, std::uint32_t(-5)); }) << "empty";
        QTest::newRow("zero height") << changed([](QByteArray& b) { PutU32(b, 22, 0); }) << "empty";
        QTest::newRow("too wide") << changed([](QByteArray& b) { PutU32(b, 18, 310); }) << "larger";
        QTest::newRow("too high") << changed([](QByteArray& b) { PutU32(b, 22, 403); }) << "larger";
        // A negative height means top-down rows; 403 of them are still one too many.
        QTest::newRow("too high top-down")
            << changed([](QByteArray& b) { PutU32(b, 22, std::uint32_t(-403)); }) << "larger";
        QTest::newRow("lowest height")
            << changed([](QByteArray& b) { PutU32(b, 22, 0x80000000u); }) << "larger";
        QTest::newRow("one pixel byte short") << good.left(good.size() - 1) << "needs";
        QTest::newRow("more rows than bytes")
            << changed([](QByteArray& b) { PutU32(b, 22, 4); }) << "needs";
        QTest::newRow("pixels beyond the end")
            << changed([](QByteArray& b) { PutU32(b, 10, 0xFFFFFFF0u); }) << "needs";
        QTest::newRow("pixels inside headers")
            << changed([](QByteArray& b) { PutU32(b, 10, 20); }) << "inside";
        // A bare header followed by only 100 bytes, which cuts off the palette.
        QTest::newRow("bare, palette cut") << good.mid(14, 40 + 100) << "needs";
    }
    void damaged() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, complaint);
        const HeightPicture picture = Load(bytes);
        // The complaint only has to appear somewhere in the error; on failure the full error is
        // printed.
        QVERIFY2(QString::fromStdString(picture.error).contains(complaint), picture.error.c_str());
        QVERIFY(!picture.loaded());
        // A failed load leaves no size and no indices behind.
        QCOMPARE(picture.width, 0);
        QCOMPARE(picture.height, 0);
        QVERIFY(picture.indices.empty());
    }
};

QTEST_APPLESS_MAIN(TestHeightPicture)
#include "test_height_picture.moc"
