#pragma once

#include "platform/core/Component.h"

namespace br {

/// Marks an animal pick-up or drop point; the truck's controller does the work.
class AnimalPickDropController : public Component {};

}  // namespace br
