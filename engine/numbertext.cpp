#include "engine/numbertext.h"

#include <QLocale>
#include <charconv>
#include <cmath>
#include <limits>

namespace ondix {

NumberReader::NumberReader()
{
    locale_.setNumberOptions(locale_.numberOptions() | QLocale::RejectGroupSeparator);
}

Real NumberReader::number(const QString& text) const
{
    // Under a decimal comma a point is read as the separator too, as people
    // type it; a text with both is no number either way.
    QString typed = text;
    if (locale_.decimalPoint() == u',') typed.replace(u'.', u',');
    bool ok = false;
    const double v = locale_.toDouble(typed, &ok);
    if (!ok || !std::isfinite(v)) fail();
    return Real(v);
}

std::int32_t NumberReader::integer(const QString& text) const
{
    const double v = std::nearbyint(number(text).value()); // ties to even
    if (v < double(std::numeric_limits<std::int32_t>::min()) ||
        v > double(std::numeric_limits<std::int32_t>::max()))
        fail();
    return static_cast<std::int32_t>(v);
}

Real readNumber(const QString& text)
{
    return NumberReader().number(text);
}

std::int32_t readInteger(const QString& text)
{
    return NumberReader().integer(text);
}

QString numberText(Real x)
{
    double v = x.value();
    if (v == 0.0) v = 0.0; // negative zero is written "0"
    // to_chars formats as %.15g in the "C" locale, whatever the process's C
    // locale is (the GUI application sets it from the environment).
    char buf[32];
    const auto end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15).ptr;
    QString text = QString::fromLatin1(buf, end - buf).toUpper();
    const qsizetype point = text.indexOf(u'.');
    if (point >= 0) text.replace(point, 1, QLocale().decimalPoint());
    return text;
}

namespace {

// The locale whose conventions the system's numbers follow: that of LC_ALL,
// LC_NUMERIC or LANG, the first that is set.
QLocale numericLocaleOfTheEnvironment()
{
    for (const char* name : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const QByteArray value = qgetenv(name);
        if (!value.isEmpty()) return QLocale(QString::fromLocal8Bit(value));
    }
    return QLocale::c();
}

bool sameNumberSymbols(const QLocale& a, const QLocale& b)
{
    return a.decimalPoint() == b.decimalPoint() && a.groupSeparator() == b.groupSeparator() &&
           a.negativeSign() == b.negativeSign() && a.positiveSign() == b.positiveSign() &&
           a.exponential() == b.exponential() && a.zeroDigit() == b.zeroDigit() &&
           a.percent() == b.percent() && a.numberOptions() == b.numberOptions();
}

} // namespace

void pinNumberLocale()
{
    const QLocale system = QLocale::system();
    if (QLocale() != system) return;
    QLocale pinned = numericLocaleOfTheEnvironment();
    pinned.setNumberOptions(system.numberOptions());
    if (sameNumberSymbols(pinned, system)) QLocale::setDefault(pinned);
}

QString integerText(std::int32_t n)
{
    return QString::number(n);
}

Real cutDecimals(Real x, Real factor)
{
    return trunc(x * factor) / factor;
}

QString tenthsText(Real x)
{
    return numberText(cutDecimals(x, 10));
}

} // namespace ondix
