/*
 * Loads, checks and saves the window's size and fullscreen state as a small JSON object. In
 * load(), reading, parsing and checking each yield a fault text, and a non-empty one leads to a
 * single warning and the defaults. of() captures the values from a live window, and applyTo() puts
 * them into the description that Window::open() takes.
 */
#include "platform/render/WindowSettings.h"

#include "platform/core/Log.h"
#include "platform/render/Window.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <system_error>

namespace engine {

namespace {

// The fault in the file's object, or "" when `out` holds its settings.
std::string readObject(const nlohmann::json& object, WindowSettings& out) {
    if (!object.is_object()) return "must hold a JSON object";
    const auto version = object.find("version");
    // The type is tested before get(), which would throw on a value such as a string.
    if (version == object.end() || !version->is_number_integer() || version->get<int64_t>() != WindowSettings::kFormatVersion) {
        return "needs \"version\": " + std::to_string(WindowSettings::kFormatVersion);
    }
    for (const auto& [key, member] : {std::pair{"width", &out.width}, std::pair{"height", &out.height}}) {
        const auto value = object.find(key);
        if (value == object.end()) continue;
        // The range is checked in 64 bits before narrowing to int, so 4294968576 is refused
        // instead of wrapping round to 1280.
        if (!value->is_number_integer() || value->get<int64_t>() < WindowSettings::kMinSize ||
            value->get<int64_t>() > WindowSettings::kMaxSize) {
            return std::string("field '") + key + "' must be a whole number of pixels from " +
                   std::to_string(WindowSettings::kMinSize) + " to " + std::to_string(WindowSettings::kMaxSize);
        }
        *member = value->get<int>();
    }
    if (const auto value = object.find("fullscreen"); value != object.end()) {
        if (!value->is_boolean()) return "field 'fullscreen' must be true or false";
        out.fullscreen = value->get<bool>();
    }
    return {};
}

} // namespace

WindowSettings WindowSettings::load(const std::filesystem::path& file, const WindowSettings& defaults) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return defaults;
    std::string fault;
    // readObject may already have set the width when it finds a bad height, so it fills a copy and
    // `defaults` stays intact. Keys absent from the file keep their default values.
    WindowSettings read = defaults;
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // Catches a file that did not open. An empty file sets the fail state of `text` instead, so it
    // goes on to the parser and is reported as invalid JSON.
    if (!in) {
        fault = "cannot be read";
    } else {
        const nlohmann::json object = nlohmann::json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
        fault = object.is_discarded() ? "is not valid JSON" : readObject(object, read);
    }
    if (fault.empty()) return read;
    Log::warn("window settings '", file.string(), "' ", fault, "; the window opens at its default size");
    return defaults;
}

WindowSettings WindowSettings::of(const Window& window) {
    return {window.windowedWidth(), window.windowedHeight(), window.isFullscreen()};
}

bool WindowSettings::save(const std::filesystem::path& file) const {
    const nlohmann::json object = {{"version", kFormatVersion}, {"width", width}, {"height", height}, {"fullscreen", fullscreen}};
    // Written aside and renamed over: a run killed while writing leaves the old file whole.
    std::filesystem::path fresh = file;
    // Appends to the name, giving window.json.new in the same folder, so the rename stays within
    // one directory.
    fresh += ".new";
    {
        std::ofstream out(fresh, std::ios::binary | std::ios::trunc);
        out << object.dump(2) << '\n';
        // Pushes buffered bytes out now, so that a full disk shows up in the check below and not
        // unnoticed at close.
        out.flush();
        if (!out) {
            Log::warn("window settings '", file.string(), "' not written: cannot write ", fresh.string());
            std::error_code ignored;
            std::filesystem::remove(fresh, ignored);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(fresh, file, ec);
    if (ec) {
        Log::warn("window settings '", file.string(), "' not written: ", ec.message());
        // The message has been logged by now, so `ec` can be reused for the clean-up.
        std::filesystem::remove(fresh, ec);
        return false;
    }
    return true;
}

void WindowSettings::applyTo(WindowDesc& desc) const {
    desc.width = width;
    desc.height = height;
    desc.fullscreen = fullscreen;
}

} // namespace engine
