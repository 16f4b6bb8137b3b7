#pragma once

namespace ondix {

// Marks the upper halves of the 256- and 512-bit vector registers as unused,
// on a processor that has them (a no-op on one without AVX). Code compiled
// for plain SSE that runs while they are marked in use pays a transition or a
// false dependency at every vector instruction; a hot loop that follows calls
// into libraries calls this first. The values of the registers are the
// caller's concern no more than around any call.
void clearUpperVectorHalves();

} // namespace ondix
