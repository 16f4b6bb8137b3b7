#include "engine/numbertext.h"
#include "engine/periodvalues.h"
#include "engine/records.h"
#include "tests/results/resultsfixture.h"
#include "ui/results/frequencyplot.h"
#include "ui/results/periodtablemodel.h"
#include "ui/results/reportview.h"

#include <QAbstractButton>
#include <QAction>
#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QFontInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextBlock>
#include <cmath>

using namespace ondix;

namespace ondixtest {
namespace {

using Step = PeriodValues::Step;

struct ModeCase
{
    const char* name;
    QStringList args;
    FormulaChoice formula;
};

// Five manual closes without display; the fifth No stops the run with a
// report of periods 1..4.
const ModeCase modeCases[] = {
    {"Retarded", {}, {FormulaMode::Retarded, false, false}},
    {"Lorentz", {"--formula", "lorentz"}, {FormulaMode::Lorentz, false, false}},
    {"ShockWave", {"--formula", "shockwave"}, {FormulaMode::ShockWave, false, false}},
    {"ShockWavePlusK",
     {"--formula", "shockwave", "--plus-k"},
     {FormulaMode::ShockWave, true, false}},
    {"ShockWavePlusL",
     {"--formula", "shockwave", "--plus-l"},
     {FormulaMode::ShockWave, false, true}},
};

QStringList fiveCloses(const QStringList& mode)
{
    return QStringList{"--set", "Text10=0", "--answers", "yyyy"} + mode;
}

int column(const char* name)
{
    return int(PeriodTableModel::columnNames().indexOf(QString::fromLatin1(name)));
}

// The relative difference in percent, for every observed frequency but zero.
TEST(PlotSeries, DifferenceIsInPercentOfTheObservedFrequencyUnlessItIsZero)
{
    const struct
    {
        double v, v1;
        bool shown;
        double percent;
    } cases[] = {{1, 1.25, true, 25},
                 {2, 1.5, true, -25},
                 {0.5, 0.5, true, 0},
                 {0, 0.2, false, 0},
                 {0, 0, false, 0}};
    std::vector<PeriodValues> periods;
    for (const auto& c : cases) {
        PeriodValues& p = periods.emplace_back();
        p.i = std::int32_t(periods.size());
        p.v = c.v, p.v1n = c.v1, p.v1k = c.v1, p.v1 = c.v1;
        p.reached = PeriodValues::Step::Done;
    }
    const PlotSeries s = plotSeries(periods);
    EXPECT_EQ(s.computed.size(), qsizetype(std::size(cases)));
    QList<QPointF> expected;
    for (std::size_t n = 0; n < std::size(cases); ++n)
        if (cases[n].shown) expected.append({double(n + 1), cases[n].percent});
    EXPECT_EQ(s.difference, expected);
    // The exact experiment's difference by the same rule.
    EXPECT_EQ(plotSeries(periods, periods).exactDifference, expected);
}

// The markers of the observed frequency shrink on a plot of more than 50
// periods, where full-size ones would run together: a circle of radius 3 (and
// its 0.4 of edge) up to 50, of 1.8 beyond.
TEST(FrequencyPlotMarkers, AreSmallerBeyondFiftyPeriods)
{
    const struct
    {
        int last;
        const char *radius, *other;
    } cases[] = {{50, " r=\"3.4\"", " r=\"2.2\""}, {51, " r=\"2.2\"", " r=\"3.4\""}};
    for (const auto& c : cases) {
        std::vector<PeriodValues> periods;
        for (int i = 1; i <= c.last; ++i) {
            PeriodValues& p = periods.emplace_back();
            p.i = i;
            p.v = 1 + 0.01 * i;
            p.reached = PeriodValues::Step::v1n; // v only
        }
        guiApp();
        FrequencyPlot plot;
        plot.setPeriods(periods, FormulaChoice{});
        QBuffer svg;
        ASSERT_TRUE(svg.open(QIODevice::WriteOnly));
        ASSERT_TRUE(plot.writeSvg(svg));
        // One for each period, and the legend's.
        EXPECT_EQ(svg.data().count(c.radius), c.last + 1) << c.last;
        EXPECT_FALSE(svg.data().contains(c.other)) << c.last;
    }
}

// A period whose records could not be cut for show: its angles, read before
// anything is computed, still show; each record shows the failure, and the
// values computed from them are empty.
TEST(PeriodTable, APeriodWhoseRecordsFailedShowsItsAnglesAndTheFailure)
{
    PeriodValues row;
    row.i = 3;
    row.Q = 10.5, row.Qn1 = 20.25, row.Qn2 = 30.125;
    row.reached = PeriodValues::Step::Records;
    PeriodTableModel model;
    model.setPeriods({row});
    const struct
    {
        const char* column;
        QString text;
    } cells[] = {
        {"i", "3"},        {"Q", "10,5"},     {"Qn1", "20,25"},  {"Qn2", "30,125"},
        {"Tn2", "ошибка"}, {"Tk1", "ошибка"}, {"Xk1", "ошибка"}, {"Yk1", "ошибка"},
        {"dT", ""},        {"v", ""},         {"v1n", ""},       {"v1k", ""},
        {"v1", ""},
    };
    for (const auto& c : cells)
        EXPECT_EQ(model.cellText(0, column(c.column)), c.text) << c.column;
}

// New values replace the old in every row, the last and only one too, and a
// copy holds every row between the selection's first and last, in whatever
// order the selection names its cells.
TEST(PeriodTable, ShowsNewValuesAndCopiesTheSelectionInAnyOrder)
{
    const auto periods = [](std::initializer_list<double> values) {
        std::vector<PeriodValues> rows;
        for (const double v : values) {
            PeriodValues& p = rows.emplace_back();
            p.i = std::int32_t(rows.size());
            p.v = v, p.v1n = v, p.v1k = v, p.v1 = v;
            p.reached = PeriodValues::Step::Done;
        }
        return rows;
    };
    PeriodTableModel model;
    model.setPeriods(periods({1.5}));
    model.setPeriods(periods({2.5})); // another formula: the same period, a new value
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.cellText(0, column("v1")), "2,5");
    model.setPeriods(periods({2.5, 3.5, 4.5}));
    model.setPeriods(periods({2.5, 3.5, 5.5}));
    EXPECT_EQ(model.cellText(2, column("v1")), "5,5");

