#pragma once

#include <cstdint>
#include <memory>
#include <utility>

namespace br {

namespace detail {
/// The part of an event a connection reaches: its subscriptions, by id.
class Subscriptions {
  public:
    virtual ~Subscriptions() = default;
    virtual void remove(uint64_t id) = 0;
    virtual bool contains(uint64_t id) const = 0;
};
}  // namespace detail

/// One subscription to an `Event`, held by its subscriber: destroying the connection removes the
/// handler. It may outlive the event (it then does nothing) and may be moved, not copied.
class Connection {
  public:
    Connection() = default;
    Connection(std::weak_ptr<detail::Subscriptions> event, uint64_t id)
        : m_event(std::move(event)), m_id(id) {}
    ~Connection() { disconnect(); }
    Connection(Connection&& other) noexcept
        : m_event(std::move(other.m_event)), m_id(std::exchange(other.m_id, 0)) {}
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            disconnect();
            m_event = std::move(other.m_event);
            m_id = std::exchange(other.m_id, 0);
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    /// Removes the handler now; later calls, and the destructor, do nothing.
    void disconnect() {
        if (auto event = m_event.lock()) event->remove(m_id);
        m_event.reset();
        m_id = 0;
    }
    /// Whether the event still exists and still holds this handler.
    bool connected() const {
        auto event = m_event.lock();
        return event && event->contains(m_id);
    }

  private:
    std::weak_ptr<detail::Subscriptions> m_event;
    uint64_t m_id = 0;
};

}  // namespace br
