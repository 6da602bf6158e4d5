#pragma once
// The component that draws a mesh with materials (one per sub-mesh; the simple shapes use one).
// Its enabled flag is the component's own. World bounds are the mesh's local bounds transformed
// by the object's world matrix. isVisible() is what the last visibility pass found (see
// visibility_pass.h for when "no longer visible" is sent, and for the renderers a backend that
// draws nothing leaves unjudged).
//
// Materials: the renderer holds shared materials. material(i) turns entry i into an instance copy
// of its own the first time it is asked for (later calls return the same instance), so a
// behaviour that scrolls or tints it changes this renderer only; sharedMaterial(i) is the entry
// as it is, shared with whoever else holds it.
#include <memory>
#include <vector>

#include "platform/core/object.h"
#include "platform/render/bounds.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace vt {

class RenderWorld;

class Renderer : public Component {
public:
    Renderer() = default;
    Renderer(std::shared_ptr<const Mesh> mesh, std::shared_ptr<Material> material);

    const std::shared_ptr<const Mesh>& mesh() const { return mesh_; }
    void setMesh(std::shared_ptr<const Mesh> mesh) {
        mesh_ = std::move(mesh);
        boundsMesh_ = nullptr;
    }

    // A coarser copy for far away: a camera farther than `distance` from the bounds draws it
    // instead (bounds and picking keep the detailed mesh). Null to draw the mesh at any distance.
    void setDistantMesh(std::shared_ptr<const Mesh> mesh, float distance) {
        distantMesh_ = std::move(mesh);
        distantFrom_ = distance;
    }
    // The mesh to draw seen from this far away.
    const std::shared_ptr<const Mesh>& meshAt(float distance) const {
        return distantMesh_ && distance > distantFrom_ ? distantMesh_ : mesh_;
    }

    std::size_t materialCount() const { return materials_.size(); }
    // Null, and an error line naming the object, for an index past the list.
    std::shared_ptr<Material> material(std::size_t index = 0);
    std::shared_ptr<Material> sharedMaterial(std::size_t index = 0) const;
    void setSharedMaterial(std::size_t index, std::shared_ptr<Material> material);
    void setMaterials(std::vector<std::shared_ptr<Material>> materials);
    const std::vector<std::shared_ptr<Material>>& materials() const { return materials_; }

    // Empty without a mesh.
    Aabb worldBounds() const;
    bool isVisible() const { return visible_; }

protected:
    void onAttached() override;
    void onDetached() override;

private:
    friend class RenderWorld;
    friend class VisibilityPass;
    bool checkIndex(std::size_t index, const char* what) const;

    std::shared_ptr<const Mesh> mesh_;
    std::shared_ptr<const Mesh> distantMesh_;
    float distantFrom_ = 0;
    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<bool> instanced_;  // entry i is this renderer's own copy
    bool visible_ = false;
    // Seen at the last pass while its object had a listener: only then can leaving the view send.
    bool armed_ = false;
    std::size_t slot_ = 0;  // place in the render world's list
    // World bounds, recomputed only when the object's world matrix or the mesh changes.
    mutable Aabb cachedBounds_;
    mutable const Mesh* boundsMesh_ = nullptr;
    mutable uint32_t boundsVersion_ = 0;
};

}  // namespace vt
