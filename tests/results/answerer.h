#pragma once

#include "engine/messages.h"
#include "tests/support/guiapp.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>

namespace ondixtest {

// Answers what the main window and the results window put up modally, and
// records it: the continue question by the next of the given replies ('y' or
// 'n'; No once they are used up, as the batch runner's --answers), a question
// whether to replace a file by Yes, a message by OK, and a save dialog by the
// next of the given files (an empty path cancels).
class Answerer : public QObject
{
public:
    struct File
    {
        QString path;        // empty: cancel
        QString filter = {}; // empty: the one the dialog proposes
    };
    struct Dialog
    {
        QString caption, folder, proposedName, filter;
        QStringList filters;
        QString nameAfterFilter = {}; // proposed once the answer's filter is chosen
    };
    struct Message
    {
        QString title, text;
    };

    Answerer()
    {
        guiApp();
        // The timer runs inside the modal box's own event loop.
        connect(&timer_, &QTimer::timeout, this, &Answerer::poll);
        timer_.start(1);
    }

    QString replies;
    QList<File> files;

    QList<Dialog> dialogs;
    QList<Message> messages;
    int questions = 0, replaceQuestions = 0;

private:
    void poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) return;
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            answer(box);
        else if (auto* dialog = qobject_cast<QFileDialog*>(modal))
            answer(dialog);
    }

    void answer(QMessageBox* box)
    {
        if (box->text() == ondix::messages::continueQuestion()) {
            const bool yes = questions < replies.size() && replies[questions] == u'y';
            ++questions;
            box->button(yes ? QMessageBox::Yes : QMessageBox::No)->click();
        } else if (QAbstractButton* yes = box->button(QMessageBox::Yes)) {
            ++replaceQuestions;
            yes->click();
        } else {
            messages.append({box->windowTitle(), box->text()});
            box->accept();
        }
    }

    void answer(QFileDialog* dialog)
    {
        dialogs.append({dialog->windowTitle(), dialog->directory().absolutePath(),
                        QFileInfo(dialog->selectedFiles().value(0)).fileName(),
                        dialog->selectedNameFilter(), dialog->nameFilters()});
        const File file = files.isEmpty() ? File{} : files.takeFirst();
        if (file.path.isEmpty()) {
            dialog->reject();
            return;
        }
        if (!file.filter.isEmpty()) {
            dialog->selectNameFilter(file.filter);
            // As when the user chooses it: the dialog hears of the choice.
            emit dialog->filterSelected(file.filter);
            dialogs.last().nameAfterFilter = QFileInfo(dialog->selectedFiles().value(0)).fileName();
        }
        dialog->selectFile(file.path);
        // The dialog's own accept, through QDialog where it is public, and
        // after this poll: a timer does not fire inside its own handler, and
        // the question whether to replace the file needs it.
        QMetaObject::invokeMethod(
            dialog, [dialog] { static_cast<QDialog*>(dialog)->accept(); }, Qt::QueuedConnection);
    }

    QTimer timer_;
};

} // namespace ondixtest