    const int v1 = column("v1");
    const QModelIndexList bottomUp = {model.index(2, v1), model.index(0, v1)};
    EXPECT_EQ(model.tabSeparated(bottomUp), "2,5\n\n5,5\n");
}

// The line above the tabs counts the periods whose reception has ended: none,
// one, or a range.
TEST_F(ResultsTest, SummaryCountsThePeriodsShown)
{
    ResultsWindow* w = openResults();
    play(fiveCloses({}));
    ExperimentState& s = form->state();
    ASSERT_EQ(s.lastClosed, 5);
    const struct
    {
        std::int32_t lastClosed;
        const char* summary;
    } cases[] = {
        {1, "Нет периодов с законченным приемом"},
        {2, "Период 1 по формуле Кварена"},
        {3, "Периоды 1–2 по формуле Кварена"},
        {5, "Периоды 1–4 по формуле Кварена"},
    };
    for (const auto& c : cases) {
        s.lastClosed = c.lastClosed;
        w->refresh();
        const QString summary = w->summary();
        EXPECT_TRUE(summary.startsWith(QString::fromUtf8(c.summary))) << c.lastClosed;
        if (c.lastClosed < 2) {
            EXPECT_EQ(summary, QString::fromUtf8(c.summary));
            continue;
        }
        // Then the largest step error of the periods shown: a few dt / dT
        // with dt = 1E-3 s and dT about 4 s, never 0.
        const QString tail = summary.mid(QString::fromUtf8(c.summary).size());
        const QString lead = "; наибольшая ошибка шага |v − v*|/v* = ";
        ASSERT_TRUE(tail.startsWith(lead)) << tail.toStdString();
        const QString number = tail.mid(lead.size()).section(' ', 0, 0);
        const double error = readNumber(number).value();
        EXPECT_GT(error, 0) << c.lastClosed;
        EXPECT_LT(error, 3 * 1e-3 / 3.5) << c.lastClosed;
        EXPECT_TRUE(tail.endsWith(")")) << tail.toStdString();
    }
}

// Beside the stepped periods the window shows the exact experiment of the
// start's inputs: the table's v*, v1* and (v - v*)/v*, the plot's v* and the
// formula's own error. It follows the texts the start read, not the boxes.
TEST_F(ResultsTest, ShowsTheExactExperimentBesideTheStepped)
{
    ResultsWindow* w = openResults();
    play(fiveCloses({}));
    ASSERT_EQ(form->state().lastClosed, 5);
    const auto check = [&] {
        w->tabs()->setCurrentIndex(1);
        const PeriodTableModel* t = w->tableModel();
        ASSERT_EQ(t->rowCount(), 4);
        for (int r = 0; r < 4; ++r) {
            const double v = readNumber(t->fullText(r, column("v"))).value();
            const double vx = readNumber(t->fullText(r, column("v*"))).value();
            const double v1x = readNumber(t->fullText(r, column("v1*"))).value();
            const double step = readNumber(t->fullText(r, column("(v-v*)/v*"))).value();
            EXPECT_NEAR(vx, v, 3 * 1e-3 / 3.5 * vx) << r;
            EXPECT_NEAR(v1x, readNumber(t->fullText(r, column("v1"))).value(), 1e-3) << r;
            EXPECT_DOUBLE_EQ(step, (v - vx) / vx) << r;
            EXPECT_NE(step, 0) << r;
        }
        w->tabs()->setCurrentIndex(0);
        const PlotSeries& p = w->plot()->series();
        ASSERT_EQ(p.exact.size(), 4);
        ASSERT_EQ(p.exactDifference.size(), 4);
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(p.exact[k].x(), k + 1);
            EXPECT_NEAR(p.exactDifference[k].y(), p.difference[k].y(), 0.1) << k; // percent
            EXPECT_NE(p.exactDifference[k].y(), p.difference[k].y()) << k;
        }
    };
    check();
    const QString before = w->tableModel()->fullText(0, column("v*"));
    QLineEdit* text1 = control<QLineEdit>("Text1");
    ASSERT_NE(text1, nullptr);
    text1->setText("200");
    w->refresh();
    check();
    EXPECT_EQ(w->tableModel()->fullText(0, column("v*")), before);
}

