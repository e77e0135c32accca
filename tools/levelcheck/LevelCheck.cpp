/*
 * Checks a folder of level files and can also rewrite their three-star times. The run counts the
 * levels and bikes, gives each level to a short-lived checker, and ends with a report on the set
 * as a whole. Each checker reads its file, tests the layout, compares the recorded bot rides with
 * the star times, tries rides without skill and draws a map, as the options ask. Faults are
 * collected as text so that one run shows as many as it can; a level that cannot be read ends only
 * its own check. The rewriting and the checking share one star rule, so times set by the first
 * satisfy the second for the same rides.
 */
#include "tools/levelcheck/LevelCheck.h"

#include "content/levels/LevelFile.h"
#include "content/levels/LevelLibrary.h"
#include "content/props/PropKinds.h"
#include "game/play/GameManager.h"
#include "game/play/ResultPanel.h"
#include "tools/levelcheck/LevelMap.h"
#include "tools/levelcheck/StarRule.h"
#include "tools/ridebot/GroundLine.h"
#include "tools/ridebot/RideManifest.h"
#include "tools/ridebot/RidePlanReader.h"
#include "tools/ridebot/RideRun.h"
#include "tools/ridebot/RideSearch.h"

#include <cmath>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace levelcheck {

namespace fs = std::filesystem;

namespace {
constexpr int kFullSet = 20;            // levels the game ships; the prop-kind rule is about all of them
constexpr int kKindLevels = 2;          // levels each prop kind appears in, at least
constexpr int kFirstCheckpointLevel = 2;
constexpr float kStartGround = 5;       // metres: ground must lie this close under the start
constexpr float kSkillRideSeconds = 240;
constexpr float kSkillStuckSeconds = 5;

// Fixed notation, so large values never switch to an exponent. The rounding is for display only:
// comparisons use the numbers themselves.
std::string fmt(double value, int decimals) {
    std::ostringstream out;
    out.setf(std::ios::fixed);
    out.precision(decimals);
    out << value;
    return out.str();
}

std::string plural(int n, const std::string& one) { return std::to_string(n) + " " + one + (n == 1 ? "" : "s"); }

// Good for one check() call, since the report and the ride path build up in members. It keeps a
// reference to the options, which must outlive it.
class OneLevel {
public:
    OneLevel(const CheckOptions& o, int level, int bikes) : o_(o), n_(level), bikes_(bikes) {
        file_ = content::LevelLibrary::fileOf(o.levels, level);
        name_ = file_.string();
    }

    LevelReport check() {
        report_.level = n_;
        const content::LevelReadResult read = content::LevelFile::readFile(file_);
        // Messages are copied before the level is tested, so they are reported whether or not the
        // file was refused.
        for (const std::string& m : read.messages) report_.faults.push_back(m);
        if (!read.level) {
            report_.summary = "Level" + std::to_string(n_) + ": refused (" + plural(static_cast<int>(read.messages.size()), "fault") + ")";
            return report_;
        }
        // Points into the local read result, so it is valid only during this call and is cleared
        // before returning. The private methods below rely on it being set.
        level_ = &*read.level;
        const ridebot::GroundLine ground(*level_);
        checkPlaces(ground);
        std::ostringstream line;
        line << "Level" << n_ << " \"" << level_->name << "\": " << fmt(std::fabs(level_->finish.x - level_->start.x), 0)
             << " m, " << props() << ", " << plural(static_cast<int>(level_->checkpoints.size()), "checkpoint")
             << ", sky " << level_->sky;
        // The two-star limit is not in the file; it is derived by the game's own function, so the
        // report shows what a player gets.
        const float three = level_->threeStarSeconds, two = GameManager::twoStarTime(three);
        line << ", 3 stars <= " << fmt(three, 0) << " s, 2 stars <= " << fmt(two, 0) << " s";
        // Must come before drawMap(), which replays the ride that rides() notes in path_. Without
        // ride checks the map has no bot line.
        if (o_.checkRides) line << "; " << rides(three, two);
        if (o_.skill && n_ >= o_.firstSkillLevel) line << "; " << skill();
        if (!o_.maps.empty()) drawMap();
        report_.summary = line.str();
        level_ = nullptr;
        return report_;
    }

private:
    void fault(const std::string& path, const std::string& expected) {
        report_.faults.push_back(name_ + ": " + path + ": expected " + expected);
    }

