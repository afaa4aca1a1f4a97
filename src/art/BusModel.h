#pragma once

#include "art/Model.h"
#include "platform/render/VehicleLook.h"

namespace br {

/// Builds a bus body to its fleet look: rounded roof, windscreen and side windows between
/// pillars, wheel arches, doors in the kerb side where the look's layout puts them, lamps,
/// mirrors, destination displays showing the route number and an interior of seats.
///
/// The body stands on y = 0 and faces +Z, in metres (its sides at the look's width, its ends at
/// the look's length; mirrors and bumpers stand a little out). The window openings are left open:
/// the glass is a model of its own (`glass`), drawn see-through over the body.
class BusModel {
  public:
    /// The body: shell and interior, door leaves (PartRole::Door, hinged at their outer edges) and
    /// road wheels (PartRole::Wheel).
    static Model body(const VehicleLook& look);
    /// The panes of the same body's windows, windscreen and rear window, painted white so the
    /// material colour (with its alpha) tints them.
    static Model glass(const VehicleLook& look);
};

}  // namespace br
