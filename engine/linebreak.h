#pragma once

#include <QString>

namespace ondix {

// The line break of the texts printed on the report panel and of the help
// text: each CR LF starts a new line at the left edge.
inline const QString crlf = QStringLiteral("\r\n");

} // namespace ondix
