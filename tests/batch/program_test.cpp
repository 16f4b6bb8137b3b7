/*
 * Starts the built batch program as a child process and checks its exit status, standard output
 * and standard error. Almost all runs go through runProgram, which fixes the locale before the
 * start, because decimal marks in the transcript depend on it. The checks follow one scheme:
 * status 0 for a finished run, even one whose transcript reports bad data, 2 for arguments or a
 * setup that are refused, and 1 when output cannot be written. Files the tests write go into a
 * temporary folder of the test's own, so no order between tests is needed. The fixture near the
 * end compares a setup file with the options it stands for.
 */
#include "tests/support/oddfiles.h"
#include "tests/support/programrun.h"
#include "tests/support/temporaryfolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {

using Result = ondixtest::ProgramResult;

using Prepare = std::function<void(QProcess&, QProcessEnvironment&)>;

// Runs the real ondix-batch under the given locale, after prepare has set up
// the process and its environment.
Result runProgram(const QStringList& args, const QString& locale = "ru_RU.UTF-8",
                  const Prepare& prepare = {})
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // LC_ALL outranks LANG and the single LC_ variables, so the locale of the machine running the
    // tests cannot change decimal marks in the output.
    env.insert("LANG", locale);
    env.insert("LC_ALL", locale);
    env.remove("QT_QPA_PLATFORM"); // the program chooses the off-screen platform itself
    // This must come after the defaults above and before the environment is handed over: prepare
    // can then put back what was removed, such as QT_QPA_PLATFORM, and its changes to env still
    // reach the process.
    if (prepare) prepare(process, env);
    process.setProcessEnvironment(env);
    process.start(ONDIX_BATCH_PROGRAM, args);
    return ondixtest::finishedProgram(process, 120000);
}

TEST(BatchProgram, HelpShowsTheOptions)
{
    const Result r = runProgram({"--help"});
    EXPECT_EQ(r.status, 0);
    for (const char* option :
         {"--set", "--formula", "--auto", "--plus-k", "--plus-l", "--answers", "--stop-after",
          "--run", "--outputs", "--state", "--tables", "--canvas", "calc", "--do"})
        EXPECT_TRUE(r.out.contains(option)) << option;
}

TEST(BatchProgram, HelpAndVersionAreTheSameAfterEveryCommand)
{
    const Result help = runProgram({"--help"});
    const Result version = runProgram({"--version"});
    EXPECT_TRUE(version.out.startsWith("ondix-batch ")) << version.out.toStdString();
    EXPECT_EQ(version.out.count('\n'), 1);
    for (const char* command : {"experiment", "calc", "sweep"}) {
        // The type of the list is deduced from its first element, which therefore spells out
        // std::pair; the second pair of braces converts to it. The pairs hold pointers, so help
        // and version are compared without being copied.
        for (const auto& [option, expected] :
             {std::pair{"--help", &help}, {"--version", &version}}) {
            const Result r = runProgram({command, option});
            EXPECT_EQ(r.status, 0) << command << ' ' << option;
            EXPECT_EQ(r.out, expected->out) << command << ' ' << option;
            EXPECT_EQ(r.err, "") << command << ' ' << option;
        }
    }
}

// A box set by its symbol is the box of its control name: the same
// transcript, final state and tables, byte for byte, and not those of the
// defaults.
TEST(BatchProgram, ASymbolSetsTheBoxOfItsControlName)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Gives the transcript and the bytes of the tables file of one run. Each call needs a file
    // name of its own, or a run that wrote no tables would be compared by those of the run before.
    const auto run = [&dir](const QString& setting, const QString& tables) {
        const Result r =
            runProgram({"--set", setting, "--set", "NC0=500", "--auto", "--outputs", "--state",
                        "--stop-after", "20000", "--tables", dir.filePath(tables)});
        EXPECT_EQ(r.status, 0) << r.err.toStdString();
        QFile file(dir.filePath(tables));
        // EXPECT and not ASSERT, because a failing ASSERT returns without a value and this lambda
        // has one to return.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return std::pair{r.out, file.readAll()};
    };
    const auto bySymbol = run("dt=2E-3", "symbol.csv");
    const auto byName = run("Text9=2E-3", "name.csv");
    // A third run with another step in Text9, 1E-3 instead of 2E-3. If the program ignored both
    // spellings, the first two runs would still agree, and only the difference from this one would
    // show it.
    const auto byDefault = run("Text9=1E-3", "default.csv");
    EXPECT_EQ(bySymbol.first, byName.first);
    EXPECT_EQ(bySymbol.second, byName.second);
    EXPECT_NE(bySymbol.first, byDefault.first);
    EXPECT_TRUE(bySymbol.first.contains("output Text17 ")) << "no displays";
}

