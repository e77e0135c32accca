#include "platform/core/TemplateContext.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace engine {

void TemplateContext::warn(const std::string& where, const std::string& what) const {
    Log::warn(file_, ": ", where.empty() ? "/" : where, ": ", what);
}

GameObject* TemplateContext::resolve(const std::string& where, const std::string& path) const {
    GameObject* found = path.empty() ? root_ : root_->findChild(path);
    if (!found) warn(where, "no object at path '" + path + "'");
    return found;
}

void TemplateContext::runFixups() {
    // A fix-up may queue further ones (a nested template's references); run until none are left.
    while (!fixups_.empty()) {
        std::vector<std::function<void()>> now = std::move(fixups_);
        fixups_.clear();
        for (auto& fix : now) fix();
    }
}

} // namespace engine
