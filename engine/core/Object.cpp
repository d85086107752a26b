/*
 * Gives each object an id and a counted anchor shared with its weak references.
 */
#include "engine/core/Object.h"

namespace Engine {

namespace {
uint64_t nextInstanceId = 1;
}

namespace detail {
void FreeAnchor(ObjectAnchor* a) { delete a; }
} // namespace detail

Object::Object() : anchor(new ObjectAnchor{this, 1}), instanceId(nextInstanceId++) {}

Object::~Object() {
    // Must precede the release, which may free the anchor.
    anchor->target = nullptr;
    detail::Release(anchor);
}

} // namespace Engine
