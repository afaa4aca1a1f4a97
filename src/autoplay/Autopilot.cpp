#include "autoplay/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "driving/LeftJoystickPlayerController.h"
#include "gameplay/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/AppServices.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SettingsStore.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/SceneWalk.h"
#include "platform/ui/OnScreenJoystick.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiSystem.h"
#include "platform/vehicle/Vehicle.h"

namespace br {
namespace {

// Game seconds.
constexpr double kWalkLimit = 40;
constexpr double kBoardLimit = 10;
constexpr double kStuckLimit = 15;
// Beyond its dwell, a stop that has shown nothing at all (no bar, no fuel panel) does not work.
constexpr double kNoResponseGrace = 2;
// Beyond its dwell, the longest a stop's sequence (bar, seats, doors, passengers) may take.
constexpr double kSequenceLimit = 45;
// After the final stop's sequence began, the longest until the level ends.
constexpr double kFinalLimit = 25;
// Passengers get this long to walk in once the doors are open before CLOSE is tapped anyway.
constexpr double kBoardingLimit = 15;
// Real seconds between two taps of the same button.
constexpr double kTapInterval = 0.5;
// Real seconds a button is in sight before it is tapped: a quick player's reaction.
constexpr double kReaction = 0.1;
// A fuel station closer than this ahead is looked for, metres.
constexpr float kLookForStation = 60;
// Speed of the bus leaving the road for the water, m/s.
constexpr float kIntoWaterSpeed = 7;
// Metres before the water's place along the road where the bus turns off.
constexpr float kTurnOffBefore = 15;
// Metres the bus may seem to stand outside a zone it touches.
constexpr float kZoneSlack = 0.5f;
// Game seconds in the water without the level failing before the run gives up.
constexpr double kWetLimit = 5;
// Figures walking within this distance of the bus are passengers getting on or off, metres.
constexpr float kPassengerRadius = 20;
// Game seconds a truck level's opening cut scene may take before the truck must be handed over.
constexpr double kOpeningLimit = 30;
// Game seconds the truck may stand in the drop-off pen before the level must have ended (it ends
// two seconds after the herd is let out).
constexpr double kUnloadLimit = 10;

Vector3 headingOf(float yawDegrees) {
    const float yaw = yawDegrees * Mathf::kDeg2Rad;
    return {std::sin(yaw), 0, std::cos(yaw)};
}

UiElement* elementOf(SceneObject* object) {
    return object ? object->getComponent<UiElement>() : nullptr;
}

bool insideArea(const Vector3& point, const AutopilotArea& area) {
    const Vector3 f = headingOf(area.yawDegrees);
    const Vector3 r{f.z, 0, -f.x};
    const Vector3 d = point - area.center;
    return std::fabs(glm::dot(d, r)) <= area.size.x * 0.5f && std::fabs(glm::dot(d, f)) <= area.size.z * 0.5f;
}

std::string seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", s);
    return text;
}

}  // namespace

int AutopilotResult::stopsServed() const {
    return static_cast<int>(
        std::count_if(stops.begin(), stops.end(), [](const auto& s) { return s.served; }));
}

// --- Per frame ---------------------------------------------------------------------------------

void Autopilot::onFrame() {
    if (finished()) {
        // The run ends once the result panel has paid what it announced, so the save holds it.
        const GameManager* game = m_game.get();
        const bool paying = game && game->rewardPending();
        if (quitAfter >= 0 && !paying && time().realTime - m_doneAtReal >= quitAfter) engine().app().quit();
        return;
    }
    GameManager* gm = GameManager::instance.get();
    if (!gm || !gm->isActiveAndEnabled()) return;
    if (m_game.get() != gm) begin(*gm);
    if (finished()) return;
    play(*gm);
    if (finished()) releaseAll();
}

