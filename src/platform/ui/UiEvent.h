#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace br {

/// A list of handlers a widget calls when something happens (a click, a value change).
/// Handlers run in the order added; ones added or removed while it runs take effect next time.
template <class... Args>
class UiEvent {
  public:
    using Handler = std::function<void(Args...)>;

    /// Adds a handler; returns an id for remove.
    uint64_t add(Handler handler) {
        m_handlers.push_back({++m_nextId, std::move(handler)});
        return m_nextId;
    }
    void remove(uint64_t id) {
        std::erase_if(m_handlers, [id](const Entry& e) { return e.id == id; });
    }
    void clear() { m_handlers.clear(); }
    size_t size() const { return m_handlers.size(); }

    /// Calls every handler with `args`.
    void invoke(Args... args) const {
        const std::vector<Entry> snapshot = m_handlers;
        for (const Entry& e : snapshot)
            e.handler(args...);
    }

  private:
    struct Entry {
        uint64_t id;
        Handler handler;
    };
    std::vector<Entry> m_handlers;
    uint64_t m_nextId = 0;
};

}  // namespace br
