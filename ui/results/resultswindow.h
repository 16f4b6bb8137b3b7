#pragma once

#include "engine/exactexperiment.h"
#include "engine/periodvalues.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

class QLabel;
class QTabWidget;
class QTableView;

namespace ondix {

class FrequencyPlot;
class PeriodTableModel;
class PrintedReport;
class ReportView;

// «Результаты Ondix1»: what the experiment has found, period by period. Three
// tabs: «График» (the observed and the computed frequencies and their relative
// difference), «Таблица» (the values of each period), «Отчет» (the last run's
// report as printed). It shows the periods whose reception has ended, 1 ..
// lastClosed - 1, evaluated by the report's own code on a copy of the state,
// with the formula of the moment it is refreshed; the main window refreshes
// it at every close of a period and after every report, never at a plain step.
//
// Modeless, resizable; its size, place and open tab are remembered between
// program starts. The state and the printed report belong to the main window,
// which outlives this window (it owns it through its WindowSet).
class ResultsWindow : public QWidget
{
    Q_OBJECT

public:
    using FormulaOfNow = std::function<FormulaChoice()>;
    // The exact experiment of the run's inputs with that formula, to that
    // many periods; without it the window shows no exact values.
    using ExactOfRun = std::function<ExactExperiment(FormulaChoice, std::int32_t periods)>;

    ResultsWindow(const ExperimentState& state, const PrintedReport& report, FormulaOfNow formula,
                  ExactOfRun exact = {}, QWidget* parent = nullptr);
    ~ResultsWindow() override;

    // Evaluates the periods closed so far and shows them; takes the printed
    // report in when it has changed. The values are taken in at once; the
    // screen follows at most every repaintInterval, so that a fast run, which
    // closes many periods a second, does not spend its time repainting.
    void refresh();
    static constexpr int repaintInterval = 200; // ms
    // Whether a repaint is held back until the interval has passed.
    bool repaintHeld() const { return held_; }

    // The buttons under the tabs; true when a file was written.
    bool saveReport();
    bool saveTables();
    bool savePlot();

    // The periods as evaluated at the last refresh; the tab in view shows them.
    const std::vector<PeriodValues>& periods() const { return periods_; }
    // The exact experiment of the same periods, and its failure if any.
    const std::vector<PeriodValues>& exactPeriods() const { return exact_; }
    FormulaChoice formula() const { return formula_; }
    FrequencyPlot* plot() const { return plot_; }
    PeriodTableModel* tableModel() const { return model_; }
    QTableView* tableView() const { return table_; }
    ReportView* reportView() const { return report_; }
    QTabWidget* tabs() const { return tabs_; }
    QString summary() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildTabs();
    QWidget* buildButtons();
    void copySelection();
    void fitColumns(int first, int last);
    void showTab(int tab);
    void showReportText();
    void rememberPlace();
    void restorePlace();
    void holdRepaint();
    void releaseRepaint();

    const ExperimentState& state_;
    const PrintedReport& printed_;
    const FormulaOfNow formulaOfNow_;
    const ExactOfRun exactOfRun_;
    FormulaChoice formula_;
    std::vector<PeriodValues> periods_;
    std::vector<PeriodValues> exact_;
    QString exactFailure_;

    QWidget* content_ = nullptr; // the summary and the tabs
    QLabel* summary_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    FrequencyPlot* plot_ = nullptr;
    QTableView* table_ = nullptr;
    PeriodTableModel* model_ = nullptr;
    ReportView* report_ = nullptr;
    // The printed report's revision that the report tab shows; it takes a new
    // one in when it is shown.
    std::uint64_t reportShown_ = 0;
    bool reportTaken_ = false;
    // The repaints of the content: the last one, and the one held back.
    QElapsedTimer sinceRepaint_;
    QTimer repaintTimer_;
    bool held_ = false;
};

} // namespace ondix