void Autopilot::begin(GameManager& gm) {
    m_game = &gm;
    m_result = {};
    m_startGame = time().gameTime;
    m_startReal = time().realTime;
    m_stage = Stage::Walking;
    m_stageSince = 0;
    m_next = 0;
    m_stuckSince = -1;
    m_water = -1;
    m_wetSince = -1;
    m_sighted.clear();
    m_lastTap = -1;
    m_buttons = resolve(hud);
    m_pickUp = nullptr;
    m_dropOff = nullptr;
    m_pickUpSeen = m_dropOffSeen = false;
    m_lying.clear();
    for (Held* h : {&m_stick, &m_race, &m_brake, &m_left, &m_right})
        h->down = false;

    const int level = gm.levelNo;
    m_plan = level >= 1 && static_cast<size_t>(level) <= plans.size() && plans[static_cast<size_t>(level - 1)]
                 ? &*plans[static_cast<size_t>(level - 1)]
                 : nullptr;
    if (m_plan && m_plan->truck) {
        beginTruck(gm);
        return;
    }
    if (!m_plan || m_plan->stops.empty()) {
        finish(false, "level " + std::to_string(level) + " has no stops and no pens; nothing to drive");
        return;
    }
    // Keep to the middle of the right-hand lane, where the stops are.
    m_route = AutopilotRoute(m_plan->road, m_plan->roadWidth * 0.25f);
    m_driver = AutopilotDriver(settingsFor(gm.selectedVehicle.get()));
    m_novice = NoviceDriver(m_driver.settings(), noviceSettings);
    if (SceneObject* bus = gm.selectedVehicle.get())
        if (auto* hull = bus->getComponent<BoxCollider>()) m_busSize = {hull->size().x, hull->size().z};
    // A stop takes hold of the bus as it drives in, so the bus rolls in gently and comes to rest
    // with its nose well inside; the final stop does not hold it, so it stops in the middle.
    m_stopAt.clear();
    // A stop serves a bus standing wholly inside its marking: come to rest with the middles level.
    for (const AutopilotStop& stop : m_plan->stops)
        m_stopAt.push_back(m_route.locate(stop.position).s);
    m_result.stops.assign(m_plan->stops.size(), {});
    m_result.routeLength = m_route.length();

    if (goal == AutopilotGoal::FailInWater &&
        !chooseWater(gm.selectedVehicle ? gm.selectedVehicle->transform().position() : Vector3{0, 0, 0}))
        return;
    report("level " + std::to_string(level) + ": " + std::to_string(m_plan->stops.size() - 1) +
           " stops and the final stop, " + std::to_string(static_cast<int>(m_route.length())) + " m of road" +
           (goal == AutopilotGoal::FailInWater ? "; heading for the water" : ""));
}

bool Autopilot::chooseWater(const Vector3& from) {
    float best = 1e9f;
    const float start = m_route.locate(from).s;
    for (size_t i = 0; i < m_plan->water.size(); ++i) {
        const float s = m_route.locate(m_plan->water[i].center).s;
        if (s > start + kTurnOffBefore && s < best) {
            best = s;
            m_water = static_cast<int>(i);
        }
    }
    if (m_water < 0) {
        finish(false, "level " + std::to_string(m_plan->level) + " has no water along its road");
        return false;
    }
    m_turnOffAt = best - kTurnOffBefore;
    return true;
}

void Autopilot::beginTruck(GameManager& gm) {
    m_buttons = resolve(truckHud);
    m_route = AutopilotRoute(m_plan->road, m_plan->roadWidth * 0.25f);
    SceneObject* truck = vehicle(gm);
    m_driver = AutopilotDriver(settingsFor(truck));
    m_novice = NoviceDriver(m_driver.settings(), noviceSettings);
    if (auto* hull = truck ? truck->getComponent<BoxCollider>() : nullptr)
        m_busSize = {hull->size().x, hull->size().z};
    // The pens are the level's own (the other truck level has pens of the same names).
    SceneObject* levelRoot = gm.LevelsParent && m_plan->level >= 1
                                 ? gm.LevelsParent->child(static_cast<size_t>(m_plan->level - 1))
                                 : nullptr;
    m_pickUp = levelRoot ? levelRoot->findDescendant(m_plan->truck->pickUpName) : nullptr;
    m_dropOff = levelRoot ? levelRoot->findDescendant(m_plan->truck->dropOffName) : nullptr;
    if (!truck || !m_pickUp || !m_dropOff) {
        finish(false, "level " + std::to_string(m_plan->level) + " has no truck or no pens to drive to");
        return;
    }
    // Stop in each pen: the truck comes to rest with its middle on the pen's.
    m_stopAt = {m_route.locate(m_plan->truck->pickUp.center).s,
                m_route.locate(m_plan->truck->dropOff.center).s};
    m_result.routeLength = m_route.length();
    m_stage = Stage::Opening;
    if (goal == AutopilotGoal::FailInWater && !chooseWater(truck->transform().position())) return;
    report("level " + std::to_string(m_plan->level) + ": the herd's pen " +
           std::to_string(static_cast<int>(m_stopAt[0])) + " m and the drop-off " +
           std::to_string(static_cast<int>(m_stopAt[1])) + " m along " +
           std::to_string(static_cast<int>(m_route.length())) + " m of road" +
           (goal == AutopilotGoal::FailInWater ? "; heading for the water" : ""));
}

void Autopilot::play(GameManager& gm) {
    if (checkOutcome(gm)) return;
    checkLimits(gm);
    forgetHidden();
    if (finished()) return;
    // A player reads the objective and taps OK.
    if (shown(gm.okBtnObjective)) tap(gm.okBtnObjective.get());
    countKnockedPedestrians();
    if ((m_stage == Stage::Driving || m_stage == Stage::Hauling) && watchCutScene(gm)) return;
    switch (m_stage) {
        case Stage::Walking:
            walk(gm);
            break;
        case Stage::Boarding:
            board();
            break;
        case Stage::Driving:
            driveOn(gm);
            break;
        case Stage::Parked:
            parked(gm);
            break;
        case Stage::Leaving:
            leaveRoad(gm);
            break;
        case Stage::Opening:
            watchOpening();
            break;
        case Stage::Hauling:
            haul(gm);
            break;
        case Stage::Unloading:
            unload();
            break;
        case Stage::Done:
            break;
    }
}

