// One field table reads a component from a template file, copies it inside
// Instantiate and writes it for the state dump: these cases hold the three to
// each other for every kind of value a field can have.
#include "platform/core/Engine.h"
#include "platform/core/FieldTable.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/StateDump.h"
#include "platform/core/TemplateFile.h"
#include "platform/host/EngineHost.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

enum class Surface { Tarmac, Mud, Ice };
// The defaults matter to the tests: data that names one member must leave the other at the value
// given here.
struct Spring {
    float stiffness = 100; // N/m
    float damping = 10;    // N s/m
};

} // namespace

// The specialisations stand outside the unnamed namespace because they belong to templates in
// `engine`, and before Probe because its table makes use of them.
template <> struct engine::EnumNames<Surface> {
    static constexpr std::pair<const char*, Surface> values[] = {
        {"Tarmac", Surface::Tarmac}, {"Mud", Surface::Mud}, {"Ice", Surface::Ice}};
};
// These are the names data files use. Their order is also the order in which an error message
// lists the expected members.
template <> struct engine::StructMembers<Spring> {
    static constexpr auto members =
        std::make_tuple(member("stiffness", &Spring::stiffness), member("damping", &Spring::damping));
};

namespace {

// Declares no table of its own, so it serves as a target for references and as the class a state
// dump leaves out.
class Marker : public Component {};

// Every kind of field; `grip` goes through a setter that refuses negative values.
class Probe : public Component {
public:
    bool lit = false;
    int laps = 0;
    // Unsigned and 32 bits wide, so the tests can try both ends: 4294967295 fits, -1 does not.
    uint32_t mask = 0;
    std::string label;
    Vector2 size{1, 1};
    Vector3 offset;
    Quaternion turn;
    Color tint = Color::white();
    Surface surface = Surface::Tarmac;
    Spring spring;
    // Empty until set; in data that state is written as null.
    std::optional<Vector3> pivot;
    std::vector<float> gears;
    Ref<GameObject> target;
    Ref<Marker> marker;
    std::vector<Ref<GameObject>> points;
    std::function<void()> listener; // code only

    float grip() const { return grip_; }
    // A refused value leaves the old one in place without a message, so after setGrip(-2) on a new
    // Probe the grip is still 1.
    void setGrip(float g) {
        if (g >= 0) grip_ = g;
    }

    // The table is built on the first call and shared by all Probes, as it holds member pointers
    // and not values. `Component::fields()` is named with its class so that the call is not
    // virtual: a virtual one would come back here while the static is still being built. The base
    // table adds `enabled`.
    const FieldTable& fields() const override {
        static const auto table = FieldTable::of<Probe>(
            {
                field("lit", &Probe::lit), field("laps", &Probe::laps), field("mask", &Probe::mask),
                field("label", &Probe::label), field("size", &Probe::size), field("offset", &Probe::offset),
                field("turn", &Probe::turn), field("tint", &Probe::tint), field("surface", &Probe::surface),
                field("spring", &Probe::spring), field("pivot", &Probe::pivot), field("gears", &Probe::gears),
                field("target", &Probe::target), field("marker", &Probe::marker), field("points", &Probe::points),
                field("grip", &Probe::grip, &Probe::setGrip), copyOnly("listener", &Probe::listener),
            },
            &Component::fields());
        return table;
    }

