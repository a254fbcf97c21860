#pragma once
// Casts an object to a class the way dynamic_cast does, remembering for each concrete class whether and
// where it converts: finding a component by class costs a table probe instead of a walk of the class
// hierarchy (which compares type names).
#include <cstddef>
#include <cstdint>
#include <typeinfo>

namespace engine {

class CastCache {
public:
    // dynamic_cast<T*>(p), with the answer for p's concrete class kept in a table per T and thread.
    template <class T, class Base> static T* cast(Base* p) {
        if (!p) return nullptr;
        static thread_local constinit CastCache cache;
        const std::type_info* key = &typeid(*p);
        std::ptrdiff_t offset;
        if (!cache.find(key, offset)) {
            T* t = dynamic_cast<T*>(p);
            offset = t ? reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(p) : kNone;
            cache.insert(key, offset);
        }
        return offset == kNone ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(p) + offset);
    }

private:
    // The offset from an object of the concrete class `key` to its T part (kNone: not a T); false if the
    // class has not been seen.
    bool find(const std::type_info* key, std::ptrdiff_t& offset) const {
        for (size_t i = slotFor(key), n = 0; n < kSlots; i = (i + 1) % kSlots, ++n) {
            if (keys_[i] == key) {
                offset = offsets_[i];
                return true;
            }
            if (!keys_[i]) return false;
        }
        return false;
    }
    // Remembers a class; a full table simply forgets (the caller casts the slow way again).
    void insert(const std::type_info* key, std::ptrdiff_t offset) {
        for (size_t i = slotFor(key), n = 0; n < kSlots; i = (i + 1) % kSlots, ++n) {
            if (!keys_[i]) {
                keys_[i] = key;
                offsets_[i] = offset;
                return;
            }
        }
    }

    static constexpr std::ptrdiff_t kNone = PTRDIFF_MIN;
    static constexpr size_t kSlots = 128;
    static size_t slotFor(const std::type_info* key) {
        return (reinterpret_cast<std::uintptr_t>(key) >> 4) % kSlots;
    }
    const std::type_info* keys_[kSlots] = {};
    std::ptrdiff_t offsets_[kSlots] = {};
};

} // namespace engine
