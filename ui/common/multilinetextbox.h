#pragma once

#include <QPlainTextEdit>

class QMimeData;

namespace ondix {

// The program's multi-line text box. A paste, a middle-click paste or a drop
// takes text only, and refuses data that holds none: the toolkit's own box
// crashes when it is handed clipboard data without any format, which is what
// an empty clipboard gives under X11.
class MultiLineTextBox : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit MultiLineTextBox(QWidget* parent = nullptr);

    // True when the data holds text that is not empty.
    static bool holdsText(const QMimeData* source);

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
};

} // namespace ondix
