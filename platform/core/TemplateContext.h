#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {

class GameObject;

/// What reading a template file carries along: the file (for messages) and the
/// reference look-ups that wait until every object of the template exists.
class TemplateContext {
public:
    TemplateContext(std::string file, GameObject& root) : file_(std::move(file)), root_(&root) {}
    /// A context whose root is made later (it may be a nested template's copy).
    explicit TemplateContext(std::string file) : file_(std::move(file)) {}
    void setRoot(GameObject& root) { root_ = &root; }
    /// Logs a problem with the file name and the JSON location.
    void warn(const std::string& where, const std::string& what) const;
    /// Runs `fix` after every object exists; use it to look up references.
    void later(std::function<void()> fix) { fixups_.push_back(std::move(fix)); }
    /// The object at a path from the root ("" is the root itself); logs and returns nullptr when absent.
    GameObject* resolve(const std::string& where, const std::string& path) const;
    /// Runs the deferred reference look-ups.
    void runFixups();
    const std::string& file() const { return file_; }
    GameObject& root() const { return *root_; }

private:
    std::string file_;
    GameObject* root_ = nullptr;
    std::vector<std::function<void()>> fixups_;
};

} // namespace engine
