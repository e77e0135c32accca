/*
 * Builds a finishing ride by trial. run() holds the grips settled so far and, for the next
 * stretch, asks candidates() for rules, has ride() play each one in a game run of its own, and
 * then settles the best, tries again or steps back. A try replays the settled grips first, because
 * a run starts at the beginning of the level. settled_ and settledParams_ grow and shrink
 * together, and their length is the index of the stretch being tried. Judge decides when a ride is
 * lost, for the search and for ridePlan() alike.
 */
#include "tools/ridebot/RideSearch.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <sstream>
#include <sys/resource.h>

namespace ridebot {

namespace {
constexpr float kGripSeconds = kHandsFrames / 60.0f;
constexpr float kFallDepth = 5;    // metres below the lowest ground: the bike has left the level
constexpr float kStuckMetres = 1;  // progress that counts as moving on
constexpr int kRoundsBeforeStepBack = 2;
// Metres a try must gain over its whole window (stretch and look-ahead). A bike down in a pit or
// against a wall would count as "not failed" until the stuck rule fires, seconds later, and the
// search would settle stretch after stretch of it: a window without headway fails at once.
constexpr float kHeadwayMetres = 3;
// User and system time of the whole process, its threads included, so a budget measured with it is
// spent by work done and not by waiting.
double cpuSeconds() {
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    return use.ru_utime.tv_sec + use.ru_stime.tv_sec + (use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
}
// Score bands that keep the kinds of result apart, with metres or seconds ranking tries inside a
// band. A finish after 42 s scores 1e9 - 42, a try that survives to 350 m scores 350, a late
// failure there -999650 and an early one -1999650.
constexpr double kFinishScore = 1e9, kLateFailScore = -1e6, kEarlyFailScore = -2e6;

// Watches a ride grip by grip and says when it has failed for good.
class Judge {
public:
    Judge(const GroundLine& ground, float longestRide, float stuckSeconds)
        : floor_(ground.lowest() - kFallDepth), longest_(longestRide),
          stuckGrips_(static_cast<size_t>(stuckSeconds / kGripSeconds)) {}

    // Takes the state after a grip; the reason the ride failed, or empty.
    std::string after(const RideState& s) {
        // Counts from the start of the run, riding or not, because the start limit below is
        // measured with it.
        ++grips_;
        if (s.crashed) return "crashed";
        if (!s.riding) return grips_ * kGripSeconds > kStartLimit ? "never started" : "";
        if (s.finished) return "";
        if (s.y < floor_) return "fell off the level";
        if (s.timer > longest_) return "too slow";
        history_.push_back(s.along);
        // The front entry is the position stuckGrips_ grips ago once the history is over-full. At
        // ten grips a second and a 5 s limit, that compares the bike with where it was about 50
        // grips earlier; a younger ride cannot be stuck yet.
        if (history_.size() > stuckGrips_) {
            const float before = history_.front();
            history_.pop_front();
            if (s.along - before < kStuckMetres) return "stuck";
        }
        return "";
    }

private:
    static constexpr float kStartLimit = 10; // seconds for the level to start
    float floor_, longest_;
    size_t stuckGrips_;
    size_t grips_ = 0;
    std::deque<float> history_;
};

// Copies the progress only; failed, why and grips stay the caller's to set. Callers run it before
// they test for the finish, so the finishing grip's time and flips are included.
void note(RideOutcome& outcome, const RideState& s) {
    outcome.along = s.along;
    outcome.timer = s.timer;
    outcome.frontFlips = s.frontFlips;
    outcome.backFlips = s.backFlips;
    outcome.finished = s.finished;
}
} // namespace

// level is kept by reference and must outlive the search. rng_ reads options_, so it has to stay
// declared after it in the class. Level and bike go into the seed too: seed 1, level 3, bike 2
// gives 7919 + 393 + 2 = 8314.
RideSearch::RideSearch(RideSetup setup, const content::LevelData& level, SearchOptions options)
    : setup_(setup), level_(level), ground_(level), options_(std::move(options)),
      rng_(static_cast<uint32_t>(options_.seed * 7919 + setup.level * 131 + setup.bike)) {}

void RideSearch::say(const std::string& line) const {
    if (options_.progress) options_.progress(line);
}

RideOutcome RideSearch::ridePlan(const RideSetup& setup, const content::LevelData& level, const HandsPlan& plan,
                                 float longestRide, float stuckSeconds) {
    GroundLine ground(level);
    Judge judge(ground, longestRide, stuckSeconds);
    RideRun run(setup);
    RideOutcome outcome;
    if (!run.started()) {
        outcome.failed = true;
        outcome.why = "the game did not start";
        return outcome;
    }
    for (const RideHands& hands : plan) {
        const RideState& s = run.ride(hands);
        ++outcome.grips;
        note(outcome, s);
        // Tested before the judge's verdict, so a finish ends the ride with why empty and failed
        // false.
        if (s.finished) return outcome;
        outcome.why = judge.after(s);
        if (!outcome.why.empty()) {
            outcome.failed = true;
            return outcome;
        }
    }
    outcome.failed = true;
    outcome.why = "the plan ran out before the finish";
    return outcome;
}

RideSearch::Try RideSearch::ride(const HandsPlan& prefix, const LeanParams& params) {
    Try t;
    t.params = params;
    Judge judge(ground_, options_.longestRide, options_.stuckSeconds);
    RideRun run(setup_);
    ++result_.tries;
    if (!run.started()) {
        t.outcome.failed = true;
        t.outcome.why = "the game did not start";
        t.score = kEarlyFailScore;
        t.failedAt = 0;
        return t;
    }
    // Feeding the old grips to the judge fills its history, so a bike that stalled before this
    // stretch is still caught as stuck inside it.
    for (const RideHands& hands : prefix) {
        const RideState& s = run.ride(hands);
        judge.after(s); // the settled grips were judged when they were settled
    }
    // Headway is only measured when the bike was live at both ends of the window; during the
    // level's start it has no distance to gain.
    const bool ridingBefore = run.state().riding;
    const float alongBefore = run.state().along;
    const int window = options_.stretchGrips + options_.lookAheadGrips;
    for (int g = 0; g < window; ++g) {
        // The rule sees the state left by the previous grip, and g counts from the start of the
        // window, not of the ride.
        const RideHands hands = decide(run.state(), ground_, params, g);
        t.grips.push_back(hands);
        const RideState& s = run.ride(hands);
        note(t.outcome, s);
        if (g + 1 == options_.stretchGrips) t.alongAtStretchEnd = s.along;
        if (s.finished) {
            t.finishedInWindow = true;
            break;
        }
        t.outcome.why = judge.after(s);
        if (!t.outcome.why.empty()) {
            t.outcome.failed = true;
            t.failedAt = g;
            break;
        }
    }
    if (!t.finishedInWindow && !t.outcome.failed && ridingBefore && run.state().riding &&
        t.outcome.along - alongBefore < kHeadwayMetres) {
        t.outcome.failed = true;
        t.outcome.why = "no headway";
        // Dated to the last grip of the stretch, so it counts as an early failure and the stretch
        // is not settled.
        t.failedAt = options_.stretchGrips - 1;
    }
    t.outcome.grips = static_cast<int>(prefix.size() + t.grips.size());
    result_.simulatedSeconds += run.frame() / 60.0;
    result_.farthest = std::max(result_.farthest, t.outcome.along);
    if (t.finishedInWindow) {
        t.score = kFinishScore - t.outcome.timer;
    } else if (t.failedAt >= 0 && t.failedAt < options_.stretchGrips) {
        t.score = kEarlyFailScore + t.outcome.along;
    } else if (t.failedAt >= 0) {
        t.score = kLateFailScore + t.outcome.along;
    } else {
        t.score = t.outcome.along;
    }
    return t;
}

// Round 0 starts from the rule settled last and two variations of it, or from the default rule on
// the first stretch. Later rounds are random throughout and grow by two: with 6 tries per stretch
// they hold 6, 8, then 10 rules.
std::vector<LeanParams> RideSearch::candidates(size_t stretch, int round) {
    std::vector<LeanParams> out;
    const bool continuing = stretch > 0 && round == 0;
    if (continuing) {
        const LeanParams& before = settledParams_.back();
        out.push_back(before);
        out.push_back(before.varied(rng_));
        out.push_back(before.varied(rng_));
    } else if (round == 0) {
        out.push_back(LeanParams{});
    }
    while (static_cast<int>(out.size()) < options_.triesPerStretch + round * 2) out.push_back(LeanParams::random(rng_));
    return out;
}

SearchResult RideSearch::run() {
    const auto started = std::chrono::steady_clock::now();
    const double cpuAtStart = cpuSeconds();
    auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(); };
    std::vector<int> rounds; // failed rounds at each stretch
    // The budget is checked between rounds, so a round once begun is played to its end and can run
    // past it.
    while (cpuSeconds() - cpuAtStart < options_.budgetSeconds) {
        const size_t stretch = settled_.size();
        // Grows the list without touching old counts, so a stretch reached by stepping back keeps
        // the failures charged to it.
        if (rounds.size() <= stretch) rounds.resize(stretch + 1, 0);
        HandsPlan prefix;
        for (const HandsPlan& grips : settled_) prefix.insert(prefix.end(), grips.begin(), grips.end());
        std::optional<Try> best;
        for (const LeanParams& params : candidates(stretch, rounds[stretch])) {
            Try t = ride(prefix, params);
            if (!best || t.score > best->score) best = std::move(t);
            // Round 0 plays all its rules, so the fastest finish wins; in later rounds a best try
            // that finishes with a negative jumpGrip ends the round at once.
            if (best->finishedInWindow && best->params.jumpGrip < 0 && rounds[stretch] > 0) break;
        }
        if (best->finishedInWindow) {
            settled_.push_back(best->grips);
            settledParams_.push_back(best->params);
            prefix.insert(prefix.end(), best->grips.begin(), best->grips.end());
            result_.finished = true;
            result_.plan = prefix;
            result_.outcome = best->outcome;
            break;
        }
        std::ostringstream line;
        line << "stretch " << stretch << " round " << rounds[stretch] << ": best " << best->outcome.along << " m";
        // Only a failure inside the stretch rejects it. A best try that fails in the look-ahead is
        // still settled, and the next stretch has to find a way out.
        if (best->failedAt >= 0 && best->failedAt < options_.stretchGrips) {
            line << " (" << best->outcome.why << ")";
            say(line.str());
            ++rounds[stretch];
            // Every rule fails here: the grips that led here are the fault. Step back one stretch, and
            // on past every stretch that has led here that often already (a jump's run-up may lie
            // several stretches before the pit it ends in).
            for (size_t at = stretch; rounds[at] >= kRoundsBeforeStepBack && !settled_.empty(); --at) {
                // Example: two failed rounds at stretch 5 drop the grips of stretch 4 and charge
                // it one failure, so it is retried with random rules. If stretch 5 then fails
                // twice more, stretch 4 reaches two and stretch 3 is reopened as well.
                rounds[at] = 0;
                settled_.pop_back();
                settledParams_.pop_back();
                ++rounds[at - 1];
            }
            continue;
        }
        say(line.str() + " with " + best->params.text());
        // Cuts off the look-ahead, which only served the judgement. The try got past the stretch,
        // so it has at least this many grips.
        best->grips.resize(options_.stretchGrips);
        settled_.push_back(std::move(best->grips));
        settledParams_.push_back(best->params);
        // Counts for later stretches belonged to other grips leading there, so they are dropped
        // and the next stretch starts at round 0. This stretch keeps its own count, which the
        // stepping back relies on.
        rounds.resize(stretch + 1);
        rounds.push_back(0);
    }
    result_.wallSeconds = elapsed();
    result_.cpuSeconds = cpuSeconds() - cpuAtStart;
    return result_;
}

} // namespace ridebot
