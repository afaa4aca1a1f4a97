#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace br {

/// One ad request: default (no extras) or with text extras sent to the ad network.
class AdRequest {
  public:
    /// Adds or replaces an extra.
    AdRequest& addExtra(std::string key, std::string value);
    /// The extras in the order they were first added.
    const std::vector<std::pair<std::string, std::string>>& extras() const { return m_extras; }
    /// The value of an extra, or nullptr when the request has none under `key`.
    const std::string* extra(std::string_view key) const;

  private:
    std::vector<std::pair<std::string, std::string>> m_extras;
};

}  // namespace br
