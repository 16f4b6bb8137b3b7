#pragma once

#include <QString>
#include <QWidget>

class QTextBrowser;

namespace ondix {

// «Как пользоваться»: how to work with the program, from the first
// experiment to the keys, in the installed language. Beside the About
// window's help text, which is the program's own and stays as it is.
class HowToWindow : public QWidget
{
    Q_OBJECT

public:
    explicit HowToWindow(QWidget* parent = nullptr);

    // The page as HTML: its sections, each a heading and its paragraphs.
    static QString page();

    QTextBrowser* browser() const { return browser_; }

private:
    QTextBrowser* browser_ = nullptr;
};

} // namespace ondix
