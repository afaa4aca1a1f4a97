#pragma once

#include <cassert>
#include <optional>
#include <utility>
#include <vector>

#include "content/ContentError.h"

namespace br {

/// Either fully read content or the list of everything wrong with it, never both: a file with any
/// error yields no value, so the game cannot start on half-read data.
template <class T>
class ContentResult {
  public:
    static ContentResult success(T value) {
        ContentResult result;
        result.m_value = std::move(value);
        return result;
    }
    /// `errors` must not be empty.
    static ContentResult failure(std::vector<ContentError> errors) {
        assert(!errors.empty() && "a failed content load must say what was wrong");
        ContentResult result;
        result.m_errors = std::move(errors);
        return result;
    }

    /// True when the content was read without any error.
    bool ok() const { return m_value.has_value(); }
    /// The content; only valid when ok().
    const T& value() const {
        assert(ok() && "content read with errors has no value");
        return *m_value;
    }
    T& value() {
        assert(ok() && "content read with errors has no value");
        return *m_value;
    }
    /// Everything that was wrong, in file order; empty when ok().
    const std::vector<ContentError>& errors() const { return m_errors; }
    /// The errors as text, one per line.
    std::string errorText() const { return joinErrors(m_errors); }

  private:
    ContentResult() = default;
    std::optional<T> m_value;
    std::vector<ContentError> m_errors;
};

}  // namespace br
