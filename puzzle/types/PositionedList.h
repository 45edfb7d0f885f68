#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Assets::Scripts::WumpetCommon::Collections {

// At most one thing per cell. Things are held by shared reference and enumerated in slot order:
// a thing added after a removal takes the most recently freed slot, otherwise a new slot after all
// others. The cell index is a dense box over the cells used so far (one array read per lookup, which
// the simulation's many lookups per step need); when the cells are spread too far apart for a box to
// pay off it becomes a hash table. Nothing observes the key text, so cells are keyed by their integers.
template <class T>
class PositionedList {
public:
    using Pointer = std::shared_ptr<T>;

    // An absent thing is ignored (answers false). A thing for an occupied cell is refused (answers
    // false, nothing changes): callers test Contains first or know the cell is free.
    bool Add(Pointer thing) {
        if (!thing) return false;
        const int32_t x = thing->X();
        const int32_t y = thing->Y();
        if (FindSlot(x, y) >= 0) return false;
        int32_t slot;
        if (!_freeSlots.empty()) {
            slot = _freeSlots.back();
            _freeSlots.pop_back();
            _slots[static_cast<size_t>(slot)] = std::move(thing);
            _keys[static_cast<size_t>(slot)] = {x, y};
        } else {
            slot = static_cast<int32_t>(_slots.size());
            _slots.push_back(std::move(thing));
            _keys.push_back({x, y});
        }
        SetIndex(x, y, slot);
        ++_count;
        return true;
    }

    // The thing on (x, y), or null.
    T* GetThing(int32_t x, int32_t y) const {
        if (!_sparse) return InBox(x, y) ? _denseThings[DenseIndex(x, y)] : nullptr;
        const int32_t slot = FindSlot(x, y);
        return slot < 0 ? nullptr : _slots[static_cast<size_t>(slot)].get();
    }

    // Null unless the array has exactly two elements (x, y); an empty span stands for an absent array.
    T* GetThing(std::span<const int32_t> position) const {
        if (position.size() != 2) return nullptr;
        return GetThing(position[0], position[1]);
    }

    // The shared reference to the thing on (x, y), or null.
    Pointer GetShared(int32_t x, int32_t y) const {
        const int32_t slot = FindSlot(x, y);
        return slot < 0 ? Pointer() : _slots[static_cast<size_t>(slot)];
    }

    bool Contains(int32_t x, int32_t y) const { return FindSlot(x, y) >= 0; }

    // Nothing happens when the cell is empty.
    void RemoveThing(int32_t x, int32_t y) {
        const int32_t slot = FindSlot(x, y);
        if (slot < 0) return;
        SetIndex(x, y, -1);
        _slots[static_cast<size_t>(slot)].reset();
        _freeSlots.push_back(slot);
        --_count;
    }

    void Clear() {
        _slots.clear();
        _keys.clear();
        _freeSlots.clear();
        _dense.clear();
        _denseThings.clear();
        _hash.clear();
        _sparse = false;
        _minX = _minY = 0;
        _width = _height = 0;
        _count = 0;
    }

    size_t Count() const { return _count; }
    bool Empty() const { return _count == 0; }

    // The key text of a cell as the game formats it: x, a hyphen, y ("1--1" for (1, -1)).
    static std::string KeyText(int32_t x, int32_t y) { return std::to_string(x) + "-" + std::to_string(y); }

    // Enumerates the stored things in slot order. Removing during enumeration is safe; a thing added
    // during enumeration may or may not be visited.
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = T*;
        using reference = T&;

        Iterator() = default;
        Iterator(const PositionedList* list, size_t slot) : _list(list), _slot(slot) { Skip(); }
        T& operator*() const { return *_list->_slots[_slot]; }
        T* operator->() const { return _list->_slots[_slot].get(); }
        // The shared reference of the current thing.
        const Pointer& Shared() const { return _list->_slots[_slot]; }
        Iterator& operator++() {
            ++_slot;
            Skip();
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const Iterator& other) const {
            return Done() == other.Done() && (Done() || _slot == other._slot);
        }

    private:
        bool Done() const { return _list == nullptr || _slot >= _list->_slots.size(); }
        void Skip() {
            while (!Done() && !_list->_slots[_slot]) ++_slot;
        }
        const PositionedList* _list = nullptr;
        size_t _slot = 0;
    };

    Iterator begin() const { return Iterator(this, 0); }
    Iterator end() const { return Iterator(this, _slots.size()); }

