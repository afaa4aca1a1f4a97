/*
 * Detects a bus stuck against something solid, offers to put it back on the road, and jolts the
 * view on a hard knock. The sensor records where the bus was at its last solid touch. Each frame
 * that place is compared with the bus's present one, and time is counted while GO is held without
 * movement. A reset moves the bus and clears both the touch and the count.
 */
#include "driving/BlockedHelp.h"

#include <cmath>

#include "gameplay/EnvironmentInterectorController.h"
#include "gameplay/GameManager.h"
#include "gameplay/Haptics.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/SceneWalk.h"
#include "platform/ui/Slider.h"
#include "platform/vehicle/Vehicle.h"
#include "platform/vehicle/VehicleInput.h"

namespace br {

void BumpSensor::onContact(const Contact& contact) {
    if (!contact.collider || contact.collider->isTrigger()) return;
    if (contact.otherTag() == EnvironmentInterectorController::kGameOverTag) return;
    // Something beside or ahead of the bus, not the ground under it.
    if (std::fabs(contact.normal.y) > 0.7f) return;
    // Recorded before the speed test, so a gentle touch makes no bump but still counts towards the
    // prompt.
    touchedAt = time().gameTime;
    touchedWhere = transform().position();
    Vector3 into = -contact.normal;
    into.y = 0;
    // Only the speed straight into the obstacle counts: scraping along a wall at 10 m/s while
    // closing at 0.5 gives 0.5, no bump. The length test avoids normalising a zero vector.
    const float speed =
        glm::length(into) > 1e-3f ? glm::dot(contact.relativeVelocity, glm::normalize(into)) : 0;
    if (speed < kBumpSpeed) return;
    ++bumps;
    if (bumpSound) bumpSound->play();
    Haptics::buzz(engine(), Haptics::kCrashMs);
    if (BlockedHelp* help = BlockedHelp::instance.get()) help->shake();
}

void BlockedHelp::onWake() {
    instance = this;
}

void BlockedHelp::onFirstFrame() {
    showPrompt(false);
}

SceneObject* BlockedHelp::driven() const {
    if (bus) return bus.get();
    GameManager* gm = GameManager::instance.get();
    return gm ? gm->selectedVehicle.get() : nullptr;
}

const BlockedHelp::Level* BlockedHelp::currentLevel() const {
    // The first active level wins; with none active, a reset does nothing.
    for (const Level& level : levels)
        if (level.root && level.root->activeInHierarchy()) return &level;
    return nullptr;
}

bool BlockedHelp::mayPrompt() const {
    if (time().timeScale <= 0) return false;
    if (drivingControls && !drivingControls->activeInHierarchy()) return false;
    // A stop holding the bus shows its bar.
    GameManager* gm = GameManager::instance.get();
    if (gm && gm->progressSlider && gm->progressSlider->object().activeInHierarchy()) return false;
    if (gm && gm->cinematicCam && gm->cinematicCam->activeInHierarchy()) return false;
    return true;
}

void BlockedHelp::showPrompt(bool on) {
    if (prompt && prompt->activeSelf() != on) prompt->setActive(on);
}

void BlockedHelp::onFrame() {
    SceneObject* b = driven();
    auto* sensor = b ? b->getComponent<BumpSensor>() : nullptr;
    auto* input = b ? b->getComponentInChildren<VehicleInput>(true) : nullptr;
    const Vehicle* vehicle = b ? b->getComponent<Vehicle>() : nullptr;
    if (!b || !sensor || !input || !vehicle || !b->activeInHierarchy() || !mayPrompt()) {
        m_blockedFor = 0;
        showPrompt(false);
        return;
    }
    // Distance stands in for contact: after a touch, the bus counts as against the obstacle until
    // it is 2 m from where it stood then.
    const bool against =
        sensor->touchedAt >= 0 && glm::length(b->transform().position() - sensor->touchedWhere) < kMovedAway;
    if (!against) {
        m_blockedFor = 0;
        showPrompt(false);
        return;
    }
    // Standing against it with GO held: the bus goes nowhere.
    if (input->forwardInput > 0 && std::fabs(vehicle->speed()) < kStandingSpeed)
        m_blockedFor += time().deltaTime;
    else if (!prompting())
        m_blockedFor = 0;
    // Releasing GO early restarts the count from zero. Once the prompt shows, releasing GO keeps
    // it up, so the driver can reverse or press RESET.
    if (m_blockedFor >= kBlockedSeconds) showPrompt(true);
}

BlockedHelp::Resume BlockedHelp::resumePoint() const {
    const Level* level = currentLevel();
    if (!level) return {};
    Resume at = level->start;
    // No early exit, so the last switched-off checkpoint wins: with 0 and 1 off and 2 on, the
    // result is atCheckpoint[1]. Stopping at the shorter list keeps both indexes valid.
    for (size_t i = 0; i < level->checkpoints.size() && i < level->atCheckpoint.size(); ++i) {
        const SceneObject* cp = level->checkpoints[i].get();
        if (cp && !cp->activeSelf()) at = level->atCheckpoint[i];
    }
    return at;
}

void BlockedHelp::ResetBus() {
    SceneObject* b = driven();
    if (!b || !currentLevel() || !mayPrompt()) return;
    const Resume at = resumePoint();
    b->transform().setPositionAndRotation(at.position, Quat::euler(0, at.yawDegrees, 0));
    if (Vehicle* vehicle = b->getComponent<Vehicle>())
        vehicle->resetVehicle();
    else if (Rigidbody* body = b->getComponent<Rigidbody>())
        body->setVelocity({0, 0, 0});
    // Without this, a resume point within 2 m of the touch would still count as blocked.
    if (auto* sensor = b->getComponent<BumpSensor>()) sensor->forget();
    m_blockedFor = 0;
    showPrompt(false);
}

void BlockedHelp::shake() {
    // Real time, so game time scale does not stretch the shake; another bump restarts it rather
    // than adding to it.
    m_shakeUntil = time().realTime + kShakeSeconds;
}

// After the cameras have placed themselves: the one in front jolts a little, less and less.
void BlockedHelp::onAfterFrame() {
    // Take back last frame's jolt if nothing has moved the camera since.
    if (m_shaken && m_shaken->transform().position() == m_shakeSet)
        m_shaken->transform().setPosition(m_shakeSet - m_shakeOffset);
    // Cleared before the time check, so the last jolt is taken back once even when the shake has
    // ended.
    m_shaken = nullptr;
    const double left = m_shakeUntil - time().realTime;
    if (left <= 0) return;
    Camera* front = nullptr;
    // Cameras drawing to a texture are skipped; among the rest the greatest depth is in front.
    for (Camera* c : activeComponents<Camera>(engine()))
        if (c->targetTexture().empty() && (!front || c->depth() > front->depth())) front = c;
    if (!front) return;
    // Fades linearly: with 0.175 s of 0.35 left, strength is 0.06 m.
    const float strength = kShakeMetres * static_cast<float>(left / kShakeSeconds);
    const float t = static_cast<float>(time().realTime) * 40;
    m_shakeOffset = {std::sin(t) * strength, std::sin(t * 1.3f + 1) * strength * 0.6f, 0};
    m_shaken = &front->object();
    // Remembered so the next frame can undo it; otherwise jolts would pile up on a still camera.
    m_shakeSet = m_shaken->transform().position() + m_shakeOffset;
    m_shaken->transform().setPosition(m_shakeSet);
}

}  // namespace br
