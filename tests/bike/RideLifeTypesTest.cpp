// The components around the ride in template files: every field a file can
// set survives Instantiate, and a bad value is one message naming the place.
#include "game/bike/BikeTemplateTypes.h"
#include "game/play/PlayTemplateTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldTable.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/TemplateFile.h"
#include "platform/host/EngineHost.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class RideLifeTypesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        Log::clear();
        BikeTemplateTypes::registerAll();
        PlayTemplateTypes::registerAll();
    }
    static std::unique_ptr<GameObject> templateWith(const std::string& type, const std::string& entry = "") {
        return TemplateFile::fromJson(R"({"version": 1, "name": "Probe", "active": false, "components": [{"type": ")" + type +
                                          "\"" + (entry.empty() ? "" : ", " + entry) +
                                          R"(}], "children": [{"name": "Target"}]})",
                                      "bike.json");
    }
    const std::vector<std::string> types{"BikeRotationScript", "BikeAudio",      "BikeSkid",
                                         "SkidMarksDestr",     "RagdollView",    "AnimWinCharactorScripts",
                                         "ViewPlayerAnimControler", "carScript", "RideSounds",
                                         "RiderPose",          "SpeedoMeter",    "CameraRotateSwitcher",
                                         "InspectCamera",      "MusicDucking"};
    EngineHost host{EngineHostOptions::bare()};
};

TEST_F(RideLifeTypesTest, InstantiateCopiesEveryField) {
    for (const std::string& type : types) {
        SCOPED_TRACE(type);
        auto templ = templateWith(type);
        ASSERT_NE(templ, nullptr);
        Component& original = *templ->components().back();
        ASSERT_TRUE(original.fields().describes(typeid(original)));
        GameObject& target = *templ->findChild("Target");
        for (const FieldPtr& f : original.fields().fields()) {
            if (!f->inData()) continue;
            EXPECT_TRUE(f->vary(original, target)) << f->name() << " could not be given another value";
        }
        GameObject* copy = instantiate(*templ);
        const Component& copied = *copy->components().back();
        for (const FieldPtr& f : original.fields().fields()) {
            if (!f->inData()) continue;
            std::string copiedText = f->write(copied).dump();
            for (size_t at; (at = copiedText.find("Probe(Clone)")) != std::string::npos;) copiedText.replace(at, 12, "Probe");
            EXPECT_EQ(copiedText, f->write(original).dump()) << f->name();
        }
        destroy(copy);
    }
}

TEST_F(RideLifeTypesTest, ABadValueIsOneMessageAndTheRestLoads) {
    for (const std::string& type : types) {
        auto made = templateWith(type);
        ASSERT_NE(made, nullptr) << type;
        for (const FieldPtr& f : made->components().back()->fields().fields()) {
            if (!f->inData() || f->name() == "enabled") continue;
            SCOPED_TRACE(type + "." + f->name());
            Log::clear();
            auto loaded = templateWith(type, "\"" + f->name() + R"(": {"stray": []}, "enabled": false)");
            ASSERT_NE(loaded, nullptr);
            EXPECT_TRUE(Log::contains("bike.json: /components/0/" + f->name() + ": "));
            EXPECT_EQ(Log::recent().size(), 1u);
            EXPECT_FALSE(loaded->components().back()->enabled()) << "the next field still reads";
        }
    }
}

} // namespace
