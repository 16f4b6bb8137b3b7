#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <cstdlib>
#include <random>

namespace ondixtest {

// Seeded random texts for the number boxes. ONDIX_FUZZ_SEED picks the seed and
// ONDIX_FUZZ_CASES scales the number of cases for a longer local run.
class TextFuzzer
{
public:
    explicit TextFuzzer(std::uint64_t salt) : rng_(seed() ^ salt) {}

    static std::uint64_t seed()
    {
        const char* s = std::getenv("ONDIX_FUZZ_SEED");
        return s ? std::strtoull(s, nullptr, 10) : 20261222;
    }
    static int cases(int fallback)
    {
        const char* s = std::getenv("ONDIX_FUZZ_CASES");
        return s ? std::atoi(s) : fallback;
    }

    std::mt19937_64& rng() { return rng_; }
    int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    bool chance(double p) { return std::bernoulli_distribution(p)(rng_); }

    // A number of any size and sign, written in the test locale, or one of the
    // hard cases.
    QString number()
    {
        static const QStringList special = {
            "0",      "-0",       "1E-320", "-1E-320", "1E+300", "-1E+300", "1,7E+308", "-1,7E+308",
            "1E-300", "4,9E-324", "1",      "-1",      "2,5",    "1E+154",  "1E-154",   "86,60254"};
        if (chance(0.4)) return special[uniform(0, int(special.size()) - 1)];
        const double mantissa = std::uniform_real_distribution<double>(1, 10)(rng_);
        const int exponent = chance(0.7) ? uniform(-6, 6) : uniform(-320, 307);
        const double sign = chance(0.3) ? -1 : 1;
        return QString::number(sign * mantissa, 'g', uniform(1, 17))
            .replace('.', ',')
            .append(exponent == 0 ? QString() : QString("E%1").arg(exponent));
    }

    // A text that is no number in the test locale.
    QString malformed()
    {
        static const QStringList bad = {"",    " ",    "abc",   "1,,2",   "nan",   "NaN",
                                        "inf", "-inf", "1E400", "-1E400", "1.2.3", "1,2,3",
                                        "E5",  "--1",  "1E",    "0x1F",   "١٢",    "1 2 3 4,5,6"};
        return bad[uniform(0, int(bad.size()) - 1)];
    }

    // An NC0 text: negative to large, near the 32-bit limits, sometimes beyond.
    QString nc0()
    {
        static const QStringList values = {
            "0",          "1",           "-1",           "20",  "5000", "-2147483648", "2147483647",
            "2147483648", "-2147483649", "2147483647,4", "0,5", "1,5",  "1E+9",        "-7"};
        if (chance(0.1)) return malformed();
        return values[uniform(0, int(values.size()) - 1)];
    }

    // Mostly the given default, so that many runs really run; otherwise any text.
    QString boxText(const QString& fallback, double keep = 0.6)
    {
        if (chance(keep)) return fallback;
        return chance(0.85) ? number() : malformed();
    }

private:
    std::mt19937_64 rng_;
};

} // namespace ondixtest
