#include "resultswindow.h"

#include "appicon.h"
#include "frequencyplot.h"
#include "periodtablemodel.h"
#include "printedreport.h"
#include "reportview.h"
#include "savefiles.h"

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace ondix {

namespace {

const QString geometryKey = QStringLiteral("results/geometry");
const QString tabKey = QStringLiteral("results/tab");

enum Tab { PlotTab, TableTab, ReportTab };

// The table copies its selection in its own way: Ctrl+C (or the platform's
// copy key) is the view's own key, which would copy the current cell's text.
class PeriodTableView : public QTableView
{
public:
    PeriodTableView(std::function<void()> copy, QWidget* parent)
        : QTableView(parent), copy_(std::move(copy))
    {
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->matches(QKeySequence::Copy)) {
            copy_();
            event->accept();
            return;
        }
        QTableView::keyPressEvent(event);
    }

private:
    std::function<void()> copy_;
};

} // namespace

ResultsWindow::ResultsWindow(const ExperimentState& state, const PrintedReport& report,
                             FormulaOfNow formula, QWidget* parent)
    : QWidget(parent, Qt::Window), state_(state), printed_(report),
      formulaOfNow_(std::move(formula))
{
    setObjectName(QStringLiteral("ResultsWindow"));
    setWindowTitle(QStringLiteral("Результаты Ondix1"));
    setWindowIcon(appIcon());

    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("summary"));
    summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    buildTabs();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(summary_);
    layout->addWidget(tabs_, 1);
    layout->addWidget(buildButtons());

    restorePlace();
    refresh();
}

ResultsWindow::~ResultsWindow()
{
    rememberPlace();
}

void ResultsWindow::buildTabs()
{
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("tabs"));

    plot_ = new FrequencyPlot(tabs_);
    tabs_->addTab(plot_, QStringLiteral("График"));

    model_ = new PeriodTableModel(this);
    table_ = new PeriodTableView([this] { copySelection(); }, tabs_);
    table_->setObjectName(QStringLiteral("periodTable"));
    table_->setModel(model_);
    table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setDefaultSectionSize(118);
    table_->horizontalHeader()->resizeSection(0, 44);
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    auto* copy = new QAction(QStringLiteral("Копировать"), table_);
    copy->setShortcuts(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetShortcut);
    connect(copy, &QAction::triggered, this, &ResultsWindow::copySelection);
    table_->addAction(copy);
    table_->setContextMenuPolicy(Qt::ActionsContextMenu);
    tabs_->addTab(table_, QStringLiteral("Таблица"));

    report_ = new ReportView(tabs_);
    tabs_->addTab(report_, QStringLiteral("Отчет"));

    connect(tabs_, &QTabWidget::currentChanged, this, [this](int tab) {
        if (tab == ReportTab) showReportText();
    });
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
    button("saveReport", QStringLiteral("Сохранить отчет…"), &ResultsWindow::saveReport);
    button("saveTables", QStringLiteral("Сохранить таблицы CSV…"), &ResultsWindow::saveTables);
    button("savePlot", QStringLiteral("Сохранить график…"), &ResultsWindow::savePlot);
    layout->addStretch(1);
    return row;
}

void ResultsWindow::refresh()
{
    formula_ = formulaOfNow_();
    const std::vector<PeriodValues> periods = EvaluatePeriods(state_, formula_);
    model_->setPeriods(periods);
    plot_->setPeriods(periods, formula_);
    summary_->setText(summary());
    if (tabs_->currentIndex() == ReportTab) showReportText();
}

const std::vector<PeriodValues>& ResultsWindow::periods() const
{
    return model_->periods();
}

QString ResultsWindow::summary() const
{
    const std::vector<PeriodValues>& p = periods();
    const bool failed = !p.empty() && p.back().failed();
    const int whole = int(p.size()) - (failed ? 1 : 0);
    QString text;
    if (whole == 0)
        text = QStringLiteral("Нет периодов с законченным приемом");
    else if (whole == 1)
        text = QStringLiteral("Период 1");
    else
        text = QStringLiteral("Периоды 1–") + QString::number(whole);
    if (whole > 0 || failed) text += QStringLiteral(" по формуле ") + formulaName(formula_);
    if (failed)
        text += QStringLiteral("; период ") + QString::number(p.back().i) +
                QStringLiteral(": ошибка в расчете, на нем отчет прерывается");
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
    const auto choice =
        askSaveFile(this, QStringLiteral("Сохранить график"), QStringLiteral("Ondix-график"),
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
    ProgramSettings settings;
    settings.setValue(geometryKey, saveGeometry());
    settings.setValue(tabKey, tabs_->currentIndex());
}

void ResultsWindow::restorePlace()
{
    ProgramSettings settings;
    if (!restoreGeometry(settings.value(geometryKey).toByteArray())) resize(920, 620);
    const int tab = settings.value(tabKey, int(PlotTab)).toInt();
    if (tab >= 0 && tab < tabs_->count()) tabs_->setCurrentIndex(tab);
}

} // namespace ondix
