/*
 * Shows or hides the policy panel and opens the policy page in the browser. The address is read
 * again on each request, so an edited policy.json counts without a restart.
 */
#include "game/menu/PolicyViewScripts.h"

#include "game/menu/PolicyAddress.h"
#include "platform/core/FieldTable.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/sdk/Sdk.h"

void PolicyViewScripts::PoilicyOpen(bool isPolicy) {
    if (engine::GameObject* panel = policy.get()) panel->setActive(isPolicy);
}

bool PolicyViewScripts::UlrPolicy() {
    const std::string address = PolicyAddress::load(engine::Sdk::dataFolder());
    std::string why;
    // A file's address has already passed this check inside load, which otherwise falls back to
    // the default. A refusal here therefore concerns the built-in address, as the message says.
    if (!PolicyAddress::acceptable(address, why)) {
        engine::Log::error("policy page: the build's address is refused (", why, "); nothing opened");
        return false;
    }
    if (!engine::Device::openUrl(address)) {
        engine::Log::error("policy page: ", address, " did not open");
        return false;
    }
    return true;
}

const engine::MethodTable& PolicyViewScripts::methods() const {
    // Templates reach UlrPolicy through open, which drops the bool; a failure then shows only in
    // the log.
    static const auto table = engine::MethodTable::of<PolicyViewScripts>({{"UlrPolicy", &PolicyViewScripts::open}});
    return table;
}

const engine::FieldTable& PolicyViewScripts::fields() const {
    static const auto table =
        engine::FieldTable::of<PolicyViewScripts>({engine::field("policy", &PolicyViewScripts::policy)}, &Component::fields());
    return table;
}
