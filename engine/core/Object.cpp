#include "engine/core/Object.h"

#include <utility>

namespace engine {

namespace detail {
std::vector<ObjectSlot> g_objectSlots;
}  // namespace detail

namespace {
std::vector<std::uint32_t> g_freeSlots;
int g_nextInstanceId = 1;
}  // namespace

Object::Object() {
    Claim();
}

Object::Object(std::string objectName) : name(std::move(objectName)) {
    Claim();
}

Object::Object(const Object& other) : name(other.name) {
    Claim();
}

Object& Object::operator=(const Object& other) {
    name = other.name;
    return *this;
}

Object::~Object() {
    detail::ObjectSlot& slot = detail::g_objectSlots[slot_];
    slot.object = nullptr;
    ++slot.generation;
    g_freeSlots.push_back(slot_);
}

void Object::Claim() {
    instanceId_ = g_nextInstanceId++;
    if (!g_freeSlots.empty()) {
        slot_ = g_freeSlots.back();
        g_freeSlots.pop_back();
    } else {
        slot_ = static_cast<std::uint32_t>(detail::g_objectSlots.size());
        detail::g_objectSlots.emplace_back();
    }
    detail::ObjectSlot& slot = detail::g_objectSlots[slot_];
    slot.object = this;
    generation_ = slot.generation;
}

}  // namespace engine