TEST(BatchProgram, BadUsageWritesOneLineToStandardError)
{
    // Each case is refused for its arguments alone: an unknown option or box, a bad list entry, a
    // bad number, two options that exclude each other, a missing value, or something calc does not
    // take.
    const QList<QStringList> cases = {
        {"--bogus"},
        {"--set", "Text99=1"},
        {"--run", "start,jump"},
        {"--stop-after", "-5"},
        {"--stop-after", "x"},
        {"--plus-k", "--plus-l"},
        {"--answers"},
        {"calc", "--do", "1,9"},
        {"calc", "--set", "Text16=1"},
    };
    for (const QStringList& args : cases) {
        const Result r = runProgram(args);
        const std::string what = args.join(' ').toStdString();
        EXPECT_EQ(r.status, 2) << what;
        EXPECT_TRUE(r.out.isEmpty()) << what;
        // One line break in all, together with a line break at the very end, means exactly one
        // complete line.
        EXPECT_EQ(r.err.count('\n'), 1) << what;
        EXPECT_TRUE(r.err.endsWith('\n')) << what;
    }
}

TEST(BatchProgram, UsageErrorsShowControlCharactersEscaped)
{
    // The message quotes just the faulty part of an argument, not the whole of it. For
    // "start,\r\x1b]0;x\x07" that is the entry after the comma, and for "Text1\tx=1" the name
    // before the equals sign.
    const struct
    {
        QStringList args;
        // The text as it must appear in the message, so a backslash is doubled here: "\\n" stands
        // for a backslash and an n. Line feed, tab and carriage return have short forms; other
        // control characters appear as \x and two hex digits.
        const char* shown;
    } cases[] = {
        {{"--bogus\n\x1b[2J"}, "'--bogus\\n\\x1b[2J'"},
        {{"--set", "Text1\tx=1"}, "'Text1\\tx'"},
        {{"--run", "start,\r\x1b]0;x\x07"}, "'\\r\\x1b]0;x\\x07'"},
        {{"calc", "--do", "1,\n2"}, "'\\n2'"},
        {{"--tables", "a\nb", "--canvas", "a\nb"}, "'a\\nb'"},
    };
    // In a folder of its own, where a file named by mistake would show.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Captures dir by reference, so the folder has to outlive the runs in the loop below.
    const Prepare inFolder = [&dir](QProcess& p, QProcessEnvironment&) {
        p.setWorkingDirectory(dir.path());
    };
    for (const auto& c : cases) {
        const Result r = runProgram(c.args, "ru_RU.UTF-8", inFolder);
        const std::string what = c.shown;
        EXPECT_EQ(r.status, 2) << what;
        EXPECT_TRUE(r.out.isEmpty()) << what;
        EXPECT_EQ(r.err.count('\n'), 1) << what;
        EXPECT_TRUE(r.err.endsWith('\n')) << what;
        EXPECT_TRUE(r.err.contains(c.shown)) << r.err.toStdString();
        // The line feed is left out of this list because the message ends with one; the count
        // above already shows that no second one got through.
        for (char control : {'\r', '\t', '\x1b', '\x07'})
            EXPECT_FALSE(r.err.contains(control)) << what;
    }
    // The last case names one file for both the tables and the canvas. The refusal has to come
    // before either is opened, or "a\nb" would be lying here.
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST(BatchProgram, NamesFromFilesAndFileNamesAreEchoedOnOneEscapedLine)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A file can bring its own escapes, in a member's name.
    const QString member = ondixtest::writeFile(
        dir, "member.ondix", R"({"format": "ondix-setup", "version": 1, "a\nb\u001b[31m": 1})");
    // No file of this name is made, so the setup is refused as missing and the message has to echo
    // the odd name.
    const QString odd = dir.filePath("new\nline\x1b[2J.ondix");
    const struct
    {
        QStringList args;
        // A setup that cannot be read counts as bad usage and gives 2, also under sweep. A sweep
        // with good arguments whose output folder does not exist fails later, at the writing, and
        // gives 1.
        int status;
        // UTF-8 bytes, since they are looked up in the raw bytes of standard error, where the
        // Russian reasons stand in that encoding.
        QByteArray shown;
    } cases[] = {
        {{"--setup", member}, 2, "неизвестный член \"a\\nb\\x1b[31m\""},
        {{"sweep", "--setup", member, "--out", dir.filePath("x.csv")},
         2,
         "неизвестный член \"a\\nb\\x1b[31m\""},
        {{"--setup", odd}, 2, "new\\nline\\x1b[2J.ondix»: нет такого файла"},
        {{"sweep", "--vary", "Text1=40:41:2", "--periods", "2", "--out",
          dir.filePath("no\rdir\x1b/x.csv")},
         1,
         "cannot write the sweep to '" + dir.filePath("no\\rdir\\x1b/x.csv").toUtf8() + "'"},
    };
    for (const auto& c : cases) {
        const Result r = runProgram(c.args);
        const std::string what = c.shown.toStdString();
        EXPECT_EQ(r.status, c.status) << what;
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.shown)) << r.err.toStdString();
        for (char control : {'\r', '\x1b'})
            EXPECT_FALSE(r.err.contains(control)) << what;
    }
}

