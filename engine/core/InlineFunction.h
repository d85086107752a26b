// A callable kept inside the object, never on the heap: for callbacks made during play (a thrown
// bag's hit), where std::function allocates as soon as the capture holds more than a plain pointer
// or two. A capture that does not fit is a compile error, not a silent allocation.
//
//   InlineFunction<void(int)> hit = [health](int change) { health->ChangeHealth(change); };
//   if (hit) { hit(-1); }
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace Engine {

template <class Signature, std::size_t Capacity = 32> class InlineFunction;

template <class R, class... Args, std::size_t Capacity> class InlineFunction<R(Args...), Capacity> {
public:
    InlineFunction() = default;
    InlineFunction(std::nullptr_t) {}
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, InlineFunction> &&
                                                std::is_invocable_r_v<R, std::decay_t<F>&, Args...>>>
    InlineFunction(F&& f) {
        using Held = std::decay_t<F>;
        static_assert(sizeof(Held) <= Capacity, "the capture does not fit: give the InlineFunction more room");
        static_assert(alignof(Held) <= alignof(std::max_align_t), "the capture is over-aligned");
        static_assert(std::is_nothrow_move_constructible_v<Held>, "the capture must move without throwing");
        ::new (static_cast<void*>(storage)) Held(std::forward<F>(f));
        ops = &OpsOf<Held>;
    }
    InlineFunction(InlineFunction&& other) noexcept { TakeFrom(other); }
    InlineFunction& operator=(InlineFunction&& other) noexcept {
        if (this != &other) {
            Reset();
            TakeFrom(other);
        }
        return *this;
    }
    InlineFunction(const InlineFunction&) = delete;
    InlineFunction& operator=(const InlineFunction&) = delete;
    ~InlineFunction() { Reset(); }

    explicit operator bool() const { return ops != nullptr; }
    // Calling an empty one is a programming error, as with std::function.
    R operator()(Args... args) { return ops->call(storage, std::forward<Args>(args)...); }
    void Reset() {
        if (ops) {
            ops->destroy(storage);
            ops = nullptr;
        }
    }

private:
    struct Ops {
        R (*call)(void* held, Args&&... args);
        void (*move)(void* to, void* from) noexcept;
        void (*destroy)(void* held) noexcept;
    };
    template <class Held>
    static constexpr Ops OpsOf = {
        [](void* held, Args&&... args) -> R { return (*static_cast<Held*>(held))(std::forward<Args>(args)...); },
        [](void* to, void* from) noexcept {
            ::new (to) Held(std::move(*static_cast<Held*>(from)));
            static_cast<Held*>(from)->~Held();
        },
        [](void* held) noexcept { static_cast<Held*>(held)->~Held(); },
    };

    void TakeFrom(InlineFunction& other) noexcept {
        if (other.ops) {
            other.ops->move(storage, other.storage);
            ops = other.ops;
            other.ops = nullptr;
        }
    }

    alignas(std::max_align_t) unsigned char storage[Capacity];
    const Ops* ops = nullptr;
};

} // namespace Engine
