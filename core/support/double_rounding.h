#pragma once

// Included by every file of the portable maths, which gives the same bits everywhere only when
// each double operation rounds to a double on its own: never on x87, whose registers carry more
// bits, and only with IEEE doubles.

#include <limits>

#if defined(__FLT_EVAL_METHOD__) && __FLT_EVAL_METHOD__ != 0
#error "double arithmetic must round to double at every step (SSE2, not x87)"
#endif
static_assert(std::numeric_limits<double>::is_iec559);
