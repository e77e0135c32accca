// Every shipped bike model drawn side by side in a real window under Xvfb, as a
// garage would show them: each one must be drawn (its box of the picture is not
// just background) and look like itself (no two boxes alike). The pictures stay
// in FLIPLINE_SHOTS_DIR when it is set, for looking at them.
#include "content/bikes/BikeBuilder.h"
#include "content/bikes/BikeLibrary.h"
#include "content/scenes/SceneList.h"
#include "game/bike/BikeController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/host/EngineHost.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "tests/render/XvfbSession.h"
#include "tests/support/Picture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace content_test {
namespace {

using engine::GameObject;
using engine::Vector3;

constexpr int kWidth = 1280, kHeight = 720;  // pixels
constexpr int kTopRow = 4;                    // bikes in the upper row, the rest below
constexpr float kSpacing = 2.9f;              // metres between bike origins in a row
constexpr float kRowGap = 2.3f;               // metres between the rows
const engine::Color kBackdrop{0.80f, 0.84f, 0.88f, 1};

using test_support::Picture;

struct Box {
    int x0, y0, x1, y1;
};

// The picture of one bike: drawn pixels as a 0/1 mask plus their colours, sampled on a grid.
struct Look {
    int drawn = 0;
    std::vector<int> samples;
};

Look lookIn(const Picture& p, const Box& b) {
    Look look;
    const int bg[3] = {p.at(2, 2)[0], p.at(2, 2)[1], p.at(2, 2)[2]};
    for (int y = b.y0; y < b.y1; ++y) {
        for (int x = b.x0; x < b.x1; ++x) {
            const unsigned char* c = p.at(x, y);
            const int off = std::abs(c[0] - bg[0]) + std::abs(c[1] - bg[1]) + std::abs(c[2] - bg[2]);
            look.drawn += off > 40 ? 1 : 0;
            if ((x - b.x0) % 4 == 0 && (y - b.y0) % 4 == 0) {
                for (int i = 0; i < 3; ++i) look.samples.push_back(off > 40 ? c[i] : -1);
            }
        }
    }
    return look;
}

// The share of grid samples where two looks differ: one drawn and not the other, or another colour.
float difference(const Look& a, const Look& b) {
    int differ = 0, total = 0;
    for (size_t i = 0; i + 2 < a.samples.size() && i + 2 < b.samples.size(); i += 3) {
        const bool da = a.samples[i] >= 0, db = b.samples[i] >= 0;
        if (!da && !db) continue;
        ++total;
        int off = 0;
        for (size_t k = 0; k < 3; ++k) off += std::abs(a.samples[i + k] - b.samples[i + k]);
        differ += (da != db || off > 60) ? 1 : 0;
    }
    return total ? float(differ) / float(total) : 0;
}

class BikeLineupScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* keep = std::getenv("FLIPLINE_SHOTS_DIR");
        dir = keep ? fs::path(keep) : fs::temp_directory_path() / ("flipline-bike-lineup-" + std::to_string(::getpid()));
        keepShots = keep != nullptr;
        fs::create_directories(dir);
    }
    void TearDown() override {
        if (!keepShots) fs::remove_all(dir);
    }

    // Draws the scene now into a PNG and reads it back.
    Picture shoot(engine::EngineHost& host, const std::string& name) {
        const fs::path file = dir / (name + ".png");
        host.render()->requestScreenshot(file.string());
        for (int i = 0; i < 3 && !host.render()->screenshotDone(); ++i) {
            host.pumpEvents();
            host.engine().tick(1.0f / 60);
        }
        EXPECT_EQ(host.render()->lastScreenshotError(), "") << name;
        return Picture::load(file);
    }

    fs::path dir;
    bool keepShots = false;
};

// Where bike i stands: the upper row left to right, then the lower row, centred.
Vector3 placeOf(int i, int count) {
    const int row = i < kTopRow ? 0 : 1;
    const int inRow = row == 0 ? std::min(count, kTopRow) : count - kTopRow;
    const int col = row == 0 ? i : i - kTopRow;
    return {(float(col) - float(inRow - 1) * 0.5f) * kSpacing, row == 0 ? kRowGap * 0.5f : -kRowGap * 0.5f, 0};
}

