#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace br {

class PathMover;
class Rigidbody;
class Slider;

/// A stop zone on the road: the bus parks in it facing the zone's right axis, is held while the
/// progress bar fills, then seats are handed to the stop's passengers and the doors open. A zone
/// may instead be a fuel station (fills the fuel gauge) or a repair or wash zone (holds the bus).
class PointActivityController : public Component {
  public:
    /// Path movers of the stop's passengers, in child order (first frame).
    std::vector<Ref<PathMover>> Passengers;
    /// The gameplay controller's progress bar (first frame).
    Ref<Slider> ProgressSlider;
    /// Passengers given seats here: 1, 2 or 3.
    int PassengerToPick = 1;
    /// The dwell has completed.
    bool isEntered = false;
    /// Child 0 of the zone's parent: the passenger figures (first frame).
    Ref<SceneObject> passengersParent;
    /// A fuel stop and its checkpoint, switched on after this stop when `otherActivity` is set.
    Ref<SceneObject> fuelParking;
    Ref<SceneObject> fuelCheckpoint;
    /// Switched on when refuelling ends.
    Ref<SceneObject> afterfuelCheckpoint;
    bool fuellevel = false;
    bool repairlevel = false;
    bool washlevel = false;
    /// After a three-passenger stop, open the fuel stop.
    bool otherActivity = false;

    /// Seconds of game time the door opening follows the dwell.
    static constexpr double kDoorOpenDelay = 0.2;

    void onFirstFrame() override;
    void onTriggerEntered(Collider& other) override;
    void onTriggerStayed(Collider& other) override;
    void onTriggerLeft(Collider& other) override;

    /// Opens the doors (scheduled after the dwell).
    void DoorOpen();

    BR_METHODS(PointActivityController, DoorOpen)

    /// The fuel gauge's percent label for a fill amount: fill × 100 rounded (halves to even) and "%".
    static std::string fuelPercentText(float fill);

  private:
    bool facesTheWay(const SceneObject& bus) const;
    bool isPlainStop() const { return !fuellevel && !repairlevel && !washlevel; }
    void refuel(Rigidbody& body);
    void completeDwell(Rigidbody& body);
    void handOutSeats();
    void giveSeat(PathMover& passenger);
};

}  // namespace br
