#include "ui/results/resultswindow.h"

#include "engine/numbertext.h"
#include "engine/printedreport.h"
#include "ui/common/appicon.h"
#include "ui/results/frequencyplot.h"
#include "ui/results/periodtablemodel.h"
#include "ui/results/reportview.h"
#include "ui/results/savefiles.h"

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSettings>
#include <QStaticText>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace ondix {

namespace {

const QString geometryKey = QStringLiteral("results/geometry");
const QString tabKey = QStringLiteral("results/tab");

enum Tab { PlotTab, TableTab, ReportTab };

// The line above the tabs. Its label is placed by hand: a label in a layout
// asks the whole window to be laid out again whenever its text changes, which
// it does at every close.
class SummaryBar : public QWidget
{
public:
    explicit SummaryBar(QWidget* parent) : QWidget(parent), label_(new QLabel(this))
    {
        label_->setObjectName(QStringLiteral("summary"));
        label_->setTextInteractionFlags(Qt::TextSelectableByMouse);
        setFixedHeight(label_->sizeHint().height() + 4);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    QLabel* label() const { return label_; }

protected:
    void resizeEvent(QResizeEvent*) override { label_->setGeometry(rect()); }

private:
    QLabel* label_;
};

// A cell's text, right-aligned, on the selection's colour when selected; a
// failure in red. Lighter than the style's item, which lays each text out anew
// at every repaint: here each text is laid out once and drawn as static text.
class PeriodCellDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        if (selected) painter->fillRect(option.rect, option.palette.highlight());
        const QString text = index.data().toString();
        QColor ink = option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
        if (text == failure_) ink = selected ? ink : QColor(190, 0, 0);
        painter->setPen(ink);
        painter->setFont(option.font);
        // Laid out once for each text; the texts of a few runs' tables at most.
        if (laidOut_.size() > 4096) laidOut_.clear();
        QStaticText& laid = laidOut_[text];
        if (laid.text().isEmpty() && !text.isEmpty()) {
            laid.setText(text);
            laid.setTextFormat(Qt::PlainText);
            laid.prepare(QTransform(), option.font);
        }
        const QSizeF size = laid.size();
        painter->drawStaticText(
            QPointF(option.rect.right() - 3 - size.width(),
                    option.rect.top() + (option.rect.height() - size.height()) / 2),
            laid);
        if (option.state & QStyle::State_HasFocus) {
            painter->setPen(QPen(option.palette.color(QPalette::Highlight), 1, Qt::DotLine));
            painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        }
    }

private:
    // Looked up once: the language is chosen before any window opens.
    const QString failure_ = failureText();
    mutable QHash<QString, QStaticText> laidOut_;
};

} // namespace

