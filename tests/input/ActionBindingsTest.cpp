// The player's bindings.json: written with the defaults when missing, read
// back as written, and every bad part named (file and JSON path) in one line
// with the default in its place while the rest loads.
#include "platform/core/Log.h"
#include "platform/input/ActionBindings.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <unistd.h>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Runs ActionBindings::loadOrCreate on a scratch folder and checks the bindings it returns, the
// warnings it logs and the file it leaves behind. A test writes bindings.json or leaves it
// missing, loads, then compares the result with the defaults or with the edited parts. The log is
// the second output under test: warnings are found by the file name in them, so it has to be
// cleared, or counted beforehand, where an exact number matters. Axis names are also checked by
// themselves, without a file.
class ActionBindingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        Log::clear();
    }

    fs::path file() const { return dir / ActionBindings::kFileName; }
    // Replaces what was there. The temporary stream closes at the end of the statement, so the
    // text is on disk before a load reads it.
    void write(const std::string& text) const { std::ofstream(file()) << text; }
    // Gives the raw text, spacing and field order included, which a parsed document would lose. A
    // file that cannot be opened gives an empty string.
    std::string read() const {
        std::stringstream s;
        s << std::ifstream(file()).rdbuf();
        return s.str();
    }
    // Counts the log lines that mention the file name, adding each comparison as 0 or 1. It covers
    // whatever the log still holds, not just the latest load.
    static int warnings() {
        int n = 0;
        for (const std::string& line : Log::recent()) n += line.find(ActionBindings::kFileName) != std::string::npos;
        return n;
    }

    // GoogleTest builds a fixture object for each test, so this is constructed anew each time; the
    // first test relies on there being no bindings file in it.
    test_support::ScratchFolder dir{"bindings"};
};

TEST_F(ActionBindingsTest, AMissingFileIsWrittenWithTheDefaultsAndReadsBackTheSame) {
    const ActionBindings loaded = ActionBindings::loadOrCreate(dir);
    EXPECT_EQ(loaded, ActionBindings::defaults());
    ASSERT_TRUE(fs::exists(file()));
    const auto written = nlohmann::json::parse(read());
    EXPECT_EQ(written["version"], ActionBindings::kFormatVersion);
    EXPECT_EQ(written["actions"]["throttle"]["keys"], nlohmann::json({"Space", "Up"})) << "names a player can read";
    EXPECT_EQ(written["actions"]["leanLeft"]["axes"], nlohmann::json({"LeftX-"}));
    // A float 0.2 widened to double is about 0.200000003 and would not equal this 0.2, so the
    // writer must not store the widened value.
    EXPECT_EQ(written["deadZones"]["stick"], 0.2) << "written as a player would write it";
    // Checked on the raw text, because nlohmann::json sorts object keys by default and would put
    // the actions before the version. rfind from position 0 returning 0 means the text starts with
    // this.
    EXPECT_EQ(read().rfind("{\n  \"version\": 1,", 0), 0u) << "the version comes first:\n" << read();
    // The file exists by now, so this second call goes through reading instead of creating.
    EXPECT_EQ(ActionBindings::loadOrCreate(dir), ActionBindings::defaults());
    EXPECT_EQ(warnings(), 0) << Log::recent().back();
    EXPECT_FALSE(fs::exists(dir / "bindings.json.partial"));
}

TEST_F(ActionBindingsTest, EditedBindingsLoad) {
    // The lower-case "up" shows that key names are matched without regard to case. Trigger and
    // brake are left out on purpose, to be filled from the defaults.
    write(R"({"version": 1, "deadZones": {"stick": 0.3},
              "actions": {"throttle": {"keys": ["T", "up"], "buttons": ["RightShoulder"], "axes": ["RightY-"]}}})");
    const ActionBindings b = ActionBindings::loadOrCreate(dir);
    // A binding in the file replaces the default lists instead of adding to them: Space is gone
    // from throttle.
    const ActionBinding throttle{{KeyCode::T, KeyCode::Up}, {GamepadButton::RightShoulder}, {{GamepadAxis::RightY, true}}};
    EXPECT_EQ(b.of(Action::Throttle), throttle);
    EXPECT_FLOAT_EQ(b.deadZones.stick, 0.3f);
    EXPECT_FLOAT_EQ(b.deadZones.trigger, ActionBindings::defaults().deadZones.trigger) << "left out: the default";
    EXPECT_EQ(b.of(Action::Brake), ActionBindings::defaults().of(Action::Brake)) << "actions left out keep theirs";
    EXPECT_EQ(warnings(), 0) << Log::recent().back();
}

