#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <span>

// What every command line of ondix-batch is read with: its options as one
// table per command, the argument reader and usage lines made from a table,
// and the one error of bad use.
namespace ondix::batch {

// Bad use of the command line: its one-line message.
struct UsageError
{
    QString message;
};

// A text read where a whole number is asked for: decimal digits only, without
// a sign, in the range of a 64-bit signed integer. The other readings say why
// a text is none, for the message that names it.
struct WholeNumber
{
    enum class Reading { Number, Negative, TooLarge, NoNumber };
    Reading reading = Reading::NoNumber;
    std::int64_t value = 0; // for a Number

    bool isNumber() const { return reading == Reading::Number; }
};
WholeNumber readWholeNumber(const QString& text);

// One option of a command: a row of its table, from which its usage lines,
// its reading and its place in a sweep all come.
template <typename Options> struct Option
{
    const char* name;  // "--set"
    const char* value; // its value as the usage calls it ("BOX=TEXT"); nullptr for a flag
    const char* help;  // its text in the usage, a '\n' between lines
    // Takes the option with its value (empty for a flag); throws UsageError.
    void (*apply)(Options& options, const QString& name, const QString& value);
    // Of the single run's options: whether a sweep passes it on to the run of
    // every point; the others are refused there.
    bool inSweep = false;
    // Applied before every other option, wherever it stands (a setup file,
    // which the options given with it override).
    bool first = false;

    bool takesValue() const { return value != nullptr; }
};

template <typename Options> using OptionTable = std::span<const Option<Options>>;

// The option of that name, or null.
template <typename Options>
const Option<Options>* findOption(OptionTable<Options> table, const QString& name)
{
    for (const Option<Options>& option : table)
        if (name == QLatin1String(option.name)) return &option;
    return nullptr;
}

// The usage lines of one option: its name and value, then its help from the
// 24th column, or two blanks after a long name.
QString usageLines(const char* name, const char* value, const char* help);

// The usage lines of a table's options, in its order.
template <typename Options> QString usageLines(OptionTable<Options> table)
{
    QString text;
    for (const Option<Options>& option : table)
        text += usageLines(option.name, option.value, option.help);
    return text;
}

// Reads a command line one option at a time: "--name", "--name=value", or
// "--name" with its value in the next argument.
class ArgumentReader
{
public:
    // The arguments from index first on.
    ArgumentReader(const QStringList& args, qsizetype first);

    // Moves to the next argument; false after the last. An argument that does
    // not begin with "--" is an error.
    bool next();
    // The argument as given; "--help" and "--version" are asked for as such.
    const QString& argument() const { return args_[index_]; }
    // The option's name, before an '='.
    const QString& name() const { return name_; }

    // The option's value, after its '=' or else the next argument, which it
    // then takes whatever it is; for a flag, the empty text, and an error when
    // a value is given after an '='.
    template <typename Options> QString valueOf(const Option<Options>& option)
    {
        return option.takesValue() ? value() : noValue();
    }

private:
    QString value();
    QString noValue() const;

    const QStringList& args_;
    qsizetype index_;
    qsizetype equals_ = -1; // the '=' in the argument, -1 for none
    QString name_;
};

} // namespace ondix::batch
