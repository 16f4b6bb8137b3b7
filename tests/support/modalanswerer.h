#pragma once

#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

namespace ondixtest {

// Answers the program's modal message boxes as they come up and records each
// one. The given answers are used in order; a box beyond them is closed with
// its escape button (OK for a message, No for a question), so that a wrong run
// cannot hang the test. Makes the GUI application if there is none yet.
class ModalAnswerer : public QObject
{
public:
    struct Box
    {
        QString title, text;
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons buttons;
    };

    explicit ModalAnswerer(QList<QMessageBox::StandardButton> answers = {});

    QList<Box> boxes;
    // Called with each box up, before it is answered.
    std::function<void()> onBox;

private:
    void poll();

    QList<QMessageBox::StandardButton> answers_;
    QTimer timer_;
};

} // namespace ondixtest
