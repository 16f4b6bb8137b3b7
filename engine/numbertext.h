#pragma once

#include "engine/real.h"

#include <QLocale>
#include <QString>
#include <cstdint>

// Number text in the user's locale (QLocale()), shared by the engine, the
// drawing and the calculator. Reading failures throw ondix::Failure.
namespace ondix {

// The locale's text-to-double conversion, exponent notation included. Where the
// locale's decimal separator is a comma, a point is read as one too. An empty
// text, a text that is no number, one with a group separator ("1 000",
// "1,000" in English), "nan" or "inf" in any spelling, and a value outside the
// range of a double fail.
Real readNumber(const QString& text);

// The text read as a double and rounded to the nearest integer, ties to even;
// a value outside the 32-bit signed range fails.
std::int32_t readInteger(const QString& text);

// readNumber and readInteger in the locale of the moment it is made, for
// reading many texts at once: the locale is looked up once, not per text.
class NumberReader
{
public:
    NumberReader();
    Real number(const QString& text) const;
    std::int32_t integer(const QString& text) const;

private:
    QLocale locale_;
};

// The default double-to-text conversion: like C's %.15G (at most 15 significant
// digits, no trailing zeros, exponent form 1E-05 / 1E+15 below 1E-4 and from
// 1E+15), with the locale's decimal separator; negative zero is written "0".
QString numberText(Real x);

// Makes the default locale, when it is the system's, a locale of the same
// number conventions that answers without asking the system: the system
// locale answers each query under one lock, which threads reading numbers at
// once would all contend for. Changes nothing when the two would differ in
// any symbol a number is read or written with, or when a default is set.
// Call it before the threads start.
void pinNumberLocale();

// Decimal digits with a leading minus when negative.
QString integerText(std::int32_t n);

// x cut toward zero to a fixed number of decimals: trunc(x * factor) / factor,
// each operation checked (factor 100 for two decimals, 1000000 for six).
Real cutDecimals(Real x, Real factor);

// x cut toward zero to one decimal and written as text: 12.99 gives "12,9".
QString tenthsText(Real x);

} // namespace ondix