TEST_F(BikeLineupScreenshotTest, EveryBikeIsDrawnAndLooksLikeItself) {
    engine::test::XvfbSession xvfb;
    if (!xvfb.running()) GTEST_SKIP() << xvfb.skipReason();
    engine::Log::setEcho(false);
    engine::EngineHostOptions options{.input = false, .ui = false, .audio = false};
    options.window = {"bikes", kWidth, kHeight, false, false, false, true};
    std::string error;
    std::unique_ptr<engine::EngineHost> host = engine::EngineHost::windowed(options, error);
    ASSERT_TRUE(host) << error;
    content::configureLayers();
    engine::RenderSettings::reset();

    const int count = content::BikeLibrary::shippedCount();
    ASSERT_EQ(count, content::BikeData::kModels) << "every bike index has its model";
    std::vector<GameObject*> bikes;
    for (int i = 0; i < count; ++i) {
        BikeController* bike = content::BikeBuilder::build(*content::BikeLibrary::shipped(i), nullptr);
        bike->setEnabled(false);
        bike->gameObject()->getComponent<engine::Rigidbody>()->setIsKinematic(true);
        // Heading +x, so the camera down +z sees the bike's right side, the exhaust side.
        const float lift = content::BikeBuilder::rideHeight(content::BikeLibrary::shipped(i)->tuning) - 0.75f;
        bike->transform().setPositionAndRotation(placeOf(i, count) + Vector3(0, lift, 0), engine::Quaternion::euler(0, 90, 0));
        bikes.push_back(bike->gameObject());
    }
    GameObject* sun = GameObject::create("Sun");
    sun->transform().setRotation(engine::Quaternion::lookRotation(Vector3(-0.4f, -0.7f, 0.6f)));
    sun->addComponent<engine::Light>()->shadows = false;
    GameObject* eye = GameObject::create("Camera");
    auto* camera = eye->addComponent<engine::Camera>();
    camera->clearFlags = engine::CameraClear::SolidColor;
    camera->backgroundColor = kBackdrop;
    camera->fieldOfView = 20;
    eye->transform().setPositionAndRotation({0, 0.25f, -18.5f}, engine::Quaternion::identity());

    const Picture all = shoot(*host, "lineup");
    ASSERT_TRUE(all.pixels) << all.error;
    ASSERT_EQ(all.width, kWidth);
    std::vector<Look> looks;
    for (int i = 0; i < count; ++i) {
        // The bike's box on screen, from its place (a bike is about 2.6 m long and 1.9 m tall with its rider).
        const Vector3 at = placeOf(i, count);
        const Vector3 low = camera->worldToScreenPoint(at + Vector3(-1.35f, -0.8f, 0), kWidth, kHeight);
        const Vector3 high = camera->worldToScreenPoint(at + Vector3(1.35f, 1.15f, 0), kWidth, kHeight);
        const Box box{int(low.x), kHeight - int(high.y), int(high.x), kHeight - int(low.y)};
        ASSERT_GE(box.x0, 0);
        ASSERT_LE(box.x1, kWidth);
        looks.push_back(lookIn(all, box));
        const int area = (box.x1 - box.x0) * (box.y1 - box.y0);
        // A drawn bike and rider fill a good part of their box, but not all of it.
        EXPECT_GT(looks.back().drawn, area / 8) << "bike " << i << " is hardly drawn";
        EXPECT_LT(looks.back().drawn, area * 3 / 4) << "bike " << i << " fills its whole box";
    }
    for (int a = 0; a < count; ++a) {
        for (int b = a + 1; b < count; ++b) {
            EXPECT_GT(difference(looks[size_t(a)], looks[size_t(b)]), 0.3f) << "bikes " << a << " and " << b << " look alike";
        }
    }

    // Close-ups, one bike at a time, for whoever looks at the pictures.
    if (keepShots) {
        camera->fieldOfView = 30;
        for (int i = 0; i < count; ++i) {
            const Vector3 at = placeOf(i, count);
            eye->transform().setPosition(at + Vector3(0, 0.2f, -5.5f));
            shoot(*host, "bike" + std::to_string(i));
        }
    }
}

} // namespace
} // namespace content_test
