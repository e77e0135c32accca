/*
 * Describes the running game as JSON: clock values, paths of active objects, fields of their
 * components, recent log lines and named extra sections. build() gathers these and adds a hash
 * last; writeTo() saves the result. Sections are functions kept in one process-wide table and run
 * when build() or section() asks for them, so their values are taken at that moment.
 */
#include "platform/core/StateDump.h"

#include "platform/core/Engine.h"
#include "platform/core/FieldTable.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>

namespace engine {

namespace {
std::map<std::string, StateDump::Section>& sections() {
    // Created on first use, so sections can be registered even during another file's static
    // initialisation.
    static std::map<std::string, StateDump::Section> table;
    return table;
}

void collectActive(const GameObject& object, nlohmann::json& out) {
    // An inactive object ends the walk here, so its whole subtree is left out.
    if (!object.activeInHierarchy()) return;
    out.push_back(object.path());
    for (size_t i = 0; i < object.childCount(); ++i) collectActive(*object.child(i), out);
}
void collectComponents(const GameObject& object, nlohmann::json& out) {
    if (!object.activeInHierarchy()) return;
    nlohmann::json own = StateDump::components(object);
    if (!own.empty()) out[object.path()] = std::move(own);
    for (size_t i = 0; i < object.childCount(); ++i) collectComponents(*object.child(i), out);
}
} // namespace

nlohmann::json StateDump::components(const GameObject& object) {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& c : object.components()) {
        const FieldTable& table = c->fields();
        // Skips a component whose table does not describe its actual runtime type.
        if (!table.describes(typeid(*c))) continue;
        std::string key = table.className();
        // Three components of a class Foo get the keys Foo, Foo#2 and Foo#3.
        for (int n = 2; out.contains(key); ++n) key = table.className() + "#" + std::to_string(n);
        out[key] = table.write(*c);
    }
    return out;
}

void StateDump::addSection(const std::string& name, Section section) { sections()[name] = std::move(section); }

void StateDump::removeSection(const std::string& name) { sections().erase(name); }

nlohmann::json StateDump::section(const std::string& name) {
    auto it = sections().find(name);
    // An unknown name gives a null value. Unlike in build(), an exception thrown by the section
    // reaches the caller.
    return it == sections().end() ? nlohmann::json() : it->second();
}

nlohmann::json StateDump::build() {
    nlohmann::json dump = nlohmann::json::object();
    dump["frame"] = Time::frameCount();
    dump["time"] = Time::timeAsDouble();
    dump["timeScale"] = Time::timeScale();
    nlohmann::json active = nlohmann::json::array();
    nlohmann::json objects = nlohmann::json::object();
    if (Engine::exists()) {
        dump["scene"] = SceneManager::activeSceneIndex();
        Engine::current().forEachScene([&](Scene& scene) {
            for (size_t i = 0; i < scene.rootCount(); ++i) collectActive(*scene.root(i), active);
            for (size_t i = 0; i < scene.rootCount(); ++i) collectComponents(*scene.root(i), objects);
        });
    }
    dump["active"] = std::move(active);
    dump["objects"] = std::move(objects);
    // Taken before the sections run, so an error logged for one of them is not in this dump's log.
    dump["log"] = Log::recent();
    for (const auto& [name, section] : sections()) {
        try {
            dump[name] = section();
        } catch (const std::exception& e) {
            dump[name] = nullptr;
            Log::error("state dump: section '", name, "' failed: ", e.what());
        }
    }
    // Computed before its key is added, so the hash does not cover itself.
    dump["hash"] = hash(dump);
    return dump;
}

std::string StateDump::hash(const nlohmann::json& dump) {
    nlohmann::json hashed = nlohmann::json::object();
    for (const char* name : kHashedSections) {
        if (dump.contains(name)) hashed[name] = dump[name];
    }
    // The JSON text is the same wherever the values are: keys sorted, numbers in shortest round-trip form.
    const std::string text = hashed.dump();
    uint64_t h = 0xcbf29ce484222325ULL;
    // Unsigned, so a byte from 0x80 up enters as 128 to 255 and is not sign-extended where char is
    // signed.
    for (const unsigned char c : text) {
        h ^= c;
        h *= 0x100000001b3ULL;
    }
    // Sixteen hex digits and the terminator; a value of 255 gives 00000000000000ff.
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(h));
    return digits;
}

bool StateDump::writeTo(const std::string& path) {
    std::ofstream out(path, std::ios::trunc);
    if (!out) {
        Log::error("state dump: cannot write '", path, "'");
        return false;
    }
    // The indentation affects only the file: the hash inside was taken from the compact text.
    out << build().dump(2) << '\n';
    return static_cast<bool>(out);
}

} // namespace engine
