#pragma once

#include <QString>
#include <QWidget>

namespace ondix {

class MultiLineTextBox;

// The About window: the help text in an editable box, two labels and a close
// button. Closing the window deletes it, edits included.
class Form2 : public QWidget
{
    Q_OBJECT

public:
    explicit Form2(QWidget* parent = nullptr);
    ~Form2() override;

    // Creates and shows the one About window, or brings the open one forward.
    static Form2* showInstance();
    // The open window, or nullptr.
    static Form2* openInstance();
    // Closes the open window, if any.
    static void closeInstance();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Load();

    QString helpText;
    MultiLineTextBox* Text1 = nullptr;
};

// What the main window calls: show (create or bring forward), close if open,
// and whether the window is open.
void showAbout();
void closeAbout();
bool isAboutOpen();

} // namespace ondix
