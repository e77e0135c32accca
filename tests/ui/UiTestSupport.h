#pragma once
// A small UI scene per test: an engine host with input and the UI system, a canvas
// of 800 x 600 reference units shown on an 800 x 600 screen (one unit a pixel),
// and helpers to place widgets and press them with fingers or the mouse.
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/host/EngineHost.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ui_test {

using Journal = std::vector<std::string>;

constexpr float kFrame = 1.0f / 60.0f;

class UiFixture : public ::testing::Test {
public:
    UiFixture() {
        engine::Log::setEcho(false);
        engine::Log::clear();
        canvas = engine::GameObject::create("Canvas");
        canvasComponent = canvas->addComponent<engine::Canvas>();
        canvasComponent->referenceResolution = {800, 600};
    }
    /// A child with a rect: bottom-left corner (x, y) and size in canvas units, pivot at its centre.
    engine::GameObject* box(const std::string& name, float x, float y, float w, float h,
                            engine::GameObject* parent = nullptr) {
        engine::GameObject* o = engine::GameObject::create(name, &(parent ? parent : canvas)->transform());
        auto* r = o->addComponent<engine::RectLayout>();
        r->setAnchors({0, 0});
        r->pivot = {0, 0};
        r->anchoredPosition = {x, y};
        r->sizeDelta = {w, h};
        return o;
    }
    /// An image that pointers hit (a panel, a backdrop).
    engine::UiImage* panel(const std::string& name, float x, float y, float w, float h,
                           engine::GameObject* parent = nullptr) {
        return box(name, x, y, w, h, parent)->addComponent<engine::UiImage>();
    }
    /// A button with an image, writing "<name>.down", ".up" and ".click" to the journal.
    engine::Button* button(const std::string& name, float x, float y, float w, float h,
                           engine::GameObject* parent = nullptr) {
        engine::GameObject* o = box(name, x, y, w, h, parent);
        o->addComponent<engine::UiImage>();
        auto* b = o->addComponent<engine::Button>();
        b->onPointerDown.addListener([this, name] { journal.push_back(name + ".down"); });
        b->onPointerUp.addListener([this, name] { journal.push_back(name + ".up"); });
        b->onClick.addListener([this, name] { journal.push_back(name + ".click"); });
        return b;
    }
    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) engine.tick(kFrame);
    }
    /// A finger (or the mouse) down, then one frame.
    void down(int id, engine::Vector2 at) {
        engine::ScriptedInput::pointerDown(id, at);
        frame();
    }
    void up(int id, engine::Vector2 at) {
        engine::ScriptedInput::pointerUp(id, at);
        frame();
    }
    void move(int id, engine::Vector2 at) {
        engine::ScriptedInput::pointerMove(id, at);
        frame();
    }
    void tap(int id, engine::Vector2 at) {
        down(id, at);
        up(id, at);
    }

    Journal journal;  // outlives the engine: listeners may still write during teardown
    engine::EngineHost host{{.audio = false, .render = false, .width = 800, .height = 600, .drawHeadless = true}};
    engine::Engine& engine = host.engine();
    engine::UiSystem* ui = host.ui();
    engine::GameObject* canvas = nullptr;
    engine::Canvas* canvasComponent = nullptr;
};

} // namespace ui_test
