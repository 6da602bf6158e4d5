#pragma once
// Templates: named factories that build a fresh object tree. An instance remembers its template,
// so "a copy of this object" rebuilds it from the template it came from. The builder sets the
// template's own pose on the root it returns.
#include <deque>
#include <functional>
#include <string>
#include <string_view>

namespace vt {

class Engine;
class SceneObject;

struct Template {
    std::string name;
    std::function<SceneObject&(Engine&)> build;
};

// Owns templates for the life of the engine; pointers to them stay valid.
class TemplateLibrary {
public:
    const Template& add(std::string name, std::function<SceneObject&(Engine&)> build) {
        return templates_.emplace_back(Template{std::move(name), std::move(build)});
    }
    const Template* find(std::string_view name) const {
        for (auto& t : templates_)
            if (t.name == name) return &t;
        return nullptr;
    }

private:
    std::deque<Template> templates_;
};

}  // namespace vt
