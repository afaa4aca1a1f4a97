#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace br {

/// A list of handlers an ad object raises one of its events on. Handlers may subscribe and
/// unsubscribe while the event is being raised: a handler removed during the call is skipped,
/// one added during the call first hears the next raise.
template <class... Args>
class AdEvent {
  public:
    using Handler = std::function<void(Args...)>;
    /// Names one subscription; 0 is never handed out.
    using Id = uint64_t;

    /// Adds a handler; the same function may be subscribed more than once and then runs once per
    /// subscription.
    Id subscribe(Handler handler) {
        m_handlers.emplace_back(++m_nextId, std::move(handler));
        return m_nextId;
    }
    /// Removes one subscription; unknown ids are ignored.
    void unsubscribe(Id id) {
        std::erase_if(m_handlers, [id](const auto& entry) { return entry.first == id; });
    }
    /// Removes every subscription.
    void clear() { m_handlers.clear(); }
    /// Subscriptions held.
    size_t size() const { return m_handlers.size(); }

    /// Calls every handler subscribed when the raise began and still subscribed when its turn comes.
    void raise(Args... args) const {
        const auto snapshot = m_handlers;
        for (const auto& [id, handler] : snapshot) {
            const bool stillSubscribed = std::any_of(m_handlers.begin(), m_handlers.end(),
                                                     [wanted = id](const auto& entry) { return entry.first == wanted; });
            if (stillSubscribed && handler) handler(args...);
        }
    }

  private:
    std::vector<std::pair<Id, Handler>> m_handlers;
    Id m_nextId = 0;
};

}  // namespace br
