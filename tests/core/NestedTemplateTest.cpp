// Template files that place other template files by resource path, as a level
// places its props: the copy, the entry's changes on top, references across
// them, and what a missing, mistyped or self-containing nested template does.
#include "platform/core/FieldTable.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/TemplateFile.h"
#include "platform/host/EngineHost.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

using namespace engine;

namespace {

// A component with a number and a handle, registered so that template JSON can name it by type and
// fill its fields; a string given for to is resolved as an object path.
class Anchor : public Component {
public:
    float stiffness = 0;
    Ref<GameObject> to;
    const FieldTable& fields() const override {
        // Static, so the table is built on the first call and shared by the anchors; it chains to
        // Component's table so that the base fields stay part of it.
        static const auto table = FieldTable::of<Anchor>(
            {field("stiffness", &Anchor::stiffness), field("to", &Anchor::to)}, &Component::fields());
        return table;
    }
};

class NestedTemplateTest : public ::testing::Test {
protected:
    // Anchor must be registered before a file that uses it is loaded, and the loader maps the kind
    // before the slash to a folder: "Prop/Ramp" is read from props/Ramp.json.
    void SetUp() override {
        Log::setEcho(false);
        Log::clear();
        TemplateFile::registerType<Anchor>("Anchor");
        std::filesystem::create_directories(folder / "props");
        std::filesystem::create_directories(folder / "levels");
        Resources::addLoader(TemplateFile::kindLoader(folder, {{"Prop", "props"}, {"Level", "levels"}}));
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    /// Writes <folder>/<file>.json, "version": 1 added.
    void write(const std::string& file, const std::string& body) {
        // body is spliced in after the version member, so it holds bare members without outer
        // braces and cannot be empty, or the comma would be left dangling. Writing the same file
        // again replaces it.
        std::ofstream(folder / (file + ".json")) << R"({"version": 1, )" << body << "}";
    }
    // The process id in the name keeps test processes running at the same time out of one
    // another's files.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("flipline-nested-" + std::to_string(::getpid()));
    EngineHost host;
};

TEST_F(NestedTemplateTest, EachPlacementCopiesTheFileAndTakesTheEntrysChanges) {
    write("props/Flag", R"("name": "Flag", "scale": [1, 2, 1])");
    write("props/Ramp", R"("name": "Ramp", "components": [{"type": "Anchor", "stiffness": 3, "to": "Lip"}],
                           "children": [{"name": "Lip", "position": [0, 1, 0]}, {"template": "Prop/Flag"}])");
    // Paths in this file start at the level's root, so RampB's own anchor can name "RampA/Lip",
    // while the plain "Lip" in Ramp is resolved within each placement.
    write("levels/Level1", R"("name": "Level1", "children": [
        {"template": "Prop/Ramp", "name": "RampA", "position": [10, 0, 0]},
        {"template": "Prop/Ramp", "name": "RampB", "active": false,
         "components": [{"type": "Anchor", "stiffness": 9, "to": "RampA/Lip"}], "children": [{"name": "Extra"}]}])");

    GameObject* level = Resources::load("Level/Level1");
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(Log::recent().empty()) << Log::recent().front();
    GameObject* rampA = level->findChild("RampA");
    GameObject* rampB = level->findChild("RampB");
    ASSERT_NE(rampA, nullptr);
    ASSERT_NE(rampB, nullptr);
    EXPECT_EQ(rampA->transform().localPosition(), Vector3(10, 0, 0)) << "the entry's pose replaces the file's";
    EXPECT_EQ(rampA->findChild("Flag")->transform().localScale(), Vector3(1, 2, 1)) << "nesting goes deeper";
    EXPECT_EQ(rampA->getComponent<Anchor>()->to.get(), rampA->findChild("Lip"))
        << "a reference inside the nested file lands in this placement's copy";
    const std::vector<Anchor*> anchorsB = rampB->getComponents<Anchor>();
    // The entry's Anchor does not overwrite the file's one although the types match: index 0 is
    // the anchor with stiffness 3 from Ramp, index 1 the one with 9 from the level.
    ASSERT_EQ(anchorsB.size(), 2u) << "the entry's components come after the file's";
    EXPECT_EQ(anchorsB[0]->to.get(), rampB->findChild("Lip"));
    EXPECT_EQ(anchorsB[1]->to.get(), rampA->findChild("Lip")) << "the outer file reaches into a placement by path";
    EXPECT_NE(rampB->findChild("Extra"), nullptr);
    EXPECT_FALSE(rampB->activeSelf());
    // The two are Lip and Flag; RampB's Extra went into the placement alone.
    EXPECT_EQ(Resources::load("Prop/Ramp")->childCount(), 2u) << "placements never change the nested template";

