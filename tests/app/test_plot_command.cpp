// `kestovan --plot`: the real program drawing pictures of crafted
// recordings without a display, and the same picture on the analysis tab.
#include "../analysis/evemu_text.h"
#include "../capture/libinput_text.h"
#include "app/analysis_page.h"
#include "form_fixture.h"
#include "ui/fonts.h"
#include "ui/plot.h"

#include <QProcess>
#include <QSvgRenderer>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/resource.h>
#include <unistd.h>

#include <vector>

namespace {

// One report, at `timeUs` microseconds, moving by `dx` and `dy`. A zero axis writes no event line.
struct Frame {
    std::int64_t timeUs;
    int dx;
    int dy;
};

// Writes an evemu text recording: a header, then for each frame the non-zero `EV_REL` events (type
// 2, code 0 for X and code 1 for Y) followed by an `EV_SYN` report (type 0) that closes the frame.
// Any failure to open or write the file aborts the test run through `qFatal`.
void WriteRecording(const QString& path, const std::vector<Frame>& frames) {
    QString text = QStringLiteral("# EVEMU 1.3\n# Kernel: 6.1.0\nN: Test Mouse\n"
                                  "I: 0003 046d c077 0111\n");
    for (const Frame& f : frames) {
        if (f.dx)
            text += EventLine(f.timeUs, 2, 0, f.dx);
        if (f.dy)
            text += EventLine(f.timeUs, 2, 1, f.dy);
        // The report line is written even for a frame with no motion, so every frame still ends as
        // one report.
        text += EventLine(f.timeUs, 0, 0, 0);
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0)
        qFatal("cannot write %s", qPrintable(path));
}

// A mouse that hands its reports on in pairs 2 µs apart, a pair every
// 250 µs, for `seconds`.
std::vector<Frame> Bunched(int seconds) {
    std::vector<Frame> frames;
    // With `seconds` = 10 this gives 40,000 pairs starting at 1 s. Consecutive intervals alternate
    // between 2 µs and 248 µs, which are the two bands the picture must show.
    for (std::int64_t t = 1'000'000; t < 1'000'000 + seconds * 1'000'000; t += 250) {
        frames.push_back({t, 1, 0});
        frames.push_back({t + 2, 1, 1});
    }
    return frames;
}

// 8000 Hz for 20,000 reports, with one pause of 400 ms in the middle.
std::vector<Frame> OneLongGap() {
    std::vector<Frame> frames;
    std::int64_t t = 1'000'000;
    for (int i = 0; i < 20'000; ++i) {
        // Frame 10,000 follows frame 9,999 by 400,000 µs instead of 125, so exactly one of the
        // 19,999 intervals is long.
        t += i == 10'000 ? 400'000 : 125;
        frames.push_back({t, 1, 0});
    }
    return frames;
}

struct Run {
    int exitCode = -1;
    QStringList errorLines;
};

// The program, with no display to open: the picture needs none. In the
// language the program is written in, as this test's form (which installs
// no translation) shows it. `fileSizeLimit` (bytes, 0 for none) is set in
// the program's process as `ulimit -f` would, with SIGXFSZ as the shell
// leaves it: the program itself must keep the signal from killing it.
Run Kestovan(const QStringList& arguments, rlim_t fileSizeLimit = 0) {
    QProcess process;
    if (fileSizeLimit > 0)
        process.setChildProcessModifier([fileSizeLimit] {
            const rlimit limit{fileSizeLimit, fileSizeLimit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        });
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Removing these variables and forcing `LC_ALL` keeps the child's display and locale the same
    // whatever the test runner's environment holds.
    for (const char* name :
         {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LANGUAGE", "LC_MESSAGES"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(KESTOVAN_PROGRAM), arguments);
    process.waitForFinished(120'000);
    Run run;
    // A crash or kill reports -1, so a test that expects 0, 1 or 2 fails instead of reading a
    // meaningless code.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    // `SkipEmptyParts` drops the empty piece after the final newline, so a single message counts
    // as exactly one line.
    run.errorLines = QString::fromUtf8(process.readAllStandardError())
                         .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return run;
}

// The recording's colour on the tab (green) at any shade, against the
// white, grey and black of the plot's frame.
bool Coloured(QRgb pixel) {
    // White, grey and black have equal channels, so they fail both 25-level margins.
    return qGreen(pixel) > qRed(pixel) + 25 && qGreen(pixel) > qBlue(pixel) + 25;
}

// Runs of coloured pixels down column x.
int BandsInColumn(const QImage& image, int x) {
    // Counts each change from uncoloured to coloured. A column coloured at rows 0–9 and 20–29 but
    // not 10–19 gives 2.
    int bands = 0;
    bool inside = false;
    for (int y = 0; y < image.height(); ++y) {
        const bool coloured = Coloured(image.pixel(x, y));
        bands += coloured && !inside;
        inside = coloured;
    }
    return bands;
}

// Draws the intervals picture at `size`. On failure the program's messages are logged and the
// returned image is null, so the caller's size check fails.
QImage Plotted(const QString& recording, const QString& picture, QSize size) {
    const Run run =
        Kestovan({"--plot", recording, "--output", picture, "--what", "intervals", "--size",
                  QStringLiteral("%1x%2").arg(size.width()).arg(size.height())});
    if (run.exitCode != 0)
        qWarning() << run.errorLines;
    return QImage(picture);
}

// The frames as a mouse of a libinput record file, its frames as
// libinput writes them.
libinput_text::Device LibinputMouse(const char* name, const std::vector<Frame>& frames) {
    // The same frames and event order as `WriteRecording`, with each time split into seconds and
    // microseconds: 1,000,125 µs becomes 1 s and 125 µs.
    libinput_text::Device mouse;
    mouse.info.name = name;
    mouse.info.caps.set(EV_REL, REL_X);
    mouse.info.caps.set(EV_REL, REL_Y);
    for (const Frame& f : frames) {
        const std::int64_t sec = f.timeUs / 1'000'000;
        const std::int64_t usec = f.timeUs % 1'000'000;
        if (f.dx)
            mouse.events.push_back({sec, usec, EV_REL, REL_X, f.dx});
        if (f.dy)
            mouse.events.push_back({sec, usec, EV_REL, REL_Y, f.dy});
        mouse.events.push_back({sec, usec, EV_SYN, SYN_REPORT, 0});
    }
    return mouse;
}

} // namespace

class TestPlotCommand : public QObject {
    Q_OBJECT

private slots:
    void bunchedStreamGivesTwoBands();
    void loneLongGapIsSeen();
    void writesThePictureAskedFor_data();
    void writesThePictureAskedFor();
    void failsWithOneLine_data();
    void failsWithOneLine();
    void aFailedWriteKeepsTheOldFile_data();
    void aFailedWriteKeepsTheOldFile();
    void anOutputThatIsTheInputIsRefused_data();
    void anOutputThatIsTheInputIsRefused();
    void outputNamesKeepTheirBytes();
    void tabShowsTheSamePicture();
    void libinputRecordPlotsAsEvemu();

private:
    // Shared by every slot. Files in it are rewritten under the same names, such as `short.evemu`,
    // by several tests.
    QTemporaryDir dir_;
};

void TestPlotCommand::bunchedStreamGivesTwoBands() {
    const QString recording = dir_.filePath("bunched.evemu");
    WriteRecording(recording, Bunched(10));
    const QImage image = Plotted(recording, dir_.filePath("bunched.png"), QSize(900, 400));
    QCOMPARE(image.size(), QSize(900, 400));
    // Every column that shows intervals shows both kinds, apart.
    int columns = 0;
    int twoBands = 0;
    for (int x = 0; x < image.width(); ++x) {
        const int bands = BandsInColumn(image, x);
        columns += bands > 0;
        twoBands += bands == 2;
    }
    // More than 700 of the 900 columns must show intervals at all.
    QVERIFY2(columns > 700, qPrintable(QString::number(columns)));
    // With integer arithmetic, 95 % of 720 columns is 684.
    QVERIFY2(twoBands >= columns * 95 / 100,
             qPrintable(QStringLiteral("%1 of %2").arg(twoBands).arg(columns)));
}

void TestPlotCommand::loneLongGapIsSeen() {
    const QString recording = dir_.filePath("gap.evemu");
    WriteRecording(recording, OneLongGap());
    const QImage image = Plotted(recording, dir_.filePath("gap.png"), QSize(900, 400));
    QCOMPARE(image.size(), QSize(900, 400));
    // The band of 125 µs lies low; the one interval of 400 ms far above it,
    // in a mark of its own.
    int bandTop = image.height();
    int gapMarks = 0;
    for (int x = 0; x < image.width(); ++x)
        for (int y = image.height() - 1; y >= 0; --y)
            if (Coloured(image.pixel(x, y)) && BandsInColumn(image, x) == 1)
                bandTop = std::min(bandTop, y);
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < bandTop - 150; ++y)
            gapMarks += Coloured(image.pixel(x, y));
    QVERIFY2(
        gapMarks >= 4,
        qPrintable(QStringLiteral("%1 pixels of the gap, band top %2").arg(gapMarks).arg(bandTop)));
}

void TestPlotCommand::writesThePictureAskedFor_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("what");
    QTest::addColumn<QSize>("size");
    QTest::newRow("PNG intervals") << "a.png"
                                   << "intervals" << QSize(640, 360);
    QTest::newRow("PNG path") << "b.png"
                              << "path" << QSize(500, 500);
    QTest::newRow("PNG all") << "c.png"
                             << "all" << QSize(1400, 900);
    QTest::newRow("SVG velocity") << "d.svg"
                                  << "velocity" << QSize(800, 300);
    QTest::newRow("SVG all") << "e.svg"
                             << "all" << QSize(1200, 800);
    QTest::newRow("PDF histogram") << "f.pdf"
                                   << "histogram" << QSize(700, 400);
    QTest::newRow("PDF all") << "g.pdf"
                             << "all" << QSize(1600, 1000);
}

void TestPlotCommand::writesThePictureAskedFor() {
    QFETCH(QString, file);
    QFETCH(QString, what);
    QFETCH(QSize, size);
    const QString recording = dir_.filePath("short.evemu");
    WriteRecording(recording, Bunched(1));
    const QString output = dir_.filePath(file);
    const Run run = Kestovan({"--plot", recording, "--output", output, "--what", what, "--size",
                              QStringLiteral("%1x%2").arg(size.width()).arg(size.height())});
    QCOMPARE(run.errorLines, QStringList());
    QCOMPARE(run.exitCode, 0);
    if (file.endsWith(u".png")) {
        const QImage image(output, "PNG");
        QCOMPARE(image.size(), size);
        // Something is drawn in the recording's colour.
        bool coloured = false;
        // Checking every second row and column samples a quarter of the pixels, and stops at the
        // first coloured one.
        for (int y = 0; y < image.height() && !coloured; y += 2)
            for (int x = 0; x < image.width() && !coloured; x += 2)
                coloured = Coloured(image.pixel(x, y));
        QVERIFY(coloured);
    } else if (file.endsWith(u".svg")) {
        QSvgRenderer svg(output);
        QVERIFY(svg.isValid());
        // For SVG the requested size becomes the view box.
        QCOMPARE(svg.viewBox().size(), size);
    } else {
        QFile pdf(output);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        const QByteArray bytes = pdf.readAll();
        QVERIFY(bytes.startsWith("%PDF-"));
        QVERIFY(bytes.trimmed().endsWith("%%EOF"));
        // For PDF the requested size becomes the page's `MediaBox` in points, with an optional
        // fractional part of zeros.
        const QRegularExpression page(QStringLiteral("/MediaBox \\[0 0 %1(\\.0+)? %2(\\.0+)?\\]")
                                          .arg(size.width())
                                          .arg(size.height()));
        QVERIFY(page.match(QString::fromLatin1(bytes)).hasMatch());
    }
}

// Usage errors exit with 2. A recording that cannot be read, or an output that cannot be written,
// exits with 1.
void TestPlotCommand::failsWithOneLine_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("says");
    QTest::addColumn<int>("exitCode");
    const QString recording = dir_.filePath("short.evemu");
    const QString out = dir_.filePath("out.png");
    QTest::newRow("no output") << QStringList{"--plot", recording} << "--output" << 2;
    QTest::newRow("unknown format")
        << QStringList{"--plot", recording, "--output", dir_.filePath("out.gif")} << ".gif" << 2;
    QTest::newRow("unknown picture")
        << QStringList{"--plot", recording, "--output", out, "--what", "speed"} << "speed" << 2;
    QTest::newRow("size not WxH") << QStringList{"--plot", recording, "--output",
                                                 out,      "--size",  "800"}
                                  << "800" << 2;
    QTest::newRow("size too small")
        << QStringList{"--plot", recording, "--output", out, "--size", "50x50"} << "50x50" << 2;
    QTest::newRow("missing recording")
        << QStringList{"--plot", dir_.filePath("none.evemu"), "--output", out} << "none.evemu" << 1;
    // The test writes this file as plain text before each run, so it exists but is not a
    // recording.
    QTest::newRow("not a recording")
        << QStringList{"--plot", out + ".txt", "--output", out} << "out.png.txt" << 1;
    QTest::newRow("output not writable")
        << QStringList{"--plot", recording, "--output", dir_.filePath("no/such/dir/a.png")}
        << "a.png" << 1;
    QTest::newRow("--size with --analyze")
        << QStringList{"--analyze", recording, "--size", "800x600"}
        << "--size nie dotyczy polecenia --analyze" << 2;
}

void TestPlotCommand::failsWithOneLine() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, says);
    // Rewritten for every row, so each row except "missing recording" names an input that exists.
    WriteRecording(dir_.filePath("short.evemu"), Bunched(1));
    QFile text(dir_.filePath("out.png.txt"));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("just some text\n");
    text.close();
    const Run run = Kestovan(arguments);
    QTEST(run.exitCode, "exitCode");
    QCOMPARE(run.errorLines.size(), 1);
    QVERIFY2(run.errorLines[0].startsWith(u"kestovan: ") && run.errorLines[0].contains(says),
             qPrintable(run.errorLines[0]));
    // No row may leave an output file behind, not even a partial one.
    QVERIFY(!QFile::exists(dir_.filePath("out.png")));
}

