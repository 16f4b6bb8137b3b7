#include <QLocale>
#include <gtest/gtest.h>

// Numbers are read and written in the user's locale; the tests pin the Russian
// one, whose decimal separator is a comma. Tests that need a GUI application
// create it themselves (see guiapp.h).
int main(int argc, char** argv)
{
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
