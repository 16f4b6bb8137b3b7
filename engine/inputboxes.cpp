/*
 * Answers lookups of names, symbols and default texts, mostly from the constant table of input
 * boxes. Going from a box to its row is a direct index; going from a text to a box is a linear
 * scan that gives nullopt when nothing matches.
 */
#include "engine/inputboxes.h"

#include "engine/numbertext.h"

namespace ondix {

QString inputBoxName(InputBox box)
{
    return QString::fromLatin1(inputBox(box).name);
}

QString inputBoxSymbol(InputBox box)
{
    return QString::fromLatin1(inputBox(box).symbol);
}

std::optional<InputBox> inputBoxNamed(const QString& name)
{
    for (const InputBoxRow& row : inputBoxes)
        if (name == QLatin1String(row.name)) return row.box;
    return std::nullopt;
}

std::optional<InputBox> inputBoxCalled(const QString& nameOrSymbol)
{
    for (const InputBoxRow& row : inputBoxes)
        if (nameOrSymbol == QLatin1String(row.name) || nameOrSymbol == QLatin1String(row.symbol))
            return row.box;
    return std::nullopt;
}

QString defaultInputText(InputBox box)
{
    const InputBoxRow& row = inputBox(box);
    // A fixed text wins over the number: Text9 gives "1E-3", where numberText would write 0.001
    // with the locale's separator.
    if (row.defaultText) return QString::fromLatin1(row.defaultText);
    if (row.reading == Reading::Integer) return integerText(std::int32_t(row.defaultValue));
    return numberText(row.defaultValue);
}

InputTexts defaultInputTexts()
{
    InputTexts texts;
    for (const InputBoxRow& row : inputBoxes)
        texts[row.box] = defaultInputText(row.box);
    return texts;
}

QString outputBoxName(OutputBox box)
{
    // Indexed by the enum value, so the order must match OutputBox; Text19 is an input box, hence
    // the gap.
    static const char* const names[] = {"Text13", "Text14", "Text15", "Text16",
                                        "Text17", "Text18", "Text20"};
    return QString::fromLatin1(names[static_cast<std::size_t>(box)]);
}

QString checkBoxName(CheckBox box)
{
    return QStringLiteral("Check") + QString::number(static_cast<int>(box) + 1);
}

std::optional<CheckBox> checkBoxNamed(const QString& name)
{
    for (CheckBox box : checkBoxes)
        if (checkBoxName(box) == name) return box;
    return std::nullopt;
}

} // namespace ondix
