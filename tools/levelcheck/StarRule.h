#pragma once
// The 3-star time of a level from the ride bot's rides (content/levels/README.md):
// the best bot time over all bikes, plus a fifth, rounded up to whole seconds.
// The game counts whole seconds (ResultPanel::starsFor), so a player within a
// fifth of the bot's best ride, give or take a second, earns three stars.
#include <optional>
#include <vector>

namespace levelcheck::StarRule {

/// The margin over the bot's best time, as a share of it.
inline constexpr double kMargin = 0.2;

/// target_time_for_3_stars for a level whose best bot ride takes `bestBotSeconds`.
int threeStarSeconds(double bestBotSeconds);
/// The best of the bikes' bot times (empty when there is none).
std::optional<double> best(const std::vector<double>& botSeconds);

} // namespace levelcheck::StarRule