ResultsWindow::ResultsWindow(const ExperimentState& state, const PrintedReport& report,
                             FormulaOfNow formula, ExactOfRun exact, QWidget* parent)
    : QWidget(parent, Qt::Window), state_(state), printed_(report),
      formulaOfNow_(std::move(formula)), exactOfRun_(std::move(exact))
{
    setObjectName(QStringLiteral("ResultsWindow"));
    setWindowTitle(tr("Результаты Ondix1"));
    setWindowIcon(appIcon());

    content_ = new QWidget(this);
    auto* summaryBar = new SummaryBar(content_);
    summary_ = summaryBar->label();
    buildTabs();
    auto* inner = new QVBoxLayout(content_);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->addWidget(summaryBar);
    inner->addWidget(tabs_, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(content_, 1);
    layout->addWidget(buildButtons());

    repaintTimer_.setSingleShot(true);
    connect(&repaintTimer_, &QTimer::timeout, this, &ResultsWindow::releaseRepaint);

    restorePlace();
    refresh();
}

ResultsWindow::~ResultsWindow()
{
    rememberPlace();
}

void ResultsWindow::buildTabs()
{
    tabs_ = new QTabWidget(content_);
    tabs_->setObjectName(QStringLiteral("tabs"));

    plot_ = new FrequencyPlot(tabs_);
    tabs_->addTab(plot_, tr("График"));

    model_ = new PeriodTableModel(this);
    table_ = new QTableView(tabs_);
    table_->setObjectName(QStringLiteral("periodTable"));
    table_->setModel(model_);
    table_->setItemDelegate(new PeriodCellDelegate(table_));
    table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    fitColumns(0, -1);
    // Columns widen to the numbers that come; they narrow again at a new set.
    connect(model_, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { fitColumns(first, last); });
    connect(model_, &QAbstractItemModel::modelReset, this,
            [this] { fitColumns(0, model_->rowCount() - 1); });
    auto* copy = new QAction(tr("Копировать"), table_);
    copy->setShortcuts(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetShortcut);
    connect(copy, &QAction::triggered, this, &ResultsWindow::copySelection);
    table_->addAction(copy);
    table_->setContextMenuPolicy(Qt::ActionsContextMenu);
    tabs_->addTab(table_, tr("Таблица"));

    report_ = new ReportView(tabs_);
    tabs_->addTab(report_, tr("Отчет"));

    connect(tabs_, &QTabWidget::currentChanged, this, &ResultsWindow::showTab);

    // Ctrl+F anywhere in the window finds in the report.
    auto* find = new QAction(this);
    find->setShortcuts(QKeySequence::Find);
    find->setShortcutContext(Qt::WindowShortcut);
    connect(find, &QAction::triggered, this, [this] {
        tabs_->setCurrentIndex(ReportTab);
        report_->openFind();
    });
    addAction(find);
}

QWidget* ResultsWindow::buildButtons()
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto button = [&](const char* name, const QString& caption, bool (ResultsWindow::*save)()) {
        auto* b = new QPushButton(caption, row);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, save] { (this->*save)(); });
        layout->addWidget(b);
    };
    button("saveReport", tr("Сохранить отчет…"), &ResultsWindow::saveReport);
    button("saveTables", tr("Сохранить таблицы CSV…"), &ResultsWindow::saveTables);
    button("savePlot", tr("Сохранить график…"), &ResultsWindow::savePlot);
    layout->addStretch(1);
    return row;
}

// Each column as wide as its name and its widest number among the rows
// first..last; with first = 0, as narrow as that allows.
void ResultsWindow::fitColumns(int first, int last)
{
    const QFontMetrics fm = table_->fontMetrics();
    const int padding = 12;
    QHeaderView* header = table_->horizontalHeader();
    for (int c = 0; c < model_->columnCount(); ++c) {
        int width = first == 0
                        ? fm.horizontalAdvance(PeriodTableModel::columnNames()[c]) + 2 * padding
                        : header->sectionSize(c);
        if (first == 0 && c > 0)
            width = std::max(width, fm.horizontalAdvance(QStringLiteral("0,0000000")) + padding);
        for (int r = first; r <= last; ++r)
            width = std::max(width, fm.horizontalAdvance(model_->cellText(r, c)) + padding);
        if (width != header->sectionSize(c)) header->resizeSection(c, width);
    }
}

void ResultsWindow::refresh()
{
    holdRepaint();
    formula_ = formulaOfNow_();
    periods_ = EvaluatePeriods(state_, formula_);
    exact_.clear();
    exactFailure_.clear();
    if (exactOfRun_ && !periods_.empty()) {
        ExactExperiment exact = exactOfRun_(formula_, std::int32_t(periods_.size()));
        exact_ = std::move(exact.rows);
        exactFailure_ = exact.failure.trimmed();
    }
    summary_->setText(summary());
    showTab(tabs_->currentIndex());
}

// Only the tab in view takes the new values in; the others do when shown.
void ResultsWindow::showTab(int tab)
{
    switch (tab) {
    case PlotTab:
        plot_->setPeriods(periods_, formula_, exact_);
        break;
    case TableTab:
        model_->setPeriods(periods_, exact_);
        break;
    case ReportTab:
        showReportText();
        break;
    }
}