bool Autopilot::checkOutcome(GameManager& gm) {
    m_result.levelCompleted = shown(gm.MissioncompletePanel);
    m_result.levelFailed = shown(gm.MissionFailPanel);
    if (m_plan->truck) return truckOutcome(gm);
    if (m_result.levelCompleted) {
        if (m_stage == Stage::Parked) m_result.stops[m_next].seatedAfter = seatedPassengers(gm);
        const int stops = static_cast<int>(m_plan->stops.size()) - 1;
        int served = 0, due = 0;
        for (size_t i = 0; i + 1 < m_result.stops.size(); ++i) {
            served += m_result.stops[i].served;
            due += !m_result.stops[i].skipped;
        }
        if (goal == AutopilotGoal::FailInWater) {
            finish(false, "the level completed instead of failing in the water");
        } else if (served < due) {
            finish(false, "the level completed with only " + std::to_string(served) + " of " +
                              std::to_string(due) + " stops served");
        } else {
            finish(true, "level completed: " + std::to_string(served) + " of " + std::to_string(stops) +
                             " stops served");
        }
        return true;
    }
    if (m_result.levelFailed) {
        const BusView bus = busView(gm);
        const bool wet = m_water >= 0 && touchesArea(bus, m_plan->water[static_cast<size_t>(m_water)]);
        if (goal == AutopilotGoal::FailInWater && wet)
            finish(true, "level failed in the water, as asked");
        else
            finish(false, "the level failed at (" + std::to_string(static_cast<int>(bus.position.x)) + ", " +
                              std::to_string(static_cast<int>(bus.position.z)) + "), " +
                              std::to_string(static_cast<int>(m_driver.progress())) + " m along the road");
        return true;
    }
    return false;
}

void Autopilot::checkLimits(GameManager&) {
    if (elapsed() > gameTimeLimit) {
        finish(false, "timed out after " + seconds(elapsed()) + " of game time");
        return;
    }
    // A game frozen with no panel a player could act on (time scale 0).
    if (time().realTime - m_startReal > gameTimeLimit * 2)
        finish(false, "the game stood still for " + seconds(time().realTime - m_startReal) + " of real time");
}

void Autopilot::checkStuck(float wantedSpeed) {
    const bool driving = shown(m_buttons.race);
    if (!driving || wantedSpeed < 1 || std::fabs(busView(*GameManager::instance).speed) > 0.3f) {
        m_stuckSince = -1;
        return;
    }
    if (m_stuckSince < 0) m_stuckSince = elapsed();
    if (elapsed() - m_stuckSince > kStuckLimit) {
        const Vector3 p = busView(*GameManager::instance).position;
        finish(false, "stuck for " + seconds(kStuckLimit) + " at (" + std::to_string(static_cast<int>(p.x)) +
                          ", " + std::to_string(static_cast<int>(p.z)) + "), " +
                          std::to_string(static_cast<int>(m_driver.progress())) + " m along the road");
    }
}

bool Autopilot::truckOutcome(GameManager& gm) {
    if (!m_result.levelCompleted && !m_result.levelFailed) return false;
    const BusView truck = busView(gm);
    const bool wet = m_water >= 0 && touchesArea(truck, m_plan->water[static_cast<size_t>(m_water)]);
    if (m_result.levelCompleted && goal == AutopilotGoal::FailInWater)
        finish(false, "the level completed instead of failing in the water");
    else if (m_result.levelCompleted && m_result.droppedAt < 0)
        finish(false, "the level completed before the herd was let out at the drop-off");
    else if (m_result.levelCompleted)
        finish(true, "level completed: the herd loaded after " + seconds(m_result.pickedUpAt) +
                         " and let out after " + seconds(m_result.droppedAt));
    else if (goal == AutopilotGoal::FailInWater && wet)
        finish(true, "level failed in the water, as asked");
    else
        finish(false, "the level failed at (" + std::to_string(static_cast<int>(truck.position.x)) + ", " +
                          std::to_string(static_cast<int>(truck.position.z)) + "), " +
                          std::to_string(static_cast<int>(m_driver.progress())) + " m along the road");
    return true;
}

