/*
 * Holds the throw itself, so a failed check only makes a call.
 */
#include "engine/failure.h"

namespace ondix {

[[gnu::cold, gnu::noinline]] void fail()
{
    throw Failure();
}

} // namespace ondix
