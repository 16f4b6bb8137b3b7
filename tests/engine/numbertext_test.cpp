#include "engine/inputboxes.h"
#include "engine/numbertext.h"

#include <QLocale>

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace ondix;

namespace {

// Turns the Failure of readNumber into false, so that a loop can try many texts. *value is written
// only on success, and any other exception passes through.
bool reads(const QString& text, double* value = nullptr)
{
    try {
        const Real r = readNumber(text);
        if (value) *value = r.value();
        return true;
    } catch (const Failure&) {
        return false;
    }
}

TEST(ReadNumber, AcceptsLocaleNumbersAndExponents)
{
    struct Case
    {
        const char* text;
        double value;
    };
    const Case cases[] = {
        {"86,60254", 86.60254},
        {"1E-3", 0.001},
        {"1e3", 1000},
        {"-0", -0.0},
        {" 5 ", 5},
        {"+5", 5},
        {"1,7E+308", 1.7e308},
        {"1E-320", 1e-320}, // a subnormal is a number
        {"6.5", 6.5},
        {"86.60254", 86.60254},
        {"1.5E-3", 0.0015}, // a point, as typed
        {"1000", 1000},
    };
    for (const Case& c : cases) {
        // Reset for each case, so that a failed read cannot show the number of the case before.
        // EXPECT_EQ takes -0.0 and 0.0 as equal, so the "-0" case shows only that the text reads
        // as zero.
        double v = 0;
        EXPECT_TRUE(reads(QString::fromUtf8(c.text), &v)) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
}

TEST(ReadNumber, RejectsWhatIsNoFiniteNumber)
{
    const char* bad[] = {"", "  ", "abc", "1,,2", "1.2,5", "1..5", "1.2.3", "nan", "NaN", "inf",
                         "-Inf", "INF", "1E400", "-1E400", "1E", "0x10", "1,2,3",
                         // group separators: a blank, the locale's no-break space
                         "1 000", "1\u00a0000", "1 000,5", "10 000 000"};
    for (const char* text : bad)
        EXPECT_FALSE(reads(QString::fromUtf8(text))) << text;
}

// Under an English locale the comma is a group separator, never a decimal one:
// "1,000" is refused rather than silently read as a thousand.
TEST(ReadNumber, EnglishLocaleTakesThePointOnly)
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    double v = 0;
    EXPECT_TRUE(reads("6.5", &v));
    EXPECT_EQ(v, 6.5);
    EXPECT_TRUE(reads("1E-3", &v));
    EXPECT_EQ(v, 0.001);
    for (const char* text : {"1,000", "6,5", "1,000.5", "1 000"})
        EXPECT_FALSE(reads(text)) << text;
    QLocale::setDefault(saved);
}

TEST(ReadInteger, RoundsToNearestWithTiesToEven)
{
    struct Case
    {
        const char* text;
        std::int32_t value;
    };
    // The range applies to the rounded number: -2147483648,5 is a tie that goes to the even
    // -2147483648, which still fits.
    const Case cases[] = {
        {"20", 20},
        {"2,5", 2},
        {"3,5", 4},
        {"-2,5", -2},
        {"2,4999", 2},
        {"1E1", 10},
        {"2147483647", 2147483647},
        {"2147483647,4", 2147483647},
        {"-2147483648,5", std::numeric_limits<std::int32_t>::min()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readInteger(QString::fromUtf8(c.text)), c.value) << c.text;
}

TEST(ReadInteger, FailsOutsideTheThirtyTwoBitRange)
{
    // 2147483647,5 is a tie too, but its even neighbour is 2147483648, one past the range.
    for (const char* text : {"2147483647,5", "2147483648", "-2147483649", "1E10", "x"})
        EXPECT_THROW(readInteger(QString::fromUtf8(text)), Failure) << text;
}

TEST(NumberText, WritesLikePercentFifteenGWithTheLocaleSeparator)
{
    struct Case
    {
        double value;
        const char* text;
    };
    // The exponent form starts below 0.0001 and from 1e15 on, where 15 digits no longer reach the
    // units. Negative zero loses its sign, which printf would keep. The largest double rounds up
    // at its 15th digit, so its text stands for a number above the range of a double.
    const Case cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {5, "5"},
        {-12.5, "-12,5"},
        {0.001, "0,001"},
        {0.0001, "0,0001"},
        {0.00001, "1E-05"},
        {1.0 / 3, "0,333333333333333"},
        {5.0000000336129, "5,0000000336129"},
        {123456789012345, "123456789012345"},
        {1e15, "1E+15"},
        {1.5e20, "1,5E+20"},
        {-1.25e-300, "-1,25E-300"},
        {1.7976931348623157e308, "1,79769313486232E+308"},
        {99.999999999999999, "100"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(numberText(c.value), QString::fromUtf8(c.text)) << c.value;
}

TEST(NumberText, CutsTowardZeroNotRounding)
{
    struct Case
    {
        double value, factor;
        const char* text;
    };
    // The value is multiplied by the factor, cut to a whole number and divided again: -1.239 * 100
    // = -123.9 becomes -123 and then -1.23, where rounding down would give -1.24.
    const Case cases[] = {
        {12.3456789, 1000000, "12,345678"}, {0.0000004, 1000000, "0"},
        {-0.0000004, 1000000, "0"},         {53.799, 100, "53,79"},
        {36.8698976458416, 100, "36,86"},   {-1.239, 100, "-1,23"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(numberText(cutDecimals(c.value, c.factor)), QString::fromUtf8(c.text)) << c.value;
    EXPECT_THROW(cutDecimals(1e303, 1000000), Failure); // the product overflows
}

TEST(NumberText, TenthsTextCutsToOneDecimal)
{
    EXPECT_EQ(tenthsText(86.60254), "86,6");
    EXPECT_EQ(tenthsText(12.99), "12,9");
    EXPECT_EQ(tenthsText(5), "5");
    EXPECT_EQ(tenthsText(-12.345), "-12,3");
    EXPECT_EQ(tenthsText(20.04), "20");
}

// The window's defaults are written in the user's locale, so that they read
// back in it: with a decimal comma here, with a point under an English locale.
TEST(NumberText, DefaultInputTextsReadBackInTheirLocale)
{
    const InputTexts texts = defaultInputTexts();
    EXPECT_EQ(texts[InputBox::Text1], "86,60254");
    EXPECT_EQ(texts[InputBox::Text11], "0,2");
    EXPECT_EQ(texts[InputBox::Text9], "1E-3");
    EXPECT_EQ(readNumber(texts[InputBox::Text1]).value(), 86.60254);
    EXPECT_EQ(readInteger(texts[InputBox::Text10]), 20);
    for (const InputBoxRow& row : inputBoxes)
        EXPECT_FALSE(texts[row.box].isEmpty()) << row.name;

    const QLocale russian;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const InputTexts english = defaultInputTexts();
    EXPECT_EQ(english[InputBox::Text1], "86.60254");
    EXPECT_EQ(readNumber(english[InputBox::Text11]).value(), 0.2);
    EXPECT_EQ(readNumber(english[InputBox::Text9]).value(), 0.001);
    QLocale::setDefault(russian);
}

TEST(NumberText, IntegerText)
{
    EXPECT_EQ(integerText(0), "0");
    EXPECT_EQ(integerText(-3), "-3");
    // The digits come without group separators, which readNumber would refuse.
    EXPECT_EQ(integerText(2147483647), "2147483647");
}

} // namespace

// The sweep pins the user's locale before its workers start; numbers must read
// and write exactly as in the system's locale after it, whatever the
// environment the suite runs in (CI runs it under Russian, English and C).
TEST(PinNumberLocale, KeepsTheSystemsNumbersAndLeavesASetDefaultAlone)
{
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    const QLocale system = QLocale::system();
    const QStringList texts = {"1,5", "1.5", "-2E-3", "1 000", "1,000", "7", "1e400", "", "x"};
    const auto reading = [&](const QLocale& locale) {
        QLocale::setDefault(locale);
        QStringList out;
        for (const QString& t : texts) {
            try {
                out << QString::number(readNumber(t).value(), 'g', 17);
            } catch (const Failure&) {
                out << "fails";
            }
        }
        out << numberText(Real(-1234.5)) << numberText(Real(1e-7));
        return out;
    };
    const QStringList asTheSystemReads = reading(system);

    // A default that is set stays as it is.
    QLocale::setDefault(russian);
    pinNumberLocale();
    EXPECT_EQ(QLocale(), russian);

    // The system's own: replaced by one that reads and writes the same.
    QLocale::setDefault(system);
    pinNumberLocale();
    const QLocale pinned;
    EXPECT_EQ(pinned.decimalPoint(), system.decimalPoint());
    EXPECT_EQ(pinned.groupSeparator(), system.groupSeparator());
    EXPECT_EQ(pinned.numberOptions(), system.numberOptions());
    EXPECT_EQ(reading(pinned), asTheSystemReads);
    QLocale::setDefault(russian);
}