bool Autopilot::watchCutScene(GameManager& gm) {
    const bool playing = shown(gm.cinematicCam) && !shown(m_buttons.race);
    auto& scenes = m_result.cutScenes;
    if (playing && (scenes.empty() || scenes.back().endedAt >= 0)) {
        scenes.push_back({elapsed(), -1});
        report("a cut scene holds the " + std::string(m_plan->truck ? "truck" : "bus"));
        releaseAll();
    } else if (!playing && !scenes.empty() && scenes.back().endedAt < 0) {
        scenes.back().endedAt = elapsed();
        report("the cut scene ended after " + seconds(scenes.back().endedAt - scenes.back().startedAt) +
               "; driving on");
        m_stuckSince = -1;
    }
    return playing;
}

void Autopilot::countKnockedPedestrians() {
    // A figure lying on the ground: a pedestrian the vehicle knocked over.
    std::erase_if(m_lying, [](const Ref<SceneObject>& o) {
        const Animator* a = o ? o->getComponent<Animator>() : nullptr;
        return !a || !o->activeInHierarchy() || !a->getBool("isDeath");
    });
    for (Animator* figure : activeComponents<Animator>(engine())) {
        if (!figure->getBool("isDeath")) continue;
        SceneObject* o = &figure->object();
        if (std::any_of(m_lying.begin(), m_lying.end(),
                        [o](const Ref<SceneObject>& l) { return l.get() == o; }))
            continue;
        m_lying.emplace_back(o);
        ++m_result.pedestriansKnocked;
        report("knocked a pedestrian over");
    }
}

// --- Stages ------------------------------------------------------------------------------------

void Autopilot::walk(GameManager& gm) {
    SceneObject* walker = gm.CharacterObj.get();
    SceneObject* bus = gm.selectedVehicle.get();
    SceneObject* door = bus ? bus->findChild(LeftJoystickPlayerController::kDriveInTag) : nullptr;
    if (walker && !walker->activeInHierarchy()) {
        // The driver got in.
        m_result.boarded = true;
        releaseAll();
        report("walked to the bus and got in");
        m_stage = Stage::Boarding;
        m_stageSince = elapsed();
        return;
    }
    if (elapsed() - m_stageSince > kWalkLimit) {
        finish(false, "the driver never reached the bus door");
        return;
    }
    auto sticks = activeComponents<OnScreenJoystick>(engine());
    UiSystem* ui = UiSystem::of(engine());
    if (!walker || !door || !door->activeInHierarchy() || sticks.empty() || !ui) return;
    OnScreenJoystick& stick = *sticks.front();

    Vector3 to = door->transform().position() - walker->transform().position();
    to.y = 0;
    // The stick pushes the way the driver's frame (turned by the camera) points.
    Vector3 local = walker->transform().inverseTransformDirection(to);
    Vector2 push{local.x, local.z};
    if (glm::length(push) < 1e-3f) push = {0, 1};
    push = glm::normalize(push) * 0.95f;
    const Vector2 at = stick.screenCenter() + push * stick.radius();
    if (!m_stick.down) {
        ui->pointerDown(m_stick.pointer, stick.screenCenter());
        m_stick.down = true;
    }
    ui->pointerMove(m_stick.pointer, at);
    m_stick.at = at;
}

void Autopilot::board() {
    if (shown(m_buttons.race)) {
        m_driver.start(m_route, busView(*GameManager::instance));
        m_stage = m_next < m_plan->stops.size() ? Stage::Driving : Stage::Done;
        m_stageSince = elapsed();
        return;
    }
    if (elapsed() - m_stageSince > kBoardLimit)
        finish(false, "got in, but the driving controls never showed");
}

