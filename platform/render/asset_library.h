#pragma once
// Named, shared assets (meshes, textures) that content makes once and renderers use. Adding a
// name again replaces the entry; asking for an unknown name logs a warning once per name and
// gives an empty pointer.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "platform/core/log.h"

namespace vt {

template <class T>
class AssetLibrary {
public:
    explicit AssetLibrary(const char* kind) : kind_(kind) {}

    std::shared_ptr<T> add(std::string name, std::shared_ptr<T> asset) {
        auto& slot = entries_[std::move(name)];
        slot = std::move(asset);
        return slot;
    }
    std::shared_ptr<T> find(std::string_view name) const {
        if (auto it = entries_.find(name); it != entries_.end()) return it->second;
        if (warned_.insert(std::string(name)).second) logWarning("Unknown ", kind_, " '", name, "'");
        return nullptr;
    }
    bool contains(std::string_view name) const { return entries_.find(name) != entries_.end(); }
    std::size_t size() const { return entries_.size(); }

private:
    const char* kind_;
    std::map<std::string, std::shared_ptr<T>, std::less<>> entries_;
    mutable std::set<std::string, std::less<>> warned_;
};

}  // namespace vt