// Each format written where it cannot be finished: the old file stays as
// it was, the exit code is 1 and one line says why, and nothing is left
// beside it.
void TestPlotCommand::aFailedWriteKeepsTheOldFile_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("says");
    // Three formats in each of three ways gives nine rows.
    for (const char* file : {"old.svg", "old.pdf", "old.png"}) {
        QTest::addRow("%s, a full disk through a link", file) << file << "full"
                                                              << "brak miejsca na dysku";
        QTest::addRow("%s, the size limit", file) << file << "limit"
                                                  << "plik byłby za duży";
        QTest::addRow("%s, a read-only folder", file) << file << "read-only"
                                                      << "brak prawa zapisu";
    }
}

void TestPlotCommand::aFailedWriteKeepsTheOldFile() {
    QFETCH(QString, file);
    QFETCH(QString, way);
    QFETCH(QString, says);
    if (way == u"read-only" && ::geteuid() == 0)
        QSKIP("root writes into a read-only folder");
    // The test uses its own folder so that the entry list below sees only the output.
    QTemporaryDir dir;
    const QString recording = dir.filePath("r.evemu");
    WriteRecording(recording, Bunched(1));
    QDir folder(dir.filePath("out"));
    QVERIFY(folder.mkpath("."));
    const QString output = folder.filePath(file);
    const QByteArray old("the old file, which must stay\n");
    if (way == u"full") {
        // Every write to `/dev/full` fails because the device is full. There is no old content to
        // keep, so this row puts a link where the output goes.
        QVERIFY(QFile::link("/dev/full", output));
    } else {
        QFile existing(output);
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.write(old);
    }
    if (way == u"read-only")
        QVERIFY(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner));
    const Run run = Kestovan(
        {"--plot", recording, "--output", output, "--what", "intervals", "--size", "640x360"},
        way == u"limit" ? 4096 : 0);
    // Permissions are restored before any check can end the test, so the temporary folder can
    // still be removed.
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.errorLines.size(), 1);
    QVERIFY2(run.errorLines[0].contains(says), qPrintable(run.errorLines[0]));
    // Hidden entries are listed too, so any leftover file beside the output, under a name starting
    // with a dot, fails the row.
    QCOMPARE(folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{file});
    // The "full" output is a link to a device, so there is nothing to read back from it.
    if (way != u"full") {
        QFile kept(output);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), old);
    }
}

