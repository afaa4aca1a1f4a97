/*
 * Runs a stop zone from the bus's arrival to the opening of the doors, driven by trigger
 * callbacks. onTriggerEntered checks the heading and has take() plan a braking rate;
 * onTriggerStayed then calls bringIn() until the bus is held, and goes on to refuel it or fill the
 * progress bar, while repair and wash zones just hold it. A full bar leads to completeDwell(),
 * which hands out seats, switches the zone off and schedules DoorOpen. `m_taken` and `m_held`
 * carry the state between callbacks, and GameManager::PickedPassengers is shared between stops.
 */
#include "gameplay/PointActivityController.h"

#include <algorithm>
#include <cmath>

#include "driving/CameraController.h"
#include "driving/GameControl.h"
#include "gameplay/EnvironmentInterectorController.h"
#include "gameplay/GameManager.h"
#include "gameplay/PassengerController.h"
#include "gameplay/SavedKeys.h"
#include "gameplay/ZoneFootprint.h"
#include "platform/animation/PathMover.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SettingsStore.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/FilledImage.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiText.h"

namespace br {
namespace {

void setActive(const Ref<SceneObject>& o, bool on) {
    if (o) o->setActive(on);
}

// The entering collider's vehicle: only objects tagged "Player" count.
SceneObject* busOf(Collider& other) {
    SceneObject& o = other.object();
    return o.compareTag("Player") ? &o : nullptr;
}

}  // namespace

std::string PointActivityController::fuelPercentText(float fill) {
    return std::to_string(Mathf::roundToInt(fill * 100.0f)) + "%";
}

void PointActivityController::onFirstFrame() {
    SceneObject* parent = object().parent();
    passengersParent = parent ? parent->child(0) : nullptr;
    // A child without a PathMover leaves a null entry, so list positions match child positions and
    // handOutSeats has to test each entry it uses.
    Passengers.clear();
    if (passengersParent)
        for (size_t i = 0; i < passengersParent->childCount(); ++i)
            Passengers.emplace_back(passengersParent->child(i)->getComponent<PathMover>());
    if (GameManager* gm = GameManager::instance.get()) ProgressSlider = gm->progressSlider;
}

bool PointActivityController::facesTheWay(const SceneObject& bus) const {
    // The dot product is positive while the bus points less than 90 degrees away from the zone's
    // right axis; exactly sideways counts as the wrong way.
    return glm::dot(transform().right(), bus.transform().forward()) > 0;
}

bool PointActivityController::standsInZone(const SceneObject& bus) const {
    const BoxCollider* zone = object().getComponent<BoxCollider>();
    const BoxCollider* hull = hullOf(bus);
    return zone && hull && standsInside(*hull, *zone);
}

float PointActivityController::roomAhead(const SceneObject& bus) const {
    const BoxCollider* zone = object().getComponent<BoxCollider>();
    const BoxCollider* hull = hullOf(bus);
    // No room makes take() plan the firmest braking and bringIn() allow no forward speed.
    if (!zone || !hull) return 0;
    // The zone's local x is the heading: the nose is the hull corner furthest along it.
    const Vector3 half = hull->size() * 0.5f;
    float nose = -1e9f;
    for (float x : {-half.x, half.x})
        for (float z : {-half.z, half.z}) {
            const Vector3 corner = bus.transform().transformPoint(hull->center() + Vector3{x, 0, z});
            nose = std::max(nose, transform().inverseTransformPoint(corner).x - zone->center().x);
        }
    // With a zone 20 long and the nose 4 past its centre, 10 - 1 - 4 leaves 5 metres. The result
    // goes negative once the nose is past the stopping point, so callers clamp it or test it.
    return zone->size().x * 0.5f - kNoseClearance - nose;
}

void PointActivityController::onTriggerEntered(Collider& other) {
    SceneObject* bus = busOf(other);
    if (!bus) return;
    // A bus coming in the wrong way is not taken, so the stop neither brakes nor holds it;
    // onTriggerStayed can still count its dwell once it has turned round inside the zone.
    if (!facesTheWay(*bus)) {
        if (GameManager* gm = GameManager::instance.get()) gm->ParkReverse();
        return;
    }
    if (isPlainStop() && ProgressSlider) {
        ProgressSlider->setValue(0);
        ProgressSlider->object().setActive(true);
    }
    if (Rigidbody* body = bus->getComponent<Rigidbody>()) take(*bus, *body);
}

void PointActivityController::take(SceneObject& bus, Rigidbody& body) {
    m_taken = true;
    m_held = false;
    // The braking that brings the bus from its speed now to rest with its nose short of the far end.
    const float speed = std::max(glm::dot(body.velocity(), transform().right()), 0.0f);
    const float room = roomAhead(bus);
    // Stopping from speed v within distance d takes v²/(2d): 10 m/s with 10 m of room gives 5
    // m/s², while 5 m of room would give 10 and is clamped to 6.5. The 0.1 test keeps a zero, tiny
    // or negative room out of the division.
    m_deceleration = room > 0.1f ? speed * speed / (2 * room) : kMaxBringInDeceleration;
    m_deceleration = std::clamp(m_deceleration, kMinBringInDeceleration, kMaxBringInDeceleration);
    GameManager* gm = GameManager::instance.get();
    if (gm && gm->thisSource && arrivalClip) gm->thisSource->playOneShot(arrivalClip);
}

void PointActivityController::bringIn(SceneObject& bus, Rigidbody& body) {
    const Vector3 heading = transform().right();
    Vector3 velocity = body.velocity();
    const float forward = glm::dot(velocity, heading);
    // Only forward motion is braked: the player may still back out.
    const float allowed = std::sqrt(2 * m_deceleration * std::max(roomAhead(bus), 0.0f));
    if (forward > allowed) {
        // `allowed` is never negative, so `forward` is above zero here and the division is sound.
        // Both horizontal components shrink by the same factor, which keeps the direction of
        // travel, and the vertical one is left alone.
        const float keep = allowed / forward;
        velocity.x *= keep;
        velocity.z *= keep;
        body.setVelocity(velocity);
    }
    const float speed = std::hypot(velocity.x, velocity.z);
    // Being slow is not enough: a bus that stops with a corner outside the box stays free, so the
    // player can still move it into place.
    if (speed < kHoldSpeed && standsInZone(bus)) {
        body.setKinematic(true);
        m_held = true;
    }
}

void PointActivityController::onTriggerStayed(Collider& other) {
    SceneObject* bus = busOf(other);
    if (!bus) return;
    Rigidbody* body = bus->getComponent<Rigidbody>();
    if (m_taken && !m_held && body) bringIn(*bus, *body);
    if (fuellevel) {
        if (body && m_held) refuel(*body);
        return;
    }
    if (repairlevel || washlevel) return;
    if (!facesTheWay(*bus)) return;
    if (!ProgressSlider) return;
    // The bar fills only while the bus stands inside the marking: held there, or (come in the
    // wrong way and turned round) standing there on its own.
    if (m_taken ? !m_held : !standsInZone(*bus)) return;
    // The bar grows by one physics step per call, so its maxValue acts as the dwell time in
    // seconds.
    ProgressSlider->setValue(ProgressSlider->value() + time().fixedDeltaTime);
    if (ProgressSlider->value() >= ProgressSlider->maxValue() && !isEntered && body) completeDwell(*body);
}

void PointActivityController::refuel(Rigidbody& body) {
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    setActive(gm->fuelPanel, true);
    auto* fill = gm->fuelfill ? gm->fuelfill->getComponent<FilledImage>() : nullptr;
    // The gauge is only read here, not filled. Without a fill image it counts as full, so the bus
    // is released instead of being held for good.
    const float amount = fill ? fill->fillAmount() : 1.0f;
    if (amount < 1) {
        if (auto* label = gm->fuelpercent ? gm->fuelpercent->getComponent<UiText>() : nullptr)
            label->setText(fuelPercentText(amount));
        return;
    }
    body.setKinematic(false);
    setActive(gm->fuelPanel, false);
    setActive(afterfuelCheckpoint, true);
    object().setActive(false);
}

void PointActivityController::completeDwell(Rigidbody& body) {
    // Together with the test in onTriggerStayed, this makes the dwell complete just once.
    isEntered = true;
    if (ProgressSlider) ProgressSlider->object().setActive(false);
    // Seats come before the door opening is scheduled, so the chosen passengers have their paths
    // and are switched on to answer the doors.
    handOutSeats();

    GameManager* gm = GameManager::instance.get();
    if (CameraController* cams = CameraController::instance.get()) cams->SetDoorCam();
    if (gm && !gm->BusControlObjects.empty()) setActive(gm->BusControlObjects[0], false);
    // A bus that turned round inside the zone was never taken or held, so it may still be free to
    // roll at this point.
    body.setKinematic(true);
    if (GameControl* controls = GameControl::instance.get()) controls->btnsReleased();

    object().setActive(false);
    if (gm) {
        gm->ParkingHandler();
        gm->doorsReady();
    }
    // Runs although the zone is off by then.
    invoke("DoorOpen", kDoorOpenDelay);
}

void PointActivityController::handOutSeats() {
    Random& random = engine().random();
    const int count = static_cast<int>(Passengers.size());
    // Skips an index outside the list and a null entry, so a stop with fewer figures than
    // PassengerToPick seats those it has.
    auto seat = [this, count](int index) {
        if (index >= 0 && index < count && Passengers[static_cast<size_t>(index)])
            giveSeat(*Passengers[static_cast<size_t>(index)]);
    };
    switch (PassengerToPick) {
        case 1:
            seat(random.range(0, count));
            break;
        case 2:
            // The two draws are split at index 2, since two draws from the whole list could name
            // the same passenger twice.
            seat(random.range(0, 2));
            seat(random.range(2, count));
            break;
        case 3:
            seat(0);
            seat(1);
            seat(2);
            if (otherActivity) {
                setActive(fuelParking, true);
                setActive(fuelCheckpoint, true);
            }
            break;
        default:
            break;
    }
}

void PointActivityController::giveSeat(PathMover& passenger) {
    GameManager* gm = GameManager::instance.get();
    SceneObject* bus = nullptr;
    if (gm && !gm->PlayerBusses.empty()) {
        // selectedBus() falls back to 0 for a bus outside the list, and the list is not empty
        // here, so the index is valid.
        const int index = selectedBus(engine().settings(), static_cast<int>(gm->PlayerBusses.size()));
        bus = gm->PlayerBusses[static_cast<size_t>(index)].get();
    }
    auto* interactor = bus ? bus->getComponent<EnvironmentInterectorController>() : nullptr;
    // Seats are numbered across stops: if the first stop seats two passengers they get paths 0 and
    // 1, and the next stop begins at 2. The count goes up even when no path exists for that
    // number.
    const int seat = GameManager::PickedPassengers;
    if (interactor && seat >= 0 && static_cast<size_t>(seat) < interactor->PassengerPaths.size())
        passenger.setPath(interactor->PassengerPaths[static_cast<size_t>(seat)].get());
    ++GameManager::PickedPassengers;
    // The controller answers the door event only while it is on, so figures that were not picked
    // stay at the stop.
    if (auto* controller = passenger.object().getComponent<PassengerController>())
        controller->setEnabled(true);
}

void PointActivityController::onTriggerLeft(Collider& other) {
    // Clearing both flags means a bus that backs out is taken afresh on its next entry, with
    // braking planned from its new speed.
    if (busOf(other)) m_taken = m_held = false;
    if (!ProgressSlider) return;
    ProgressSlider->setValue(0);
    ProgressSlider->object().setActive(false);
}

void PointActivityController::DoorOpen() {
    if (GameManager* gm = GameManager::instance.get()) gm->DoorOpen();
}

}  // namespace br
