#include "game/menu/PolicyAddress.h"

#include "platform/core/Log.h"
#include "platform/device/UrlPolicy.h"
#include "platform/sdk/SettingsFile.h"

#ifndef FLIPLINE_POLICY_URL
#define FLIPLINE_POLICY_URL "https://flipline.example/privacy"
#endif

namespace PolicyAddress {

std::string buildDefault() { return FLIPLINE_POLICY_URL; }

bool acceptable(std::string_view address, std::string& why) {
    if (!engine::isOpenableUrl(address, why)) return false;
    // A quote is never part of an address a person typed into the file: it is an editing slip
    // (a JSON string closed too late), so it is refused rather than handed on.
    if (address.find_first_of("\"'") != std::string_view::npos) return why = "quote inside the address", false;
    return true;
}

std::string load(const std::filesystem::path& dataFolder) {
    const std::filesystem::path file = dataFolder / "policy.json";
    engine::SettingsFile settings(file);
    std::string address;
    if (settings.outcome() == engine::SettingsFile::Outcome::Missing) {
        engine::Log::info("policy page: no ", file.string(), "; using the build's address ", buildDefault());
        return buildDefault();
    }
    if (!settings.loaded()) return buildDefault(); // the settings reader named the fault
    if (!settings.readString("address", address) || address.empty()) {
        if (settings.loaded()) settings.fault("has no text field 'address'");
        return buildDefault();
    }
    std::string why;
    if (!acceptable(address, why)) {
        settings.fault("field 'address' refused: " + why);
        return buildDefault();
    }
    return address;
}

} // namespace PolicyAddress
