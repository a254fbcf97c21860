#pragma once
// A typed weak reference to a scene object or component: an index plus a generation in the engine's handle
// table. It reads as null once its target has been destroyed, so no stale pointer survives a frame.
#include "platform/scene/Object.h"

#include <cstddef>
#include <type_traits>

namespace engine {

template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target && target->handleTable()) {
            table_ = target->handleTable();
            handle_ = target->handle();
        }
    }
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    T* get() const {
        if (!table_) return nullptr;
        Object* o = table_->get(handle_);
        return o ? static_cast<T*>(o) : nullptr;
    }
    // A checked downcast; null when the target is of another type.
    template <class U> Ref<U> as() const { return Ref<U>(dynamic_cast<U*>(get())); }

    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* p) const { return get() == p; }
    template <class U> bool operator==(const Ref<U>& o) const {
        return static_cast<const void*>(get()) == static_cast<const void*>(o.get());
    }
    void reset() {
        table_ = nullptr;
        handle_ = {};
    }

private:
    HandleTable* table_ = nullptr;
    Handle handle_{};
};

} // namespace engine