TEST(BatchProgram, AnOutputNameThatIsNoTextIsAUsageError)
{
    // The byte 0xFF is no UTF-8; the shell passes it on as it stands.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* option : {"--tables", "--canvas"}) {
        // Started here and not through runProgram, because QProcess takes its arguments as
        // QString, which cannot carry a lone byte 0xFF. The shell makes that byte itself.
        QProcess process;
        process.setWorkingDirectory(dir.path());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("LC_ALL", "ru_RU.UTF-8");
        process.setProcessEnvironment(env);
        // The two arguments after the script become $0, the program, and $1, the option. The
        // single quotes leave \377 for printf, which turns this octal number into the byte 0xFF.
        // With exec the program takes the place of the shell, so the exit code and both streams
        // are its own.
        process.start("/bin/sh", {"-c", "exec \"$0\" --run '' \"$1\" \"$(printf 'a\\377.out')\"",
                                  ONDIX_BATCH_PROGRAM, option});
        // An ASSERT, since the exit code and the output mean nothing while the process is still
        // running.
        ASSERT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitCode(), 2) << option;
        EXPECT_TRUE(process.readAllStandardOutput().isEmpty()) << option;
        const QByteArray err = process.readAllStandardError();
        EXPECT_EQ(err.count('\n'), 1) << err.toStdString();
        EXPECT_TRUE(err.contains("'a\\xff.out'")) << err.toStdString();
        // The name must be refused before a file is opened, not turned into a similar one with a
        // replacement character.
        EXPECT_TRUE(QDir(dir.path()).isEmpty()) << option;
    }
}

TEST(BatchProgram, LostStandardOutputIsAnError)
{
    // Standard output on a full device.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString full = ondixtest::fullDevice(dir.path());
    if (full.isEmpty()) GTEST_SKIP() << "no full device here";

    // Help text, the calculator and an experiment each print something, and each must notice that
    // it was lost.
    const QList<QStringList> cases = {{"--help"}, {"calc", "--do", "1,2"}, {"--run", "start"}};
    for (const QStringList& args : cases) {
        const std::string what = args.join(' ').toStdString();
        const Result r =
            runProgram(args, "ru_RU.UTF-8", [&full](QProcess& p, QProcessEnvironment&) {
                // The redirection has to be set before the process starts, which is why it is done
                // through prepare.
                p.setStandardOutputFile(full);
            });
        EXPECT_EQ(r.status, 1) << what;
        // The whole of standard error is compared, so the failure is told once. The reason from
        // the system is expected in English although the run has a Russian locale.
        EXPECT_EQ(r.err, "ondix-batch: cannot write standard output: No space left on device\n")
            << what << ": " << r.err.toStdString();
    }
}