    void checkPlaces(const ridebot::GroundLine& ground) {
        // Multiplying x by the heading makes riding always go upwards, so one set of comparisons
        // serves both directions. Riding towards minus x from 100 to -50 becomes -100 to 50, and a
        // checkpoint at 20 becomes -20, between them.
        const float heading = level_->headingPlusX ? 1.0f : -1.0f;
        const float start = level_->start.x * heading, finish = level_->finish.x * heading;
        if (finish <= start) fault("/finish/position/0", "a finish ahead of the start along its heading");
        float before = start;
        for (size_t i = 0; i < level_->checkpoints.size(); ++i) {
            const float at = level_->checkpoints[i].x * heading;
            // Equal positions are faults too, with the previous checkpoint as well as with the
            // start or finish.
            if (at <= before || at >= finish) {
                fault("/checkpoints/" + std::to_string(i) + "/position/0",
                      "checkpoints in riding order between the start and the finish");
            }
            // Moves on even after a fault, so each checkpoint is judged against its direct
            // neighbour: 90, 40, 60 reports only the 40.
            before = at;
        }
        if (n_ >= kFirstCheckpointLevel && level_->checkpoints.empty()) {
            fault("/checkpoints", "at least one checkpoint from level " + std::to_string(kFirstCheckpointLevel) + " on");
        }
        const auto under = ground.heightAt(level_->start.x, level_->start.y);
        // No ground at all is a fault as well. A gap of exactly 5 m passes, 5.5 m does not.
        if (!under || level_->start.y - *under > kStartGround) {
            fault("/start/position", "ground at most " + fmt(kStartGround, 0) + " m under the start");
        }
    }

    std::string props() const {
        // A sorted map, so the summary lists kinds in the same order whatever their order in the
        // file.
        std::map<std::string, int> kinds;
        for (const auto& p : level_->props) ++kinds[p.kind];
        if (kinds.empty()) return "no props";
        std::string out = "props";
        for (const auto& [kind, count] : kinds) out += " " + kind + " " + std::to_string(count);
        return out;
    }

    // Returns the summary text, but also adds faults and sets path_ for the map.
    std::string rides(float three, float two) {
        const auto measured = ridebot::RideManifest::read(o_.rides / "release-hashes.txt");
        std::optional<double> pace; // the starter bike's time
        std::string out = "bot:";
        for (int bike = 0; bike < bikes_; ++bike) {
            const std::string ride = ridebot::RideManifest::rideName(n_, bike);
            const std::string again = " (make it with bash scripts/record-rides.sh --level " + std::to_string(n_) +
                                      " --bike " + std::to_string(bike) + ")";
            const ridebot::MeasuredRide* m = nullptr;
            // Goes through the whole manifest without stopping, so the last entry for a file wins.
            // The pointer refers into measured, which must stay unchanged while it is used.
            for (const auto& r : measured) m = r.file == ride ? &r : m;
            // Three things are needed: the ride file, its manifest entry and a measured time in
            // that entry. The time is dereferenced freely below because of this test.
            if (!fs::exists(o_.rides / ride) || !m || !m->timer) {
                report_.faults.push_back((o_.rides / ride).string() + ": expected a measured bot ride with bike " +
                                         std::to_string(bike) + again);
                out += " bike " + std::to_string(bike) + " none";
                continue;
            }
            const ridebot::PlanRead plan = ridebot::RidePlanReader::read(o_.rides / ride);
            // A bad or mismatched plan is a fault but does not skip the bike: its measured time
            // still counts for the stars and the pace.
            if (!plan.error.empty()) report_.faults.push_back(plan.error);
            else if (plan.level != n_ || plan.bike != bike) {
                report_.faults.push_back((o_.rides / ride).string() + ": expected a ride of level " + std::to_string(n_) +
                                         " with bike " + std::to_string(bike) + " (it rides level " +
                                         std::to_string(plan.level) + " with bike " + std::to_string(plan.bike) + ")");
            }
            if (bike == StarRule::kStarterBike) pace = *m->timer;
            const int stars = ResultPanel::starsFor(*m->timer, three, two);
            out += " bike " + std::to_string(bike) + " " + fmt(*m->timer, 2) + " s (" + plural(stars, "star") + ")";
            if (bike == 0) path_ = o_.rides / ride;
        }
        // Without a starter bike time there is nothing to derive the target from, so the level's
        // star time goes unchecked.
        if (pace) {
            const int expected = StarRule::threeStarSeconds(*pace);
            // Exact comparison is intended: the rule gives whole seconds, which a float holds
            // exactly at this size, so 42.5 in the file is a fault when 42 or 43 is expected.
            if (static_cast<float>(expected) != three) {
                fault("/target_time_for_3_stars",
                      std::to_string(expected) + " (the bot's time on bike " + std::to_string(StarRule::kStarterBike) +
                          ", " + fmt(*pace, 2) + " s, plus " +
                          fmt(StarRule::kMargin * 100, 0) + " %, rounded up to whole seconds) (got " + fmt(three, 2) + ")");
            }
        }
        return out;
    }

