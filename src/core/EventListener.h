#pragma once
// A listener of the event bus: a call with no arguments, comparable so that it can be removed again. A
// listener bound to a component's method is skipped once that component is gone, so a stale registration
// can never call into a destroyed stage.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <cstring>
#include <functional>
#include <type_traits>
#include <utility>

class EventListener {
public:
    EventListener() = default;
    // Any callable. Listeners made with the same non-null key compare equal; one made without a key
    // equals no listener, so it can only go with a clear of its name or of the whole bus.
    template <class F, class = std::enable_if_t<std::is_invocable_v<F&>>>
    EventListener(F f, const void* key = nullptr) : call_(std::move(f)), target_(key) {}

    // A method of an object; two bindings of the same method on the same object are the same listener.
    template <class T> static EventListener Bind(T* target, void (T::*method)()) {
        EventListener l;
        if constexpr (std::is_base_of_v<engine::Component, T>) {
            engine::Ref<T> ref(target);
            l.call_ = [ref, method] {
                if (T* t = ref.get()) (t->*method)();
            };
        } else {
            l.call_ = [target, method] { (target->*method)(); };
        }
        l.target_ = target;
        static_assert(sizeof(method) <= sizeof(l.method_), "member pointer too large");
        std::memcpy(l.method_, &method, sizeof(method));
        return l;
    }

    void operator()() const {
        if (call_) call_();
    }
    explicit operator bool() const { return static_cast<bool>(call_); }
    const void* target() const { return target_; }

    bool operator==(const EventListener& o) const {
        return target_ && target_ == o.target_ && std::memcmp(method_, o.method_, sizeof(method_)) == 0;
    }

private:
    std::function<void()> call_;
    const void* target_ = nullptr;
    unsigned char method_[2 * sizeof(void*)] = {};
};
