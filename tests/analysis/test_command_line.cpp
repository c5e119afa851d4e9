// What the command line takes from its arguments before any command runs:
// which arguments are for it rather than for the window, unknown ones, and
// file names that are bytes rather than UTF-8.
#include "cli/command_line.h"
#include "cli/file_name.h"
#include "command_run.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// An argv of `arguments` after the program's name.
struct Argv {
    // Copies the arguments, puts the program name first, then points into each copy's data and
    // ends the list with a null pointer, as argv[argc] is in C. bytes is not changed after this,
    // so the pointers stay valid for the life of the Argv.
    explicit Argv(const QList<QByteArray>& arguments) : bytes(arguments) {
        bytes.prepend(QByteArrayLiteral("kestovan"));
        for (QByteArray& b : bytes)
            pointers.push_back(b.data());
        pointers.push_back(nullptr);
    }
    // The trailing null pointer is not counted.
    int argc() const { return int(pointers.size() - 1); }
    // Non-const, as main receives it, because the callee takes char**.
    char** argv() { return pointers.data(); }

    QList<QByteArray> bytes;
    std::vector<char*> pointers;
};

} // namespace

// Parses arguments in process and also runs the whole program, to check how it rejects arguments
// it cannot use.
class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    void choosesTheCommandLineOrTheWindow_data();
    void choosesTheCommandLineOrTheWindow();
    void unknownArgumentsAreUsageErrors_data();
    void unknownArgumentsAreUsageErrors();
    void misusesExitWithTwoAndOneLine_data();
    void misusesExitWithTwoAndOneLine();
    void namesKeepTheirBytes_data();
    void namesKeepTheirBytes();

private:
    // Working directory of every run and home of the file that "@" stands for; it is removed with
    // the test object.
    QTemporaryDir directory_;
};

// commandLine is true when the arguments go to the command line rather than to the window.
void TestCommandLine::choosesTheCommandLineOrTheWindow_data() {
    QTest::addColumn<QList<QByteArray>>("arguments");
    QTest::addColumn<bool>("commandLine");
    QTest::newRow("nothing") << QList<QByteArray>{} << false;
    QTest::newRow("a command") << QList<QByteArray>{"--list-devices"} << true;
    QTest::newRow("help") << QList<QByteArray>{"-h"} << true;
    // Qt's own options, with a value given separately or after "=", or with none, leave the choice
    // to the window.
    QTest::newRow("-platform") << QList<QByteArray>{"-platform", "offscreen"} << false;
    QTest::newRow("--platform") << QList<QByteArray>{"--platform", "xcb"} << false;
    QTest::newRow("-style NAME") << QList<QByteArray>{"-style", "fusion"} << false;
    QTest::newRow("-style=NAME") << QList<QByteArray>{"-style=fusion"} << false;
    QTest::newRow("-qwindowgeometry")
        << QList<QByteArray>{"-qwindowgeometry", "800x600+0+0"} << false;
    QTest::newRow("-reverse") << QList<QByteArray>{"-reverse"} << false;
    QTest::newRow("several of Qt's")
        << QList<QByteArray>{"-reverse", "-platform", "offscreen", "-qwindowtitle", "K"} << false;
    // A value of a Qt option is never taken for an option of the program.
    QTest::newRow("a title that looks like an option")
        << QList<QByteArray>{"-qwindowtitle", "--bogus"} << false;
    // Unknown options and stray words go to the command line, so that they are reported as usage
    // errors instead of being ignored.
    QTest::newRow("unknown option") << QList<QByteArray>{"--bogus"} << true;
    QTest::newRow("unknown short option") << QList<QByteArray>{"-x"} << true;
    QTest::newRow("unknown after Qt's")
        << QList<QByteArray>{"-platform", "offscreen", "--bogus"} << true;
    QTest::newRow("a stray word") << QList<QByteArray>{"recording.evemu"} << true;
    // -reverse takes no value, so the word after it is a stray word of its own.
    QTest::newRow("a reverse that takes no value")
        << QList<QByteArray>{"-reverse", "recording.evemu"} << true;
}

