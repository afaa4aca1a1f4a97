#include "content/ContentError.h"

namespace br {

std::string ContentError::text() const {
    std::string line = file;
    if (!field.empty()) line += ": " + field;
    line += ": " + message;
    return line;
}

std::string joinErrors(const std::vector<ContentError>& errors) {
    std::string all;
    for (const ContentError& error : errors) {
        if (!all.empty()) all += '\n';
        all += error.text();
    }
    return all;
}

}  // namespace br
