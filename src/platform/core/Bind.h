#pragma once

#include <concepts>
#include <functional>
#include <utility>

#include "platform/core/Ref.h"

namespace br {

namespace detail {
struct BindFn {
    /// A handler that calls `method` on the target with `bound` and then the event's own
    /// arguments, while the target is alive; once it is gone the handler does nothing.
    template <class T, class Method, class... Bound>
    auto operator()(Ref<T> target, Method method, Bound... bound) const {
        return [
            target = std::move(target), method, ... bound = std::move(bound)
        ](auto&&... eventArgs) requires std::invocable<Method, T*, const Bound&..., decltype(eventArgs)...> {
            if (T* object = target.get())
                std::invoke(method, object, bound..., std::forward<decltype(eventArgs)>(eventArgs)...);
        };
    }
    template <class T, class Method, class... Bound>
    auto operator()(T* target, Method method, Bound... bound) const {
        return (*this)(Ref<T>(target), method, std::move(bound)...);
    }
};
}  // namespace detail

/// `bind(target, &T::method, args...)`: a handler for an `Event` that calls
/// `target->method(args..., eventArgs...)` only while the weakly held target is alive.
/// The target is a `Ref<T>` or a pointer to an object that hands out refs.
inline constexpr detail::BindFn bind{};

}  // namespace br