void Autopilot::driveOn(GameManager& gm) {
    steerWithButtons();
    const BusView bus = busView(gm);
    const AutopilotStop& stop = m_plan->stops[m_next];
    AutopilotStopRecord& record = m_result.stops[m_next];

    // A fuel station is there to use only if it is open.
    if (stop.fuelStation && m_stopAt[m_next] - m_driver.progress() < kLookForStation && !shown(stop)) {
        record.skipped = true;
        report("stop " + std::to_string(m_next + 1) + " (fuel) is not open; driving on");
        ++m_next;
        return;
    }
    if (goal == AutopilotGoal::FailInWater && m_driver.progress() >= m_turnOffAt) {
        report("leaving the road for the water");
        m_stage = Stage::Leaving;
        m_stageSince = elapsed();
        return;
    }

    press(m_driver.drive(m_route, looked(bus), m_stopAt[m_next]));
    m_result.routeDriven = std::max(m_result.routeDriven, m_driver.progress());
    m_result.widestStray = std::max(m_result.widestStray, std::fabs(m_driver.lateral()));
    if (std::fabs(m_driver.lateral()) > m_plan->roadWidth) {
        // Well off the road: a player would not find the way back by this route any more.
        finish(false, "left the road at (" + std::to_string(static_cast<int>(bus.position.x)) + ", " +
                          std::to_string(static_cast<int>(bus.position.z)) + "), " +
                          std::to_string(static_cast<int>(m_driver.progress())) + " m along the road");
        return;
    }
    checkStuck(m_driver.wantedSpeed());

    // Came to rest in the zone, or the stop took the bus (it holds it, the controls went).
    const Rigidbody* body = vehicle(gm) ? vehicle(gm)->getComponent<Rigidbody>() : nullptr;
    const bool taken = ((body && body->isKinematic()) || !shown(m_buttons.race)) &&
                       glm::length(bus.position - stop.position) < (stop.size.z + m_busSize.y) * 0.5f + 3;
    if (!taken && (std::fabs(bus.speed) > 0.3f || !inZone(bus, stop))) {
        if (m_driver.arrived()) {
            char where[64];
            std::snprintf(where, sizeof where, ", %.1f m beside its lane", m_driver.lateral());
            finish(false, "came to rest at stop " + std::to_string(m_next + 1) + " outside its zone" + where);
        }
        return;
    }
    const Vector3 f = headingOf(stop.yawDegrees);
    const Vector3 d = bus.position - stop.position;
    record.reached = true;
    record.along = glm::dot(d, f);
    record.across = glm::dot(d, Vector3{f.z, 0, -f.x});
    record.headingError = Mathf::deltaAngle(stop.yawDegrees, bus.yawDegrees);
    record.arrivedAt = elapsed();
    char where[96];
    std::snprintf(where, sizeof where, " (%.1f m along, %.1f m across, %.1f degrees off its heading)",
                  record.along, record.across, record.headingError);
    report((stop.finalStop ? std::string("the final stop") : "stop " + std::to_string(m_next + 1)) +
           ": parked in the zone" + where);
    m_stage = Stage::Parked;
    m_stageSince = elapsed();
    m_sequenceSeen = false;
    m_controlsHidden = false;
    m_doorsOpenedAt = -1;
}

void Autopilot::parked(GameManager& gm) {
    const AutopilotStop& stop = m_plan->stops[m_next];
    AutopilotStopRecord& record = m_result.stops[m_next];
    const BusView bus = busView(gm);
    const double waited = elapsed() - m_stageSince;
    const std::string name =
        stop.finalStop ? std::string("the final stop") : "stop " + std::to_string(m_next + 1);

    // Stand on the brake until the stop lets go.
    DrivingButtons b;
    b.brake = true;
    press(b);

    const bool zoneShown = shown(stop);
    const bool controls = shown(m_buttons.race);
    if (shown(gm.progressSlider ? &gm.progressSlider->object() : nullptr) || shown(gm.fuelPanel) ||
        !zoneShown)
        m_sequenceSeen = true;
    if (!controls) m_controlsHidden = m_sequenceSeen = true;
    if (waited >= stop.dwellSeconds && !record.held && inZone(bus, stop)) record.held = true;

    // The doors: OPEN when it shows; CLOSE once the passengers are on.
    if (shown(gm.DoorOpenBtn) && tap(gm.DoorOpenBtn.get())) report(name + ": tapped OPEN");
    if (m_doorsOpenedAt < 0 && m_controlsHidden && !shown(gm.DoorOpenBtn) && passengersWalking(bus))
        m_doorsOpenedAt = elapsed();
    if (shown(gm.DoorCloseBtn)) {
        if (m_doorsOpenedAt < 0) m_doorsOpenedAt = elapsed();
        const bool boarded = !passengersWalking(bus) && elapsed() - m_doorsOpenedAt > 0.5;
        if ((boarded || elapsed() - m_doorsOpenedAt > kBoardingLimit) && tap(gm.DoorCloseBtn.get()))
            report(name + ": tapped CLOSE");
    }

    if (stop.finalStop) {
        // The level ends here; the outcome check sees the panel.
        if (!m_sequenceSeen && waited > stop.dwellSeconds + kNoResponseGrace)
            finish(false, "held the bus in the final stop for " + seconds(waited) +
                              ", but the stop showed nothing and the level did not end");
        else if (m_sequenceSeen && waited > stop.dwellSeconds + kFinalLimit)
            finish(false,
                   "the final stop's sequence ran for " + seconds(waited) + " without ending the level");
        return;
    }

    const bool done = !zoneShown && controls && (m_controlsHidden || stop.fuelStation);
    if (done) {
        record.served = true;
        record.seatedAfter = seatedPassengers(gm);
        if (stop.fuelStation)
            report(name + " served: the tank is full");
        else
            report(name + " served (" + std::to_string(record.seatedAfter) +
                   (record.seatedAfter == 1 ? " passenger" : " passengers") + " on board)");
    } else if (!m_sequenceSeen && waited > stop.dwellSeconds + kNoResponseGrace) {
        // The bus stands in the marked zone, facing its way, and the stop does not answer: no bar,
        // no fuel panel, the controls still there. A player could do no more.
        finish(false, name + ": stood " + seconds(waited) + " in the zone, but the stop showed nothing");
        return;
    } else if (waited > stop.dwellSeconds + kSequenceLimit) {
        finish(false, name + " never let the bus go (" + seconds(waited) + "; the doors " +
                          (m_doorsOpenedAt >= 0 ? "opened" : "never opened") + ")");
        return;
    } else {
        return;
    }
    ++m_next;
    m_stage = m_next < m_plan->stops.size() ? Stage::Driving : Stage::Done;
    m_stageSince = elapsed();
}