    GameObject* copy = instantiate(*level);
    // Copying the level moves the handle between placements too: it now points at the Lip under
    // the copy's RampA.
    EXPECT_EQ(copy->findChild("RampB")->getComponents<Anchor>()[1]->to.get(), copy->findChild("RampA/Lip"));
}

TEST_F(NestedTemplateTest, BadNestingIsOneMessageNamingFileAndPathAndTheRestLoads) {
    struct Case {
        std::map<std::string, std::string> files; // file -> body
        std::string load;
        std::string message;
        std::string name;
    };
    const Case cases[] = {
        {{{"levels/L", R"("children": [{"template": "Prop/Nope", "name": "Gap"}, {"name": "After"}])"}},
         "Level/L", "levels/L.json: /children/0/template: no template at 'Prop/Nope'; an empty object stands in",
         "missing nested template"},
        {{{"levels/L", R"("children": [{"template": 5, "name": "Gap"}, {"name": "After"}])"}},
         "Level/L", "levels/L.json: /children/0/template: expected a resource path (\"Prop/Ramp\"), not 5",
         "not a path"},
        {{{"props/Loop", R"("children": [{"template": "Prop/Loop", "name": "Gap"}, {"name": "After"}])"}},
         "Prop/Loop", "props/Loop.json: /children/0/template: 'Prop/Loop' would contain itself (Prop/Loop -> Prop/Loop)",
         "a file nesting itself"},
        {{{"props/A", R"("children": [{"template": "Prop/B", "name": "Gap"}, {"name": "After"}])"},
          {"props/B", R"("children": [{"template": "Prop/A", "name": "Back"}])"}},
         "Prop/A", "props/B.json: /children/0/template: 'Prop/A' would contain itself (Prop/A -> Prop/B -> Prop/A)",
         "two files nesting each other"},
        {{{"levels/L", R"("template": "Prop/Nope", "children": [{"name": "Gap"}, {"name": "After"}])"}},
         "Level/L", "levels/L.json: /template: no template at 'Prop/Nope'", "missing template at the root"},
        {{{"levels/L", R"("children": [{"template": "Prop/Bad", "name": "Gap"}, {"name": "After"}])"},
          {"props/Bad", R"("components": [{"type": "Ancor"}])"}},
         "Level/L", "props/Bad.json: /components/0: unknown component type 'Ancor'", "a fault inside the nested file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cases reuse paths such as "Level/L", and a loaded template is kept, so without this a
        // case would get the previous one's object. The clearing also takes the loader, which is
        // why it is added again.
        Resources::clear();
        Resources::addLoader(TemplateFile::kindLoader(folder, {{"Prop", "props"}, {"Level", "levels"}}));
        for (const auto& [file, body] : c.files) write(file, body);
        Log::clear();
        GameObject* loaded = Resources::load(c.load);
        ASSERT_NE(loaded, nullptr) << "the file itself still loads";
        // front() needs an entry, hence the test for an empty log before it is printed.
        EXPECT_TRUE(Log::contains(c.message)) << (Log::recent().empty() ? "no message" : Log::recent().front());
        EXPECT_EQ(Log::recent().size(), 1u) << "one message, not one per reference into the gap";
        EXPECT_NE(loaded->findChild("Gap"), nullptr) << "the entry still makes its object";
        EXPECT_NE(loaded->findChild("After"), nullptr) << "and the entries after it load";
        // Removed so that a later case cannot resolve a nested path to a leftover file.
        for (const auto& [file, body] : c.files) std::filesystem::remove(folder / (file + ".json"));
    }
}

TEST_F(NestedTemplateTest, KindLoaderServesOnlyItsKindsInsideItsFolder) {
    write("levels/Level3", R"("name": "Level3")");
    // A decoy outside both kind folders: "Level/../Level3" would reach it if the path were joined
    // to the folder unchecked, since levels/.. leads back here.
    std::ofstream(folder / "Level3.json") << R"({"version": 1, "name": "Outside"})";
    Log::clear();
    EXPECT_NE(Resources::tryLoad("Level/Level3"), nullptr) << "Level/Level3 is levels/Level3.json";
    // "Bike" is a kind without a folder, and "Level//Level3" would still open levels/Level3.json
    // on disk, so refusing it depends on the form of the path.
    for (const std::string path : {"Level3", "Bike/Level3", "Level/../Level3", "Level//Level3", "/Level/Level3"}) {
        EXPECT_EQ(Resources::tryLoad(path), nullptr) << path;
    }
}

} // namespace
