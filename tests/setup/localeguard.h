#pragma once

#include <QLocale>

namespace ondixtest {

inline const QLocale russian(QLocale::Russian, QLocale::Russia);
inline const QLocale english(QLocale::English, QLocale::UnitedStates);
inline const QLocale german(QLocale::German, QLocale::Germany);

// The user's locale for one scope; the Russian one of the test main after it.
class UserLocale
{
public:
    explicit UserLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    ~UserLocale() { QLocale::setDefault(russian); }
    UserLocale(const UserLocale&) = delete;
    UserLocale& operator=(const UserLocale&) = delete;
};

} // namespace ondixtest
