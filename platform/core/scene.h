#pragma once
// Scenes by name. A scene is a builder (from content/) plus optional preparation steps that a
// background load spreads over frames (generating meshes, sounds, atlases ...).
//
// Immediate load: the current scene is replaced at the start of the next frame.
// Background load: one preparation step runs at the start of each frame while the current scene
// keeps running; progress goes 0..1; the frame after it reports done, the scene is replaced.
// An unknown name logs an error and the current scene stays.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vt {

class Engine;

struct SceneDefinition {
    std::function<void(Engine&)> build;
    std::vector<std::function<void(Engine&)>> prepare;
};

class SceneRegistry {
public:
    void add(std::string name, SceneDefinition definition) { scenes_[std::move(name)] = std::move(definition); }
    void add(std::string name, std::function<void(Engine&)> build) { add(std::move(name), SceneDefinition{std::move(build), {}}); }
    const SceneDefinition* find(std::string_view name) const {
        auto it = scenes_.find(std::string(name));
        return it == scenes_.end() ? nullptr : &it->second;
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (auto& [n, d] : scenes_) out.push_back(n);
        return out;
    }

private:
    std::map<std::string, SceneDefinition> scenes_;
};

// What a background load reports to the scene that started it.
class SceneLoad {
public:
    const std::string& sceneName() const { return name_; }
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool failed() const { return failed_; }

private:
    friend class Engine;
    std::string name_;
    float progress_ = 0;
    bool done_ = false;
    bool failed_ = false;
};

}  // namespace vt