    // Rides with no skill in them: the throttle alone, and the throttle with one lean held all the way.
    std::string skill() {
        struct Unskilled {
            const char* name;
            ridebot::RideHands hands;
        } rides[] = {{"throttle-only", {.throttle = true}},
                     {"lean back", {.throttle = true, .noseUp = true}},
                     {"lean forward", {.throttle = true, .noseDown = true}}};
        // An empty list in the options means every bike.
        std::vector<int> bikes = o_.skillBikes;
        if (bikes.empty()) {
            for (int b = 0; b < bikes_; ++b) bikes.push_back(b);
        }
        std::string out = "no skill:";
        for (const int bike : bikes) {
            if (bikes.size() > 1) out += " bike " + std::to_string(bike);
            for (const Unskilled& u : rides) {
                ridebot::RideSetup setup;
                setup.level = n_;
                setup.bike = bike;
                // 240 * 10 = 2400 entries holding the same hands, so the rider never reacts to the
                // ground.
                const ridebot::HandsPlan plan(static_cast<size_t>(kSkillRideSeconds * 10), u.hands);
                const ridebot::RideOutcome ride =
                    ridebot::RideSearch::ridePlan(setup, *level_, plan, kSkillRideSeconds, kSkillStuckSeconds);
                out += std::string(" ") + u.name + (ride.finished ? " finished" : " " + ride.why + " at " + fmt(ride.along, 0) + " m");
                // The sense is reversed here: finishing is the fault, while a ride that ends early
                // is the wanted result and only its reason and distance are noted.
                if (ride.finished) {
                    report_.faults.push_back(name_ + ": expected a level that needs skill from level " +
                                             std::to_string(o_.firstSkillLevel) + " on (a " + u.name + " ride with bike " +
                                             std::to_string(bike) + " reaches the finish in " + fmt(ride.timer, 2) + " s)");
                }
            }
        }
        return out;
    }

    void drawMap() {
        std::vector<PathSample> path;
        std::string title = "Level" + std::to_string(n_) + " \"" + level_->name + "\"";
        // The replay is given only the ride's path, not the folder being checked. With another
        // folder its line could belong to different ground, so the map is then drawn without one.
        if (!path_.empty() && fs::equivalent(o_.levels, content::LevelLibrary::shippedFolder())) {
            auto run = ridebot::RideRun::replay(path_);
            while (run->started() && !run->ended()) {
                const ridebot::RideState& s = run->watch();
                // The sample is taken before the finish test, so the line includes the finishing
                // position; leaving the loop there keeps anything after it off the map.
                if (s.riding) path.push_back({s.x, s.y, s.speed});
                if (s.finished) break;
            }
            if (!path.empty()) title += ", bot on bike 0 in " + fmt(run->state().timer, 2) + " s";
        }
        fs::create_directories(o_.maps);
        const fs::path png = o_.maps / ("Level" + std::to_string(n_) + ".png");
        const std::string error = LevelMap::write(*level_, title, path, png);
        // An empty string from the writer means success.
        if (!error.empty()) report_.faults.push_back(png.string() + ": expected a map written (" + error + ")");
    }

    const CheckOptions& o_;
    int n_, bikes_;
    fs::path file_;
    std::string name_;
    const content::LevelData* level_ = nullptr;
    fs::path path_; // bike 0's ride
    LevelReport report_;
};

// Every prop kind shows up in at least two of the game's levels.
void checkKinds(const CheckOptions& o, int levels, LevelReport& set) {
    // Holds level numbers, not prop counts: five props of one kind in level 3 count as one level.
    std::map<std::string, std::set<int>> seen;
    for (int n = 1; n <= levels; ++n) {
        const auto read = content::LevelFile::readFile(content::LevelLibrary::fileOf(o.levels, n));
        // A refused level adds nothing here; its own report already carries the fault.
        if (!read.level) continue;
        for (const auto& p : read.level->props) seen[p.kind].insert(n);
    }
    std::string counts;
    for (const std::string& kind : content::PropKinds::names()) {
        // Indexing creates an empty set for a kind no level uses, so it is listed with 0 and does
        // not go missing.
        const int in = static_cast<int>(seen[kind].size());
        counts += " " + kind + " " + std::to_string(in);
        // A smaller set cannot be expected to show every kind twice, so below 20 levels the counts
        // are printed but not judged.
        if (levels >= kFullSet && in < kKindLevels) {
            set.faults.push_back(o.levels.string() + ": prop kind \"" + kind + "\": expected in at least " +
                                 std::to_string(kKindLevels) + " levels (got " + std::to_string(in) + ")");
        }
    }
    set.summary = std::to_string(levels) + " levels; levels per prop kind:" + counts;
}
} // namespace