// The first refresh after a quiet interval is painted at once; those that
// follow within the interval are painted together at its end.
void ResultsWindow::holdRepaint()
{
    if (held_) return;
    if (!sinceRepaint_.isValid() || sinceRepaint_.elapsed() >= repaintInterval) {
        sinceRepaint_.start();
        return;
    }
    held_ = true;
    content_->setUpdatesEnabled(false);
    repaintTimer_.start(int(repaintInterval - sinceRepaint_.elapsed()));
}

void ResultsWindow::releaseRepaint()
{
    if (!held_) return;
    held_ = false;
    content_->setUpdatesEnabled(true); // repaints the content
    sinceRepaint_.start();
}

QString ResultsWindow::summary() const
{
    const std::vector<PeriodValues>& p = periods();
    const bool failed = !p.empty() && p.back().failed();
    const int whole = int(p.size()) - (failed ? 1 : 0);
    const QString formula = formulaCaption(formula_);
    QString text;
    if (whole == 0)
        text = failed ? tr("Нет периодов с законченным приемом по формуле %1").arg(formula)
                      : tr("Нет периодов с законченным приемом");
    else if (whole == 1)
        //: %1: the formula's name, as its option shows it.
        text = tr("Период 1 по формуле %1").arg(formula);
    else
        //: %1: the last period's number, %2: the formula's name.
        text = tr("Периоды 1–%1 по формуле %2").arg(QString::number(whole), formula);
    if (failed)
        //: After the periods shown: %1 the period whose evaluation failed.
        text += tr("; период %1: ошибка в расчете, на нем отчет прерывается")
                    .arg(QString::number(p.back().i));
    if (!exactFailure_.isEmpty()) {
        //: After the periods shown: %1 the message of the exact experiment's failure.
        text += tr("; точное решение: %1").arg(exactFailure_);
    } else if (const std::optional<StepError> worst = largestStepError(p, exact_)) {
        //: After the periods shown: the largest relative difference between the
        //: observed frequency v and the exact one v*, %1, in period %2.
        text += tr("; наибольшая ошибка шага |v − v*|/v* = %1 (период %2)")
                    .arg(numberText(worst->error), QString::number(worst->i));
    }
    return text;
}

void ResultsWindow::showReportText()
{
    if (reportTaken_ && reportShown_ == printed_.revision()) return;
    report_->setLines(printed_.lines());
    reportShown_ = printed_.revision();
    reportTaken_ = true;
}

void ResultsWindow::copySelection()
{
    const QString text = model_->tabSeparated(table_->selectionModel()->selectedIndexes());
    if (!text.isEmpty()) QGuiApplication::clipboard()->setText(text);
}

bool ResultsWindow::saveReport()
{
    return saveReportAs(this, printed_);
}

bool ResultsWindow::saveTables()
{
    return saveTablesAs(this, state_);
}

bool ResultsWindow::savePlot()
{
    const auto choice = askSaveFile(this, tr("Сохранить график"), tr("Ondix-график"),
                                    {{QStringLiteral("PNG (*.png)"), QStringLiteral("png")},
                                     {QStringLiteral("SVG (*.svg)"), QStringLiteral("svg")}});
    if (!choice) return false;
    const bool svg = choice->kind == 1;
    return saveWithMessage(this, choice->path, [this, svg](QIODevice& device) {
        return svg ? plot_->writeSvg(device) : plot_->writePng(device);
    });
}

void ResultsWindow::closeEvent(QCloseEvent* event)
{
    rememberPlace();
    event->accept();
}

void ResultsWindow::rememberPlace()
{
    QSettings settings;
    settings.setValue(geometryKey, saveGeometry());
    settings.setValue(tabKey, tabs_->currentIndex());
}

void ResultsWindow::restorePlace()
{
    QSettings settings;
    if (!restoreGeometry(settings.value(geometryKey).toByteArray())) resize(920, 620);
    const int tab = settings.value(tabKey, int(PlotTab)).toInt();
    if (tab >= 0 && tab < tabs_->count()) tabs_->setCurrentIndex(tab);
}

} // namespace ondix