// Each bad part: one line naming the file and the JSON path, the default in its place, the rest loaded.
TEST_F(ActionBindingsTest, ABadPartIsNamedOnceAndGetsItsDefault) {
    const ActionBindings d = ActionBindings::defaults();
    struct Case {
        const char* name;
        const char* text;
        const char* path; // the JSON path the message names
        // A std::function, since some of the checks capture the defaults and so cannot be plain
        // function pointers.
        std::function<bool(const ActionBindings&)> holds;
    };
    // How much is lost depends on where the fault lies. A bad entry in a list drops just that
    // entry, so throttle's ["T", "Spcae"] loads as T alone, and a list whose single entry is bad
    // becomes empty instead of going back to its default. A list or action of the wrong type keeps
    // its default, while a newer version or a root that is no object keeps every default.
    const Case cases[] = {
        {"a key list that is not a list", R"({"version":1,"actions":{"throttle":{"keys":"T"},"brake":{"keys":["B"]}}})",
         "/actions/throttle/keys",
         [&](const ActionBindings& b) {
             return b.of(Action::Throttle).keys == d.of(Action::Throttle).keys && b.of(Action::Brake).keys ==
                    std::vector{KeyCode::B};
         }},
        {"an unknown key name is left out, the rest of its list loads",
         R"({"version":1,"actions":{"throttle":{"keys":["T","Spcae"]}}})", "/actions/throttle/keys/1",
         [](const ActionBindings& b) { return b.of(Action::Throttle).keys == std::vector{KeyCode::T}; }},
        {"a number where a key name goes", R"({"version":1,"actions":{"jump":{"keys":[5,"J"]}}})",
         "/actions/jump/keys/0", [](const ActionBindings& b) { return b.of(Action::Jump).keys == std::vector{KeyCode::J}; }},
        {"an unknown controller button", R"({"version":1,"actions":{"jump":{"buttons":["Triangle","Y"]}}})",
         "/actions/jump/buttons/0",
         [](const ActionBindings& b) { return b.of(Action::Jump).buttons == std::vector{GamepadButton::Y}; }},
        {"a stick named without its side", R"({"version":1,"actions":{"leanLeft":{"axes":["LeftX"]}}})",
         "/actions/leanLeft/axes/0", [](const ActionBindings& b) { return b.of(Action::LeanLeft).axes.empty(); }},
        {"a trigger given a side", R"({"version":1,"actions":{"brake":{"axes":["LeftTrigger-"]}}})",
         "/actions/brake/axes/0", [](const ActionBindings& b) { return b.of(Action::Brake).axes.empty(); }},
        {"an unknown action is ignored, the others load",
         R"({"version":1,"actions":{"thrust":{"keys":["T"]},"brake":{"keys":["B"]}}})", "/actions/thrust",
         [&](const ActionBindings& b) {
             return b.of(Action::Throttle) == d.of(Action::Throttle) && b.of(Action::Brake).keys == std::vector{KeyCode::B};
         }},
        {"an action that is not an object keeps its default", R"({"version":1,"actions":{"brake":3,"nitro":{"keys":["N"]}}})",
         "/actions/brake",
         [&](const ActionBindings& b) {
             return b.of(Action::Brake) == d.of(Action::Brake) && b.of(Action::Nitro).keys == std::vector{KeyCode::N};
         }},
        {"an unknown field in an action", R"({"version":1,"actions":{"nitro":{"key":["N"]}}})", "/actions/nitro/key",
         [&](const ActionBindings& b) { return b.of(Action::Nitro) == d.of(Action::Nitro); }},
        {"a dead zone out of range keeps its default, the other loads",
         R"({"version":1,"deadZones":{"stick":2,"trigger":0.3},"actions":{}})", "/deadZones/stick",
         [&](const ActionBindings& b) { return b.deadZones.stick == d.deadZones.stick && b.deadZones.trigger == 0.3f; }},
        {"a dead zone given as text", R"({"version":1,"deadZones":{"trigger":"small"},"actions":{}})",
         "/deadZones/trigger", [&](const ActionBindings& b) { return b.deadZones == d.deadZones; }},
        {"a missing version is read as the first", R"({"actions":{"jump":{"keys":["J"]}}})", "/version",
         [](const ActionBindings& b) { return b.of(Action::Jump).keys == std::vector{KeyCode::J}; }},
        {"a newer format keeps every default", R"({"version":2,"actions":{"jump":{"keys":["J"]}}})", "/version",
         [&](const ActionBindings& b) { return b == d; }},
        {"actions that are not an object", R"({"version":1,"actions":["Space"]})", "/actions",
         [&](const ActionBindings& b) { return b == d; }},
        {"a file that is no object", R"(["Space"])", "/", [&](const ActionBindings& b) { return b == d; }},
    };
    for (const Case& c : cases) {
        // The count below has to be exactly 1, so warnings of the case before must be gone.
        Log::clear();
        write(c.text);
        const ActionBindings b = ActionBindings::loadOrCreate(dir);
        EXPECT_TRUE(c.holds(b)) << c.name;
        EXPECT_EQ(warnings(), 1) << c.name;
        // The path must stand between the file name and the message, each followed by a colon, so
        // that a player can find the spot to edit.
        EXPECT_TRUE(Log::contains(file().string() + ": " + c.path + ": ")) << c.name << "\n"
                                                                          << (Log::recent().empty() ? "" : Log::recent().back());
        EXPECT_EQ(read(), c.text) << c.name << ": the player's file is never rewritten";
    }
}

