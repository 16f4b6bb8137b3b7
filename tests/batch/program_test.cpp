#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

struct Result
{
    int status = -1;
    QByteArray out, err;
};

// Runs the real ondix-batch under the given locale.
Result runProgram(const QStringList& args, const QString& locale = "ru_RU.UTF-8")
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LANG", locale);
    env.insert("LC_ALL", locale);
    env.remove("QT_QPA_PLATFORM"); // the program chooses the off-screen platform itself
    process.setProcessEnvironment(env);
    process.start(ONDIX_BATCH_PROGRAM, args);
    Result r;
    if (!process.waitForFinished(120000)) return r;
    r.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    r.out = process.readAllStandardOutput();
    r.err = process.readAllStandardError();
    return r;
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

TEST(BatchProgram, BadUsageWritesOneLineToStandardError)
{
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
        EXPECT_EQ(r.err.count('\n'), 1) << what;
        EXPECT_TRUE(r.err.endsWith('\n')) << what;
    }
}

TEST(BatchProgram, DefaultTextsFollowTheUserLocale)
{
    // Under a decimal point the defaults are "86.60254" and "0.2"; the run must
    // read them as the window would, not fail on them.
    const struct
    {
        const char* locale;
        const char* legendY;
        const char* Text11;
    } cases[] = {{"ru_RU.UTF-8", "print 0 599,9", "0,2"}, {"C.UTF-8", "print 0 599.9", "0.2"}};
    for (const auto& c : cases) {
        const Result r = runProgram({"--answers", "y", "--state"}, c.locale);
        EXPECT_EQ(r.status, 0) << c.locale;
        const QList<QByteArray> lines = r.out.split('\n');
        ASSERT_GT(lines.size(), 2) << c.locale;
        EXPECT_EQ(lines[0], "press start") << c.locale;
        EXPECT_EQ(lines[1], c.legendY) << c.locale;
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
    EXPECT_TRUE(ru.out.startsWith("press 1\noutput Text5 61,965")) << ru.out.toStdString();
    EXPECT_TRUE(ru.out.contains("\noutput Text15 30")) << ru.out.toStdString();
    const Result c = runProgram({"calc", "--do", "1"}, "C.UTF-8");
    EXPECT_TRUE(c.out.startsWith("press 1\noutput Text5 61.965")) << c.out.toStdString();
}

// The scripts of the pinned Russian transcripts file, each with its output.
QList<std::pair<QStringList, QByteArray>> pinnedTranscripts()
{
    QFile file(QStringLiteral(ONDIX_RUSSIAN_TRANSCRIPTS));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QList<std::pair<QStringList, QByteArray>> scripts;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (scripts.isEmpty() && (line.startsWith('#') || line.isEmpty())) continue;
        if (line.startsWith("$ ondix-batch ")) {
            const QString args = QString::fromUtf8(line.mid(14));
            scripts.append({args.split(u' ', Qt::SkipEmptyParts), {}});
        } else if (!scripts.isEmpty()) {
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
    ASSERT_EQ(scripts.size(), 9);
    for (const auto& [args, transcript] : scripts) {
        const std::string what = args.join(' ').toStdString();
        const Result r = runProgram(args);
        EXPECT_EQ(r.status, 0) << what;
        EXPECT_EQ(r.out, transcript) << what;
        QByteArray english = runProgram(args, "en_US.UTF-8").out;
        QByteArray russian = transcript;
        EXPECT_EQ(english.replace('.', ','), russian.replace('.', ',')) << what;
    }
}

TEST(BatchProgram, LangEnGivesTheEnglishTranscript)
{
    const Result r = runProgram({"--lang", "en", "--answers", "y"});
    EXPECT_EQ(r.status, 0);
    const QString out = QString::fromUtf8(r.out);
    for (QChar c : out)
        ASSERT_NE(c.script(), QChar::Script_Cyrillic) << out.toStdString();
    EXPECT_TRUE(out.contains("\nask Ondix1: CONTINUE THE EXPERIMENT -> 6\n"));
    EXPECT_TRUE(
        out.contains("\n|              processing the signals of conditional period No. 1\n"));
    // Numbers still follow the locale: a decimal comma under Russian.
    EXPECT_TRUE(out.contains("\n|  Tk1(0) = 5        Xk1(0) = 86,602539        Yk1(0) = 50\n"));
    EXPECT_TRUE(
        out.contains("\n| Period   angle     observed frequency        computed frequency\n"));

    const Result calc = runProgram({"calc", "--lang", "en", "--set", "Text7=0", "--do", "2"});
    EXPECT_EQ(calc.status, 0);
    EXPECT_EQ(calc.out, "press 2\nmessage Ondix1: Computation error\n");
    const Result ru = runProgram({"--lang", "ru", "--set", "Text9=x"});
    EXPECT_EQ(ru.out, "press start\nmessage Ondix1: Введите правильно данные\n");
}

TEST(BatchProgram, FailureOfTheProgramIsPartOfTheTranscript)
{
    const Result r = runProgram({"--set", "Text9=x"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "press start\nmessage Ondix1: Введите правильно данные\n");
}

} // namespace
