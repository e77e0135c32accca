#include "tools/levelcheck/StarRule.h"

#include <cmath>

namespace levelcheck::StarRule {

namespace {
// Rounding slack: 10 s plus a tenth is 11 s, not 12 s because 1.1 is not exact in binary.
constexpr double kSlack = 1e-6;
} // namespace

int threeStarSeconds(double botSeconds) { return static_cast<int>(std::ceil(botSeconds * (1 + kMargin) - kSlack)); }

} // namespace levelcheck::StarRule