TEST_F(ActionBindingsTest, AFileThatIsNotJsonIsKeptAndTheDefaultsApply) {
    // Cut short, and a number no double holds (the parser throws another kind of error for it).
    for (const std::string text : {"{\"version\": 1, \"actions\": {\"throttle\": ", "{\"version\": 1e400}"}) {
        SCOPED_TRACE(text);
        write(text);
        // The log is not cleared between the two texts, so the check is on the increase and not on
        // the total.
        const int before = warnings();
        EXPECT_EQ(ActionBindings::loadOrCreate(dir), ActionBindings::defaults());
        EXPECT_EQ(warnings(), before + 1);
        EXPECT_TRUE(Log::contains(file().string() + ": not valid JSON"));
        EXPECT_EQ(read(), text);
    }
}

TEST_F(ActionBindingsTest, AFolderThatCannotBeWrittenStillGivesTheDefaults) {
    // A file where the folder should be: fails for root too, which ignores permission bits.
    const fs::path notAFolder = dir / "not-a-folder";
    // A regular file cannot contain other files, so both reading and creating bindings.json
    // beneath it fail.
    std::ofstream(notAFolder) << "x";
    EXPECT_EQ(ActionBindings::loadOrCreate(notAFolder), ActionBindings::defaults());
    EXPECT_TRUE(Log::contains("cannot write the default bindings")) << Log::recent().back();
}

TEST_F(ActionBindingsTest, AxisNamesReadBackAsWritten) {
    struct Case {
        const char* name;
        // Empty when the name must be refused.
        std::optional<AxisBinding> expected;
    };
    // A stick needs a side and a trigger must not have one, so "LeftX" and "LeftTrigger+" are both
    // refused. "+" has a side but no axis before it. Case does not matter, as "righttrigger"
    // shows.
    const Case cases[] = {
        {"LeftX-", AxisBinding{GamepadAxis::LeftX, true}}, {"RightY+", AxisBinding{GamepadAxis::RightY, false}},
        {"righttrigger", AxisBinding{GamepadAxis::RightTrigger, false}},
        {"LeftX", std::nullopt},  {"LeftTrigger+", std::nullopt}, {"+", std::nullopt}, {"", std::nullopt},
        {"Wheel-", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AxisBinding::fromName(c.name), c.expected) << '"' << c.name << '"';
        // Goes from the binding to its name and back, which catches a name() that fromName would
        // not accept. Refused names have no binding to convert.
        if (c.expected) EXPECT_EQ(AxisBinding::fromName(c.expected->name()), c.expected) << c.expected->name();
    }
}

} // namespace