void Autopilot::watchOpening() {
    // The truck is the player's once its controls show.
    if (shown(m_buttons.race)) {
        m_result.handedOverAt = elapsed();
        m_result.boarded = true;
        report("the opening cut scene handed the truck over");
        m_driver.start(m_route, busView(*m_game));
        m_stage = Stage::Hauling;
        m_stageSince = elapsed();
        return;
    }
    if (elapsed() > kOpeningLimit) finish(false, "the opening cut scene never handed the truck over");
}

void Autopilot::haul(GameManager& gm) {
    const BusView truck = busView(gm);
    // A pen shows once it is the one to drive to and goes once the truck has driven into it.
    const bool pickUpShown = shown(m_pickUp), dropOffShown = shown(m_dropOff);
    m_pickUpSeen = m_pickUpSeen || pickUpShown;
    m_dropOffSeen = m_dropOffSeen || dropOffShown;
    if (m_result.pickedUpAt < 0 && m_pickUpSeen && !pickUpShown) {
        m_result.pickedUpAt = elapsed();
        report("drove into the herd's pen: the herd is loaded");
    }
    if (m_result.droppedAt < 0 && m_dropOffSeen && !dropOffShown) {
        m_result.droppedAt = elapsed();
        report("drove into the drop-off pen: the herd is let out");
        m_stage = Stage::Unloading;
        m_stageSince = elapsed();
        return;
    }
    if (goal == AutopilotGoal::FailInWater && m_driver.progress() >= m_turnOffAt) {
        report("leaving the road for the water");
        m_stage = Stage::Leaving;
        m_stageSince = elapsed();
        return;
    }
    const bool loaded = m_result.pickedUpAt >= 0;
    press(m_driver.drive(m_route, looked(truck), m_stopAt[loaded ? 1 : 0]));
    m_result.routeDriven = std::max(m_result.routeDriven, m_driver.progress());
    m_result.widestStray = std::max(m_result.widestStray, std::fabs(m_driver.lateral()));
    checkStuck(m_driver.wantedSpeed());
    // Standing in the middle of a pen that did not take the truck: a player could do no more.
    if (m_driver.arrived()) {
        if (m_waitedInPen < 0) m_waitedInPen = elapsed();
        if (elapsed() - m_waitedInPen > kNoResponseGrace)
            finish(false, std::string("stood in the ") + (loaded ? "drop-off pen" : "herd's pen") +
                              ", but it did not take the truck");
    } else {
        m_waitedInPen = -1;
    }
}

void Autopilot::unload() {
    DrivingButtons stopHere;
    stopHere.brake = true;
    press(stopHere);
    if (elapsed() - m_stageSince > kUnloadLimit)
        finish(false, "let the herd out, but the level did not end within " + seconds(kUnloadLimit));
}

void Autopilot::leaveRoad(GameManager& gm) {
    steerWithButtons();
    const AutopilotArea& water = m_plan->water[static_cast<size_t>(m_water)];
    const BusView bus = busView(gm);
    if (!touchesArea(bus, water)) {
        press(m_driver.driveTowards(water.center, looked(bus), kIntoWaterSpeed));
        checkStuck(kIntoWaterSpeed);
        return;
    }
    if (m_wetSince < 0) {
        m_wetSince = elapsed();
        m_result.inWater = true;
        report("in the water");
    }
    DrivingButtons stopHere;
    stopHere.brake = true;
    press(stopHere);
    if (elapsed() - m_wetSince > kWetLimit)
        finish(false, "in the water for " + seconds(kWetLimit) + ", but the level did not fail");
}

// --- What the player sees ----------------------------------------------------------------------

DriverSettings Autopilot::settingsFor(const SceneObject* bus) const {
    DriverSettings settings = driving;
    const Vehicle* vehicle = bus ? bus->getComponent<Vehicle>() : nullptr;
    if (!vehicle) return novice ? NoviceDriver::driving(settings, noviceSettings) : settings;
    // A driver knows his bus: how far apart its axles are and how far its wheels turn.
    float front = -1e9f, rear = 1e9f;
    for (const WheelSpec& wheel : vehicle->tuning().wheels) {
        if (wheel.steer)
            front = std::max(front, wheel.position.z);
        else
            rear = std::min(rear, wheel.position.z);
    }
    if (front > rear) settings.wheelbase = front - rear;
    settings.maxSteerDegrees = vehicle->tuning().maxSteerAngle;
    return novice ? NoviceDriver::driving(settings, noviceSettings) : settings;
}

