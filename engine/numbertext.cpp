#include "numbertext.h"

#include <QLocale>
#include <charconv>
#include <cmath>
#include <limits>

namespace ondix {

Real readNumber(const QString& text)
{
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::RejectGroupSeparator);
    // Under a decimal comma a point is read as the separator too, as people
    // type it; a text with both is no number either way.
    QString typed = text;
    if (locale.decimalPoint() == u',') typed.replace(u'.', u',');
    bool ok = false;
    const double v = locale.toDouble(typed, &ok);
    if (!ok || !std::isfinite(v)) fail();
    return Real(v);
}

std::int32_t readInteger(const QString& text)
{
    const double v = std::nearbyint(readNumber(text).value()); // ties to even
    if (v < double(std::numeric_limits<std::int32_t>::min()) ||
        v > double(std::numeric_limits<std::int32_t>::max()))
        fail();
    return static_cast<std::int32_t>(v);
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
