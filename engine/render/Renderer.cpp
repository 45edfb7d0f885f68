/*
 * Keeps a flag beside each material slot telling whether the slot is this renderer's own, and
 * copies a shared material only when it is asked for through material() or materials(). The two
 * vectors must keep the same length, so each method that adds or replaces slots updates both.
 */
#include "engine/render/Renderer.h"

namespace engine {

std::shared_ptr<Material> Renderer::sharedMaterial() const {
    return materials_.empty() ? nullptr : materials_.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (materials_.empty()) {
        materials_.push_back(std::move(material));
        owned_.push_back(false);
    } else {
        materials_.front() = std::move(material);
        owned_.front() = false;
    }
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
    owned_.assign(materials_.size(), false);
}

std::shared_ptr<Material>& Renderer::OwnSlot(size_t index) {
    std::shared_ptr<Material>& slot = materials_[index];
    if (!slot) {
        slot = std::make_shared<Material>();
        owned_[index] = true;
    } else if (!owned_[index]) {
        auto copy = std::make_shared<Material>(*slot);
        copy->name = slot->name + " (Instance)";
        slot = std::move(copy);
        owned_[index] = true;
    }
    return slot;
}

std::shared_ptr<Material> Renderer::material() {
    if (materials_.empty()) {
        // An empty slot is enough, as OwnSlot fills it.
        materials_.push_back(nullptr);
        owned_.push_back(false);
    }
    return OwnSlot(0);
}

void Renderer::SetMaterial(std::shared_ptr<Material> material) {
    SetSharedMaterial(std::move(material));
    // SetSharedMaterial has to run first: it makes sure the first slot exists and clears its flag.
    owned_.front() = materials_.front() != nullptr;
}

const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
    for (size_t i = 0; i < materials_.size(); ++i) OwnSlot(i);
    return materials_;
}

}  // namespace engine
