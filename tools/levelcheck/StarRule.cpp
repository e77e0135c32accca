#include "tools/levelcheck/StarRule.h"

#include <algorithm>
#include <cmath>

namespace levelcheck::StarRule {

namespace {
// Rounding slack: 10 s plus a fifth is 12 s, not 13 s because 1.2 is not exact in binary.
constexpr double kSlack = 1e-6;
} // namespace

int threeStarSeconds(double bestBotSeconds) {
    return static_cast<int>(std::ceil(bestBotSeconds * (1 + kMargin) - kSlack));
}

std::optional<double> best(const std::vector<double>& botSeconds) {
    if (botSeconds.empty()) return std::nullopt;
    return *std::min_element(botSeconds.begin(), botSeconds.end());
}

} // namespace levelcheck::StarRule
