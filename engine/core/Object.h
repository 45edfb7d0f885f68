#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Object;

namespace detail {
// Every live Object owns one slot; a slot's generation is bumped when its object is freed, so a handle
// holding (slot, generation) can tell a live target from a freed one without touching freed memory.
struct ObjectSlot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};
extern std::vector<ObjectSlot> g_objectSlots;

inline Object* ResolveObjectSlot(std::uint32_t slot, std::uint32_t generation) {
    if (slot >= g_objectSlots.size()) return nullptr;
    const ObjectSlot& s = g_objectSlots[slot];
    return s.generation == generation ? s.object : nullptr;
}
}  // namespace detail

// The base of everything the engine names and hands out by Ref. Copying makes a new identity
// (new instance id, new slot) with the same name.
class Object {
public:
    std::string name;

    Object();
    explicit Object(std::string objectName);
    Object(const Object& other);
    Object& operator=(const Object& other);
    virtual ~Object();

    // Unique among all objects made in this process; never reused.
    int GetInstanceID() const { return instanceId_; }

    std::uint32_t refSlot() const { return slot_; }
    std::uint32_t refGeneration() const { return generation_; }

private:
    void Claim();

    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
    int instanceId_ = 0;
};

}  // namespace engine