// WantsCommandLine gets argc and argv as main would receive them.
void TestCommandLine::choosesTheCommandLineOrTheWindow() {
    QFETCH(QList<QByteArray>, arguments);
    Argv argv(arguments);
    QTEST(cli::WantsCommandLine(argv.argc(), argv.argv()), "commandLine");
}

// named is the argument that the single error line must contain.
void TestCommandLine::unknownArgumentsAreUsageErrors_data() {
    QTest::addColumn<QList<QByteArray>>("arguments");
    QTest::addColumn<QString>("named");
    QTest::newRow("long option") << QList<QByteArray>{"--bogus"} << "--bogus";
    QTest::newRow("short option") << QList<QByteArray>{"-x"} << "-x";
    QTest::newRow("beside a command")
        << QList<QByteArray>{"--analyze", "a.evemu", "--bogus"} << "--bogus";
    QTest::newRow("a stray word") << QList<QByteArray>{"recording.evemu"} << "recording.evemu";
}

// RunKestovan runs the program in directory_ and returns its exit code and both outputs: a usage
// error is exit code 2, nothing on stdout and one line on stderr.
void TestCommandLine::unknownArgumentsAreUsageErrors() {
    QFETCH(QList<QByteArray>, arguments);
    QFETCH(QString, named);
    const Run run =
        RunKestovan(std::vector<QByteArray>(arguments.begin(), arguments.end()), directory_.path());
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.out.isEmpty());
    QCOMPARE(run.err.count('\n'), 1);
    QVERIFY2(QString::fromUtf8(run.err).contains(named), run.err.constData());
}

// Every command by one rule: a command line that cannot be done as written
// exits 2 with one line naming what is wrong, before anything is opened.
// "@" stands for a file that exists.
void TestCommandLine::misusesExitWithTwoAndOneLine_data() {
    // message is a part of the single stderr line that the row expects; rows cover missing, empty
    // and unwanted values, options that do not apply to a command, two commands, and an output
    // that is the input.
    QTest::addColumn<QList<QByteArray>>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("a missing value")
        << QList<QByteArray>{"--analyze"} << "kestovan: po --analyze brak wartości PLIK";
    QTest::newRow("a missing value after a command's file")
        << QList<QByteArray>{"--cpi", "@", "--travel"} << "po --travel brak wartości";
    QTest::newRow("a value where none is taken")
        << QList<QByteArray>{"--list-devices=all"} << "--list-devices nie przyjmuje wartości";
    QTest::newRow("a single-dash word") << QList<QByteArray>{"-bogus"} << "nieznana opcja -bogus;";
    QTest::newRow("a single-dash word with a value")
        << QList<QByteArray>{"-bogus=1"} << "nieznana opcja -bogus;";
    QTest::newRow("an empty node")
        << QList<QByteArray>{"--record", ""} << "--record: pusta wartość zamiast WĘZEŁ";
    QTest::newRow("an empty file")
        << QList<QByteArray>{"--analyze", ""} << "--analyze: pusta wartość zamiast PLIK";
    QTest::newRow("an empty second file")
        << QList<QByteArray>{"--compare", "@", ""} << "--compare: pusta wartość zamiast";
    QTest::newRow("an empty output")
        << QList<QByteArray>{"--record", "@", "--output", ""} << "--output: pusta wartość";
    QTest::newRow("record without output")
        << QList<QByteArray>{"--record", "@"} << "--record wymaga --output PLIK";
    // The output names the same file as the input; the check on the file's contents shows the file
    // is left as it was.
    QTest::newRow("record into its node") << QList<QByteArray>{"--record", "@", "--output", "@"}
                                          << "to plik wejściowy; wynik nie może go zastąpić";
    QTest::newRow("--travel with --compare")
        << QList<QByteArray>{"--compare", "@", "@", "--travel", "50"}
        << "--travel nie dotyczy polecenia --compare";
    QTest::newRow("--chatter-ms with --sensor")
        << QList<QByteArray>{"--sensor", "@", "--chatter-ms", "20"}
        << "--chatter-ms nie dotyczy polecenia --sensor";
    QTest::newRow("--duration with --analyze")
        << QList<QByteArray>{"--analyze", "@", "--duration", "5"}
        << "--duration nie dotyczy polecenia --analyze";
    QTest::newRow("--output with --list-devices")
        << QList<QByteArray>{"--list-devices", "--output", "@"}
        << "--output nie dotyczy polecenia --list-devices";
    // Two commands in one line are refused together, whatever their order.
    QTest::newRow("two commands") << QList<QByteArray>{"--compare", "@", "@", "--cpi", "@"}
                                  << "nie mogą być użyte razem";
}

