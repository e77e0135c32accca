#pragma once
// Every component type a template file can name, checked through its own field
// table: each field survives Instantiate, and a bad value in any field is one
// message naming the file and the JSON path while the rest of the entry loads.
// A test registers the types it means, runs an engine host, and calls these.
#include "platform/core/Engine.h"
#include "platform/core/FieldTable.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/TemplateFile.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace test_support {

/// An inactive template (nothing in it runs, in the copy neither) holding one component of `type`
/// read from `entry`, and a child "Target" with a picture for references to point at.
inline std::unique_ptr<engine::GameObject> templateWith(const std::string& type, const std::string& entry = "") {
    return engine::TemplateFile::fromJson(
        R"({"version": 1, "name": "Probe", "active": false, "components": [{"type": ")" + type + "\"" +
            (entry.empty() ? "" : ", " + entry) +
            R"(}], "children": [{"name": "Target", "components": [{"type": "Image"}]}]})",
        "types.json");
}

/// The registered types whose class reads, copies and dumps through a table of its own.
inline std::vector<std::string> tableTypes() {
    std::vector<std::string> out;
    for (const std::string& type : engine::TemplateFile::registeredTypes()) {
        auto templ = templateWith(type);
        const engine::Component& c = *templ->components().back();
        if (c.fields().describes(typeid(c))) out.push_back(type);
    }
    return out;
}

/// Gives every data field of each type another value and checks the copy Instantiate makes has it.
inline void expectInstantiateCopiesEveryField(const std::vector<std::string>& types) {
    for (const std::string& type : types) {
        SCOPED_TRACE(type);
        auto templ = templateWith(type);
        engine::Component& original = *templ->components().back();
        engine::GameObject& target = *templ->findChild("Target");
        const std::vector<engine::FieldPtr>& fields = original.fields().fields();
        for (const engine::FieldPtr& f : fields) {
            if (f->inData()) EXPECT_TRUE(f->vary(original, target)) << f->name() << " could not be given another value";
        }
        engine::GameObject* copy = engine::instantiate(*templ);
        ASSERT_EQ(copy->components().size(), templ->components().size());
        const engine::Component& copied = *copy->components().back();
        for (const engine::FieldPtr& f : fields) {
            if (!f->inData()) continue;
            std::string copiedText = f->write(copied).dump();
            for (size_t at; (at = copiedText.find("Probe(Clone)")) != std::string::npos;) copiedText.replace(at, 12, "Probe");
            EXPECT_EQ(copiedText, f->write(original).dump()) << f->name();
        }
        engine::destroy(copy);
    }
}

/// Reads every data field of each type from a value wrong for any kind of field (an object with a
/// stray member): one message with the JSON path, the field keeps its value, the next field reads.
inline void expectABadValueIsOneMessage(const std::vector<std::string>& types) {
    for (const std::string& type : types) {
        auto templ = templateWith(type);
        const engine::Component& made = *templ->components().back();
        for (const engine::FieldPtr& f : made.fields().fields()) {
            if (!f->inData() || f->name() == "enabled") continue;
            SCOPED_TRACE(type + "." + f->name());
            engine::Log::clear();
            auto loaded = templateWith(type, "\"" + f->name() + R"(": {"stray": []}, "enabled": false)");
            ASSERT_NE(loaded, nullptr);
            const engine::Component& c = *loaded->components().back();
            EXPECT_TRUE(engine::Log::contains("types.json: /components/0/" + f->name() + ": "))
                << (engine::Log::recent().empty() ? "no message" : engine::Log::recent().back());
            EXPECT_EQ(engine::Log::recent().size(), 1u) << engine::Log::recent().back();
            EXPECT_EQ(f->write(c), f->write(made)) << "the field keeps its value";
            EXPECT_FALSE(c.enabled()) << "the next field still reads";
        }
    }
}

} // namespace test_support