TEST_F(ResultsTest, SeriesAndTableAreThePeriodTablesInEveryMode)
{
    ResultsWindow* w = openResults();
    for (const ModeCase& m : modeCases) {
        SCOPED_TRACE(m.name);
        play(fiveCloses(m.args));
        const ExperimentState& s = form->state();
        ASSERT_EQ(s.lastClosed, 5);
        ASSERT_TRUE(answerer.messages.isEmpty());
        answerer.questions = 0;

        EXPECT_EQ(w->formula(), m.formula);
        // The tab in view has the values; the other takes them in when shown.
        w->tabs()->setCurrentIndex(0);
        EXPECT_EQ(w->plot()->formula(), m.formula);
        w->tabs()->setCurrentIndex(1);
        EXPECT_TRUE(w->summary().startsWith("Периоды 1–4 по формуле " + formulaCaption(m.formula)));
        const PlotSeries& p = w->plot()->series();
        const PeriodTableModel& t = *w->tableModel();
        ASSERT_EQ(t.rowCount(), 4);
        ASSERT_EQ(p.observed.size(), 4);
        ASSERT_EQ(p.computed.size(), 4);
        ASSERT_EQ(p.difference.size(), 4);
        for (int i = 1; i <= 4; ++i) {
            const double v = observedFrequency(s, i).value();
            const double v1 = s.v1(i).value();
            EXPECT_EQ(p.observed[i - 1], QPointF(i, v));
            EXPECT_EQ(p.computed[i - 1], QPointF(i, v1));
            EXPECT_EQ(p.start[i - 1], QPointF(i, s.v1n(i).value()));
            EXPECT_EQ(p.end[i - 1], QPointF(i, s.v1k(i).value()));
            EXPECT_EQ(p.difference[i - 1], QPointF(i, (v1 - v) / v * 100));

            // The cells as the report prints the values: times and places cut
            // to six decimals.
            auto cut = [](Real x) { return numberText(cutDecimals(x, 1000000)); };
            const std::pair<const char*, QString> cells[] = {
                {"i", QString::number(i)},     {"Q", numberText(s.Q(i))},
                {"Qn1", numberText(s.Qn1(i))}, {"Qn2", numberText(s.Qn2(i))},
                {"Tn2", cut(s.Tn2(i))},        {"Tk1", cut(s.Tk1(i))},
                {"Xk1", cut(s.Xk1(i))},        {"Yk1", cut(s.Yk1(i))},
                {"dT", numberText(s.dT(i))},   {"v", numberText(observedFrequency(s, i))},
                {"v1n", numberText(s.v1n(i))}, {"v1k", numberText(s.v1k(i))},
                {"v1", numberText(s.v1(i))},
            };
            for (const auto& [name, text] : cells)
                EXPECT_EQ(t.cellText(i - 1, column(name)), text) << name << " of period " << i;
        }
        // The closing table of the report lists the same observed and computed
        // frequencies, digit for digit.
        const QStringList report = form->printedReport().report();
        const QString row2 = "   2         " + numberText(cutDecimals(s.Q(2), 100)) + "         " +
                             t.cellText(1, column("v")) + "        " + t.cellText(1, column("v1"));
        EXPECT_TRUE(report.contains(row2)) << row2.toStdString();
    }
}

