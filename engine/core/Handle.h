// Weak references to engine objects: scheduled work holds these, never raw pointers.
#pragma once
#include <memory>

namespace engine {

// Shared by an owner and every handle to it; the owner clears `target` when it dies.
template <class T>
struct Anchor {
    T* target = nullptr;
};

template <class T>
class Handle {
public:
    Handle() = default;
    explicit Handle(std::weak_ptr<Anchor<T>> a) : anchor_(std::move(a)) {}
    // Null once the owner is destroyed; cheap enough to call per dispatch.
    T* get() const {
        auto a = anchor_.lock();
        return a ? a->target : nullptr;
    }
    explicit operator bool() const { return get() != nullptr; }
    bool refersTo(const T* t) const {
        auto a = anchor_.lock();
        return a && a->target == t;
    }

private:
    std::weak_ptr<Anchor<T>> anchor_;
};

}  // namespace engine
