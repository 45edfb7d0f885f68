/*
 * Tracks live objects in a table of slots so that outdated handles can be recognised. Construction
 * claims a slot and a new id; destruction empties the slot and queues it for reuse, most recently
 * freed first. Nothing here locks, so threads must not create, destroy or resolve objects at the
 * same time.
 */
#include "engine/core/Object.h"

#include <utility>
#include <vector>

namespace engine {

namespace {
struct ObjectSlot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};
std::vector<ObjectSlot> g_objectSlots;
std::vector<std::uint32_t> g_freeSlots;
int g_nextInstanceId = 1;
}  // namespace

namespace detail {
Object* ResolveObjectSlot(std::uint32_t slot, std::uint32_t generation) {
    if (slot >= g_objectSlots.size()) return nullptr;
    const ObjectSlot& s = g_objectSlots[slot];
    return s.generation == generation ? s.object : nullptr;
}
}  // namespace detail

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
    // Identity stays put: the id and slot are not assigned, so handles to this object remain
    // valid.
    name = other.name;
    return *this;
}

Object::~Object() {
    ObjectSlot& slot = g_objectSlots[slot_];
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
        slot_ = static_cast<std::uint32_t>(g_objectSlots.size());
        g_objectSlots.emplace_back();
    }
    // Looked up only after any growth, which may move the slots and leave earlier references
    // dangling.
    ObjectSlot& slot = g_objectSlots[slot_];
    slot.object = this;
    generation_ = slot.generation;
}

}  // namespace engine
