/*
 * Builds a new table from input box name to starting text on each call, passing all numbers but
 * one through the numbertext helpers instead of fixing their spelling here.
 */
#include "engine/defaults.h"

#include "engine/numbertext.h"

namespace ondix {

QHash<QString, QString> defaultInputTexts()
{
    // Entry order carries no meaning, since a QHash is looked up by key. Text10 alone uses
    // integerText because it is read back as the integer NC0, the number of steps between
    // displays.
    return {
        {QStringLiteral("Text1"), numberText(86.60254)},
        {QStringLiteral("Text5"), numberText(50)},
        {QStringLiteral("Text3"), numberText(6)},
        {QStringLiteral("Text7"), numberText(0)},
        {QStringLiteral("Text2"), numberText(0)},
        {QStringLiteral("Text6"), numberText(0)},
        {QStringLiteral("Text4"), numberText(10)},
        {QStringLiteral("Text8"), numberText(0)},
        {QStringLiteral("Text9"), QStringLiteral("1E-3")},
        {QStringLiteral("Text19"), numberText(5)},
        {QStringLiteral("Text12"), numberText(20)},
        {QStringLiteral("Text11"), numberText(0.2)},
        {QStringLiteral("Text10"), integerText(20)},
    };
}

} // namespace ondix
