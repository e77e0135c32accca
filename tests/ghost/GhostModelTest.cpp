// The ghost's copy of a bike is only looked at: for every bike of the level, each object of the
// copy holds meshes and nothing else (no collider, body, wheel, sound, light or script a ride could
// meet or run), every part the model draws is drawn, and the ghost's looks are see-through and
// cast no shadow while the model's own stay as they were. The replay's solid copy keeps the
// model's looks.
#include "game/ghost/GhostModel.h"
#include "game/play/GameManager.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "tools/ridebot/RideRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <typeinfo>

namespace fs = std::filesystem;

namespace {

const fs::path kRide = fs::path(FLIPLINE_SOURCE_DIR) / "content" / "rides" / "level1-bike0.rec";

// Calls `visit` on `o` and each object below it, with its path below `o`.
void walk(const engine::GameObject& o, const std::string& path, const std::function<void(const engine::GameObject&, const std::string&)>& visit) {
    visit(o, path);
    for (size_t i = 0; i < o.childCount(); ++i) walk(*o.child(i), path + "/" + o.child(i)->name(), visit);
}

int drawnParts(const engine::GameObject& model) {
    int drawn = 0;
    walk(model, "", [&](const engine::GameObject& o, const std::string&) { drawn += o.getComponent<engine::MeshRenderer>() ? 1 : 0; });
    return drawn;
}

TEST(GhostModelTest, EveryBikesGhostIsMeshesOnlyDrawnSeeThroughAndLeavesTheModelAsItWas) {
    auto run = ridebot::RideRun::replay(kRide);
    ASSERT_TRUE(run->started());
    run->advance(1);
    const GameManager* manager = GameManager::instance.get();
    ASSERT_TRUE(manager && manager->playerBike.get());
    const engine::GameObject& bikes = *manager->playerBike.get();
    ASSERT_GT(bikes.childCount(), 1u);
    for (size_t b = 0; b < bikes.childCount(); ++b) {
        const engine::GameObject& model = *bikes.child(b);
        SCOPED_TRACE(model.name());
        std::vector<engine::Color> before;
        walk(model, "", [&](const engine::GameObject& o, const std::string&) {
            if (const auto* r = o.getComponent<engine::MeshRenderer>(); r && r->sharedMaterial()) before.push_back(r->sharedMaterial()->color);
        });

        engine::GameObject* ghost = GhostModel::build(model, "GhostBike");
        engine::GameObject* solid = GhostModel::buildSolid(model, "ReplayBike");
        EXPECT_GT(drawnParts(model), 3);
        EXPECT_EQ(drawnParts(*ghost), drawnParts(model)) << "every drawn part of the bike and rider is in the ghost";
        walk(*ghost, "", [&](const engine::GameObject& o, const std::string& path) {
            for (const auto& c : o.components()) {
                EXPECT_TRUE(dynamic_cast<const engine::MeshRenderer*>(c.get()))
                    << "GhostBike" << path << " holds a " << typeid(*c).name() << ": the ghost is to be looked at only";
            }
            const auto* drawn = o.getComponent<engine::MeshRenderer>();
            if (!drawn) return;
            const engine::Material* look = drawn->sharedMaterial().get();
            ASSERT_NE(look, nullptr) << path;
            EXPECT_EQ(look->blend, engine::BlendMode::Transparent) << path;
            EXPECT_LT(look->color.a, 0.5f) << path << ": the scene behind shows through";
            EXPECT_FALSE(look->castShadows) << path;
        });
        walk(*solid, "", [&](const engine::GameObject& o, const std::string& path) {
            for (const auto& c : o.components()) EXPECT_TRUE(dynamic_cast<const engine::MeshRenderer*>(c.get())) << "ReplayBike" << path;
        });
        // The model's own looks are not the ghost's to change (the player's bike stays solid); the
        // solid copy draws with them.
        std::vector<engine::Color> after;
        std::vector<const engine::Material*> modelLooks, solidLooks;
        walk(model, "", [&](const engine::GameObject& o, const std::string&) {
            if (const auto* r = o.getComponent<engine::MeshRenderer>(); r && r->sharedMaterial()) {
                after.push_back(r->sharedMaterial()->color);
                modelLooks.push_back(r->sharedMaterial().get());
            }
        });
        walk(*solid, "", [&](const engine::GameObject& o, const std::string&) {
            if (const auto* r = o.getComponent<engine::MeshRenderer>(); r && r->sharedMaterial()) solidLooks.push_back(r->sharedMaterial().get());
        });
        ASSERT_EQ(after.size(), before.size());
        for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i], before[i]) << "look " << i;
        EXPECT_EQ(solidLooks, modelLooks);
        engine::destroy(ghost);
        engine::destroy(solid);
    }
}

} // namespace
