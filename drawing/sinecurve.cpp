/*
 * Draws a green sine curve pixel by pixel and remembers the pixel offsets, so that a later frame
 * replays them instead of computing them again. Each draw first checks the remembered inputs, then
 * replays the blocks of 2000 points already known, and computes and appends only those still
 * lacking. Offsets and block ends grow together, in period order from the first.
 */
#include "drawing/sinecurve.h"

#include "drawing/framepieces.h"

#include <algorithm>

namespace ondix {

namespace {

constexpr std::int32_t pointsPerPeriod = 2000;

} // namespace

void SineCurveCache::draw(const ExperimentState& st, DrawingSurface& Picture1)
{
    // 2000 points for every completed period.
    const std::int32_t count = checkedMul(checkedSub(st.k, 1), pointsPerPeriod);
    // With k = 1 no period is complete and nothing is drawn; k = 4 gives 6000 points, three
    // blocks.
    if (count < 1) return;
    const Real xStart = st.Xn2(1) / st.scale;
    // st.k is left out on purpose: a further period extends the remembered pixels rather than
    // discarding them.
    const std::vector<double> key = {st.markerStep.value(),
                                     st.Nv0.value(),
                                     xStart.value(),
                                     Picture1.ScaleLeft.value(),
                                     Picture1.ScaleTop.value(),
                                     Picture1.ScaleWidth.value(),
                                     Picture1.ScaleHeight.value(),
                                     double(Picture1.width()),
                                     double(Picture1.height())};
    if (key_ != key) {
        key_ = key;
        pixels_.clear();
        blockEnds_.clear();
    }
    const std::size_t blocks = std::size_t(count / pointsPerPeriod);
    // More blocks may be remembered than this frame needs, when k is lower than before; then only
    // the first ones are replayed.
    const std::size_t known = std::min(blocks, blockEnds_.size());
    setRemembered(Picture1, known);
    try {
        for (std::size_t block = known; block < blocks; ++block)
            computeBlock(st, Picture1, std::int32_t(block));
    } catch (const Failure&) {
        // Keep only whole blocks, each computed without a failure.
        pixels_.resize(blockEnds_.empty() ? 0 : blockEnds_.back());
        throw;
    }
}

void SineCurveCache::setRemembered(DrawingSurface& Picture1, std::size_t blocks) const
{
    // Without this return, blocks - 1 below would wrap around.
    if (blocks == 0) return;
    // Rows of an RGB32 image are contiguous, 4 bytes a pixel, without padding.
    auto* bits = reinterpret_cast<QRgb*>(Picture1.image_.bits());
    for (std::size_t i = 0; i < blockEnds_[blocks - 1]; ++i)
        bits[pixels_[i]] = frame::greenColour;
    Picture1.changed();
}

void SineCurveCache::computeBlock(const ExperimentState& st, DrawingSurface& Picture1,
                                  std::int32_t block)
{
    const Real s = st.scale, markerStep = st.markerStep, Nv0 = st.Nv0;
    const Real xStart = st.Xn2(1) / s;
    const std::int64_t width = Picture1.width(), height = Picture1.height();
    auto* bits = reinterpret_cast<QRgb*>(Picture1.image_.bits());
    // Points count from 1: block 0 covers 1 to 2000, block 1 covers 2001 to 4000.
    const std::int32_t first = block * pointsPerPeriod + 1;
    for (std::int32_t n = first; n < first + pointsPerPeriod; ++n) {
        const Real step = Real(n) * markerStep;
        const QPoint p = Picture1.pixelOf(step / 2000 + xStart, sin(step * Nv0 / 2000 / 1.592));
        // An x outside the row would otherwise give an offset in a neighbouring row.
        if (p.x() < 0 || p.y() < 0 || p.x() >= width || p.y() >= height) continue;
        const std::uint32_t offset = std::uint32_t(p.y() * width + p.x());
        // The last offset may belong to the block before; skipping it is harmless, as replay
        // always starts from the first block.
        if (pixels_.empty() || pixels_.back() != offset) {
            pixels_.push_back(offset);
            bits[offset] = frame::greenColour;
            Picture1.changed();
        }
    }
    blockEnds_.push_back(pixels_.size());
}

} // namespace ondix
