/*
 * Keeps the extras in a vector searched from the front, one entry per key.
 */
#include "platform/ads/AdRequest.h"

namespace br {

AdRequest& AdRequest::addExtra(std::string key, std::string value) {
    for (auto& [k, v] : m_extras)
        if (k == key) {
            v = std::move(value);
            return *this;
        }
    m_extras.emplace_back(std::move(key), std::move(value));
    return *this;
}

// The pointer leads into the vector, so a later addExtra() may invalidate it.
const std::string* AdRequest::extra(std::string_view key) const {
    for (const auto& [k, v] : m_extras)
        if (k == key) return &v;
    return nullptr;
}

}  // namespace br