TEST(BatchProgram, StandardErrorCarriesOnlyTheRunnersOwnLines)
{
    // Without XDG_RUNTIME_DIR the toolkit warns; with every log category on it
    // talks a lot. None of it is the runner's.
    const Prepare talkative = [](QProcess&, QProcessEnvironment& env) {
        env.remove("XDG_RUNTIME_DIR");
        env.insert("QT_LOGGING_RULES", "*=true");
    };
    // One experiment and one calculator run that both succeed, so standard error must stay empty
    // however much the toolkit has to say.
    for (const QStringList& args :
         {QStringList{"--answers", "y", "--outputs"}, QStringList{"calc", "--do", "1,2"}}) {
        const Result r = runProgram(args, "ru_RU.UTF-8", talkative);
        EXPECT_EQ(r.status, 0);
        EXPECT_FALSE(r.out.isEmpty());
        EXPECT_EQ(r.err, "") << r.err.toStdString();
    }
    // A canvas cannot be written over a directory, so here the runner does have a line to print.
    // The exact comparison shows that it comes through and that no toolkit message comes with it.
    const Result bad = runProgram({"--canvas", "/"}, "ru_RU.UTF-8", talkative);
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.err,
              "ondix-batch: cannot write the canvas to '/': not a regular file but a directory\n");
}

TEST(BatchProgram, AFailedTablesWriteKeepsTheOldFile)
{
    // A file size limit below the size of the tables (102 rows of at least 19
    // cells, some 4 kB even when all are 0), as
    // `ulimit -f` sets it.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString tables = ondixtest::writeFile(dir, "t.csv", "the tables of an earlier run\n");
    const Result r = runProgram({"--run", "", "--tables", tables}, "ru_RU.UTF-8",
                                [](QProcess& p, QProcessEnvironment&) {
                                    // The modifier runs in the child between fork and exec, so the
                                    // limit binds the program and not the test process, which
                                    // still has files of its own to write.
                                    p.setChildProcessModifier([] {
                                        // The soft and the hard limit, in bytes. Even with one
                                        // digit and one separator a cell, the tables need 102 * 19
                                        // * 2 = 3876 bytes, so the write must break off at 1024.
                                        struct rlimit limit = {1024, 1024};
                                        ::setrlimit(RLIMIT_FSIZE, &limit);
                                    });
                                });
    // Writing past the limit raises SIGXFSZ, which by default ends a process. Status 1 with a
    // message therefore also shows that the program outlives the signal and reports the failed
    // write.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
    EXPECT_TRUE(r.err.startsWith("ondix-batch: cannot write the tables to '" + tables.toUtf8()))
        << r.err.toStdString();
    QFile kept(tables);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "the tables of an earlier run\n");
    // The old file must be the only entry left. Hidden is in the filter so that a half-written
    // temporary file with a leading dot would be seen too.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"t.csv"});
}

TEST(BatchProgram, ADeviceIsNeverReplaced)
{
    // A null device of our own where --canvas /dev/null would write.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString device = dir.filePath("null");
    // Character device 1, 3 is the null device on Linux. Making a node needs rights that an
    // ordinary user lacks, so the test is skipped there.
    if (::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        GTEST_SKIP() << "no device node can be made here";
    for (const char* option : {"--canvas", "--tables"}) {
        const Result r = runProgram({"--run", "", option, device});
        EXPECT_EQ(r.status, 1) << option;
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.endsWith(": not a regular file but a character device\n"))
            << r.err.toStdString();
        struct stat st;
        // lstat looks at the entry itself and does not follow a link, so a link or a regular file
        // put in place of the device would be found out.
        ASSERT_EQ(::lstat(QFile::encodeName(device).constData(), &st), 0);
        EXPECT_TRUE(S_ISCHR(st.st_mode)) << option;
    }
    // QDir leaves device nodes out of a listing unless System is asked for; without it the list
    // would be empty even with the node in place.
    EXPECT_EQ(QDir(dir.path())
                  .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"null"});
}

TEST(BatchProgram, DefaultTextsFollowTheUserLocale)
{
    // Under a decimal point the defaults are "86.60254" and "0.2"; the run must
    // read them as the window would, not fail on them.
    const struct
    {
        const char* locale;
        // The whole second line of the transcript, where the decimal mark of the locale shows.
        const char* legendY;
        const char* Text11;
    } cases[] = {{"ru_RU.UTF-8", "print 0 599,9", "0,2"}, {"C.UTF-8", "print 0 599.9", "0.2"}};
    for (const auto& c : cases) {
        const Result r = runProgram({"--answers", "y", "--state"}, c.locale);
        EXPECT_EQ(r.status, 0) << c.locale;
        const QList<QByteArray> lines = r.out.split('\n');
        // The lines are indexed below, so a run that printed too little has to stop the test here.
        ASSERT_GT(lines.size(), 2) << c.locale;
        EXPECT_EQ(lines[0], "press start") << c.locale;
        EXPECT_EQ(lines[1], c.legendY) << c.locale;
        // Status 0 does not prove that the default texts were understood: a program that cannot
        // read its data reports it as a message line and still ends with 0.
        EXPECT_FALSE(r.out.contains("message ")) << c.locale;
        EXPECT_TRUE(r.out.contains("\nstate k 2\n")) << c.locale;
        // --state stays C-locale text in every locale.
        EXPECT_TRUE(r.out.contains("\nstate dt 0.001\n")) << c.locale;
        EXPECT_TRUE(r.out.endsWith("\n")) << c.locale;
    }
}

