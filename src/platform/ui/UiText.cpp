/*
 * Stores any size below 1 as 1, so 0 or -5 becomes 1.
 */
#include "platform/ui/UiText.h"

#include <algorithm>

namespace br {

void UiText::setFontSize(int size) {
    m_fontSize = std::max(size, 1);
}

}  // namespace br
