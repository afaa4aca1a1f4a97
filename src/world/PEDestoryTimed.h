#pragma once

#include "platform/core/Component.h"

namespace br {

/// Marks a pedestrian of the scene; it has no behaviour of its own.
class PEDestoryTimed : public Component {};

}  // namespace br
