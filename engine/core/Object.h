// Base of everything that can be destroyed while others still point at it: scene objects,
// components, scenes. Ref<T> is the weak reference that reads as none once its target is gone.
#pragma once

#include <cstdint>
#include <type_traits>

namespace Engine {

class Object;

// Shared between an object and the references to it; outlives the object while references remain.
struct ObjectAnchor {
    Object* target = nullptr;
    uint32_t refs = 0;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectAnchor* GetAnchor() const { return anchor; }
    // Unique for the process; never reused.
    uint64_t InstanceId() const { return instanceId; }
    // Makes every Ref to this object read as none from now on; the engine calls it when the object
    // is being destroyed, before the memory goes.
    void InvalidateReferences() { anchor->target = nullptr; }
    bool IsAlive() const { return anchor->target != nullptr; }

private:
    ObjectAnchor* anchor;
    uint64_t instanceId;
};

namespace detail {
inline void Retain(ObjectAnchor* a) {
    if (a) {
        ++a->refs;
    }
}
// Frees an anchor whose last holder let go. Out of line: inlined, the delete let GCC's
// use-after-free check follow one reference's release into the next one's and warn of a free that
// the count rules out.
void FreeAnchor(ObjectAnchor* a);
inline void Release(ObjectAnchor* a) {
    if (a && --a->refs == 0) {
        FreeAnchor(a);
    }
}
template <class T> ObjectAnchor* AnchorOf(T* p) {
    if (!p) {
        return nullptr;
    }
    if constexpr (std::is_base_of_v<Object, T>) {
        return static_cast<const Object*>(p)->GetAnchor();
    } else {
        // Interfaces implemented by components: find the object behind them.
        auto* o = dynamic_cast<const Object*>(p);
        return o ? o->GetAnchor() : nullptr;
    }
}
} // namespace detail

// Weak reference to an object (or an interface of one). Reads as null after the target is destroyed.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr(p), anchor(detail::AnchorOf(p)) { detail::Retain(anchor); }
    Ref(T& r) : Ref(&r) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}
    Ref(const Ref& other) : ptr(other.ptr), anchor(other.anchor) { detail::Retain(anchor); }
    Ref(Ref&& other) noexcept : ptr(other.ptr), anchor(other.anchor) {
        other.ptr = nullptr;
        other.anchor = nullptr;
    }
    ~Ref() { detail::Release(anchor); }
    Ref& operator=(const Ref& other) {
        if (this != &other) {
            detail::Retain(other.anchor);
            detail::Release(anchor);
            ptr = other.ptr;
            anchor = other.anchor;
        }
        return *this;
    }
    Ref& operator=(Ref&& other) noexcept {
        if (this != &other) {
            detail::Release(anchor);
            ptr = other.ptr;
            anchor = other.anchor;
            other.ptr = nullptr;
            other.anchor = nullptr;
        }
        return *this;
    }

    T* Get() const { return anchor && anchor->target ? ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsAlive() const { return Get() != nullptr; }
    void Reset() { *this = Ref(); }

    // Two references are equal when they name the same live target, or are both none.
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    T* ptr = nullptr;
    ObjectAnchor* anchor = nullptr;
};

} // namespace Engine
