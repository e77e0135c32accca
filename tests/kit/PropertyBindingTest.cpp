/*
 * Samples animation clips on objects that carry a property binding and checks that the values
 * arrive in the right component. A clip names a property such as alpha; the binding lets it reach
 * an image's colour, a canvas group or a renderer's material. The last test drives a clip for
 * which no component offers the property and expects a log message that names clip, object and
 * property.
 */
#include "platform/anim/ClipLibrary.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/host/EngineHost.h"
#include "platform/kit/MaterialPropertyBinding.h"
#include "platform/kit/WidgetPropertyBinding.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiImage.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class PropertyBindingTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        Log::clear();
    }
    // Adds a player that does not start by itself, so a test can pick the exact clip time with
    // sampleAt and needs no engine tick.
    static ClipPlayer* still(GameObject* o, ClipPtr clip) {
        auto* p = o->addComponent<ClipPlayer>(std::move(clip));
        p->setPlayOnEnable(false);
        return p;
    }
    EngineHost host;
    Engine& engine = host.engine();
};

TEST_F(PropertyBindingTest, ClipsFadeWidgetsAndPanels) {
    GameObject* image = GameObject::create("Image");
    auto* graphic = image->addComponent<UiImage>();
    graphic->color = Color(1.0f, 0.5f, 0.0f, 1.0f);
    image->addComponent<WidgetPropertyBinding>();
    // A quarter of the way through a 1 s fade leaves alpha at 0.75. Green must stay 0.5, which
    // shows that only alpha was written.
    still(image, ClipLibrary::fadeOut(1.0f))->sampleAt(0.25f);
    EXPECT_NEAR(graphic->color.a, 0.75f, 1e-5f);
    EXPECT_FLOAT_EQ(graphic->color.g, 0.5f);

    GameObject* panel = GameObject::create("Panel");
    auto* group = panel->addComponent<CanvasGroup>();
    panel->addComponent<WidgetPropertyBinding>();
    auto clip = std::make_shared<AnimationClip>("PanelFade");
    // The value climbs from 0 to 1 in 0.5 s, so the sample at 0.1 s is 0.1 / 0.5 = 0.2.
    clip->addLinear("", "alpha", {{0.0f, 0.0f}, {0.5f, 1.0f}});
    still(panel, clip)->sampleAt(0.1f);
    EXPECT_NEAR(group->alpha, 0.2f, 1e-5f);
    EXPECT_FALSE(Log::contains("exposes")) << "both properties were found";
}

TEST_F(PropertyBindingTest, MaterialFadeLeavesTheSharedMaterialAlone) {
    auto shared = Material::create("Tube", Color(0.2f, 0.4f, 0.6f, 1.0f));
    GameObject* fading = GameObject::create("Fading");
    auto* renderer = fading->addComponent<MeshRenderer>(nullptr, shared);
    fading->addComponent<MaterialPropertyBinding>();
    GameObject* other = GameObject::create("Other");
    other->addComponent<MeshRenderer>(nullptr, shared);
    still(fading, ClipLibrary::fadeOut(1.0f))->sampleAt(0.5f);
    // The renderer must report the faded alpha while the shared material keeps 1; writing to the
    // shared one would fade the other object too.
    EXPECT_NEAR(renderer->material()->color.a, 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(shared->color.a, 1.0f) << "the other tube keeps its look";
}

TEST_F(PropertyBindingTest, WidgetWithoutGroupSaysWhatIsMissing) {
    GameObject* image = GameObject::create("Lonely");
    image->addComponent<UiImage>();
    image->addComponent<WidgetPropertyBinding>();
    auto clip = std::make_shared<AnimationClip>("PanelFade");
    clip->addLinear("", "alpha", {{0.0f, 0.0f}, {0.5f, 1.0f}});
    // Unlike the tests above, this player keeps its default start behaviour, and the engine tick
    // makes it apply the clip.
    image->addComponent<ClipPlayer>(clip);
    engine.tick(0.1f);
    EXPECT_TRUE(Log::contains("clip 'PanelFade' on 'Lonely': nothing on 'Lonely' exposes 'alpha'"));
}

} // namespace