// The recording named again as the output, as such or through a link: refused
// before anything is opened, and the recording is as it was.
void TestPlotCommand::anOutputThatIsTheInputIsRefused_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("the same name") << "same";
    QTest::newRow("a symbolic link") << "symlink";
    QTest::newRow("a hard link") << "hardlink";
}

void TestPlotCommand::anOutputThatIsTheInputIsRefused() {
    QFETCH(QString, how);
    QTemporaryDir dir;
    // The recording is named `.svg` so that the output name passes the format check. The refusal
    // then has to come from recognising that the output is the input.
    const QString recording = dir.filePath("r.svg");
    WriteRecording(recording, Bunched(1));
    QFile original(recording);
    QVERIFY(original.open(QIODevice::ReadOnly));
    const QByteArray bytes = original.readAll();
    original.close();
    QString output = recording;
    if (how == u"symlink") {
        output = dir.filePath("link.svg");
        QVERIFY(QFile::link(recording, output));
    } else if (how == u"hardlink") {
        output = dir.filePath("hard.svg");
        // A hard link is made with POSIX `link`, so both names refer to the same file.
        QCOMPARE(
            ::link(QFile::encodeName(recording).constData(), QFile::encodeName(output).constData()),
            0);
    }
    // Without `--what` or `--size`, only the identity check can refuse this run.
    const Run run = Kestovan({"--plot", recording, "--output", output});
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.errorLines.size(), 1);
    QVERIFY2(run.errorLines[0].contains(u"to plik wejściowy"), qPrintable(run.errorLines[0]));
    // The recording is reopened to confirm that its bytes are unchanged.
    QVERIFY(original.open(QIODevice::ReadOnly));
    QCOMPARE(original.readAll(), bytes);
}