TEST(BatchProgram, CalculatorWritesInTheUserLocale)
{
    const Result ru = runProgram({"calc", "--do", "1,2"});
    EXPECT_EQ(ru.status, 0);
    // Just the start of the number is compared, enough to see the comma; further digits may follow
    // 61,965.
    EXPECT_TRUE(ru.out.startsWith("press 1\noutput Text5 61,965")) << ru.out.toStdString();
    EXPECT_TRUE(ru.out.contains("\noutput Text15 30")) << ru.out.toStdString();
    const Result c = runProgram({"calc", "--do", "1"}, "C.UTF-8");
    EXPECT_TRUE(c.out.startsWith("press 1\noutput Text5 61.965")) << c.out.toStdString();
}

// A run that draws nothing starts with the core application alone: it runs
// where no platform for a GUI one can be loaded, and prints what a run with
// the GUI one (made for its canvas) prints.
TEST(BatchProgram, ARunThatDrawsNothingNeedsNoGuiApplication)
{
    const QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const Prepare noPlatform = [](QProcess&, QProcessEnvironment& env) {
        // runProgram has already removed this variable when prepare runs, so the name set here is
        // the one the program finds. A GUI application would fail to start with it.
        env.insert("QT_QPA_PLATFORM", "no-such-platform");
    };
    // Text10=0 is what keeps this run from drawing. The last check of the test sets it to 100 and
    // expects the run to fail without a platform.
    const QStringList quiet = {"--auto",       "--set", "Text10=0",  "--answers", "y",
                               "--stop-after", "30000", "--outputs", "--state"};
    const Result core = runProgram(quiet, "ru_RU.UTF-8", noPlatform);
    EXPECT_EQ(core.status, 0) << core.err.toStdString();
    // Naming a canvas makes the program start the GUI application for the same script. This run
    // goes without noPlatform, so the program can choose its off-screen platform.
    const Result gui = runProgram(quiet + QStringList{"--canvas", dir.filePath("c.bmp")});
    EXPECT_EQ(gui.status, 0);
    EXPECT_EQ(core.out, gui.out);
    // Two runs that stopped early would agree as well, so the end of the state report is checked
    // too.
    EXPECT_TRUE(core.out.endsWith("\nstate lastClosed 6\n")) << core.out.toStdString();
    // A run that draws does need one.
    EXPECT_NE(runProgram({"--set", "Text10=100", "--stop-after", "300"}, "ru_RU.UTF-8", noPlatform)
                  .status,
              0);
}

// The scripts of the pinned Russian transcripts file, each with its output.
QList<std::pair<QStringList, QByteArray>> pinnedTranscripts()
{
    QFile file(QStringLiteral(ONDIX_RUSSIAN_TRANSCRIPTS));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QList<std::pair<QStringList, QByteArray>> scripts;
    for (const QByteArray& line : file.readAll().split('\n')) {
        // Comments and empty lines are skipped just ahead of the first command. After it they
        // belong to a transcript, which may itself hold empty lines.
        if (scripts.isEmpty() && (line.startsWith('#') || line.isEmpty())) continue;
        if (line.startsWith("$ ondix-batch ")) {
            // 14 is the length of "$ ondix-batch ", including the space at its end.
            const QString args = QString::fromUtf8(line.mid(14));
            // The arguments are cut at spaces and quotes have no meaning, so a script in the file
            // cannot hold an argument with a space in it.
            scripts.append({args.split(u' ', Qt::SkipEmptyParts), {}});
        } else if (!scripts.isEmpty()) {
            // split took the line breaks away, so each is put back. A file ending in "a\n" splits
            // into "a" and an empty piece, which gives "a\n\n": one break too many, in the last
            // script, removed after the loop.
            scripts.last().second += line + '\n';
        }
    }
    // The file's final line break ends its last line.
    if (!scripts.isEmpty()) scripts.last().second.chop(1);
    return scripts;
}