private:
    static constexpr int64_t kMinDenseCells = 4096;
    static constexpr int64_t kDenseCellsPerThing = 16;

    static uint64_t HashKey(int32_t x, int32_t y) {
        return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(y);
    }

    bool InBox(int32_t x, int32_t y) const {
        const int64_t dx = static_cast<int64_t>(x) - _minX;
        const int64_t dy = static_cast<int64_t>(y) - _minY;
        return dx >= 0 && dx < _width && dy >= 0 && dy < _height;
    }

    size_t DenseIndex(int32_t x, int32_t y) const {
        return static_cast<size_t>((static_cast<int64_t>(x) - _minX) * _height +
                                   (static_cast<int64_t>(y) - _minY));
    }

    int32_t FindSlot(int32_t x, int32_t y) const {
        if (_sparse) {
            const auto found = _hash.find(HashKey(x, y));
            return found == _hash.end() ? -1 : found->second;
        }
        return InBox(x, y) ? _dense[DenseIndex(x, y)] : -1;
    }

    void SetIndex(int32_t x, int32_t y, int32_t slot) {
        if (_sparse) {
            if (slot < 0)
                _hash.erase(HashKey(x, y));
            else
                _hash[HashKey(x, y)] = slot;
            return;
        }
        if (!InBox(x, y)) {
            if (slot < 0) return;
            GrowBox(x, y);
            if (_sparse) {
                _hash[HashKey(x, y)] = slot;
                return;
            }
        }
        _dense[DenseIndex(x, y)] = slot;
        _denseThings[DenseIndex(x, y)] = slot < 0 ? nullptr : _slots[static_cast<size_t>(slot)].get();
    }

    // Widens the box to take (x, y), doubling on the side that grows so that filling a grid row by row
    // costs amortised constant time; falls back to the hash table when the box would be mostly empty.
    void GrowBox(int32_t x, int32_t y) {
        int64_t minX = _minX, minY = _minY;
        int64_t maxX = _minX + _width - 1, maxY = _minY + _height - 1;
        if (_width == 0) {
            minX = maxX = x;
            minY = maxY = y;
        } else {
            if (x < minX) minX = static_cast<int64_t>(x) - _width;
            if (x > maxX) maxX = static_cast<int64_t>(x) + _width;
            if (y < minY) minY = static_cast<int64_t>(y) - _height;
            if (y > maxY) maxY = static_cast<int64_t>(y) + _height;
            minX = std::max<int64_t>(minX, INT32_MIN);
            minY = std::max<int64_t>(minY, INT32_MIN);
            maxX = std::min<int64_t>(maxX, INT32_MAX);
            maxY = std::min<int64_t>(maxY, INT32_MAX);
        }
        const int64_t width = maxX - minX + 1;
        const int64_t height = maxY - minY + 1;
        const int64_t limit =
            std::max<int64_t>(kMinDenseCells, kDenseCellsPerThing * static_cast<int64_t>(_count + 1));
        if (width > limit || height > limit || width * height > limit) {
            BecomeSparse();
            return;
        }
        std::vector<int32_t> dense(static_cast<size_t>(width * height), -1);
        std::vector<T*> denseThings(static_cast<size_t>(width * height), nullptr);
        for (size_t slot = 0; slot < _slots.size(); ++slot) {
            if (!_slots[slot]) continue;
            const int64_t dx = _keys[slot].first - minX;
            const int64_t dy = _keys[slot].second - minY;
            dense[static_cast<size_t>(dx * height + dy)] = static_cast<int32_t>(slot);
            denseThings[static_cast<size_t>(dx * height + dy)] = _slots[slot].get();
        }
        _dense = std::move(dense);
        _denseThings = std::move(denseThings);
        _minX = minX;
        _minY = minY;
        _width = width;
        _height = height;
    }

    void BecomeSparse() {
        _sparse = true;
        _dense.clear();
        _dense.shrink_to_fit();
        _denseThings.clear();
        _denseThings.shrink_to_fit();
        for (size_t slot = 0; slot < _slots.size(); ++slot) {
            if (_slots[slot])
                _hash[HashKey(_keys[slot].first, _keys[slot].second)] = static_cast<int32_t>(slot);
        }
    }

    std::vector<Pointer> _slots;
    // The cell each slot was filed under: a thing that moves later stays filed where it was added.
    std::vector<std::pair<int32_t, int32_t>> _keys;
    std::vector<int32_t> _freeSlots;
    size_t _count = 0;
    bool _sparse = false;
    int64_t _minX = 0;
    int64_t _minY = 0;
    int64_t _width = 0;
    int64_t _height = 0;
    std::vector<int32_t> _dense;
    // The things themselves by the same index, so a lookup is one read.
    std::vector<T*> _denseThings;
    std::unordered_map<uint64_t, int32_t> _hash;
};

}  // namespace Assets::Scripts::WumpetCommon::Collections
