/*
 * Ties a mesh and a list of materials to an object and registers with the render world while
 * attached. materials_ and instanced_ run in parallel: a true flag means the entry is this
 * renderer's own copy, made by the first material() call. Setting a shared material clears the
 * flag, so the next material() call copies again.
 */
#include "platform/render/renderer.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/render_world.h"

namespace vt {

Renderer::Renderer(std::shared_ptr<const Mesh> mesh, std::shared_ptr<Material> material) : mesh_(std::move(mesh)) {
    // Without a material the list stays empty, and material(0) logs and returns null.
    if (material) setMaterials({std::move(material)});
}

bool Renderer::checkIndex(std::size_t index, const char* what) const {
    if (index < materials_.size()) return true;
    logError(object().name(), ": renderer has no ", what, " ", index, " (it has ", materials_.size(), ")");
    return false;
}

std::shared_ptr<Material> Renderer::material(std::size_t index) {
    if (!checkIndex(index, "material")) return nullptr;
    if (!instanced_[index]) {
        if (materials_[index]) materials_[index] = std::make_shared<Material>(*materials_[index]);
        else materials_[index] = std::make_shared<Material>();
        instanced_[index] = true;
    }
    return materials_[index];
}

std::shared_ptr<Material> Renderer::sharedMaterial(std::size_t index) const {
    return checkIndex(index, "shared material") ? materials_[index] : nullptr;
}

void Renderer::setSharedMaterial(std::size_t index, std::shared_ptr<Material> material) {
    if (index >= materials_.size()) {
        // Both lists grow together; setting index 2 on an empty renderer leaves entries 0 and 1
        // null.
        materials_.resize(index + 1);
        instanced_.resize(index + 1, false);
    }
    materials_[index] = std::move(material);
    instanced_[index] = false;
}

void Renderer::setMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
    instanced_.assign(materials_.size(), false);
}

Aabb Renderer::worldBounds() const {
    if (!mesh_) return {};
    const uint32_t version = object().worldVersion();
    // Recomputed only when the mesh pointer or the object's world version changes, which relies on
    // a shared mesh not being edited in place.
    if (boundsMesh_ != mesh_.get() || boundsVersion_ != version) {
        cachedBounds_ = mesh_->bounds.transformed(object().localToWorld());
        boundsMesh_ = mesh_.get();
        boundsVersion_ = version;
    }
    return cachedBounds_;
}

void Renderer::onAttached() { engine().module<RenderWorld>().addRenderer(*this); }
void Renderer::onDetached() { engine().module<RenderWorld>().removeRenderer(*this); }

}  // namespace vt
