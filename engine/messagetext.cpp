/*
 * Escapes text one UTF-16 unit at a time, and installs a Qt message handler that prints fatal
 * messages through that escaping and drops the rest. Qt passes the handler no user data, so the
 * program name reaches it through a file-level pointer.
 */
#include "engine/messagetext.h"

#include <QtGlobal>
#include <cstdio>

namespace ondix {

QString escapedForMessage(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'\\':
            escaped += QStringLiteral("\\\\");
            // Goes on to the next character; falling into the category switch would escape the
            // line feed again as \x0a.
            continue;
        case u'\n':
            escaped += QStringLiteral("\\n");
            continue;
        case u'\t':
            escaped += QStringLiteral("\\t");
            continue;
        case u'\r':
            escaped += QStringLiteral("\\r");
            continue;
        }
        switch (c.category()) {
        case QChar::Other_Control: // C0, DEL and C1: all below 0x100
            escaped += QStringLiteral("\\x%1").arg(uint(c.unicode()), 2, 16, QChar(u'0'));
            break;
        case QChar::Other_Format: // direction overrides and other invisible marks
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            // Four hex digits always suffice, as a QChar is one 16-bit unit.
            escaped += QStringLiteral("\\u%1").arg(uint(c.unicode()), 4, 16, QChar(u'0'));
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

namespace {

const char* messageProgram = "";

void showFatalMessagesOnly(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtFatalMsg)
        std::fprintf(stderr, "%s: %s\n", messageProgram,
                     escapedForMessage(text).toUtf8().constData());
}

} // namespace

void keepQtMessagesOffStandardError(const char* program)
{
    // Stored before the handler goes in, which reads it; only the pointer is kept.
    messageProgram = program;
    qInstallMessageHandler(showFatalMessagesOnly);
}

} // namespace ondix
