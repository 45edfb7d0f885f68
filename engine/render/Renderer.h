#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace engine {

// What every renderer has: its materials and its place in the drawing order. Whether it draws is the
// component's enabled flag; which cameras see it is its object's layer (see RenderLayers.h).
class Renderer : public Component {
public:
    // Higher orders draw later (on top) among renderers of the same sorting layer.
    int sortingOrder = 0;
    int sortingLayer = 0;

    // The first material as set, without copying; may be null.
    std::shared_ptr<Material> sharedMaterial() const;
    // Replaces the first slot (adding one when there is none).
    void SetSharedMaterial(std::shared_ptr<Material> material);
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);

    // This renderer's own first material: a shared one is copied on first use (named "<name> (Instance)")
    // so that changing it leaves the other users alone; with no material a default one is made. Never null.
    std::shared_ptr<Material> material();
    // Makes `material` this renderer's own first material (no copy later).
    void SetMaterial(std::shared_ptr<Material> material);
    // Every slot as this renderer's own copy, as material() does for the first.
    const std::vector<std::shared_ptr<Material>>& materials();

private:
    std::shared_ptr<Material>& OwnSlot(size_t index);

    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<bool> owned_;
};

}  // namespace engine
