/*
 * Works out, frame by frame, which route target comes next and draws the way to it on the HUD.
 * onFrame picks the active level, lets markReached record targets within reach, then takes the
 * first one that is still active and not recorded. Distance, bearing and the missed state are
 * stored on the way, so the getters report the latest frame's result. The record of reached
 * targets lasts until the active level changes.
 */
#include "driving/RouteGuide.h"

#include <algorithm>
#include <cmath>

#include "gameplay/EnvironmentInterectorController.h"
#include "gameplay/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SettingsStore.h"
#include "platform/core/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiText.h"

namespace br {

namespace {

Vector2 ground(const Vector3& p) {
    return {p.x, p.z};
}

}  // namespace

bool RouteGuide::shown() const {
    return engine().settings().getInt(kShownKey, 1) != 0;
}

void RouteGuide::setShown(bool on) {
    engine().settings().setInt(kShownKey, on ? 1 : 0);
    if (hud) hud->setActive(on);
}

// The first listed level with an active root wins. The result points into levels and is kept
// between frames, so the list must not be resized while guiding.
const RouteGuide::Level* RouteGuide::currentLevel() const {
    for (const Level& level : levels)
        if (level.root && level.root->activeInHierarchy()) return &level;
    return nullptr;
}

SceneObject* RouteGuide::nextTarget() const {
    return m_next;
}

SceneObject* RouteGuide::guided() const {
    if (bus) return bus.get();
    GameManager* gm = GameManager::instance.get();
    return gm ? gm->selectedVehicle.get() : nullptr;
}

// Targets are checked whatever their order, so one reached early is skipped later. Height is
// ignored: with a radius of 8, a bus 6 m off in x and 5 m in z is 7.8 m away and counts. A missing
// radius acts as 0.
void RouteGuide::markReached(const Level& level, const SceneObject& driven) {
    const Vector2 at = ground(driven.transform().position());
    for (size_t i = 0; i < level.targets.size(); ++i) {
        const SceneObject* t = level.targets[i].get();
        if (!t || !t->activeInHierarchy()) continue;
        if (std::find(m_reached.begin(), m_reached.end(), t) != m_reached.end()) continue;
        const float radius = i < level.reachRadius.size() ? level.reachRadius[i] : 0.0f;
        if (radius > 0 && glm::length(ground(t->transform().position()) - at) <= radius)
            m_reached.push_back(t);
    }
}

void RouteGuide::onFrame() {
    const bool on = shown();
    if (hud && hud->activeSelf() != on) hud->setActive(on);
    // The switch is set without notifying, so showing the saved choice is not taken for a change
    // by the player.
    if (toggle && toggle->isOn() != on) toggle->setIsOnWithoutNotify(on);
    const Level* level = currentLevel();
    // With no active level this also runs once, and switches the map routes off.
    if (level != m_level) {
        m_level = level;
        m_reached.clear();
        for (const Level& l : levels)
            if (l.mapRoute) l.mapRoute->setActive(&l == level);
    }
    // Cleared before the early return, so nothing guided reads as no target, -1 metres and not
    // missed.
    m_next = nullptr;
    m_distance = -1;
    const bool wasMissed = m_missed;
    m_missed = false;
    SceneObject* driven = guided();
    if (!level || !driven) return;
    // This has to precede the search, so that a target reached in this frame is passed over at
    // once.
    markReached(*level, *driven);
    size_t nextIndex = 0;
    for (size_t i = 0; i < level->targets.size(); ++i) {
        SceneObject* target = level->targets[i].get();
        if (!target || !target->activeInHierarchy()) continue;
        if (std::find(m_reached.begin(), m_reached.end(), target) != m_reached.end()) continue;
        m_next = target;
        nextIndex = i;
        break;
    }
    if (m_next && m_next->compareTag(EnvironmentInterectorController::kCheckPointTag)) {
        // Past the checkpoint along the road and it is still there: the bus went round it.
        Vector3 way =
            nextIndex < level->roadHeading.size() ? level->roadHeading[nextIndex] : Vector3{0, 0, 0};
        if (glm::length(way) < 1e-3f) way = m_next->transform().forward();
        const Vector3 past = driven->transform().position() - m_next->transform().position();
        // This is the distance past the checkpoint along the road, sideways offset left out. With
        // the road along +Z and the checkpoint at z = 100, a bus at z = 107 has missed it and one
        // at 105 has not.
        m_missed = past.x * way.x + past.z * way.z > kMissedMetres;
    }
    // The toast appears only when the state turns to missed; driving back within the limit arms it
    // again.
    if (m_missed && !wasMissed)
        if (UiSystem* ui = UiSystem::of(engine()))
            ui->showToast(kMissedToast, kMissedToastSeconds, ui->screenPoint(0.5f, 0.7f));
    const Transform& b = driven->transform();
    if (busDot) busDot->setRect(level->mapOrigin + ground(b.position()) * level->mapScale, busDot->size());
    if (arrow) arrow->object().setActive(m_next != nullptr);
    if (distanceText) distanceText->object().setActive(m_next != nullptr);
    if (targetDot) targetDot->object().setActive(m_next != nullptr);
    if (!m_next) return;

    const Vector2 to = ground(m_next->transform().position()) - ground(b.position());
    m_distance = glm::length(to);
    // Headings: 0 along +Z, growing clockwise towards +X.
    const float targetHeading = std::atan2(to.x, to.y) * Mathf::kRad2Deg;
    // The difference takes the short way round: heading 350 and target 10 give 20 to the right,
    // not -340.
    m_bearing = Mathf::deltaAngle(b.eulerAngles().y, targetHeading);
    // A positive z turn is counter-clockwise on screen: a target to the right turns the arrow clockwise.
    if (arrow) arrow->transform().setLocalRotation(Quat::euler(0, 0, -m_bearing));
    if (distanceText)
        distanceText->setText(m_missed ? std::string(kTurnBack)
                                       : std::to_string(static_cast<int>(std::lround(m_distance))) + " m");
    if (targetDot)
        targetDot->setRect(level->mapOrigin + ground(m_next->transform().position()) * level->mapScale,
                           targetDot->size());
}

}  // namespace br