TEST_F(ResultsTest, ShowsThePeriodsClosedSoFarBeforeTheReport)
{
    ResultsWindow* w = openResults();
    w->tabs()->setCurrentIndex(1);
    std::vector<std::vector<PeriodValues>> seen;
    QList<int> rows;
    form->afterClose = [&] {
        EXPECT_EQ(w->periods().size(), std::size_t(form->state().lastClosed - 1));
        seen.push_back(w->periods());
        rows << w->tableModel()->rowCount();
        // A row chosen now stays chosen as rows come.
        if (form->state().lastClosed == 3)
            w->tableView()->selectionModel()->select(w->tableModel()->index(0, 9),
                                                     QItemSelectionModel::Select);
    };
    play(fiveCloses({"--formula", "lorentz"}));
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(rows, (QList<int>{0, 1, 2, 3, 4}));
    EXPECT_TRUE(w->tableView()->selectionModel()->isSelected(w->tableModel()->index(0, 9)));
    w->tabs()->setCurrentIndex(0);
    EXPECT_EQ(w->plot()->series().computed.size(), 4);

    // Each close showed a prefix of what the report then found, and the
    // report's stored values are those the window evaluated.
    const std::vector<PeriodValues>& final = w->periods();
    ASSERT_EQ(final.size(), 4u);
    for (std::size_t k = 0; k < seen.size(); ++k)
        for (std::size_t r = 0; r < seen[k].size(); ++r)
            EXPECT_EQ(seen[k][r], final[r]) << "close " << k + 1 << ", period " << r + 1;
    EXPECT_EQ(final[3].v1, form->state().v1(4));
}

TEST_F(ResultsTest, ReportTabHoldsTheLastRunAsTheBatchTranscriptPrintsIt)
{
    const QStringList scripts[] = {
        fiveCloses({}),
        {"--set", "Text10=0", "--formula", "lorentz", "--answers", "yyn", "--run",
         "start,continue"},
        {"--set", "Text10=0", "--formula", "shockwave", "--plus-k", "--answers", "yy"},
        // A report that fails at period 6 after printing five blocks.
        {"--set", "Text10=0", "--auto", "--formula", "shockwave", "--set", "Text3=25", "--set",
         "Text7=20", "--stop-after", "200000"},
        {"--set", "Text10=0", "--auto", "--stop-after", "12000", "--run", "start,continue,nc0"},
    };
    ResultsWindow* w = openResults();
    w->tabs()->setCurrentIndex(2);
    for (const QStringList& args : scripts) {
        SCOPED_TRACE(args.join(' ').toStdString());
        answerer.questions = 0;
        answerer.messages.clear();
        play(args);
        batch::test::ExperimentScript batch(args);
        const QStringList expected = reportLinesOf(batch.lines());
        ASSERT_GT(expected.size(), 16); // the legend at least
        EXPECT_EQ(form->printedReport().lines(), expected);
        EXPECT_EQ(w->reportView()->text(), expected.join('\n'));
        // The message the batch runner recorded, the window showed.
        const bool failed = batch.lines().contains("message Ondix1: Ошибка в отчете ");
        EXPECT_EQ(!answerer.messages.isEmpty(), failed);
    }
}

