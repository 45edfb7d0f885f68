/*
 * Keeps a global table with one slot per live object, so a handle can be checked without reading
 * the object. Constructors claim a slot, freed ones first; the destructor empties it and raises
 * its generation, which makes older handles stale. The table takes no lock.
 */
#include "engine/core/Object.h"

#include <algorithm>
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
// Where new slots start: above every generation a forgotten slot had.
std::uint32_t g_firstGeneration = 1;
int g_nextInstanceId = 1;
}  // namespace

namespace detail {
Object* ResolveObjectSlot(std::uint32_t slot, std::uint32_t generation) {
    if (slot >= g_objectSlots.size()) return nullptr;
    const ObjectSlot& s = g_objectSlots[slot];
    return s.generation == generation ? s.object : nullptr;
}

void ForgetFreeObjectSlots() {
    // A live object still indexes the table in its destructor, so clearing waits until every slot
    // is free.
    if (g_freeSlots.size() != g_objectSlots.size()) return;
    // Slots freed at generations 2 and 5 make new ones start at 5; the old handles reached 4 at
    // most.
    for (const ObjectSlot& slot : g_objectSlots)
        g_firstGeneration = std::max(g_firstGeneration, slot.generation);
    g_objectSlots.clear();
    g_freeSlots.clear();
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
    // Slot and instance id stay, so handles to this object remain valid.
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
        g_objectSlots.push_back({nullptr, g_firstGeneration});
    }
    ObjectSlot& slot = g_objectSlots[slot_];
    slot.object = this;
    generation_ = slot.generation;
}

}  // namespace engine