// Edits only the number in the file's text, which keeps the layout and everything else as written.
// Returns a line for each change or obstacle; levels already right are silent.
std::vector<std::string> LevelCheck::setStarTimes(const CheckOptions& o) {
    std::vector<std::string> lines;
    const auto measured = ridebot::RideManifest::read(o.rides / "release-hashes.txt");
    const int levels = levelCount(o.levels);
    // Group 1 is the key with its colon and spacing, group 2 the number, so the first can be put
    // back untouched around a new value.
    const std::regex entry("(\"target_time_for_3_stars\"\\s*:\\s*)(-?[0-9.eE+]+)");
    for (int n = 1; n <= levels; ++n) {
        if (o.only && *o.only != n) continue;
        std::optional<double> pace;
        for (const auto& r : measured) {
            if (r.level == n && r.bike == StarRule::kStarterBike && r.timer && fs::exists(o.rides / r.file)) pace = *r.timer;
        }
        const fs::path file = content::LevelLibrary::fileOf(o.levels, n);
        if (!pace) {
            lines.push_back(file.string() + ": no measured bot ride with bike " + std::to_string(StarRule::kStarterBike) +
                            ", 3-star time left as it is");
            continue;
        }
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        // Closed before the same file is opened for truncation below.
        in.close();
        // The match results hold iterators into this string, so it must be a named variable that
        // outlives m.
        const std::string before = text.str();
        std::smatch m;
        if (!std::regex_search(before, m, entry)) {
            lines.push_back(file.string() + ": no target_time_for_3_stars entry to set");
            continue;
        }
        const std::string wanted = std::to_string(StarRule::threeStarSeconds(*pace));
        // Compared as text: 60.0 is rewritten as 60 though the values are equal, while an
        // identical entry leaves the file untouched.
        if (m[2].str() == wanted) continue;
        const std::string after = m.prefix().str() + m[1].str() + wanted + m.suffix().str();
        // The temporary stream is flushed and closed at the end of this statement, before the
        // change is reported.
        std::ofstream(file, std::ios::trunc) << after;
        lines.push_back(file.string() + ": target_time_for_3_stars " + m[2].str() + " -> " + wanted + " (bot time on bike " +
                        std::to_string(StarRule::kStarterBike) + " " + fmt(*pace, 2) + " s)");
    }
    return lines;
}

// Counts up from Level1 and stops at the first missing number: files 1, 2 and 4 give 2. A missing
// folder gives 0.
int LevelCheck::levelCount(const fs::path& folder) {
    int n = 0;
    while (fs::exists(content::LevelLibrary::fileOf(folder, n + 1))) ++n;
    return n;
}

std::vector<LevelReport> LevelCheck::run(const CheckOptions& o) {
    std::vector<LevelReport> reports;
    const int levels = levelCount(o.levels);
    // Bikes are numbered from 0, unlike levels, so the count is also the first missing number.
    int bikes = 0;
    while (fs::exists(o.bikes / ("Bike" + std::to_string(bikes) + ".json"))) ++bikes;
    for (int n = 1; n <= levels; ++n) {
        if (o.only && *o.only != n) continue;
        reports.push_back(OneLevel(o, n, bikes).check());
    }
    LevelReport set;
    if (levels == 0) set.faults.push_back(o.levels.string() + ": expected Level1.json (no levels)");
    // A file past a gap is never loaded: the game stops at the first missing number.
    const std::regex levelName("Level([0-9]+)\\.json");
    // With an error code, a folder that cannot be opened yields an empty loop and not an
    // exception; the fault for having no levels already covers it.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(o.levels, ec)) {
        std::smatch m;
        const std::string name = entry.path().filename().string();
        // The length test comes first because stoi throws on numbers too big for an int. Seven or
        // more digits are simply taken as past the gap; with 5 levels, Level7.json is reported
        // too.
        if (std::regex_match(name, m, levelName) && (m[1].length() > 6 || std::stoi(m[1].str()) > levels)) {
            set.faults.push_back(entry.path().string() + ": expected level numbers without a gap (Level" +
                                 std::to_string(levels + 1) + ".json is missing, so the game never loads it)");
        }
    }
    // Kind counts need every level, so they are left out when a single level is asked for. The
    // set's report is then added only if it has faults.
    if (!o.only) checkKinds(o, levels, set);
    if (!o.only || !set.faults.empty()) reports.push_back(set);
    return reports;
}

} // namespace levelcheck