TEST_F(ResultsTest, AFailingPeriodIsShownWhereTheReportStops)
{
    ResultsWindow* w = openResults();
    play({"--set", "Text10=0", "--auto", "--formula", "shockwave", "--set", "Text3=25", "--set",
          "Text7=20", "--stop-after", "200000"});
    ASSERT_EQ(answerer.messages.size(), 1);
    EXPECT_EQ(answerer.messages[0].text, "Ошибка в отчете ");
    // Blocks 1 to 5 were printed: period 6 failed.
    EXPECT_EQ(form->printedReport().report().size(), 5 * 20);
    const std::vector<PeriodValues>& p = w->periods();
    ASSERT_EQ(p.size(), 6u);
    const PeriodValues& last = p.back();
    EXPECT_TRUE(last.failed());
    // Five whole periods, then the one whose evaluation failed.
    EXPECT_TRUE(w->summary().startsWith("Периоды 1–5 по формуле ")) << w->summary().toStdString();
    EXPECT_TRUE(w->summary().contains("период 6: ошибка в расчете")) << w->summary().toStdString();
    // The receiver, faster than the signal, fails the square root: v1n or v1k.
    ASSERT_TRUE(last.reached == Step::v1n || last.reached == Step::v1k);
    const int failing = column(last.reached == Step::v1n ? "v1n" : "v1k");
    w->tabs()->setCurrentIndex(1);
    const PeriodTableModel& t = *w->tableModel();
    EXPECT_EQ(t.cellText(5, failing), "ошибка");
    EXPECT_EQ(t.cellText(5, column("v1")), "");
    EXPECT_EQ(t.cellText(5, column("v")), numberText(last.v));
    EXPECT_EQ(t.fullText(5, column("v1")), "");
    // The plot has the observed frequency of period 6, not its computed one.
    w->tabs()->setCurrentIndex(0);
    EXPECT_EQ(w->plot()->series().observed.size(), 6);
    EXPECT_EQ(w->plot()->series().computed.size(), 5);
}

TEST_F(ResultsTest, CopiesTheSelectionAtFullPrecisionForASpreadsheet)
{
    ResultsWindow* w = openResults();
    play(fiveCloses({}));
    w->tabs()->setCurrentIndex(1);
    activate(w);
    QTableView* table = w->tableView();
    QItemSelectionModel* sel = table->selectionModel();
    const PeriodTableModel* t = w->tableModel();
    // Rows 2 and 3, columns v and v1; v1n of row 2 unselected inside the rectangle.
    sel->select(t->index(1, column("v")), QItemSelectionModel::Select);
    sel->select(t->index(1, column("v1k")), QItemSelectionModel::Select);
    sel->select(t->index(1, column("v1")), QItemSelectionModel::Select);
    sel->select(QItemSelection(t->index(2, column("v")), t->index(2, column("v1"))),
                QItemSelectionModel::Select);
    table->setFocus();
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
    const QStringList rows = QGuiApplication::clipboard()->text().split('\n');
    ASSERT_EQ(rows.size(), 3); // two rows and the final line break
    EXPECT_EQ(rows[2], "");
    const QStringList first = rows[0].split('\t'), second = rows[1].split('\t');
    ASSERT_EQ(first.size(), 4);
    ASSERT_EQ(second.size(), 4);
    EXPECT_EQ(first[1], "");
    // Each number reads back as the very double, with the locale's comma, read in the
    // locale it was written in (not the C library's, which follows the environment).
    auto value = [](const QString& text) {
        EXPECT_TRUE(text.contains(',') || !text.contains('.')) << text.toStdString();
        bool ok = false;
        const double v = QLocale().toDouble(text, &ok);
        EXPECT_TRUE(ok) << text.toStdString();
        return v;
    };
    const ExperimentState& s = form->state();
    EXPECT_EQ(value(first[0]), observedFrequency(s, 2).value());
    EXPECT_EQ(value(first[2]), s.v1k(2).value());
    EXPECT_EQ(value(first[3]), s.v1(2).value());
    EXPECT_EQ(value(second[0]), observedFrequency(s, 3).value());
    EXPECT_EQ(value(second[1]), s.v1n(3).value());
    // The copied Tk1 is the recorded time, not the one cut for show.
    sel->clearSelection();
    sel->select(t->index(0, column("Tk1")), QItemSelectionModel::Select);
    QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(value(QGuiApplication::clipboard()->text().trimmed()), s.Tk1(1).value());
    EXPECT_NE(t->cellText(0, column("Tk1")), QGuiApplication::clipboard()->text().trimmed());
    // The period's number as it stands, the angle beside it in full.
    sel->clearSelection();
    sel->select(QItemSelection(t->index(1, column("i")), t->index(1, column("Q"))),
                QItemSelectionModel::Select);
    QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
    const QStringList iq = QGuiApplication::clipboard()->text().trimmed().split('\t');
    ASSERT_EQ(iq.size(), 2);
    EXPECT_EQ(iq[0], "2");
    EXPECT_EQ(value(iq[1]), s.Q(2).value());
}

