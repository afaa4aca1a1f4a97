#pragma once

#include <memory>

namespace br {

/// A weak handle to a scene object or a component. It reads as empty once the
/// target has been destroyed or its scene unloaded; it never dangles.
/// Targets provide `lifeToken()`, a weak pointer to their own control block.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {  // NOLINT: implicit on purpose, like assigning a reference in a scene editor
        if (target) {
            m_life = target->lifeToken();
            m_ptr = target;
        }
    }
    template <class U>
    Ref(const Ref<U>& other) : m_life(other.m_life), m_ptr(other.m_ptr) {}

    /// The target, or nullptr when it is gone.
    T* get() const { return m_ptr && !m_life.expired() ? m_ptr : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool live() const { return get() != nullptr; }
    void reset() {
        m_life.reset();
        m_ptr = nullptr;
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

  private:
    template <class U>
    friend class Ref;
    std::weak_ptr<const void> m_life;
    T* m_ptr = nullptr;
};

}  // namespace br
