#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace br {

/// The current level's route holder: the parking markers of its stops, switched on one by one as
/// stops complete, and the animal drop points of the truck levels.
class CheckPointController : public Component {
  public:
    /// Parking markers of the stops, in driving order.
    std::vector<Ref<SceneObject>> Parkings;
    /// Animal drop points (truck levels).
    std::vector<Ref<SceneObject>> dropPointsAnimals;
    /// When set, completed stops switch on no parking markers (the route has its own guidance).
    bool otherActivity = false;

    static inline Ref<CheckPointController> instance;

    /// Registers itself unless a live holder already serves the level.
    void onFirstFrame() override {
        if (!instance) instance = this;
    }
};

}  // namespace br