TEST(BatchProgram, RussianTranscriptsStayByteForByte)
{
    // The runner's texts are translatable now, and without --lang it prints
    // the Russian of the pinned file, also under an English locale (whose
    // decimal point is the only difference).
    const auto scripts = pinnedTranscripts();
    // Guards against a script lost in the parsing, which the loop below could not notice. A script
    // added to the file changes this number.
    ASSERT_EQ(scripts.size(), 9);
    for (const auto& [args, transcript] : scripts) {
        const std::string what = args.join(' ').toStdString();
        const Result r = runProgram(args);
        EXPECT_EQ(r.status, 0) << what;
        EXPECT_EQ(r.out, transcript) << what;
        QByteArray english = runProgram(args, "en_US.UTF-8").out;
        QByteArray russian = transcript;
        // replace changes the array in place, hence the copy of the constant transcript. With
        // points turned into commas on both sides, 0.2 and 0,2 compare equal, and full stops in
        // the text change alike.
        EXPECT_EQ(english.replace('.', ','), russian.replace('.', ',')) << what;
    }
}

TEST(BatchProgram, LangEnGivesTheEnglishTranscript)
{
    const Result r = runProgram({"--lang", "en", "--answers", "y"});
    EXPECT_EQ(r.status, 0);
    const QString out = QString::fromUtf8(r.out);
    // ASSERT stops at the first Cyrillic letter; EXPECT would print the whole transcript again for
    // each one.
    for (QChar c : out)
        ASSERT_NE(c.script(), QChar::Script_Cyrillic) << out.toStdString();
    EXPECT_TRUE(out.contains("\nask Ondix1: CONTINUE THE EXPERIMENT -> 6\n"));
    EXPECT_TRUE(
        out.contains("\n|              processing the signals of conditional period No. 1\n"));
    // Numbers still follow the locale: a decimal comma under Russian.
    EXPECT_TRUE(out.contains("\n|  Tk1(0) = 5        Xk1(0) = 86,602539        Yk1(0) = 50\n"));
    EXPECT_TRUE(
        out.contains("\n| Period   angle     observed frequency        computed frequency\n"));

    // The language option works for the calculator too. The failed computation is a message in the
    // transcript, so the status is still 0.
    const Result calc = runProgram({"calc", "--lang", "en", "--set", "Text7=0", "--do", "2"});
    EXPECT_EQ(calc.status, 0);
    EXPECT_EQ(calc.out, "press 2\nmessage Ondix1: Computation error\n");
    // Naming Russian outright must give the same text as leaving --lang out, which the next test
    // checks.
    const Result ru = runProgram({"--lang", "ru", "--set", "Text9=x"});
    EXPECT_EQ(ru.out, "press start\nmessage Ondix1: Введите правильно данные\n");
}

TEST(BatchProgram, FailureOfTheProgramIsPartOfTheTranscript)
{
    // Text9 is a known box, so the command line is good. That x is no number comes out when start
    // is pressed, as it would for a user of the window, so it goes to standard output and not to
    // standard error.
    const Result r = runProgram({"--set", "Text9=x"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "press start\nmessage Ondix1: Введите правильно данные\n");
}

} // namespace

namespace {

using ondixtest::writeFile;

// The fly-by scenario as a file, and the options it stands for, written out
// from that file by hand.
class BatchProgramSetup : public ::testing::Test
{
protected:
    // A new fixture is made for each test, so the files of one are not seen by another.
    QTemporaryDir dir;

