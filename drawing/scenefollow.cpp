#include "drawing/scenefollow.h"

#include <algorithm>
#include <cmath>

namespace ondix::scene {

namespace {

// Views narrow by this factor a frame while what is followed takes up less
// than `sparse` of them in both ways.
constexpr double narrowing = 0.995;
constexpr double sparse = 0.4;

QRectF bounds(const std::vector<QPointF>& points)
{
    double left = points.front().x(), right = left;
    double low = points.front().y(), high = low;
    for (const QPointF& p : points) {
        left = std::min(left, p.x()), right = std::max(right, p.x());
        low = std::min(low, p.y()), high = std::max(high, p.y());
    }
    return QRectF(QPointF(left, low), QPointF(right, high));
}

// The view moved by the least that brings `need` within its inner part.
QRectF shiftedToHold(QRectF view, const QRectF& need)
{
    const double mx = followMargin * view.width(), my = followMargin * view.height();
    const QRectF inner = view.adjusted(mx, my, -mx, -my);
    double dx = 0, dy = 0;
    if (need.left() < inner.left())
        dx = need.left() - inner.left();
    else if (need.right() > inner.right())
        dx = need.right() - inner.right();
    if (need.top() < inner.top())
        dy = need.top() - inner.top();
    else if (need.bottom() > inner.bottom())
        dy = need.bottom() - inner.bottom();
    view.translate(dx, dy);
    return view;
}

bool holds(const QRectF& view, const QRectF& need)
{
    const double mx = followMargin * view.width(), my = followMargin * view.height();
    const QRectF inner = view.adjusted(mx, my, -mx, -my);
    return need.left() >= inner.left() && need.right() <= inner.right() &&
           need.top() >= inner.top() && need.bottom() <= inner.bottom();
}

QRectF scaledAboutCentre(const QRectF& view, double factor)
{
    QRectF r(0, 0, view.width() * factor, view.height() * factor);
    r.moveCenter(view.center());
    return r;
}

} // namespace

std::vector<QPointF> followedPoints(const Model& m)
{
    // The arrows' tips too: where the bodies will be one conditional period on.
    const double T = m.Tc > 0 ? m.Tc : 1;
    return {m.source, m.receiver, m.emission, m.source + m.sourceVelocity * T,
            m.receiver + m.receiverVelocity * T};
}

QRectF withAspect(const QRectF& plane, QSizeF pixels)
{
    if (pixels.isEmpty()) return plane;
    const double aspect = pixels.width() / pixels.height();
    double w = std::max(plane.width(), narrowestView), h = std::max(plane.height(), 0.0);
    if (w < h * aspect)
        w = h * aspect;
    else
        h = w / aspect;
    QRectF r(0, 0, w, h);
    r.moveCenter(plane.center());
    return r;
}

QRectF fitView(const std::vector<QPointF>& points, QSizeF pixels)
{
    if (points.empty()) return withAspect(QRectF(-50, -50, 100, 100), pixels);
    const QRectF need = bounds(points);
    // The margin is a part of the whole view: the points take the rest.
    const double keep = 1 - 2 * followMargin;
    QRectF r(0, 0, need.width() / keep, need.height() / keep);
    r.moveCenter(need.center());
    return withAspect(r, pixels);
}

QRectF followView(const QRectF& current, const std::vector<QPointF>& points, QSizeF pixels)
{
    if (current.isEmpty() || points.empty()) return fitView(points, pixels);
    const QRectF need = bounds(points);
    const double keep = 1 - 2 * followMargin;
    if (holds(current, need)) {
        if (need.width() < sparse * keep * current.width() &&
            need.height() < sparse * keep * current.height() &&
            current.width() * narrowing >= narrowestView)
            return shiftedToHold(scaledAboutCentre(current, narrowing), need);
        return current;
    }
    // As wide as it must be, then moved as little as it must be.
    const double factor = std::max(
        {1.0, need.width() / (keep * current.width()), need.height() / (keep * current.height())});
    QRectF view = factor > 1 ? scaledAboutCentre(current, factor) : current;
    // Rounding may leave the need a hair wider than the inner part.
    if (factor > 1) view = scaledAboutCentre(view, 1 + 1e-12);
    return shiftedToHold(view, need);
}

QRectF zoomedView(const QRectF& view, double factor, QPointF about)
{
    const QPointF topLeft = about + (view.topLeft() - about) / factor;
    return QRectF(topLeft, view.size() / factor);
}

double roundStep(double metresPerPixel, double pixels)
{
    const double least = metresPerPixel * pixels;
    if (!(least > 0) || !std::isfinite(least)) return 1;
    const double decade = std::pow(10.0, std::floor(std::log10(least)));
    for (const double m : {1.0, 2.0, 5.0, 10.0})
        if (m * decade >= least) return m * decade;
    return 10 * decade;
}

} // namespace ondix::scene