// After the rows are replaced (here by choosing another formula once the run
// is over), every column is wider than each of its texts, the last row's
// included.
TEST_F(ResultsTest, ColumnsFitEveryRowAfterTheRowsAreReplaced)
{
    ResultsWindow* w = openResults();
    w->tabs()->setCurrentIndex(1);
    // Seven closes: Xk1 of period 6 is the first with three digits before
    // the comma and six after, the widest text of its column.
    play({"--set", "Text10=0", "--answers", "yyyyyy"});
    ASSERT_EQ(form->state().lastClosed, 7);
    control<QAbstractButton>("Option1")->click(); // Фрелана
    w->refresh();
    QCoreApplication::processEvents();
    ASSERT_EQ(w->formula().mode, FormulaMode::ShockWave);
    const PeriodTableModel* t = w->tableModel();
    ASSERT_EQ(t->rowCount(), 6);
    const int xk1 = column("Xk1");
    EXPECT_GT(t->cellText(5, xk1).size(), t->cellText(4, xk1).size());
    const QFontMetrics fm = w->tableView()->fontMetrics();
    const QHeaderView* header = w->tableView()->horizontalHeader();
    for (int c = 0; c < t->columnCount(); ++c)
        for (int r = 0; r < t->rowCount(); ++r)
            // With a margin of a few pixels on each side.
            EXPECT_GE(header->sectionSize(c), fm.horizontalAdvance(t->cellText(r, c)) + 8)
                << "column " << c << ", row " << r;
}

// A cell's text stands in the middle of its row: its ink is as far from the
// cell's top as from its bottom, give or take the font's own margins.
TEST_F(ResultsTest, CellTextIsCentredInItsRow)
{
    ResultsWindow* w = openResults();
    w->tabs()->setCurrentIndex(1);
    play(fiveCloses({}));
    w->refresh();
    QCoreApplication::processEvents();
    QTableView* table = w->tableView();
    table->clearSelection();
    table->setCurrentIndex({});
    const QModelIndex v1 = w->tableModel()->index(0, column("v1"));
    table->scrollTo(v1);
    const QRect cell = table->visualRect(v1);
    ASSERT_GT(cell.height(), 8);
    const QImage image = table->viewport()->grab().toImage();
    ASSERT_TRUE(image.rect().contains(cell)) << "the cell out of view";
    // The first and last lines of the cell with ink, inside its frame.
    int first = -1, last = -1;
    for (int y = cell.top() + 1; y < cell.bottom(); ++y)
        for (int x = cell.left() + 2; x < cell.right() - 1; ++x)
            if (qGray(image.pixel(x, y)) < 100) {
                if (first < 0) first = y;
                last = y;
            }
    ASSERT_GE(first, 0) << "no text drawn";
    EXPECT_GT(last - first, cell.height() / 3) << "the text cut short";
    EXPECT_NEAR(first - cell.top(), cell.bottom() - last, 4) << first << ".." << last;
}

