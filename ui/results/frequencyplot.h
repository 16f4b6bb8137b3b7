#pragma once

#include "engine/periodvalues.h"

#include <QList>
#include <QPointF>
#include <QWidget>
#include <vector>

class QIODevice;
class QPainter;

namespace ondix {

// The formula's name as its option button and box show it: "Кварена",
// "Лоренца", "Фрелана", "Фрелана +К", "Фрелана +Л".
QString formulaCaption(FormulaChoice formula);

// The curves of the plot, one point (period i, value) for each period whose
// value has been computed.
struct PlotSeries
{
    QList<QPointF> observed;   // v(i)
    QList<QPointF> computed;   // v1(i)
    QList<QPointF> start, end; // v1n(i) and v1k(i), the band around v1(i)
    QList<QPointF> difference; // (v1(i) - v(i)) / v(i), in percent
    // From the exact experiment of the same periods: v*(i), and the formula's
    // own error (v1*(i) - v*(i)) / v*(i) in percent, without the step's.
    QList<QPointF> exact;
    QList<QPointF> exactDifference;
};
PlotSeries plotSeries(const std::vector<PeriodValues>& periods,
                      const std::vector<PeriodValues>& exact = {});

// The frequencies period by period: above, the observed v and the formula's v1
// in the band from v1n to v1k, and the exact v*; below, their relative
// difference in percent beside the formula's own error on the exact records;
// the period number along both, a legend naming the formula. Drawn with
// QPainter, so that the widget, the PNG and the SVG are the same picture.
class FrequencyPlot : public QWidget
{
    Q_OBJECT

public:
    explicit FrequencyPlot(QWidget* parent = nullptr);

    void setPeriods(const std::vector<PeriodValues>& periods, FormulaChoice formula,
                    const std::vector<PeriodValues>& exact = {});
    const PlotSeries& series() const { return series_; }
    FormulaChoice formula() const { return formula_; }

    // Draws the plot into `area` of the painter's device.
    void paint(QPainter& painter, const QRectF& area) const;
    // The size of a saved picture: the plot's own, and no smaller than 960 × 600.
    QSize pictureSize() const;
    // The plot as a PNG or an SVG on the device; false when it could not be written.
    bool writePng(QIODevice& device) const;
    bool writeSvg(QIODevice& device) const;

    QSize sizeHint() const override { return {720, 480}; }
    QSize minimumSizeHint() const override { return {320, 240}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PlotSeries series_;
    FormulaChoice formula_;
    int lastPeriod_ = 0;
};

} // namespace ondix
