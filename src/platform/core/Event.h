#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Connection.h"

namespace br {

/// A list of handlers something calls when it happens (a click, a value change, an ad loaded).
/// Handlers run in the order added. Changes while the event is being raised follow one rule:
/// a handler removed during a raise is not called afterwards in that raise, and a handler added
/// during a raise first runs on the next raise. A handler may raise the same event again (the
/// inner raise runs the handlers current at its start) and may destroy the event itself, after
/// which no further handler of that raise runs.
template <class... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;
    /// Names one subscription; 0 is never handed out.
    using Id = uint64_t;

    Event() : m_state(std::make_shared<State>()) {}
    ~Event() { m_state->clear(); }
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    /// Adds a handler for the event's whole life, or until `remove(id)`. The same function may be
    /// added more than once and then runs once per addition.
    Id add(Handler handler) {
        auto entry = std::make_shared<Entry>();
        entry->id = ++m_state->nextId;
        entry->handler = std::move(handler);
        m_state->entries.push_back(std::move(entry));
        return m_state->nextId;
    }
    /// Adds a handler that stays only as long as the returned connection.
    [[nodiscard]] Connection connect(Handler handler) {
        const Id id = add(std::move(handler));
        return Connection(m_state, id);
    }
    /// Removes one subscription; unknown ids are ignored.
    void remove(Id id) { m_state->remove(id); }
    /// Removes every subscription.
    void clear() { m_state->clear(); }
    /// Subscriptions held.
    size_t size() const { return m_state->entries.size(); }

    /// Calls every handler held when the raise began and still held when its turn comes.
    void raise(Args... args) const {
        // The copies keep the list and each handler alive should a handler remove itself or
        // destroy the event.
        const std::shared_ptr<State> state = m_state;
        const std::vector<std::shared_ptr<Entry>> snapshot = state->entries;
        for (const auto& entry : snapshot)
            if (entry->live && entry->handler) entry->handler(args...);
    }

  private:
    struct Entry {
        Id id = 0;
        bool live = true;
        Handler handler;
    };
    struct State final : detail::Subscriptions {
        std::vector<std::shared_ptr<Entry>> entries;
        Id nextId = 0;

        void remove(uint64_t id) override {
            std::erase_if(entries, [id](const std::shared_ptr<Entry>& entry) {
                if (entry->id != id) return false;
                entry->live = false;
                return true;
            });
        }
        bool contains(uint64_t id) const override {
            return std::any_of(entries.begin(), entries.end(),
                               [id](const std::shared_ptr<Entry>& entry) { return entry->id == id; });
        }
        void clear() {
            for (const auto& entry : entries)
                entry->live = false;
            entries.clear();
        }
    };
    std::shared_ptr<State> m_state;
};

}  // namespace br
