#pragma once
// A component that writes every hook it receives into a shared journal, so a
// test can compare the call order against a table.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

using Journal = std::vector<std::string>;

class RecordingComponent : public engine::Component {
public:
    explicit RecordingComponent(Journal* journal, std::string label = "") : journal_(journal), label_(std::move(label)) {}

    void awake() override { note("awake"); }
    void onEnable() override { note("onEnable"); }
    void start() override { note("start"); }
    void fixedUpdate() override { note("fixedUpdate"); }
    void update() override { note("update"); }
    void lateUpdate() override { note("lateUpdate"); }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }
    void onApplicationPause(bool paused) override { note(paused ? "pause" : "resume"); }
    void onApplicationFocus(bool focused) override { note(focused ? "focus" : "unfocus"); }

    const engine::MethodTable& methods() const override {
        static const auto table = engine::MethodTable::of<RecordingComponent>({{"ping", &RecordingComponent::ping}});
        return table;
    }
    void ping() { note("ping"); }

    void note(const std::string& hook) {
        const std::string entry = (label_.empty() ? gameObject()->name() : label_) + "." + hook;
        if (journal_) journal_->push_back(entry);
        if (action && entry == actionAt) std::exchange(action, nullptr)();
    }

    Journal* journal_;
    std::string label_;
    /// Runs once, right after the journal entry `actionAt` ("A.onEnable") is written: a test's way to
    /// change the tree from inside a hook.
    std::string actionAt;
    std::function<void()> action;
};

} // namespace testing_support
