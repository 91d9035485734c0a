#pragma once

// MeshRenderer: draws its object's MeshFilter mesh with its materials, slot i on sub-mesh i.
// Slots beyond the sub-meshes draw the last sub-mesh again with their material, over what
// is there: that is how an overlay material lies over a painted one.

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/bounds.h"
#include "engine/render/material.h"

namespace engine {

class MeshRenderer : public Component {
public:
    // A copy of the slots; set_materials puts a list back.
    std::vector<std::shared_ptr<Material>> materials() const { return materials_; }
    void set_materials(std::vector<std::shared_ptr<Material>> materials);
    const std::vector<std::shared_ptr<Material>>& shared_materials() const { return materials_; }

    std::shared_ptr<Material> shared_material() const;
    void set_shared_material(std::shared_ptr<Material> material);
    // Slot 0 as a material private to this renderer (copied once, on the first read).
    std::shared_ptr<Material> material();
    void set_material(std::shared_ptr<Material> material);

    // The mesh's bounds around the object's world placement; empty at the object's
    // position when there is no mesh.
    Bounds bounds() const;

    // Part of the room that stays put (a table, a wheel): cameras draw its opaque slots once
    // into a kept picture and start each frame from it while it does not change (see
    // RenderSystem::keep_backdrops). It is drawn before the other opaque things.
    bool backdrop = false;

protected:
    void on_enable() override;
    void on_disable() override;

private:
    std::vector<std::shared_ptr<Material>> materials_;
    std::shared_ptr<Material> instance_;  // the private copy, while it is in slot 0
};

}  // namespace engine