    // Copies the scenario from the resources built into this test to a real file, since the child
    // process needs a path on the disk.
    QString flyBy()
    {
        QFile resource(":/scenarios/fly-by.ondix");
        EXPECT_TRUE(resource.open(QIODevice::ReadOnly));
        return writeFile(dir, "fly-by.ondix", resource.readAll());
    }
    // The point is the decimal mark of the run's locale, because texts given with --set are read
    // as typed: "," gives Text11=0,2 and "." gives Text11=0.2. The other values have no decimal
    // mark.
    static QStringList flyByOptions(const QString& point)
    {
        QStringList args;
        const QStringList sets = {"Text1=50",
                                  "Text2=150",
                                  "Text3=10",
                                  "Text4=0",
                                  "Text5=10",
                                  "Text6=0",
                                  "Text7=0",
                                  "Text8=0",
                                  "Text9=1E-3",
                                  "Text10=20",
                                  "Text11=0" + point + "2",
                                  "Text12=20",
                                  "Text19=10"};
        for (const QString& set : sets)
            args << "--set" << set;
        return args << "--formula"
                    << "retarded"
                    << "--auto";
    }
};

TEST_F(BatchProgramSetup, ScenarioFileGivesTheTranscriptOfItsOptions)
{
    const QString path = flyBy();
    const QStringList run = {"--stop-after", "20000", "--state"};
    for (const auto& [locale, point] : {std::pair{"ru_RU.UTF-8", ","}, {"C.UTF-8", "."}}) {
        const Result fromFile = runProgram(QStringList{"--setup", path} + run, locale);
        const Result fromOptions = runProgram(flyByOptions(point) + run, locale);
        EXPECT_EQ(fromFile.status, 0) << locale;
        // Two runs that failed in the same way would have equal transcripts, so the run from the
        // file must also reach its state report and show no message.
        EXPECT_TRUE(fromFile.out.contains("\nstate scale 10\n")) << locale;
        EXPECT_FALSE(fromFile.out.contains("message ")) << locale;
        EXPECT_EQ(fromFile.out, fromOptions.out) << locale;
    }
}

TEST_F(BatchProgramSetup, OptionsAfterASetupOverrideIt)
{
    const QString path = flyBy();
    // The file says Text19 is 10 and the formula is retarded. The first run needs an option to win
    // over the file, the second needs the later of two equal options to win; both must end with 5
    // and lorentz.
    const QStringList over = {"--set", "Text19=5", "--formula", "lorentz", "--stop-after", "20000"};
    const Result fromFile = runProgram(QStringList{"--setup", path} + over);
    const Result fromOptions = runProgram(flyByOptions(",") + over);
    EXPECT_EQ(fromFile.status, 0);
    EXPECT_EQ(fromFile.out, fromOptions.out);
}

TEST_F(BatchProgramSetup, RefusedSetupIsAUsageErrorOfOneLine)
{
    const QString bad = writeFile(dir, "bad.ondix", R"({"format": "ondix-setup", "version": 2})");
    // A setup that is too new and one that does not exist are refused in the same form: status 2,
    // no output, and one line with the path.
    for (const QString& path : {bad, dir.filePath("missing.ondix")}) {
        const Result r = runProgram({"--setup", path});
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(path.toUtf8())) << r.err.toStdString();
    }
    EXPECT_TRUE(runProgram({"--setup", bad}).err.contains("версия 2 новее этой программы"));
}

TEST_F(BatchProgramSetup, RefusedSetupSpeaksTheLanguageOfLangWhereverItStands)
{
    const QString bad = writeFile(dir, "bad.ondix", R"({"format": "ondix-setup", "version": 2})");
    const QString shown = QDir::toNativeSeparators(bad);
    const QByteArray english = "ondix-batch: Could not open the setup “" + shown.toUtf8() +
                               "”: version 2 is newer than this program, which reads version 1 "
                               "(see --help)\n";
    // In the second list the language comes after the setup that fails, and in the form with an
    // equals sign. The program must therefore know the language before it words the error, and
    // cannot simply take its options from left to right.
    for (const QStringList& args :
         {QStringList{"--lang", "en", "--setup", bad}, QStringList{"--setup", bad, "--lang=en"}}) {
        const Result r = runProgram(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_EQ(r.err, english) << args.join(' ').toStdString();
    }
    // The closing hint "(see --help)" is the same in both languages; the part before it is
    // translated.
    EXPECT_EQ(runProgram({"--lang", "ru", "--setup", bad}).err,
              "ondix-batch: Не удалось открыть установку «" + shown.toUtf8() +
                  "»: версия 2 новее этой программы, она читает версию 1 (see --help)\n");
    // A good setup under --lang en gives the English report of its run.
    const Result run = runProgram({"--lang", "en", "--setup", flyBy(), "--stop-after", "20000"});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(
        run.out.contains("\n| Period   angle     observed frequency        computed frequency\n"))
        << run.out.toStdString();
    EXPECT_FALSE(QString::fromUtf8(run.out).contains(QStringLiteral("период")));
}

} // namespace