SceneObject* Autopilot::vehicle(GameManager& gm) const {
    return m_plan && m_plan->truck ? gm.animalTruck.get() : gm.selectedVehicle.get();
}

BusView Autopilot::busView(GameManager& gm) const {
    BusView view;
    SceneObject* bus = vehicle(gm);
    if (!bus) return view;
    view.position = bus->transform().position();
    const Vector3 f = bus->transform().forward();
    view.yawDegrees = std::atan2(f.x, f.z) * Mathf::kRad2Deg;
    if (const Vehicle* vehicle = bus->getComponent<Vehicle>()) {
        view.speed = vehicle->speed();
        view.steerDegrees = vehicle->steerAngle();
    }
    return view;
}

BusView Autopilot::looked(const BusView& bus) {
    if (!novice) return bus;
    const double now = time().realTime;
    m_driver.setAimOffset(m_novice.aimOffset(now));
    return m_novice.perceive(bus, now);
}

bool Autopilot::inZone(const BusView& bus, const AutopilotStop& stop) const {
    const Vector3 zoneAlong = headingOf(stop.yawDegrees);
    const Vector3 busAlong = headingOf(bus.yawDegrees);
    if (glm::dot(busAlong, zoneAlong) <= 0) return false;
    // The bus's footprint and the zone's marking, two turned rectangles on the ground, overlap
    // (with a little slack: the trigger may catch the bus's first touch a step late). They do
    // unless one of their four edge directions separates them.
    const Vector3 zoneAcross{zoneAlong.z, 0, -zoneAlong.x};
    const Vector3 busAcross{busAlong.z, 0, -busAlong.x};
    const Vector3 d = bus.position - stop.position;
    const float zoneHalf[2] = {stop.size.z * 0.5f, stop.size.x * 0.5f};
    const float busHalf[2] = {m_busSize.y * 0.5f, m_busSize.x * 0.5f};
    for (const Vector3& axis : {zoneAlong, zoneAcross, busAlong, busAcross}) {
        const float reach = zoneHalf[0] * std::fabs(glm::dot(zoneAlong, axis)) +
                            zoneHalf[1] * std::fabs(glm::dot(zoneAcross, axis)) +
                            busHalf[0] * std::fabs(glm::dot(busAlong, axis)) +
                            busHalf[1] * std::fabs(glm::dot(busAcross, axis));
        if (std::fabs(glm::dot(d, axis)) > reach + kZoneSlack) return false;
    }
    return true;
}

bool Autopilot::touchesArea(const BusView& bus, const AutopilotArea& area) const {
    const Vector3 f = headingOf(bus.yawDegrees);
    const Vector3 along = f * (m_busSize.y * 0.5f), across = Vector3{f.z, 0, -f.x} * (m_busSize.x * 0.5f);
    for (const Vector3& p : {bus.position, bus.position + along + across, bus.position + along - across,
                             bus.position - along + across, bus.position - along - across})
        if (insideArea(p, area)) return true;
    return false;
}

namespace {

// Every object named `name` under `object`, switched on or not, depth first as a search by name
// goes.
void collectNamed(SceneObject& object, const std::string& name, std::vector<Ref<SceneObject>>& out) {
    if (object.name() == name) out.emplace_back(&object);
    for (size_t i = 0; i < object.childCount(); ++i)
        collectNamed(*object.child(i), name, out);
}

}  // namespace

Autopilot::Hud Autopilot::resolve(const AutopilotHud& names) const {
    Hud hud;
    const std::pair<HudButton*, const std::string*> buttons[] = {{&hud.race, &names.race},
                                                                 {&hud.brake, &names.brake},
                                                                 {&hud.left, &names.left},
                                                                 {&hud.right, &names.right},
                                                                 {&hud.buttonScheme, &names.buttonScheme}};
    for (const auto& [button, name] : buttons) {
        button->name = *name;
        if (name->empty()) continue;
        for (const Scene* scene : {&engine().activeScene(), &engine().keepAliveScene()})
            for (size_t i = 0; i < scene->rootCount(); ++i)
                collectNamed(scene->root(i), *name, button->objects);
    }
    return hud;
}

SceneObject* Autopilot::shownObject(HudButton& button) {
    if (button.name.empty()) return nullptr;
    std::erase_if(button.objects, [](const Ref<SceneObject>& o) { return !o; });
    // Made after the level began: take it from the scene once it shows.
    if (button.objects.empty()) {
        SceneObject* found = engine().find(button.name);
        if (found) button.objects.emplace_back(found);
        return found;
    }
    for (const Ref<SceneObject>& object : button.objects)
        if (object->activeInHierarchy() && !object->destroyPending()) return object.get();
    return nullptr;
}

