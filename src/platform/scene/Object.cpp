/*
 * Ties an object's handle to its lifetime.
 */
#include "platform/scene/Object.h"

namespace engine {

Object::~Object() {
    releaseHandle();
}

void Object::bindHandle(HandleTable& table) {
    table_ = &table;
    handle_ = table.add(this);
}

void Object::releaseHandle() {
    // Clearing the table afterwards makes a second release do nothing.
    if (table_) table_->remove(handle_);
    table_ = nullptr;
    handle_ = {};
}

} // namespace engine
