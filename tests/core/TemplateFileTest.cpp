/*
 * Turns JSON text into object trees and checks the result, the messages for bad input, and loading
 * from a folder by resource path. A small component with a number and an object reference shows
 * how JSON keys reach fields through a field table. Its type has to be registered before any text
 * that names it is read, which the fixture does.
 */
#include "platform/core/Engine.h"
#include "platform/core/FieldTable.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/TemplateFile.h"
#include "platform/host/EngineHost.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace engine;

namespace {

class Spring : public Component {
public:
    float stiffness = 0;
    Ref<GameObject> anchor;
    // The names here are the keys a template file uses. Passing the base table as parent keeps the
    // fields of Component reachable too.
    const FieldTable& fields() const override {
        static const auto table = FieldTable::of<Spring>(
            {field("stiffness", &Spring::stiffness), field("anchor", &Spring::anchor)}, &Component::fields());
        return table;
    }
};

class TemplateFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        Log::clear();
        // Links the "type" text in a file to this class; a name with no such link is reported as
        // an unknown component type.
        TemplateFile::registerType<Spring>("Spring");
    }
    EngineHost host;
    Engine& engine = host.engine();
};

TEST_F(TemplateFileTest, BuildsObjectsComponentsAndReferences) {
    const std::string text = R"({
      "name": "Level7", "position": [1, 2, 3],
      "children": [
        {"name": "Start", "tag": "Respawn", "rotation": [0, 90, 0]},
        {"name": "Pads", "active": false, "children": [
          {"name": "Pad1", "layer": 4, "components": [{"type": "Spring", "stiffness": 12.5, "anchor": "Start"}]}
        ]}
      ]})";
    auto templ = TemplateFile::fromJson(text, "level7.json");
    ASSERT_NE(templ, nullptr);
    GameObject* pad = templ->findChild("Pads/Pad1");
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(pad->layer(), 4);
    auto* spring = pad->getComponent<Spring>();
    ASSERT_NE(spring, nullptr);
    EXPECT_FLOAT_EQ(spring->stiffness, 12.5f);
    // The path "Start" is resolved from the template's root, not from Pad1, where the component
    // sits.
    EXPECT_EQ(spring->anchor.get(), templ->findChild("Start"));
    EXPECT_FALSE(templ->findChild("Pads")->activeSelf());

    GameObject* copy = instantiate(*templ);
    // A copy's reference must point into the copy. If it were copied as it stands, the new spring
    // would be anchored to the template's own Start.
    EXPECT_EQ(copy->findChild("Pads/Pad1")->getComponent<Spring>()->anchor.get(), copy->findChild("Start"));
}

TEST_F(TemplateFileTest, BrokenFilesNameTheFileAndThePlace) {
    // A bad value inside an object is reported but the template still loads. Text that is not
    // valid JSON, a top level that is not an object, or a newer format version yields null.
    struct Case {
        std::string text;
        bool loads;
        std::string mentions;
    };
    const Case cases[] = {
        {"{\"name\": \"L\", \"children\": [", false, "bad.json: not valid JSON"},
        {"[1, 2]", false, "bad.json: a template file must hold one JSON object"},
        {R"({"components": [{"type": "Sprng"}]})", true, "bad.json: /components/0: unknown component type 'Sprng'"},
        {R"({"position": [1, "x", 3]})", true, "bad.json: /position: expected three numbers"},
        {R"({"children": [{"layer": "NoSuchLayer"}]})", true, "bad.json: /children/0/layer: unknown layer"},
        {R"({"components": [{"type": "Spring", "anchor": "Nowhere"}]})", true, "bad.json: /components/0/anchor: no object at path 'Nowhere'"},
        {R"({"components": [{"type": "Spring", "stiffness": "stiff"}]})", true, "bad.json: /components/0/stiffness: expected a number, not \"stiff\""},
        {R"({"version": 2, "name": "L"})", false, "bad.json: /version: format 2 is newer than this game reads (1)"},
        {R"({"name": "L"})", true, "bad.json: /version: expected the format version"},
        {R"({"version": 1, "postion": [1, 2, 3]})", true, "bad.json: /postion: unknown key (an object has version, name, template"},
        {R"({"version": 1, "children": [{"name": 5}]})", true, "bad.json: /children/0/name: expected text, not 5"},
        {R"({"version": 1, "active": "yes"})", true, "bad.json: /active: expected true or false, not \"yes\""},
        {R"({"version": 1, "children": {"name": "A"}})", true, "bad.json: /children: expected a list of objects"},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so a message left by an earlier one cannot satisfy the check.
        Log::clear();
        auto templ = TemplateFile::fromJson(c.text, "bad.json");
        EXPECT_EQ(templ != nullptr, c.loads) << c.text;
        // Matches part of a message, which is why an expected text may stop in the middle of a
        // list of keys.
        EXPECT_TRUE(Log::contains(c.mentions)) << c.text;
    }
}

TEST_F(TemplateFileTest, FolderLoaderServesResourcePathsInsideItsFolder) {
    // The process id keeps test runs that overlap on one machine out of each other's folder.
    const auto folder = std::filesystem::temp_directory_path() / ("flipline-templates-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "Level");
    // The unnamed stream closes at the end of this statement, so the file is complete before
    // anything loads it.
    std::ofstream(folder / "Level" / "Level3.json") << R"({"name": "Level3"})";
    Resources::addLoader(TemplateFile::folderLoader(folder));
    // Resource paths carry no extension; this one has to find Level/Level3.json.
    GameObject* level = Resources::load("Level/Level3");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->name(), "Level3");
    EXPECT_EQ(Resources::load("../Level/Level3"), nullptr) << "paths never leave the folder";
    std::filesystem::remove_all(folder);
}

} // namespace