bool Autopilot::shown(const AutopilotStop& stop) const {
    SceneObject* object = stop.zoneName.empty() ? nullptr : engine().find(stop.zoneName);
    if (object && !stop.zonePart.empty()) object = object->findChild(stop.zonePart);
    return object && object->activeInHierarchy();
}

bool Autopilot::shown(const Ref<SceneObject>& object) const {
    return object && object->activeInHierarchy();
}

bool Autopilot::passengersWalking(const BusView& bus) const {
    for (Animator* figure : activeComponents<Animator>(engine()))
        if (figure->getBool("walk") &&
            glm::length(figure->transform().position() - bus.position) < kPassengerRadius)
            return true;
    return false;
}

int Autopilot::seatedPassengers(GameManager& gm) const {
    int seated = 0;
    if (SceneObject* bus = gm.selectedVehicle.get())
        for (size_t i = 0; i < bus->childCount(); ++i)
            seated += bus->child(i)->compareTag("Passenger");
    return seated;
}

// --- Pressing the HUD --------------------------------------------------------------------------

void Autopilot::press(const DrivingButtons& asked) {
    const DrivingButtons buttons = novice ? m_novice.thumbs(asked, time().realTime) : asked;
    const std::pair<Held*, std::pair<HudButton*, bool>> wanted[] = {
        {&m_race, {&m_buttons.race, buttons.race}},
        {&m_brake, {&m_buttons.brake, buttons.brake}},
        {&m_left, {&m_buttons.left, buttons.left}},
        {&m_right, {&m_buttons.right, buttons.right}},
    };
    // Let go first, then press: letting go of a steering button straightens the wheels, so
    // going from right to left in one frame must let go of right before pressing left.
    for (bool pressing : {false, true})
        for (const auto& [held, want] : wanted)
            if (want.second == pressing) hold(*held, *want.first, want.second);
}

void Autopilot::hold(Held& held, HudButton& hudButton, bool want) {
    UiSystem* ui = UiSystem::of(engine());
    if (!ui) return;
    UiElement* button = elementOf(shownObject(hudButton));
    if (held.down && (!want || !button)) {
        ui->pointerUp(held.pointer, held.at);
        held.down = false;
    }
    if (want && button && !held.down) {
        held.at = button->screenCenter();
        ui->pointerDown(held.pointer, held.at);
        held.down = true;
    }
}

void Autopilot::releaseAll() {
    m_novice.letGo(time().realTime);
    UiSystem* ui = UiSystem::of(engine());
    for (Held* h : {&m_stick, &m_race, &m_brake, &m_left, &m_right}) {
        if (h->down && ui) ui->pointerUp(h->pointer, h->at);
        h->down = false;
    }
}

bool Autopilot::tap(SceneObject* button) {
    UiSystem* ui = UiSystem::of(engine());
    UiElement* element = elementOf(button);
    if (!ui || !element || !button->activeInHierarchy()) return false;
    const double now = time().realTime;
    auto seen = std::find_if(m_sighted.begin(), m_sighted.end(),
                             [button](const auto& s) { return s.first.get() == button; });
    if (seen == m_sighted.end()) {
        m_sighted.emplace_back(button, now);
        return false;
    }
    if (now - seen->second < kReaction) return false;
    if (m_lastTap >= 0 && now - m_lastTap < kTapInterval) return false;
    m_lastTap = now;
    const Vector2 at = element->screenCenter();
    ui->pointerDown(kTapPointer, at);
    ui->pointerUp(kTapPointer, at);
    return true;
}

void Autopilot::forgetHidden() {
    std::erase_if(m_sighted, [](const auto& s) { return !s.first || !s.first->activeInHierarchy(); });
}

void Autopilot::steerWithButtons() {
    // The wheel scheme hides the left and right buttons; switch back to them.
    if (!shown(m_buttons.left) && shown(m_buttons.buttonScheme)) tap(shownObject(m_buttons.buttonScheme));
}

// --- Reporting ---------------------------------------------------------------------------------

double Autopilot::elapsed() const {
    return time().gameTime - m_startGame;
}

void Autopilot::finish(bool succeeded, std::string reason) {
    char stray[64];
    std::snprintf(stray, sizeof stray, " (kept within %.1f m of the lane)", m_result.widestStray);
    if (m_result.boarded) reason += stray;
    m_result.finished = true;
    m_result.succeeded = succeeded;
    m_result.reason = std::move(reason);
    m_result.gameSeconds = elapsed();
    m_stage = Stage::Done;
    m_doneAtReal = time().realTime;
    report(m_result.reason);
}

void Autopilot::report(const std::string& line) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "[%7.1f s] ", elapsed());
    if (onProgress)
        onProgress(stamp + line);
    else
        Log::info("AUTOPLAY: " + std::string(stamp) + line);
}

}  // namespace br
