#pragma once
// The 3-star time of a level from the ride bot's rides (content/levels/README.md):
// the bot's time on the bike every player starts with, plus a tenth, rounded up
// to whole seconds. The game counts whole seconds (ResultPanel::starsFor), so a
// player on the starter bike who rides within a tenth of the bot, give or take a
// second, earns three stars; a faster bike bought later makes them easier.
#include <optional>
#include <vector>

namespace levelcheck::StarRule {

/// The bike whose bot ride sets the pace: the one every player owns.
inline constexpr int kStarterBike = 0;
/// The margin over that ride's time, as a share of it.
inline constexpr double kMargin = 0.1;

/// target_time_for_3_stars for a level whose starter-bike bot ride takes `botSeconds`.
int threeStarSeconds(double botSeconds);

} // namespace levelcheck::StarRule
