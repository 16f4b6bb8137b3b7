#pragma once

#include "translations/language.h"

#include <QString>
#include <QStringList>

namespace ondixtest {

// True when the text has a Cyrillic letter: a text left in Russian.
inline bool hasCyrillic(const QString& text)
{
    for (QChar c : text)
        if (c.script() == QChar::Script_Cyrillic) return true;
    return false;
}

// The printed text split at its CR LF pairs (a final one adds no line).
inline QStringList printedLines(const QString& text)
{
    QStringList lines = text.split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

} // namespace ondixtest
