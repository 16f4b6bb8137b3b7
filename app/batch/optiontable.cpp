/*
 * Splits command-line arguments into option names and values, and lays out usage text. Each next()
 * that returns true sets the name and '=' position on which value() and noValue() rely. Bad use is
 * thrown as UsageError, while readWholeNumber returns its reason.
 */
#include "app/batch/optiontable.h"

#include "app/batch/batchoptions.h" // quotedArgument

#include <algorithm>

namespace ondix::batch {

WholeNumber readWholeNumber(const QString& text)
{
    using Reading = WholeNumber::Reading;
    const bool negative = text.startsWith(u'-');
    const QStringView digits = QStringView(text).mid(negative ? 1 : 0);
    // The empty check is needed because all_of accepts an empty range: "-" is NoNumber, "-5"
    // Negative.
    const bool allDigits =
        !digits.isEmpty() &&
        std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (!allDigits) return {Reading::NoNumber};
    if (negative) return {Reading::Negative};
    bool ok = false;
    // With only digits left, this fails just on overflow, as for 9223372036854775808.
    const qlonglong n = digits.toLongLong(&ok);
    if (!ok) return {Reading::TooLarge};
    return {Reading::Number, n};
}

QString usageLines(const char* name, const char* value, const char* help)
{
    constexpr qsizetype helpColumn = 23; // after two blanks and the option
    QString option = QStringLiteral("  ") + QLatin1String(name);
    if (value) option += u' ' + QLatin1String(value);
    QString text = option.leftJustified(helpColumn - 2) + QStringLiteral("  ");
    const QStringList lines = QString::fromLatin1(help).split(u'\n');
    text += lines.first() + u'\n';
    for (const QString& line : lines.mid(1))
        text += QString(helpColumn, u' ') + line + u'\n';
    return text;
}

// Starts one before first, since next() increments before reading; args must outlive the reader.
ArgumentReader::ArgumentReader(const QStringList& args, qsizetype first)
    : args_(args), index_(first - 1)
{
}

bool ArgumentReader::next()
{
    if (++index_ >= args_.size()) return false;
    const QString& arg = args_[index_];
    if (!arg.startsWith(u"--"))
        throw UsageError{QStringLiteral("unexpected argument ") + quotedArgument(arg)};
    // Only the first '=' splits: "--set=A=B" gives "--set" and "A=B".
    equals_ = arg.indexOf(u'=');
    name_ = equals_ < 0 ? arg : arg.left(equals_);
    return true;
}

QString ArgumentReader::value()
{
    if (equals_ >= 0) return args_[index_].mid(equals_ + 1);
    // Advancing index_ keeps next() from reading the value as an option; a second call would
    // consume another argument.
    if (index_ + 1 < args_.size()) return args_[++index_];
    throw UsageError{name_ + QStringLiteral(" needs a value")};
}

QString ArgumentReader::noValue() const
{
    if (equals_ >= 0) throw UsageError{name_ + QStringLiteral(" takes no value")};
    return {};
}

} // namespace ondix::batch
