/*
 * Builds the report's text view and the find bar below it. Enter in the find box, the two buttons
 * and the shortcuts all lead to findNext, which moves the text view's selection and has showFound
 * write the outcome beside the box. The text view's cursor is the only record of where a search
 * stands, so each search goes on from the last match or from wherever the user has clicked since.
 */
#include "ui/results/reportview.h"

#include <QAction>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>

namespace ondix {

namespace {

QFont reportFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // The system's fixed font comes second, for machines without the first family.
    font.setFamilies({QStringLiteral("DejaVu Sans Mono"), font.family()});
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPixelSize(13);
    return font;
}

// Enter and Shift+Enter in the find box search forward and back.
class FindBox : public QLineEdit
{
public:
    FindBox(ReportView* view, QWidget* parent) : QLineEdit(parent), view_(view) {}

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // Return is the main key, Enter the one on the keypad. Neither is passed on, so QLineEdit
        // emits no returnPressed for them.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            view_->findNext(event->modifiers() & Qt::ShiftModifier);
            return;
        }
        QLineEdit::keyPressEvent(event);
    }

private:
    ReportView* view_;
};

} // namespace

ReportView::ReportView(QWidget* parent) : QWidget(parent)
{
    text_ = new QPlainTextEdit(this);
    text_->setObjectName(QStringLiteral("reportText"));
    text_->setReadOnly(true);
    // Set after setReadOnly, which chooses interaction flags of its own and would overwrite these.
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    text_->setWordWrapMode(QTextOption::NoWrap);
    text_->setFont(reportFont());
    text_->setUndoRedoEnabled(false);

    findBar_ = new QWidget(this);
    findBar_->setObjectName(QStringLiteral("findBar"));
    auto* bar = new QHBoxLayout(findBar_);
    bar->setContentsMargins(0, 2, 0, 0);
    bar->addWidget(new QLabel(tr("Найти:"), findBar_));
    findBox_ = new FindBox(this, findBar_);
    findBox_->setObjectName(QStringLiteral("findBox"));
    findBox_->setClearButtonEnabled(true);
    bar->addWidget(findBox_, 1);
    auto* previous = new QPushButton(tr("Назад"), findBar_);
    auto* next = new QPushButton(tr("Далее"), findBar_);
    previous->setAutoDefault(false);
    next->setAutoDefault(false);
    bar->addWidget(previous);
    bar->addWidget(next);
    findNote_ = new QLabel(findBar_);
    findNote_->setObjectName(QStringLiteral("findNote"));
    bar->addWidget(findNote_);
    auto* close = new QToolButton(findBar_);
    close->setText(QStringLiteral("✕"));
    close->setToolTip(tr("Закрыть поиск (Esc)"));
    bar->addWidget(close);
    findBar_->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(text_, 1);
    layout->addWidget(findBar_);

    connect(next, &QPushButton::clicked, this, [this] { findNext(false); });
    connect(previous, &QPushButton::clicked, this, [this] { findNext(true); });
    connect(close, &QToolButton::clicked, findBar_, &QWidget::hide);
    // textEdited comes from the user's typing only, not from setText, so the note goes once the
    // wanted text is edited.
    connect(findBox_, &QLineEdit::textEdited, this, [this] { findNote_->clear(); });

    auto action = [this](const QList<QKeySequence>& keys, auto slot) {
        auto* a = new QAction(this);
        a->setShortcuts(keys);
        // The keys work while the focus is in this view or a child of it, which also needs the
        // action added to the view. F3 therefore searches for the box's last text even when the
        // bar is hidden.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(a, &QAction::triggered, this, slot);
        addAction(a);
    };
    action(QKeySequence::keyBindings(QKeySequence::FindNext), [this] { findNext(false); });
    action(QKeySequence::keyBindings(QKeySequence::FindPrevious), [this] { findNext(true); });
    action({QKeySequence(Qt::Key_Escape)}, [this] {
        findBar_->hide();
        text_->setFocus();
    });
}

void ReportView::setLines(const QStringList& lines)
{
    // Read before the text is replaced, which sends the view back to the top.
    const int across = text_->horizontalScrollBar()->value();
    const int down = text_->verticalScrollBar()->value();
    text_->setPlainText(lines.join(u'\n'));
    text_->horizontalScrollBar()->setValue(across);
    // A scroll bar limits the value to its range: position 500 in a new text that scrolls only to
    // 300 becomes 300.
    text_->verticalScrollBar()->setValue(down);
}

QString ReportView::text() const
{
    return text_->toPlainText();
}

void ReportView::openFind()
{
    findBar_->show();
    const QString selected = text_->textCursor().selectedText();
    // selectedText marks line breaks with the paragraph separator. A selection over several lines
    // is not taken, and the box keeps its earlier text.
    if (!selected.isEmpty() && !selected.contains(QChar::ParagraphSeparator))
        findBox_->setText(selected);
    findBox_->selectAll();
    findBox_->setFocus();
}

bool ReportView::findNext(bool backward)
{
    const QString wanted = findBox_->text();
    if (wanted.isEmpty()) return false;
    // Without FindCaseSensitively, upper and lower case match each other.
    const QTextDocument::FindFlags flags =
        backward ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    // On success the match becomes the selection, from which the next search starts; on failure
    // the cursor stays put.
    bool found = text_->find(wanted, flags);
    if (!found) {
        // Round the end: from the other end of the text.
        const QTextCursor kept = text_->textCursor();
        QTextCursor from(text_->document());
        from.movePosition(backward ? QTextCursor::End : QTextCursor::Start);
        text_->setTextCursor(from);
        // A lone match that is already selected is found again here, so the result is still true.
        found = text_->find(wanted, flags);
        // The cursor was moved to one end for the second try; without this a failed search would
        // lose the user's selection.
        if (!found) text_->setTextCursor(kept);
    }
    showFound(found);
    return found;
}

void ReportView::showFound(bool found)
{
    // An empty note on success also clears the message of an earlier failure.
    findNote_->setText(found ? QString() : tr("Не найдено"));
}

} // namespace ondix
