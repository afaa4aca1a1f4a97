#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace br {

/// The doors-opened/closed event: passengers add their handler when they switch on and remove
/// it when they switch off, keyed by themselves.
class DoorEvent {
  public:
    using Handler = std::function<void(bool)>;

    void add(const void* owner, Handler handler) { m_handlers.emplace_back(owner, std::move(handler)); }
    void remove(const void* owner) {
        std::erase_if(m_handlers, [owner](const auto& h) { return h.first == owner; });
    }
    /// Calls every handler with `value`; handlers added or removed meanwhile count from the next raise.
    void raise(bool value) const {
        auto snapshot = m_handlers;
        for (auto& [owner, handler] : snapshot)
            handler(value);
    }
    size_t size() const { return m_handlers.size(); }
    void clear() { m_handlers.clear(); }

  private:
    std::vector<std::pair<const void*, Handler>> m_handlers;
};

}  // namespace br