    int runtimeCounter = 0; // not in the table: a copy starts from zero

private:
    float grip_ = 1;
};

// Its setter falls back to its own object when handed an empty reference, as a widget with no
// target graphic takes its own: during a copy it must see the copied target, already there.
class Follower : public Component {
public:
    const Ref<GameObject>& leader() const { return leader_; }
    // With an empty reference the leader becomes the follower's own object, so a setter called too
    // early in a copy leaves a visibly wrong leader instead of an empty one.
    void setLeader(const Ref<GameObject>& leader) { leader_ = leader ? leader : Ref<GameObject>(gameObject()); }
    const FieldTable& fields() const override {
        static const auto table =
            FieldTable::of<Follower>({field("leader", &Follower::leader, &Follower::setLeader)}, &Component::fields());
        return table;
    }

private:
    Ref<GameObject> leader_;
};

// A subclass that forgot its own table and cannot be copy-constructed either.
class ProbeWithExtra : public Probe {
public:
    int extra = 0;
    // A unique_ptr member deletes the implicit copy constructor, so a copy has to be made by
    // creating a new object and filling it through the table.
    std::unique_ptr<int> cache;
};

class FieldTableTest : public ::testing::Test {
protected:
    // The log is emptied because the tests count and search its messages. The types are registered
    // before any load, since a template names its components by these strings.
    void SetUp() override {
        Log::setEcho(false);
        Log::clear();
        TemplateFile::registerType<Probe>("Probe");
        TemplateFile::registerType<Marker>("Marker");
    }
    /// A template whose root holds a Probe read from `fields` and whose child "Target" holds a Marker.
    std::unique_ptr<GameObject> load(const std::string& fields) {
        // The separating comma is added only when there are fields, so the text stays valid JSON:
        // `"laps": 4` gives {"type": "Probe", "laps": 4}, and an empty string gives {"type":
        // "Probe"}. The last argument is the file name that error messages carry.
        return TemplateFile::fromJson(R"({"version": 1, "name": "Root", "components": [{"type": "Probe")" +
                                          std::string(fields.empty() ? "" : ", ") + fields +
                                          R"(}], "children": [{"name": "Target", "components": [{"type": "Marker"}]}]})",
                                      "probe.json");
    }
    // A member, so it is constructed before SetUp and outlives the templates held in the test
    // bodies.
    EngineHost host;
};

TEST_F(FieldTableTest, EveryKindReadsFromDataAndWritesBackTheSame) {
    struct Case {
        std::string field;
        std::string given;
        std::string written; // empty: the same as given
    };
    // Some values come back in another form. A colour is written as four numbers: 0x80 is 128 /
    // 255 = 0.50196 as a float, and a missing alpha becomes 1. An empty path means the object that
    // holds the component, here Root.
    const Case cases[] = {
        {"lit", "true", ""},
        {"laps", "-3", ""},
        {"mask", "4294967295", ""},
        {"label", R"("Ramp A")", ""},
        {"size", "[2.5, 0.5]", ""},
        {"offset", "[1, -2, 3.5]", ""},
        {"turn", "[0, 90, 0]", ""},
        {"tint", R"("#FF000080")", "[1.0, 0.0, 0.0, 0.501960813999176]"},
        {"tint", "[0.5, 0.25, 1]", "[0.5, 0.25, 1.0, 1.0]"},
        {"surface", R"("Mud")", ""},
        {"spring", R"({"damping": 4})", R"({"damping": 4.0, "stiffness": 100.0})"},
        {"pivot", "[0, 0.5, 0]", ""},
        {"pivot", "null", ""},
        {"gears", "[3.2, 2.1, 1.4]", ""},
        {"target", R"("Target")", R"("Target")"},
        {"target", R"("")", R"("Root")"},
        {"marker", R"("Target")", R"("Target")"},
        {"points", R"(["Target", ""])", R"(["Target", "Root"])"},
        {"grip", "0.75", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field + " = " + c.given);
        Log::clear();
        auto templ = load("\"" + c.field + "\": " + c.given);
        ASSERT_NE(templ, nullptr);
        const Probe& probe = *templ->getComponent<Probe>();
        nlohmann::json written = probe.fields().find(c.field)->write(probe);
        // Object paths are written from the template's root down.
        auto fromRoot = [](nlohmann::json& path) {
            // Cuts the five characters of "Root/", so "Root/Target" becomes "Target". The bare
            // "Root" has no slash and stays, as do values that are not text.
            if (path.is_string() && path.get<std::string>().rfind("Root/", 0) == 0) path = path.get<std::string>().substr(5);
        };
        fromRoot(written);
        if (written.is_array()) {
            for (auto& item : written) fromRoot(item);
        }
        const nlohmann::json expected = nlohmann::json::parse(c.written.empty() ? c.given : c.written);
        // Lists of numbers are compared with a tolerance, because floats and angles that went
        // through a quaternion do not come back digit for digit. Lists of paths start with text
        // and take the exact comparison.
        if (expected.is_array() && expected.size() && expected[0].is_number()) {
            ASSERT_EQ(written.size(), expected.size()) << written.dump();
            for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(written[i].get<double>(), expected[i].get<double>(), 1e-4);
        } else {
            EXPECT_EQ(written, expected);
        }
        // The streamed text is evaluated only when the check fails, and then the log has a first
        // entry to show.
        EXPECT_TRUE(Log::recent().empty()) << Log::recent().front();
    }
}

TEST_F(FieldTableTest, BadValuesAreNamedWithFileAndPathAndTheRestStillReads) {
    struct Case {
        std::string entry;
        std::string message;
        std::string name;
    };
    // A message names the place as a path into the JSON, down to the list item where an object
    // path is bad: /components/0/points/1 is the second entry of points. The expected texts are
    // fragments, so the first case alone checks the file name.
    const Case cases[] = {
        {R"("lit": 1)", "probe.json: /components/0/lit: expected true or false, not 1", "number for a flag"},
        {R"("laps": 2.5)", "/components/0/laps: expected a whole number, not 2.5", "fraction for a count"},
        {R"("mask": -1)", "/components/0/mask: number -1 is out of range", "negative for unsigned"},
        {R"("label": 7)", "/components/0/label: expected text, not 7", "number for text"},
        {R"("offset": [1, 2])", "/components/0/offset: expected 3 numbers, not [1,2]", "short vector"},
        {R"("tint": "#12345")", R"(/components/0/tint: expected "#RRGGBB" or "#RRGGBBAA", not "#12345")", "bad hex"},
        {R"("surface": "Sand")", R"(/components/0/surface: expected one of Tarmac, Mud, Ice, not "Sand")", "unknown enum"},
        {R"("spring": {"stifness": 5})", "/components/0/spring: unknown member 'stifness' (expected stiffness, damping)", "typo in struct"},
        {R"("spring": {"damping": "soft"})", R"(/components/0/spring: damping: expected a number, not "soft")", "bad struct member"},
        {R"("gears": [1, "x"])", R"(/components/0/gears: 1: expected a number, not "x")", "bad list item"},
        {R"("target": "Nowhere")", "/components/0/target: no object at path 'Nowhere'", "missing object"},
        {R"("marker": "")", "/components/0/marker: '' has no Marker", "object without the component"},
        {R"("points": ["Target", 3])", "/components/0/points/1: expected an object path, not 3", "bad path in list"},
        {R"("listener": "x")", "/components/0/listener: 'listener' is set from code only", "code-only field"},
        {R"("gripp": 2)", "/components/0/gripp: Probe has no field 'gripp' (it has enabled, lit, laps", "unknown field"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log::clear();
        // The good field comes after the bad one, so it is read only if loading goes on past the
        // error.
        auto templ = load(c.entry + R"(, "size": [4, 4])");
        ASSERT_NE(templ, nullptr) << "a bad field never loses the template";
        const Probe* probe = templ->getComponent<Probe>();
        ASSERT_NE(probe, nullptr) << "nor the component";
        EXPECT_TRUE(Log::contains(c.message)) << (Log::recent().empty() ? "no message" : Log::recent().back());
        EXPECT_EQ(Log::recent().size(), 1u) << "one message per bad value";
        EXPECT_EQ(probe->size, Vector2(4, 4)) << "the other fields still read";
    }
    Log::clear();
    // Here the value is a proper number, so the reader accepts it and the refusal is left to
    // setGrip; the grip keeps its initial 1.
    auto templ = load(R"("grip": -2)");
    EXPECT_FLOAT_EQ(templ->getComponent<Probe>()->grip(), 1) << "values go through the setter, which refuses this one";
}

TEST_F(FieldTableTest, InstantiateCopiesEveryFieldAndRemapsReferencesInsideTheTemplate) {
    GameObject* outside = GameObject::create("Outside");
    auto templ = load("");
    Probe& probe = *templ->getComponent<Probe>();
    GameObject& target = *templ->findChild("Target");
    for (const FieldPtr& f : probe.fields().fields()) {
        // Gives each data field a value other than its present one, with `target` at hand for the
        // references. A field left at its default would look copied even if the copy skipped it.
        if (f->inData()) EXPECT_TRUE(f->vary(probe, target)) << f->name() << " could not be given another value";
    }
    int calls = 0;
    probe.listener = [&calls] { ++calls; };
    probe.runtimeCounter = 5;
    // Added after the loop, so that it is the last entry of `points` and can be found with back()
    // in the copy.
    probe.points.emplace_back(outside);

    GameObject* copy = instantiate(*templ);
    const Probe& copied = *copy->getComponent<Probe>();
    for (const FieldPtr& f : probe.fields().fields()) {
        if (!f->inData()) continue;
        std::string original = f->write(probe).dump(), copiedText = f->write(copied).dump();
        // The copy's root is called "Root(Clone)", which shows up in written paths. The 11
        // characters are replaced until none are left, so that the paths of original and copy can
        // be compared as text.
        for (size_t at; (at = copiedText.find("Root(Clone)")) != std::string::npos;) copiedText.replace(at, 11, "Root");
        EXPECT_EQ(copiedText, original) << f->name();
    }
    EXPECT_EQ(copied.target.get(), copy->findChild("Target")) << "a reference inside the template follows the copy";
    EXPECT_EQ(copied.marker.get(), copy->findChild("Target")->getComponent<Marker>());
    EXPECT_EQ(copied.points.back().get(), outside) << "a reference outside the template stays";
    ASSERT_TRUE(copied.listener);
    copied.listener();
    // The copied function still refers to the local `calls`, so calling it through the copy raises
    // the counter of this test.
    EXPECT_EQ(calls, 1) << "code-only fields are copied too";
    EXPECT_EQ(copied.runtimeCounter, 0) << "members outside the table start fresh";
    EXPECT_EQ(copied.enabled(), probe.enabled());
}

TEST_F(FieldTableTest, SettersRunOnceTheWholeCopyExists) {
    auto templ = GameObject::createDetached("Root");
    auto* follower = templ->addComponent<Follower>();
    // The inner create makes Middle under the root, the outer one makes Last under Middle. Both
    // sit below the object that holds the Follower, so they are copied after it.
    GameObject* last = GameObject::create("Last", &GameObject::create("Middle", &templ->transform())->transform());
    follower->setLeader(last);
    GameObject* copy = instantiate(*templ);
    // Had the setter run before Last was copied, the leader could not be the copy's own Last.
    EXPECT_EQ(copy->getComponent<Follower>()->leader().get(), copy->findChild("Middle/Last"))
        << "a reference to an object copied after the component still lands on the copy";
}

TEST_F(FieldTableTest, StateDumpWritesTheDataFieldsOfActiveObjects) {
    auto templ = load(R"("laps": 4, "surface": "Ice")");
    // A second Probe on the same object, with another lap count, so that the two entries can be
    // told apart in the dump.
    templ->addComponent<Probe>()->laps = 5;
    GameObject* shown = instantiate(*templ);
    instantiate(*templ)->setActive(false);
    const nlohmann::json objects = StateDump::build()["objects"];
    // Has to stop the test on failure: reading a missing key from a const JSON object with [] is
    // undefined.
    ASSERT_TRUE(objects.contains(shown->path())) << objects.dump();
    const nlohmann::json& probe = objects[shown->path()]["Probe"];
    EXPECT_EQ(probe["laps"], 4);
    EXPECT_EQ(probe["surface"], "Ice");
    EXPECT_EQ(probe["enabled"], true);
    EXPECT_FALSE(probe.contains("listener")) << "code-only fields are not data";
    EXPECT_EQ(objects[shown->path()]["Probe#2"]["laps"], 5) << "a second component of a type keeps its own entry";
    // Two copies of the template exist, each with a Target child. The second copy is inactive and
    // the first one's Target holds just a Marker, which leaves the single entry of `shown`.
    EXPECT_EQ(objects.size(), 1u) << "inactive objects and classes without a table of their own are left out";
}

TEST_F(FieldTableTest, SubclassWithoutItsOwnTableIsCopiedByItsBaseTableAndSaysSo) {
    auto templ = GameObject::createDetached("Root");
    auto* probe = templ->addComponent<ProbeWithExtra>();
    probe->laps = 3;
    probe->extra = 8;
    // The new object is a ProbeWithExtra, but its values come through Probe's table: laps arrives
    // as 3, while extra is not listed there and keeps its initial 0 instead of 8.
    GameObject* copy = instantiate(*templ);
    const auto* copied = copy->getComponent<ProbeWithExtra>();
    ASSERT_NE(copied, nullptr) << "the copy keeps its class";
    EXPECT_EQ(copied->laps, 3);
    EXPECT_EQ(copied->extra, 0);
    EXPECT_TRUE(Log::contains("ProbeWithExtra has no field table of its own")) << "a silent loss would go unnoticed";
}

} // namespace
