#pragma once

#include <QStringList>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace ondix {

// The whole report as text: read-only, in a fixed-pitch font so that its
// columns line up, never wrapped, scrolled both ways. openFind opens a find
// bar under it (the results window does at Ctrl+F): Enter (or F3) finds the
// next match, Shift+Enter (Shift+F3) the previous one, wrapping round the
// text; Escape closes the bar.
class ReportView : public QWidget
{
    Q_OBJECT

public:
    explicit ReportView(QWidget* parent = nullptr);

    // The lines shown; the scroll position stays where it was when it can.
    void setLines(const QStringList& lines);
    QString text() const;

    QPlainTextEdit* textView() const { return text_; }
    QLineEdit* findBox() const { return findBox_; }

    // Opens the find bar with its text selected.
    void openFind();
    // Selects the next (or previous) match of the find box's text, from the
    // selection on, round the end; false when the text has none.
    bool findNext(bool backward = false);

private:
    void showFound(bool found);

    QPlainTextEdit* text_ = nullptr;
    QWidget* findBar_ = nullptr;
    QLineEdit* findBox_ = nullptr;
    QLabel* findNote_ = nullptr;
};

} // namespace ondix
