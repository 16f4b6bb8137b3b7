#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>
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

TEST(BatchProgram, FailureOfTheProgramIsPartOfTheTranscript)
{
    const Result r = runProgram({"--set", "Text9=x"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "press start\nmessage Ondix1: Введите правильно данные\n");
}

} // namespace

namespace {

// The fly-by scenario as a file, and the options it stands for, written out
// from that file by hand.
class BatchProgramSetup : public ::testing::Test
{
protected:
    QTemporaryDir dir;

    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    QString flyBy()
    {
        QFile resource(":/scenarios/fly-by.ondix");
        EXPECT_TRUE(resource.open(QIODevice::ReadOnly));
        return write("fly-by.ondix", resource.readAll());
    }
    static QStringList flyByOptions(const QString& point)
    {
        QStringList args;
        const QStringList sets = {"Text1=50", "Text2=150", "Text3=10",  "Text4=0",
                                  "Text5=10", "Text6=0",   "Text7=0",   "Text8=0",
                                  "Text9=1E-3", "Text10=20", "Text11=0" + point + "2",
                                  "Text12=20", "Text19=10"};
        for (const QString& set : sets)
            args << "--set" << set;
        return args << "--formula" << "retarded" << "--auto";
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
        EXPECT_TRUE(fromFile.out.contains("\nstate scale 10\n")) << locale;
        EXPECT_FALSE(fromFile.out.contains("message ")) << locale;
        EXPECT_EQ(fromFile.out, fromOptions.out) << locale;
    }
}

TEST_F(BatchProgramSetup, OptionsAfterASetupOverrideIt)
{
    const QString path = flyBy();
    const QStringList over = {"--set", "Text19=5", "--formula", "lorentz", "--stop-after", "20000"};
    const Result fromFile = runProgram(QStringList{"--setup", path} + over);
    const Result fromOptions = runProgram(flyByOptions(",") + over);
    EXPECT_EQ(fromFile.status, 0);
    EXPECT_EQ(fromFile.out, fromOptions.out);
}

TEST_F(BatchProgramSetup, RefusedSetupIsAUsageErrorOfOneLine)
{
    const QString bad = write("bad.ondix", R"({"format": "ondix-setup", "version": 2})");
    for (const QString& path : {bad, dir.filePath("missing.ondix")}) {
        const Result r = runProgram({"--setup", path});
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(path.toUtf8())) << r.err.toStdString();
    }
    EXPECT_TRUE(runProgram({"--setup", bad}).err.contains("версия 2 новее этой программы"));
}

} // namespace
