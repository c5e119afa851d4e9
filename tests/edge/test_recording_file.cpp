// Recordings opened by name: what is opened, what is refused before it is
// opened, and a named pipe that nobody writes to, which must end at once
// rather than hold the loading thread (or the command line) forever.
#include "edge/recording_file.h"

#include "capture/file_error.h"

#include <QtTest>

#include <QByteArray>
#include <QTemporaryDir>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

enum class Kind { File, LonePipe, WrittenPipe, Folder, Device, Missing };

// Everything the descriptor gives until its end.
QByteArray ReadAll(int fd) {
    QByteArray all;
    char buffer[256];
    ssize_t n = 0;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
        all.append(buffer, qsizetype(n));
    return n == 0 ? all : QByteArray("read failed");
}

} // namespace

Q_DECLARE_METATYPE(Kind)

class TestRecordingFile : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // A wait for a writer would never end by itself: the test ends it,
        // as a failure, long after any answer could have come.
        ::alarm(60);
    }

    void opensToRead_data() {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<int>("error");
        QTest::addColumn<long long>("size");
        QTest::addColumn<QByteArray>("text");
        const QByteArray text("# EVEMU 1.3\n");
        QTest::newRow("regular file") << Kind::File << 0 << (long long)text.size() << text;
        QTest::newRow("pipe without a writer") << Kind::LonePipe << 0 << -1LL << QByteArray();
        QTest::newRow("pipe written after opening") << Kind::WrittenPipe << 0 << -1LL << text;
        QTest::newRow("folder") << Kind::Folder << EISDIR << -1LL << QByteArray();
        QTest::newRow("device") << Kind::Device << capture::NotAFile << -1LL << QByteArray();
        QTest::newRow("missing") << Kind::Missing << ENOENT << -1LL << QByteArray();
    }

    void opensToRead() {
        QFETCH(Kind, kind);
        QFETCH(int, error);
        QFETCH(long long, size);
        QFETCH(QByteArray, text);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("nagranie")));
        switch (kind) {
        case Kind::File: {
            QFile file(QFile::decodeName(path));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(text);
            break;
        }
        case Kind::LonePipe:
        case Kind::WrittenPipe:
            QCOMPARE(::mkfifo(path.constData(), 0600), 0);
            break;
        case Kind::Folder:
            path = QFile::encodeName(dir.path());
            break;
        case Kind::Device:
            path = "/dev/null";
            break;
        case Kind::Missing:
            break;
        }

        const capture::OpenedFile opened = capture::OpenRecordingToRead(path.constData());
        QCOMPARE(opened.error, error);
        QCOMPARE(opened.size, size);
        if (error != 0) {
            QCOMPARE(opened.fd, -1);
            return;
        }
        QVERIFY(opened.fd >= 0);
        // Once open, reads wait for data like those of any file or pipe.
        QCOMPARE(::fcntl(opened.fd, F_GETFL) & O_NONBLOCK, 0);
        if (kind == Kind::WrittenPipe) {
            // The reader holds the pipe, so this opening does not wait.
            const int writer = ::open(path.constData(), O_WRONLY | O_CLOEXEC);
            QVERIFY(writer >= 0);
            QCOMPARE(::write(writer, text.constData(), size_t(text.size())), ssize_t(text.size()));
            ::close(writer);
        }
        QCOMPARE(ReadAll(opened.fd), text);
        ::close(opened.fd);
    }
};

QTEST_APPLESS_MAIN(TestRecordingFile)
#include "test_recording_file.moc"
