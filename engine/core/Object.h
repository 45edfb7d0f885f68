#pragma once

#include <cstdint>
#include <string>

namespace engine {

class Object;

namespace detail {
// The live object in `slot` if its generation still matches, else nullptr. Every live Object owns one slot;
// a slot's generation is bumped when its object is freed, so a handle holding (slot, generation) tells a
// live target from a freed one without touching freed memory.
Object* ResolveObjectSlot(std::uint32_t slot, std::uint32_t generation);
// Empties the slot table when no object is alive (the runtime calls it when it starts and ends). Slots made
// later start at generations above every earlier one, so a handle kept from before still resolves to null.
void ForgetFreeObjectSlots();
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
