#pragma once
// Base of everything a weak reference can point at (scene objects and components): it owns a slot in the
// engine's handle table for as long as it lives.
#include "platform/scene/HandleTable.h"

namespace engine {

class Engine;

class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    Handle handle() const { return handle_; }
    HandleTable* handleTable() const { return table_; }
    // True from Destroy() until the object is gone at the end of the frame.
    bool destroyPending() const { return destroyPending_; }

private:
    friend class World;
    void bindHandle(HandleTable& table);
    void releaseHandle();

    HandleTable* table_ = nullptr;
    Handle handle_{};
    bool destroyPending_ = false;
};

} // namespace engine
