#pragma once
// Small pieces the anim tests share: a widget exposing a colour through
// AnimatedProperties, a state behaviour that writes enters and exits into a
// journal, and clip builders.
#include "platform/anim/AnimatedProperties.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/StateBehaviour.h"
#include "platform/core/Component.h"
#include "platform/math/Color.h"

#include <memory>
#include <string>
#include <vector>

namespace anim_test {

using Journal = std::vector<std::string>;

class FakeWidget : public engine::Component, public engine::AnimatedProperties {
public:
    int findAnimatedProperty(std::string_view name) const override { return engine::colorChannelIndex(name); }
    float animatedProperty(int i) const override { return i == 0 ? color.r : i == 1 ? color.g : i == 2 ? color.b : color.a; }
    void setAnimatedProperty(int i, float v) override { (i == 0 ? color.r : i == 1 ? color.g : i == 2 ? color.b : color.a) = v; }
    engine::Color color = engine::Color::white();
};

class StateJournal : public engine::StateBehaviour {
public:
    explicit StateJournal(Journal* journal) : journal_(journal) {}
    void onStateEnter(engine::Animator&, const std::string& state) override { journal_->push_back("enter " + state); }
    void onStateExit(engine::Animator&, const std::string& state) override { journal_->push_back("exit " + state); }
    Journal* journal_;
};

/// A clip moving the root's local x linearly from `from` to `to` over `seconds`.
inline engine::ClipPtr slideX(const char* name, float from, float to, float seconds) {
    auto clip = std::make_shared<engine::AnimationClip>(name);
    clip->addLinear("", "localPosition.x", {{0.0f, from}, {seconds, to}});
    return clip;
}

} // namespace anim_test
