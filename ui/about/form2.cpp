/*
 * Builds the help window at a fixed size with its controls at fixed places, and fills the text box
 * from buildHelpText. The constructor calls Load last, because Load writes into Text1, which must
 * exist by then. The button and Escape both end in QWidget::close.
 */
#include "ui/about/form2.h"

#include "engine/linebreak.h"
#include "ui/about/helptext.h"
#include "ui/common/appicon.h"
#include "ui/common/controls.h"
#include "ui/common/dialogfont.h"
#include "ui/common/multilinetextbox.h"
#include "ui/common/twips.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>

namespace ondix {

Form2::Form2(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(tr("About Ondix1"));
    setWindowIcon(appIcon());
    setFixedSize(px(6345), px(4095));
    move(px(210), px(945));
    setFont(dialogFont(10));

    Text1 = new MultiLineTextBox(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(twipsRect(0, 0, 6315, 3375));
    // Lines wrap at the box's width, so the horizontal bar can stay off without putting the ends
    // of long lines out of reach.
    Text1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab moves on to the button instead of typing a tab into the text.
    Text1->setTabChangesFocus(true);
    Text1->setAccessibleName(tr("Справка"));
    Text1->setAccessibleDescription(
        tr("Что показывает эксперимент, формулы, данные по умолчанию, обозначения "
           "рисунка и отчета, управление программой и калькулятором"));

    // The labels and the button are children of the window, which deletes them. Only Text1 is kept
    // as a member, since Load needs it after the controls are made.
    auto* Label2 =
        new QLabel(tr("Программа распространяется свободно, без каких-либо гарантий."), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(twipsRect(0, 3390, 6255, 255));

    auto* Label1 = new QLabel(tr("Вопросы и замечания: через трекер задач проекта Ondix"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(twipsRect(120, 3640, 4815, 415));
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto* Command1 = new CommandButton(tr("&Закрыть"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(twipsRect(5040, 3720, 1215, 300));
    Command1->setToolTip(tr("Закрыть справку (Esc)"));
    connect(Command1, &QPushButton::clicked, this, &QWidget::close);
    // Escape closes the window, as the button does.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // A shortcut's default context is its window, so Escape works while the text box has the
    // focus.
    connect(escape, &QShortcut::activated, this, &QWidget::close);

    setTabOrder(Text1, Command1);
    Text1->setFocus();

    Load();
}

Form2::~Form2() = default;

void Form2::Load()
{
    helpText = buildHelpText();
    // Each CR LF pair becomes one line break of the box.
    QString shown = helpText;
    // The replacement works on a copy, so helpText keeps its CR LF pairs.
    shown.replace(crlf, QStringLiteral("\n"));
    Text1->setPlainText(shown);
    // The cursor goes to the start too, so that arrow keys and typing begin in the part that is
    // shown.
    Text1->moveCursor(QTextCursor::Start);
    Text1->verticalScrollBar()->setValue(0);
}

} // namespace ondix
