// Meshes and looks named from data: each shape builds from its description,
// one description is one shared mesh or material, a renderer reads both from a
// template entry, and a bad description is one message naming what is wrong.
#include "platform/core/Log.h"
#include "platform/core/TemplateFile.h"
#include "platform/host/EngineHost.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTemplateTypes.h"

#include <gtest/gtest.h>

using namespace engine;
using nlohmann::json;

namespace {

// Log settings and registered types are static and outlive a test, so they are set up again for
// each one. The host is a member and therefore exists before SetUp runs.
class MeshLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        Log::clear();
        // Runs before every test in the process, so registering the same types repeatedly has to
        // be harmless.
        RenderTemplateTypes::registerAll();
    }
    EngineHost host{EngineHostOptions::bare()};
};

TEST_F(MeshLibraryTest, EveryShapeBuildsFromItsDescriptionWithinItsSizes) {
    struct Case {
        std::string description;
        Vector3 size; // metres, of the mesh's bounds
        std::string name;
    };
    // Sizes follow from the settings: the torus is 2 * (1 + 0.5) = 3 across and 2 * 0.5 = 1 high,
    // and the capsule's 3 includes its caps. The profile peaks at 1 and is thickened 0.5 below its
    // lowest points at 0, hence 1.5. Outlines lie in x and y, with the width along z.
    const Case cases[] = {
        {R"("box")", {1, 1, 1}, "a name alone takes the defaults"},
        {R"({"shape": "box", "size": [2, 0.5, 4]})", {2, 0.5f, 4}, "box"},
        {R"({"shape": "plane", "width": 3, "depth": 5})", {3, 0, 5}, "plane"},
        {R"({"shape": "quad", "width": 2, "height": 1})", {2, 1, 0}, "quad"},
        {R"({"shape": "sphere", "radius": 2})", {4, 4, 4}, "sphere"},
        {R"({"shape": "cylinder", "radius": 0.3, "height": 0.1})", {0.6f, 0.1f, 0.6f}, "cylinder"},
        {R"({"shape": "capsule", "radius": 0.5, "height": 3})", {1, 3, 1}, "capsule"},
        {R"({"shape": "torus", "majorRadius": 1, "minorRadius": 0.5})", {3, 1, 3}, "torus"},
        {R"({"shape": "extrude", "outline": [[0, 0], [4, 0], [4, 1], [2, 0.5], [0, 1]], "width": 3})", {4, 1, 3},
         "concave outline"},
        {R"({"shape": "profile", "points": [[0, 0], [5, 1], [10, 0]], "thickness": 0.5, "width": 4})", {10, 1.5f, 4},
         "surface line thickened below"},
        {R"({"shape": "ramp", "length": 6, "height": 1.5, "width": 3})", {6, 1.5f, 3}, "ramp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        std::shared_ptr<Mesh> mesh = MeshLibrary::build(json::parse(c.description), error);
        // A failed build returns null and puts the reason in error; stopping here keeps the lines
        // below from dereferencing null.
        ASSERT_NE(mesh, nullptr) << error;
        const Vector3 size = mesh->bounds().size();
        // Two centimetres of slack leave room for round shapes, whose facets may not reach the
        // full radius along every axis.
        EXPECT_NEAR(size.x, c.size.x, 0.02f);
        EXPECT_NEAR(size.y, c.size.y, 0.02f);
        EXPECT_NEAR(size.z, c.size.z, 0.02f);
        // Vertices alone could give the right bounds, so triangles are checked for separately.
        EXPECT_GT(mesh->data().triangleCount(), 0u);
        // Pointers are compared, not contents: the description written out must lead back to this
        // very object, which is held alive here meanwhile.
        EXPECT_EQ(MeshLibrary::build(MeshLibrary::describe(mesh), error), mesh)
            << "what a mesh writes names the same mesh";
    }
    std::string error;
    // Defaults must be filled in before the lookup, otherwise the short and the long spelling
    // would be two entries. Both temporaries live until the comparison ends, so equal pointers
    // mean one object and not a reused address.
    EXPECT_EQ(MeshLibrary::build(json::parse(R"({"shape": "ramp"})"), error),
              MeshLibrary::build(json::parse(R"({"shape": "ramp", "length": 4, "height": 1.0})"), error))
        << "one description, spelt with or without its defaults, is one shared mesh";
    // The JSON library keeps 2 and 2.0 as different number types and writes them differently, so
    // sharing cannot rest on the raw text.
    EXPECT_EQ(MeshLibrary::build(json::parse(R"({"shape": "box", "size": [2, 1, 3]})"), error),
              MeshLibrary::build(json::parse(R"({"shape": "box", "size": [2.0, 1.0, 3.0]})"), error));
    const Bounds ramp = MeshLibrary::build("ramp", error)->bounds();
    EXPECT_NEAR(ramp.min().y, 0, 1e-5) << "a ramp stands on y = 0";
}

TEST_F(MeshLibraryTest, BadDescriptionsSayWhatIsWrong) {
    struct Case {
        std::string description;
        std::string error;
    };
    // The expected texts are fragments, so the rest of a message may change. A misspelt key such
    // as 'sise' has to be refused, since ignoring it would quietly build a default box. The
    // profile fails at its third point, where x goes back from 2 to 1.
    const Case cases[] = {
        {R"("pyramid")", "unknown shape 'pyramid' (expected box, capsule, cylinder, extrude"},
        {R"(7)", "expected a mesh name or {\"shape\": one of box"},
        {R"({"size": [1, 1, 1]})", "expected a mesh name or {\"shape\""},
        {R"({"shape": "box", "sise": [1, 1, 1]})", "a box has no setting 'sise' (it has size)"},
        {R"({"shape": "box", "size": [1, -1, 1]})", "size must be three positive numbers of metres"},
        {R"({"shape": "sphere", "radius": "big"})", "radius: expected a number, not \"big\""},
        {R"({"shape": "sphere", "segments": 2.5})", "segments: expected a whole number, not 2.5"},
        {R"({"shape": "cylinder", "height": 0})", "height must be a positive number of metres, not 0"},
        {R"({"shape": "extrude", "outline": [[0, 0], [1, 0]]})", "outline needs at least 3 points"},
        {R"({"shape": "extrude", "outline": [[0, 0], [1, 1], [1, 0], [0, 1]]})", "crosses itself"},
        {R"({"shape": "profile", "points": [[0, 0], [2, 1], [1, 0]]})", "profile points must run left to right"},
        {R"({"shape": "ramp", "width": [2]})", "width: expected a number, not [2]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        // Fresh for each case, so that an earlier message cannot satisfy the search.
        std::string error;
        EXPECT_EQ(MeshLibrary::build(json::parse(c.description), error), nullptr);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST_F(MeshLibraryTest, LooksByNameColourOrSettingsAreSharedPerDescription) {
    auto asphalt = Material::create("asphalt", Color::gray());
    // Once added, the name must give back this same object, and describe must answer with the name
    // rather than the settings.
    MaterialLibrary::add("asphalt", asphalt);
    std::string error;
    EXPECT_EQ(MaterialLibrary::build("asphalt", error), asphalt);
    EXPECT_EQ(MaterialLibrary::describe(asphalt), "asphalt");
    std::shared_ptr<Material> orange = MaterialLibrary::build("#FF8000", error);
    ASSERT_NE(orange, nullptr) << error;
    // Two hex digits per channel: FF is 255, 80 is 128, 00 is 0.
    EXPECT_EQ(orange->color, Color::fromBytes(255, 128, 0));
    std::shared_ptr<Material> glass = MaterialLibrary::build(
        json::parse(R"({"color": [0.6, 0.8, 1, 0.3], "blend": "Transparent", "specular": 0.9, "castShadows": false})"),
        error);
    ASSERT_NE(glass, nullptr) << error;
    EXPECT_EQ(glass->blend, BlendMode::Transparent);
    EXPECT_FLOAT_EQ(glass->specular, 0.9f);
    EXPECT_FALSE(glass->castShadows);
    EXPECT_TRUE(glass->receiveFog) << "settings left out keep the material's defaults";
    // An unnamed material has to be found again from its written settings.
    EXPECT_EQ(MaterialLibrary::build(MaterialLibrary::describe(glass), error), glass);
    EXPECT_EQ(MaterialLibrary::build(json::parse(R"({"color": "#FF8000"})"), error), orange)
        << "a colour and the same settings spelt out are one material";

    // A leading # selects the colour reading, so "#GG0000" is reported as a malformed colour and
    // "tarmac" as an unknown name. The first message lists asphalt because it was added above.
    const std::pair<std::string, std::string> bad[] = {
        {R"("tarmac")", "no look named 'tarmac' (known: asphalt"},
        {R"("#GG0000")", "expected \"#RRGGBB\" or \"#RRGGBBAA\""},
        {R"({"blend": "Glow"})", "blend: expected one of Opaque, Transparent, Additive, not \"Glow\""},
        {R"({"shininess": 1})", "unknown member 'shininess'"},
        {R"(3)", "expected a look's name, a colour or an object of material settings"},
    };
    for (const auto& [description, message] : bad) {
        EXPECT_EQ(MaterialLibrary::build(json::parse(description), error), nullptr) << description;
        // The same error string serves all rows, but their fragments differ, so text left from the
        // row before cannot match.
        EXPECT_NE(error.find(message), std::string::npos) << error;
    }
}

TEST_F(MeshLibraryTest, RenderersNameTheirMeshAndLookInTemplateFiles) {
    // A and B carry equal descriptions; C differs in one misspelt mesh key.
    auto templ = TemplateFile::fromJson(R"({"version": 1, "name": "Props", "children": [
        {"name": "A", "components": [{"type": "MeshRenderer", "mesh": {"shape": "ramp", "length": 6}, "material": "#C04020"}]},
        {"name": "B", "components": [{"type": "MeshRenderer", "mesh": {"shape": "ramp", "length": 6}, "material": "#C04020"}]},
        {"name": "C", "components": [{"type": "MeshRenderer", "mesh": {"shape": "ramp", "lenght": 6}, "material": "#C04020"}]}]})",
                                        "props.json");
    // One bad mesh must not cost the whole file: the template still loads.
    ASSERT_NE(templ, nullptr);
    const auto* a = templ->findChild("A")->getComponent<MeshRenderer>();
    const auto* b = templ->findChild("B")->getComponent<MeshRenderer>();
    ASSERT_NE(a->mesh, nullptr);
    EXPECT_EQ(a->mesh, b->mesh) << "two props of one description share their mesh and draw in one batch";
    EXPECT_EQ(a->sharedMaterial(), b->sharedMaterial());
    // The path counts from zero, so children/2 is C, and it ends at the member that failed to
    // read.
    EXPECT_TRUE(Log::contains("props.json: /children/2/components/0/mesh: a ramp has no setting 'lenght'"));
    // Exactly one message: A and B read without complaint, and C's failed mesh causes no follow-up
    // report. This relies on the log being cleared in SetUp.
    EXPECT_EQ(Log::recent().size(), 1u);
    EXPECT_EQ(templ->findChild("C")->getComponent<MeshRenderer>()->sharedMaterial(), a->sharedMaterial())
        << "the rest of the entry still reads";
}

} // namespace
