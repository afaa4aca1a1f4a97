#pragma once

#include <vector>

#include "platform/audio/AudioClip.h"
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
///
/// A bus that drives in the right way is taken by the stop: the bar shows, `arrivalClip` plays and
/// the stop brakes the bus so that it comes to rest inside the marking (at most
/// `kMaxBringInDeceleration`), never faster than a firm brake. The stop holds the bus once it
/// stands wholly inside the zone's box; only then does the bar fill.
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

    /// Played once on the gameplay controller's effects source as the stop takes the bus.
    AudioClipPtr arrivalClip;

    /// Seconds of game time the door opening follows the dwell.
    static constexpr double kDoorOpenDelay = 0.2;
    /// Firmest braking the stop applies to an arriving bus, m/s² (a hard stop of a loaded bus);
    /// a bus arriving faster than it can stop inside the marking at this rate is slowed to that speed.
    static constexpr float kMaxBringInDeceleration = 6.5f;
    /// Gentlest braking the stop plans with, m/s², so a slow bus is not left rolling to the end.
    static constexpr float kMinBringInDeceleration = 1.5f;
    /// Metres short of the marking's far end where the stop brings the bus's nose to rest.
    static constexpr float kNoseClearance = 1.0f;
    /// The stop holds a bus that stands inside slower than this, m/s.
    static constexpr float kHoldSpeed = 0.6f;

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
    bool standsInZone(const SceneObject& bus) const;
    /// Metres the bus's nose may still travel along the heading before it must be at rest.
    float roomAhead(const SceneObject& bus) const;
    void take(SceneObject& bus, Rigidbody& body);
    void bringIn(SceneObject& bus, Rigidbody& body);
    bool isPlainStop() const { return !fuellevel && !repairlevel && !washlevel; }
    void refuel(Rigidbody& body);
    void completeDwell(Rigidbody& body);
    void handOutSeats();
    void giveSeat(PathMover& passenger);

    // The bus came in the right way and the stop is bringing it to rest.
    bool m_taken = false;
    // The stop holds the bus still (kinematic) inside the zone.
    bool m_held = false;
    // The braking the stop planned when it took the bus, m/s².
    float m_deceleration = kMinBringInDeceleration;
};

}  // namespace br
