#pragma once

#include <QString>
#include <QWidget>

namespace ondix {

class MultiLineTextBox;

// The About window: the help text in an editable box, two labels and a close
// button. Made anew each time it opens, so that the text shows without the
// edits of an earlier opening.
class Form2 : public QWidget
{
    Q_OBJECT

public:
    explicit Form2(QWidget* parent = nullptr);
    ~Form2() override;

private:
    void Load();

    QString helpText;
    MultiLineTextBox* Text1 = nullptr;
};

} // namespace ondix