// A name that is not UTF-8 is written as the bytes given, as input names
// are read: the shell hands them over as they are.
void TestPlotCommand::outputNamesKeepTheirBytes() {
    QTemporaryDir dir;
    const QString recording = dir.filePath("r.evemu");
    WriteRecording(recording, Bunched(1));
    QProcess shell;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    shell.setProcessEnvironment(environment);
    // `sh` receives the program as `$0`, the recording as `$1` and the folder as `$2`. `printf
    // '\377'` produces the single byte 0xFF, which is not valid UTF-8, and passes it to the
    // program without going through a `QString`.
    shell.start(QStringLiteral("/bin/sh"),
                {"-c",
                 "exec \"$0\" --plot \"$1\" --what intervals --output \"$2/$(printf "
                 "'out\\377.png')\"",
                 QStringLiteral(KESTOVAN_PROGRAM), recording, dir.path()});
    QVERIFY(shell.waitForFinished(120'000));
    QCOMPARE(shell.exitCode(), 0);
    const QByteArray name = QFile::encodeName(dir.path()) + "/out\xff.png";
    // This is the same name with the byte replaced by U+FFFD, encoded as EF BF BD, and it must not
    // exist.
    const QByteArray replaced = QFile::encodeName(dir.path()) + "/out\xef\xbf\xbd.png";
    QCOMPARE(::access(name.constData(), F_OK), 0);
    QVERIFY(::access(replaced.constData(), F_OK) != 0);
    // Qt cannot name it to remove it with the folder.
    QCOMPARE(::unlink(name.constData()), 0);
}

void TestPlotCommand::tabShowsTheSamePicture() {
    const QString recording = dir_.filePath("tab.evemu");
    WriteRecording(recording, Bunched(3));
    // The face the program loads at start-up.
    ui::LoadTahoma();
    FormFixture fixture;
    // Opens the form at 1280 x 900 and switches to the analysis tab, where the intervals plot is
    // shown.
    TfrmTrevalo& form = fixture.show({1280, 900});
    form.pctrlTrevalo->setCurrentWidget(form.tshAnalysis);
    AnalysisPage& page = *form.analysisPage;
    QSignalSpy opened(&page, &AnalysisPage::recordingOpened);
    QVERIFY(page.openRecording(recording, AnalysisPage::Recording));
    // The recording loads asynchronously. The signal's first argument reports success, and the
    // test waits up to 60 s for it.
    QVERIFY(opened.wait(60'000));
    QVERIFY(opened.at(0).at(0).toBool());
    auto* plot = page.findChild<ui::Plot*>(QStringLiteral("pltAnInterval"));
    QVERIFY(plot);
    QCoreApplication::processEvents();
    // Pending events are handled first, then the plot is redrawn at once, so the pixmap matches
    // the widget's current size and data.
    plot->replot(QCustomPlot::rpImmediateRefresh);
    const QImage shown = plot->toPixmap().toImage().convertToFormat(QImage::Format_RGB32);
    // The program draws at the widget's own size. Both images are converted to RGB32 so that a
    // difference in image format alone cannot fail the comparison.
    const QImage plotted = Plotted(recording, dir_.filePath("tab.png"), plot->size())
                               .convertToFormat(QImage::Format_RGB32);
    QCOMPARE(plotted.size(), shown.size());
    QVERIFY(plotted == shown);
}

// The second of two mice of a libinput record file, chosen with --device,
// draws as the same stream in evemu; without the choice the plot is not
// drawn and the devices are listed.
void TestPlotCommand::libinputRecordPlotsAsEvemu() {
    const QString evemu = dir_.filePath("gap.evemu");
    WriteRecording(evemu, OneLongGap());
    const QString yaml = dir_.filePath("two.yml");
    QFile file(yaml);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Mouse B carries the same frames as the evemu file, while Mouse A carries a different stream.
    file.write(libinput_text::Record({LibinputMouse("Mouse A", Bunched(1)),
                                      LibinputMouse("Mouse B", OneLongGap())})
                   .c_str());
    file.close();

    const QImage fromEvemu = Plotted(evemu, dir_.filePath("evemu.png"), {800, 400});
    QVERIFY(!fromEvemu.isNull());
    // Devices are numbered from 1, as in the listing below, so 2 selects Mouse B.
    const Run run = Kestovan({"--plot", yaml, "--device", "2", "--output",
                              dir_.filePath("yaml.png"), "--what", "intervals", "--size",
                              "800x400"});
    QCOMPARE(run.errorLines, QStringList());
    QCOMPARE(QImage(dir_.filePath("yaml.png")), fromEvemu);

    const Run unchosen = Kestovan({"--plot", yaml, "--output", dir_.filePath("none.png")});
    QCOMPARE(unchosen.exitCode, 2);
    // The first line is the message itself; the following lines list each device indented by two
    // spaces.
    QCOMPARE(unchosen.errorLines.mid(1), (QStringList{"  1: Mouse A", "  2: Mouse B"}));
    QVERIFY(!QFile::exists(dir_.filePath("none.png")));
}

// `QTEST_MAIN` creates the application object that the form in `tabShowsTheSamePicture` needs.
QTEST_MAIN(TestPlotCommand)
#include "test_plot_command.moc"
