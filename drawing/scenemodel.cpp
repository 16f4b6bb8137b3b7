/*
 * Builds the Model that the scene draws, either from a run's state or from the start inputs.
 * During a run, modelOf copies the current values and gathers fronts and meetings from the period
 * tables. Before one, readStartInputs parses the boxes and previewOf places the bodies through
 * startPlaces. Neither builder fills in the frequencies, which lastFrequencies evaluates
 * separately.
 */
#include "drawing/scenemodel.h"

#include "engine/numbertext.h"

#include <algorithm>
#include <cmath>

namespace ondix::scene {

namespace {

QPointF at(Real x, Real y)
{
    return {x.value(), y.value()};
}

} // namespace

std::vector<std::int32_t> Model::labelledPeriods() const
{
    std::vector<std::int32_t> periods;
    const std::size_t n = fronts.size();
    // The test keeps the unsigned n - 3 from wrapping: 2 fronts start at index 0, 5 fronts at
    // index 2. The result runs from oldest to newest.
    for (std::size_t i = n > 3 ? n - 3 : 0; i < n; ++i)
        periods.push_back(fronts[i].period);
    return periods;
}

Model modelOf(const ExperimentState& s)
{
    Model m;
    m.t = s.t.value();
    m.period = s.k;
    m.source = at(s.X2, s.Y2);
    m.receiver = at(s.X1, s.Y1);
    m.sourceVelocity = at(s.VX2, s.VY2);
    m.receiverVelocity = at(s.VX1, s.VY1);
    m.sourceStart = at(s.Xn2(0), s.Yn2(0));
    m.receiverStart = at(s.Xn1(0), s.Yn1(0));
    m.Tc = s.Tc.value();
    m.Vs = s.Vs.value();
    m.v0 = s.v0.value();
    // A state whose k lies outside the tables (a run broken at the close of
    // the last period) shows the periods the tables hold.
    const std::int32_t k = std::clamp(s.k, 0, PeriodTable::size - 1);
    // With k at 0 no period has an emission point yet, so the source's position stands in.
    m.emission = k >= 1 ? at(s.Xn2(k), s.Yn2(k)) : m.source;
    for (std::int32_t i = 1; i <= k; ++i)
        if (s.Tn2(i).value() <= m.t)
            m.fronts.push_back({i, at(s.Xn2(i), s.Yn2(i)), s.Tn2(i).value()});
    // The close of period i records where front i met the receiver as the end
    // of period i - 1's reception.
    const std::int32_t closed = std::clamp(s.lastClosed, 0, PeriodTable::size - 1);
    // With lastClosed = 3, fronts 1, 2 and 3 take their meetings from rows 0, 1 and 2.
    for (std::int32_t i = 1; i <= closed; ++i)
        m.meetings.push_back({i, at(s.Xk1(i - 1), s.Yk1(i - 1)), s.Tk1(i - 1).value()});
    return m;
}

std::optional<Frequencies> lastFrequencies(const ExperimentState& s, FormulaChoice formula)
{
    const std::vector<PeriodValues> rows = EvaluatePeriods(s, formula);
    // Goes from the last row backwards, passing over failed ones, so the result can belong to an
    // earlier period than the last row's.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        if (!it->failed()) return Frequencies{it->i, it->v.value(), it->v1.value()};
    return std::nullopt;
}

const std::vector<StartInputBox>& startInputBoxes()
{
    // The table's rows of these fields, in its reading order.
    static const std::vector<StartInputBox> boxes = [] {
        const std::pair<Real ExperimentState::*, double StartInputs::*> fields[] = {
            {&ExperimentState::X1, &StartInputs::X1n},  {&ExperimentState::Y1, &StartInputs::Y1n},
            {&ExperimentState::VX1, &StartInputs::VX1}, {&ExperimentState::VY1, &StartInputs::VY1},
            {&ExperimentState::X2, &StartInputs::X2n},  {&ExperimentState::Y2, &StartInputs::Y2n},
            {&ExperimentState::VX2, &StartInputs::VX2}, {&ExperimentState::VY2, &StartInputs::VY2},
            {&ExperimentState::Vs, &StartInputs::Vs},   {&ExperimentState::v0, &StartInputs::v0}};
        std::vector<StartInputBox> list;
        // The state member that a box fills is the key that pairs it with its StartInputs field;
        // boxes for other inputs match nothing and drop out.
        for (InputBox box : inputReadingOrder)
            for (const auto& [state, start] : fields)
                if (inputBox(box).number == state) list.push_back({box, start});
        return list;
    }();
    return boxes;
}

std::optional<StartInputs> readStartInputs(const std::function<QString(InputBox)>& text)
{
    // One Failure discards the whole set, so a caller never sees half-read inputs.
    try {
        StartInputs in;
        for (const StartInputBox& b : startInputBoxes())
            in.*b.field = readNumber(text(b.box)).value();
        return in;
    } catch (const Failure&) {
        return std::nullopt;
    }
}

StartPlaces startPlaces(const StartInputs& in)
{
    // The same operations in the same order as the start of an experiment.
    const double dx = in.X1n - in.X2n, dy = in.Y1n - in.Y2n;
    const double R0 = std::sqrt(dx * dx + dy * dy) * 1.00000001;
    // For dx = 3, dy = 4 and Vs = 10, Tc is about 0.5, and VX1 = 2 then puts the receiver about 1
    // below X1n. Vs = 0 gives Tc = 0, which avoids the division and leaves the receiver at its
    // input position.
    const double Tc = in.Vs != 0 ? R0 / in.Vs : 0;
    StartPlaces p;
    p.Tc = Tc;
    p.source = {in.X2n, in.Y2n};
    p.receiver = {in.X1n - in.VX1 * Tc, in.Y1n - in.VY1 * Tc};
    return p;
}

Model previewOf(const StartInputs& in)
{
    const StartPlaces p = startPlaces(in);
    Model m;
    // Start and current positions coincide, so the paths drawn between them have no length yet.
    m.source = m.sourceStart = m.emission = p.source;
    m.receiver = m.receiverStart = p.receiver;
    m.sourceVelocity = {in.VX2, in.VY2};
    m.receiverVelocity = {in.VX1, in.VY1};
    m.Tc = p.Tc;
    m.Vs = in.Vs;
    m.v0 = in.v0;
    return m;
}

} // namespace ondix::scene