TEST_F(ResultsTest, ReportTabIsFixedPitchUnwrappedReadOnlyAndFinds)
{
    ResultsWindow* w = openResults();
    play(fiveCloses({}));
    w->tabs()->setCurrentIndex(2);
    ReportView* view = w->reportView();
    QPlainTextEdit* text = view->textView();
    EXPECT_TRUE(text->isReadOnly());
    EXPECT_EQ(text->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_TRUE(QFontInfo(text->font()).fixedPitch());
    // The longest line of the block does not fit: it scrolls sideways.
    w->resize(500, 400);
    activate(w);
    EXPECT_GT(text->horizontalScrollBar()->maximum(), 0);

    // Ctrl+F from another tab brings the report up with its find bar.
    w->tabs()->setCurrentIndex(1);
    w->tableView()->setFocus();
    QTest::keyClick(w->tableView(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(w->tabs()->currentIndex(), 2);
    ASSERT_TRUE(view->findBox()->isVisible());
    EXPECT_TRUE(view->findBox()->hasFocus());
    QTest::keyClicks(view->findBox(), "v1k(3)");
    QTest::keyClick(view->findBox(), Qt::Key_Return);
    EXPECT_EQ(text->textCursor().selectedText(), "v1k(3)");
    const int first = text->textCursor().position();
    // v1k(3) stands once in the report: the next match wraps round to it.
    QTest::keyClick(view->findBox(), Qt::Key_Return);
    EXPECT_EQ(text->textCursor().position(), first);
    // Back from there: the previous "Qn1(" is that of block 3's.
    view->findBox()->setText("Qn1(");
    QTest::keyClick(view->findBox(), Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_LT(text->textCursor().position(), first);
    EXPECT_EQ(text->textCursor().block().text(),
              " отклонение скорости приемника Qn1(3) = " + numberText(form->state().Qn1(3)));

    view->findBox()->setText("нет такого текста");
    const QTextCursor before = text->textCursor();
    EXPECT_FALSE(view->findNext());
    EXPECT_EQ(text->textCursor(), before);
    EXPECT_EQ(view->findChild<QLabel*>("findNote")->text(), "Не найдено");
    QTest::keyClick(view->findBox(), Qt::Key_Escape);
    EXPECT_FALSE(view->findBox()->isVisible());
}

TEST_F(ResultsTest, OneWindowThatRemembersItsSizePlaceAndTab)
{
    ResultsWindow* w = openResults();
    form->openResults();
    EXPECT_EQ(form->resultsWindow(), w);
    EXPECT_EQ(w->windowTitle(), "Результаты Ondix1");
    w->setGeometry(140, 120, 700, 450);
    w->tabs()->setCurrentIndex(1);
    const QRect place = w->geometry();
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(form->resultsWindow(), nullptr);

    ResultsWindow* again = openResults();
    EXPECT_EQ(again->geometry().size(), place.size());
    EXPECT_EQ(again->geometry().topLeft(), place.topLeft());
    EXPECT_EQ(again->tabs()->currentIndex(), 1);
    // A new window shows the experiment as it stands.
    EXPECT_EQ(again->periods().size(), 0u);
    EXPECT_TRUE(again->summary().startsWith("Нет периодов"));
}

TEST_F(ResultsTest, TakesTheValuesInAtOnceAndRepaintsAtMostEveryInterval)
{
    ResultsWindow* w = openResults();
    QTest::qWait(ResultsWindow::repaintInterval + 20);
    play(fiveCloses({}));
    // The closes came faster than the interval: the screen waits...
    EXPECT_TRUE(w->repaintHeld());
    EXPECT_EQ(w->periods().size(), 4u);
    EXPECT_EQ(w->plot()->series().computed.size(), 4);
    // ...and follows once the interval has passed.
    QTest::qWait(ResultsWindow::repaintInterval + 50);
    EXPECT_FALSE(w->repaintHeld());
    EXPECT_TRUE(w->tabs()->updatesEnabled());
    // A refresh after a quiet interval (the release was a repaint) is painted at once.
    QTest::qWait(ResultsWindow::repaintInterval + 20);
    w->refresh();
    EXPECT_FALSE(w->repaintHeld());
    w->refresh();
    EXPECT_TRUE(w->repaintHeld());
}

// The menu items of the results and the saves, chosen while a run goes on:
// Ctrl+R, pressed while the first period closes, opens the results window from
// the run's pump; at the second close the three saves are chosen, each from
// the pump, and write what the window holds at that moment. The run goes on
// to the same end as the batch runner's.
TEST_F(ResultsTest, MenuItemsRunTheirHandlersDuringARun)
{
    const QStringList args = {"--set", "Text10=0", "--auto", "--stop-after", "30000"};
    activate(form.get());
    QAction* saveReport = control<QAction>("actionSaveReport");
    QAction* saveTables = control<QAction>("actionSaveTables");
    QAction* saveCanvas = control<QAction>("actionSaveCanvas");
    // The items lie in their menus in this order, each with a mnemonic of its own.
    const QList<QAction*> file = form->menu("Файл")->actions();
    const qsizetype at = file.indexOf(saveReport);
    ASSERT_GT(at, 0);
    EXPECT_TRUE(file[at - 1]->isSeparator());
    EXPECT_EQ(file.mid(at, 5), (QList<QAction*>{saveReport, saveTables, saveCanvas, file[at + 3],
                                                control<QAction>("actionExit")}));
    EXPECT_TRUE(file[at + 3]->isSeparator());
    EXPECT_EQ(form->menu("Окна")->actions().value(1), control<QAction>("actionResults"));
    QSet<QChar> letters;
    for (QAction* a : file)
        if (!a->isSeparator()) letters << a->text().at(a->text().indexOf('&') + 1).toLower();
    EXPECT_EQ(letters.size(), file.size() - 2); // two separators

    int closes = 0;
    bool openedInRun = false, savedInRun = false;
    QByteArray csvThen, reportThen;
    QImage canvasThen;
    answerer.files = {
        {filePath("run.txt")}, {filePath("run.csv")}, {filePath("run.bmp"), "BMP (*.bmp)"}};
    form->afterClose = [&] {
        ++closes;
        if (closes == 1) {
            EXPECT_EQ(form->resultsWindow(), nullptr);
            QCoreApplication::postEvent(
                form.get(), new QKeyEvent(QEvent::KeyPress, Qt::Key_R, Qt::ControlModifier));
        } else if (closes == 2) {
            openedInRun = form->resultsWindow() && form->runInProgress();
            QMetaObject::invokeMethod(
                form.get(),
                [&] {
                    savedInRun = form->runInProgress();
                    reportThen = form->printedReport().utf8Text();
                    csvThen = tablesCsv(form->state());
                    canvasThen = form->canvas().image().convertToFormat(QImage::Format_RGB32);
                    saveReport->trigger();
                    saveTables->trigger();
                    saveCanvas->trigger();
                },
                Qt::QueuedConnection);
        }
    };
    play(args);
    EXPECT_GT(closes, 2);
    EXPECT_TRUE(openedInRun);
    EXPECT_TRUE(savedInRun);
    ASSERT_EQ(answerer.dialogs.size(), 3);
    EXPECT_TRUE(answerer.messages.isEmpty());
    auto contents = [](const QString& path) {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        return f.readAll();
    };
    // The legend of the run, no report yet; the tables of two closes.
    EXPECT_FALSE(reportThen.isEmpty());
    EXPECT_EQ(contents(filePath("run.txt")), reportThen);
    EXPECT_EQ(contents(filePath("run.csv")), csvThen);
    EXPECT_TRUE(contents(filePath("run.bmp")).startsWith("BM"));
    EXPECT_EQ(QImage(filePath("run.bmp")).convertToFormat(QImage::Format_RGB32), canvasThen);

    batch::test::ExperimentScript batch(args);
    EXPECT_EQ(tablesCsv(form->state()), tablesCsv(batch.state()));
    EXPECT_EQ(form->resultsWindow()->periods(), EvaluatePeriods(batch.state(), {}));
}

TEST_F(ResultsTest, ExitClosesTheResultsWindowToo)
{
    openResults();
    control<QPushButton>("Command16")->click();
    EXPECT_EQ(form->resultsWindow(), nullptr);
    EXPECT_EQ(form->openWindowCount(), 0);
}

} // namespace
} // namespace ondixtest
