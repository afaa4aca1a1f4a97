#pragma once

#include <concepts>
#include <functional>
#include <tuple>
#include <utility>

#include "platform/core/Ref.h"

namespace br {

namespace detail {
/// What `bind` returns: a weak target, a method and the arguments bound to it.
template <class T, class Method, class... Bound>
class BoundMethod {
  public:
    BoundMethod(Ref<T> target, Method method, Bound... bound)
        : m_target(std::move(target)), m_method(method), m_bound(std::move(bound)...) {}

    /// Calls the method with the bound arguments and then `eventArgs`, or with the bound
    /// arguments alone when the method takes none of the event's; does nothing once the target is
    /// gone.
    template <class... EventArgs>
    void operator()(EventArgs&&... eventArgs) const {
        constexpr bool takesEventArgs = std::invocable<Method, T*, const Bound&..., EventArgs...>;
        static_assert(
            takesEventArgs || std::invocable<Method, T*, const Bound&...>,
            "bind: the method takes neither the bound and the event's arguments nor the bound ones alone");
        T* object = m_target.get();
        if (!object) return;
        std::apply(
            [&](const Bound&... bound) {
                if constexpr (takesEventArgs)
                    std::invoke(m_method, object, bound..., std::forward<EventArgs>(eventArgs)...);
                else
                    std::invoke(m_method, object, bound...);
            },
            m_bound);
    }

  private:
    Ref<T> m_target;
    Method m_method;
    std::tuple<Bound...> m_bound;
};

struct BindFn {
    template <class T, class Method, class... Bound>
    BoundMethod<T, Method, Bound...> operator()(Ref<T> target, Method method, Bound... bound) const {
        return {std::move(target), method, std::move(bound)...};
    }
    template <class T, class Method, class... Bound>
    BoundMethod<T, Method, Bound...> operator()(T* target, Method method, Bound... bound) const {
        return {Ref<T>(target), method, std::move(bound)...};
    }
};
}  // namespace detail

/// `bind(target, &T::method, args...)`: a handler for an `Event` that calls
/// `target->method(args..., eventArgs...)`, or `target->method(args...)` when the method takes none
/// of the event's arguments, only while the weakly held target is alive. The target is a `Ref<T>`
/// or a pointer to an object that hands out refs. It is an object, not a function, so that a call
/// never picks up another library's `bind` through its arguments' namespaces.
inline constexpr detail::BindFn bind{};

}  // namespace br
