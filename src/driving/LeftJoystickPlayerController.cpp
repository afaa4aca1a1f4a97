/*
 * Walks the driver in physics steps and hands over to the bus at its entry trigger. A step takes
 * the stick's deflection, shapes it in the body's own frame, turns it into a world velocity and
 * moves the rigid body by it. The body's heading eases towards the orbit camera's, while the
 * visible model turns separately, inside that frame, to face the walking direction. Once getIn has
 * run, control lies with the game manager's bus controls.
 */
#include "driving/LeftJoystickPlayerController.h"

#include <cmath>

#include "driving/MouseOrbitImproved.h"
#include "gameplay/EnvironmentInterectorController.h"
#include "gameplay/GameManager.h"
#include "gameplay/SavedKeys.h"
#include "platform/animation/Animator.h"
#include "platform/core/AppServices.h"
#include "platform/core/Engine.h"
#include "platform/core/InputState.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SettingsStore.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/OnScreenJoystick.h"

namespace br {

void LeftJoystickPlayerController::onFirstFrame() {
    rigidBody = object().getComponent<Rigidbody>();
    if (!rigidBody) Log::error("A RigidBody component is required on this game object.");
    if (!leftJoystick) Log::error("The left joystick is not attached.");
    if (!rotationTarget) Log::error("The target rotation game object is not attached.");
}

Vector2 LeftJoystickPlayerController::stick() const {
    Vector2 in = leftJoystick ? leftJoystick->input() : Vector2(0);
    if (in == Vector2(0) && !engine().app().isPhone()) {
        // A keyboard or game controller walks too, through the same path as the stick.
        in = {engine().input().axis("Horizontal"), engine().input().axis("Vertical")};
        // Two keys together give (1, 1), length 1.41, which becomes (0.71, 0.71). Shorter input is
        // kept, so a half-pushed controller stick still walks slowly.
        if (glm::length(in) > 1) in = glm::normalize(in);
    }
    return in;
}

void LeftJoystickPlayerController::onPhysicsStep() {
    if (!leftJoystick || !rigidBody || !rotationTarget) return;
    const float dt = time().deltaTime;
    const Vector2 j = stick();
    leftJoystickInput = {j.x, j.y, 0};
    // Returning before the heading is updated lets the camera circle a standing driver without
    // turning him.
    if (j.x == 0 && j.y == 0) {
        if (animator) {
            animator->setBool("isRunning", false);
            animator->setState("standing");
        }
        return;
    }

    // Diagonal input walks slower than straight input, as the stick's own mapping does.
    const float a = std::atan2(j.y, j.x);
    // Each part is scaled by its share of the direction: a full diagonal (0.71, 0.71) becomes
    // (0.5, 0.5), length 0.71, so about 4.2 m/s at a moveSpeed of 6, while (0, 1) keeps the full
    // 6.
    const Vector3 m{j.x * std::fabs(std::cos(a)), 0, j.y * std::fabs(std::sin(a))};
    leftJoystickInput = transform().transformDirection(m) * moveSpeed;

    if (glm::length(m) > 0) {
        // The turn is local because m is in the body's frame; the body's own heading adds to it.
        // With a step of 0.02 s and a factor of 8, the model covers 0.16 of the remaining turn.
        Transform& model = rotationTarget->transform();
        model.setLocalRotation(Quat::slerp(model.localRotation(), Quat::lookRotation(m, Vec3::up),
                                           static_cast<float>(rotationSpeed) * dt));
    }
    // The orbit's x runs on past 360 without wrapping, so a plain lerp has no jump to cross.
    // Without an orbit camera the last heading stays.
    if (MouseOrbitImproved* orbit = MouseOrbitImproved::instance.get())
        tempRotation = Mathf::lerp(tempRotation, orbit->x, 5 * dt);
    transform().setRotation(Quat::euler(0, tempRotation, 0));

    if (animator) {
        animator->setBool("isRunning", true);
        animator->setFloat("Speed", glm::length(leftJoystickInput) / moveSpeed);
        // The driver's animator has no rules of its own, so its state is what shows it walking;
        // the steps themselves follow the ground the body covers.
        animator->setState("walking");
    }
    rigidBody->movePosition(transform().position() + leftJoystickInput * dt);
}

void LeftJoystickPlayerController::onTriggerEntered(Collider& other) {
    if (other.object().compareTag(kDriveInTag)) getIn(other.object());
}

// Without a game manager nothing changes and the trigger stays on, so entering it again can still
// work.
void LeftJoystickPlayerController::getIn(SceneObject& trigger) {
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    gm->CharacterPlayerObjectsSetter(false);
    // Level 1 uses entry 0; a level outside the list just shows no parking point.
    int index = gm->levelNo - 1;
    if (index >= 0 && static_cast<size_t>(index) < parkingPoints.size() &&
        parkingPoints[static_cast<size_t>(index)])
        parkingPoints[static_cast<size_t>(index)]->setActive(true);
    gm->EnableBusControls(true);
    gm->CamActive();
    trigger.setActive(false);

    int bus = selectedBus(engine().settings(), static_cast<int>(gm->PlayerBusses.size()));
    SceneObject* vehicle =
        gm->PlayerBusses.empty() ? nullptr : gm->PlayerBusses[static_cast<size_t>(bus)].get();
    // The handover to driving is already done here, so a missing vehicle only skips seating the
    // driver and freeing the body.
    if (!vehicle) return;
    // The driver now sits at the wheel.
    if (auto* interactor = vehicle->getComponent<EnvironmentInterectorController>())
        if (interactor->driver) interactor->driver->setActive(true);
    if (Rigidbody* body = vehicle->getComponent<Rigidbody>())
        body->setConstraints(RigidbodyConstraints::None);
}

}  // namespace br
