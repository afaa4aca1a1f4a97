#pragma once

#include "art/Model.h"

namespace br {

/// Builds the animal truck: a cab with its windscreen, lamps and mirrors, a chassis on four road
/// wheels under arches, and a slatted livestock crate with a tail ramp. It stands on y = 0, faces
/// +Z and is 9 m long, 2.5 m wide and 3.2 m tall.
class TruckModel {
  public:
    static Model build();
};

}  // namespace br