void TestCommandLine::misusesExitWithTwoAndOneLine() {
    QFETCH(QList<QByteArray>, arguments);
    QFETCH(QString, message);
    // The path is encoded as the file system expects, so the bytes passed for "@" are the same
    // name the test creates.
    const QByteArray file = QFile::encodeName(directory_.filePath(QStringLiteral("a.evemu")));
    QFile existing(QFile::decodeName(file));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    // Known contents, reread after the run to show the refused command wrote nothing to the file.
    existing.write("kept\n");
    existing.close();
    std::vector<QByteArray> bytes;
    for (const QByteArray& a : arguments)
        bytes.push_back(a == "@" ? file : a);
    // Each "@" is replaced by the existing file; every other argument is passed as given.
    const Run run = RunKestovan(bytes, directory_.path());
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.out.isEmpty());
    QCOMPARE(run.err.count('\n'), 1);
    QVERIFY2(QString::fromUtf8(run.err).contains(message), run.err.constData());
    // Reopened after the run: the file must still hold exactly what was written.
    QVERIFY(existing.open(QIODevice::ReadOnly));
    QCOMPARE(existing.readAll(), QByteArray("kept\n"));
}

// utf8 tells whether the bytes are valid UTF-8; the rows that are not cover a lone Latin-1 byte,
// an encoded surrogate, an overlong form, a cut sequence, a code point past U+10FFFF and every
// byte from 0x80 to 0xff in a row.
void TestCommandLine::namesKeepTheirBytes_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("utf8");
    QTest::newRow("ASCII") << QByteArray("/tmp/a.evemu") << true;
    QTest::newRow("UTF-8 é") << QByteArray("caf\xc3\xa9") << true;
    QTest::newRow("four-byte UTF-8") << QByteArray("\xf0\x9f\x90\x81") << true;
    QTest::newRow("Latin-1 é") << QByteArray("caf\xe9.evemu") << false;
    QTest::newRow("Latin-1 é after a four-byte character")
        << QByteArray("\xf0\x9f\x90\x81\xe9") << false;
    QTest::newRow("an encoded surrogate") << QByteArray("\xed\xa0\x80") << false;
    QTest::newRow("an overlong slash") << QByteArray("\xc0\xaf") << false;
    QTest::newRow("a cut sequence") << QByteArray("a\xe2\x82") << false;
    QTest::newRow("beyond U+10FFFF") << QByteArray("\xf4\x90\x80\x80") << false;
    // Each byte from 0x80 to 0xff once, in order; no UTF-8 sequence can be read from them as a
    // whole.
    QTest::newRow("every high byte") << [] {
        QByteArray all;
        for (int b = 0x80; b <= 0xff; ++b)
            all += char(b);
        return all;
    }() << false;
}

// For every row, ArgumentText then FileName must give back the exact bytes. Only valid UTF-8 must
// also read as the same text that fromUtf8 gives.
void TestCommandLine::namesKeepTheirBytes() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, utf8);
    // The explicit size passes exactly the row's bytes to ArgumentText.
    const QString text = cli::ArgumentText(std::string_view(bytes.constData(), bytes.size()));
    QCOMPARE(cli::FileName(text), bytes);
    if (utf8)
        QCOMPARE(text, QString::fromUtf8(bytes));
}

// Runs the slots without creating a QApplication.
QTEST_APPLESS_MAIN(TestCommandLine)
#include "test_command_line.moc"
