#include "platform/core/StateDump.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"

#include <fstream>
#include <map>

namespace engine {

namespace {
std::map<std::string, StateDump::Section>& sections() {
    static std::map<std::string, StateDump::Section> table;
    return table;
}

void collectActive(const GameObject& object, nlohmann::json& out) {
    if (!object.activeInHierarchy()) return;
    out.push_back(object.path());
    for (size_t i = 0; i < object.childCount(); ++i) collectActive(*object.child(i), out);
}
} // namespace

void StateDump::addSection(const std::string& name, Section section) { sections()[name] = std::move(section); }

void StateDump::removeSection(const std::string& name) { sections().erase(name); }

nlohmann::json StateDump::build() {
    nlohmann::json dump = nlohmann::json::object();
    dump["frame"] = Time::frameCount();
    dump["time"] = Time::timeAsDouble();
    dump["timeScale"] = Time::timeScale();
    nlohmann::json active = nlohmann::json::array();
    if (Engine::exists()) {
        dump["scene"] = SceneManager::activeSceneIndex();
        Engine::current().forEachScene([&](Scene& scene) {
            for (size_t i = 0; i < scene.rootCount(); ++i) collectActive(*scene.root(i), active);
        });
    }
    dump["active"] = std::move(active);
    dump["log"] = Log::recent();
    for (const auto& [name, section] : sections()) {
        try {
            dump[name] = section();
        } catch (const std::exception& e) {
            dump[name] = nullptr;
            Log::error("state dump: section '", name, "' failed: ", e.what());
        }
    }
    return dump;
}

bool StateDump::writeTo(const std::string& path) {
    std::ofstream out(path, std::ios::trunc);
    if (!out) {
        Log::error("state dump: cannot write '", path, "'");
        return false;
    }
    out << build().dump(2) << '\n';
    return static_cast<bool>(out);
}

} // namespace engine
