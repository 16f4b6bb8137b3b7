#include "drawing/scenetouch.h"

#include "engine/numbertext.h"

#include <cmath>

namespace ondix::scene {

namespace {

constexpr double arrivalFactor = 1.00000001; // as the start of an experiment

double rounded(double x, double step)
{
    return std::round(x / step) * step;
}

QString text(double x)
{
    return numberText(Real(x));
}

// The receiver's boxes that put it at `place` at t = 0, with velocity v and the
// source at `source`: X1n = place + v Tc with Tc = |X1n - source| f / Vs, the
// smallest Tc >= 0 that solves |d + v Tc| f = Vs Tc, d = place - source.
std::optional<QPointF> receiverBoxes(QPointF place, QPointF v, QPointF source, double Vs)
{
    if (!(Vs > 0)) return std::nullopt;
    const QPointF d = place - source;
    const double f2 = arrivalFactor * arrivalFactor;
    const double a = f2 * QPointF::dotProduct(v, v) - Vs * Vs;
    const double b = 2 * f2 * QPointF::dotProduct(d, v);
    const double c = f2 * QPointF::dotProduct(d, d);
    std::optional<double> T;
    auto take = [&T](double root) {
        if (std::isfinite(root) && root >= 0 && (!T || root < *T)) T = root;
    };
    if (a == 0) {
        if (b != 0) take(-c / b);
    } else {
        const double disc = b * b - 4 * a * c;
        if (disc < 0) return std::nullopt;
        const double r = std::sqrt(disc);
        take((-b - r) / (2 * a));
        take((-b + r) / (2 * a));
    }
    if (!T) return std::nullopt;
    return place + v * *T;
}

// A round step for a velocity: the largest power of ten not above step / Tc.
double velocityStep(double step, double Tc)
{
    return std::pow(10.0, std::floor(std::log10(step / Tc)));
}

} // namespace

double positionStep(double metresPerPixel)
{
    if (!(metresPerPixel > 0)) return 1;
    return std::pow(10.0, std::ceil(std::log10(3 * metresPerPixel)));
}

std::optional<BoxTexts> dragTexts(const StartInputs& in, Handle handle, QPointF at, double step)
{
    const StartPlaces now = startPlaces(in);
    QPointF source(in.X2n, in.Y2n), sourceV(in.VX2, in.VY2);
    QPointF receiver = now.receiver, receiverV(in.VX1, in.VY1);
    BoxTexts texts;
    switch (handle) {
    case Handle::Source:
        source = {rounded(at.x(), step), rounded(at.y(), step)};
        texts = {{InputBox::Text2, text(source.x())}, {InputBox::Text6, text(source.y())}};
        break;
    case Handle::Receiver:
        receiver = at;
        break;
    case Handle::SourceVelocity: {
        if (!(now.Tc > 0)) return std::nullopt;
        const double vs = velocityStep(step, now.Tc);
        sourceV = (at - source) / now.Tc;
        return BoxTexts{{InputBox::Text4, text(rounded(sourceV.x(), vs))},
                        {InputBox::Text8, text(rounded(sourceV.y(), vs))}};
    }
    case Handle::ReceiverVelocity: {
        // The arrow's tip is where the receiver stands one Tc after t = 0:
        // the boxes' own place. Then Tc follows from it, and the velocity.
        const QPointF boxes(rounded(at.x(), step), rounded(at.y(), step));
        const QPointF d = boxes - source;
        const double Tc = std::sqrt(QPointF::dotProduct(d, d)) * arrivalFactor / in.Vs;
        if (!(Tc > 0) || !std::isfinite(Tc)) return std::nullopt;
        const double vs = velocityStep(step, Tc);
        receiverV = (boxes - receiver) / Tc;
        receiverV = {rounded(receiverV.x(), vs), rounded(receiverV.y(), vs)};
        // The rounded velocity moves the start a little; the boxes follow it.
        const std::optional<QPointF> held = receiverBoxes(receiver, receiverV, source, in.Vs);
        if (!held) return std::nullopt;
        return BoxTexts{{InputBox::Text1, text(rounded(held->x(), step))},
                        {InputBox::Text3, text(receiverV.x())},
                        {InputBox::Text5, text(rounded(held->y(), step))},
                        {InputBox::Text7, text(receiverV.y())}};
    }
    }
    const std::optional<QPointF> boxes = receiverBoxes(receiver, receiverV, source, in.Vs);
    if (!boxes) return std::nullopt;
    texts.prepend({InputBox::Text1, text(rounded(boxes->x(), step))});
    texts.insert(1, {InputBox::Text5, text(rounded(boxes->y(), step))});
    return texts;
}

StartInputs withTexts(StartInputs in, const BoxTexts& texts)
{
    for (const auto& [box, value] : texts)
        for (const StartInputBox& b : startInputBoxes())
            if (box == b.box) in.*b.field = readNumber(value).value();
    return in;
}

} // namespace ondix::scene
