#pragma once

#include <QString>

namespace ondix {

// Text for a one-line message: line breaks, tabs, other control characters,
// invisible format marks and the backslash written as escapes (\n, \t, \x1b,
// \u202e, \\), so that what a user typed or a file holds cannot break or
// recolour the line. Every text a message of either program echoes (an
// argument, a file name, a member name, a value) goes through it.
QString escapedForMessage(const QString& text);

// Standard error carries a program's own lines only: the toolkit's warnings
// ("XDG_RUNTIME_DIR not set", "QVariant::load: unknown user type" from a
// damaged settings file) say nothing the user can act on. A fatal message
// ends the program, so that one is shown, escaped, after "program: ".
// `program` must live as long as the program.
void keepQtMessagesOffStandardError(const char* program);

} // namespace ondix
