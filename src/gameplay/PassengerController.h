#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace br {

class Animator;
class PathMover;

/// A passenger figure: waits at its stop until the stop hands it a seat path, walks in when the
/// doors open, sits down and rides along as a child of the bus, and at the final stop walks back
/// out and turns round. Switched off in the scene until it is given a seat; while on, it answers
/// the doors (`GameManager::door`).
class PassengerController : public Component {
  public:
    /// Initial value of the animator's "walk".
    bool walk = false;
    /// Initial value of the animator's "sit".
    bool sitdown = false;
    /// The bus (the active object tagged "Player"), found at the first frame.
    Ref<SceneObject> Bus;
    Ref<Animator> animator;
    /// The figure answers the doors only when set.
    bool ActiveNow = true;
    /// The figure has been sent walking out.
    bool exitedPerson = false;
    /// The waypoint at which it sat down.
    int lastindex = 0;
    /// It has sat down.
    bool sitAlready = false;
    Ref<SceneObject> thisInstance;

    void onSwitchOn() override;
    void onSwitchOff() override;
    void onFirstFrame() override;

    /// The doors opened: walks along the current path (in along a seat path, out once seated).
    void MoveNow(bool temp);
    /// Reached the seat: sits down and rides along with the bus (once).
    void SitNow();
    /// Gets up from the seat and walks out the way it came.
    void walkNow();
    /// Reached the end of the way out: stands still, facing yaw 0.
    void StopAndTurnArround();

    BR_METHODS(PassengerController, SitNow, walkNow, StopAndTurnArround)

  private:
    PathMover* mover() const;
    bool m_sentWalking = false;
};

}  // namespace br
