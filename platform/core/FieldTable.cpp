/*
 * Turns C++ type names into the names data files use, and carries a component's fields between
 * their objects and JSON. Writing and reading both walk the table in its own order, base class
 * fields first. Reading makes a second pass over the JSON keys to report those the table does not
 * know.
 */
#include "platform/core/FieldTable.h"

#include <cxxabi.h>
#include <cstdlib>

namespace engine {

std::string readableTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // Messages name the class as data files do: without its namespace.
    if (name.find('<') == std::string::npos) {
        // "engine::Rigidbody" has its last "::" at 6, so 8 characters go and "Rigidbody" stays. A
        // template name skips this branch because the last "::" may sit inside its arguments:
        // "engine::Box<engine::Item>" would become "Item>".
        if (const size_t colons = name.rfind("::"); colons != std::string::npos) name.erase(0, colons + 2);
    } else if (name.rfind("engine::", 0) == 0) {
        name.erase(0, 8);
    }
    return name;
}

// The first match wins, so a name listed in both base and derived class finds the base entry.
const Field* FieldTable::find(std::string_view name) const {
    for (const FieldPtr& f : fields_) {
        if (f->name() == name) return f.get();
    }
    return nullptr;
}

nlohmann::json FieldTable::write(const Component& c) const {
    nlohmann::json out = nlohmann::json::object();
    for (const FieldPtr& f : fields_) {
        if (f->inData()) out[f->name()] = f->write(c);
    }
    return out;
}

void FieldTable::read(Component& c, const nlohmann::json& entry, TemplateContext& context,
                      const std::string& where) const {
    // In the table's order, not the file's: a value may depend on one listed before it (a slider's range).
    for (const FieldPtr& f : fields_) {
        // A field absent from the entry keeps its current value.
        if (auto it = entry.find(f->name()); it != entry.end()) f->read(c, *it, context, where + "/" + f->name());
    }
    for (const auto& [key, value] : entry.items()) {
        // find() also knows copy-only fields; their own read() has already warned in the loop
        // above, so they get no second message here.
        if (key == "type" || find(key)) continue;
        std::string known;
        for (const FieldPtr& f : fields_) {
            if (f->inData()) known += (known.empty() ? "" : ", ") + f->name();
        }
        context.warn(where + "/" + key, className() + " has no field '" + key + "' (it has " + known + ")");
    }
}

} // namespace engine
