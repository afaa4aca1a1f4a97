/*
 * Announces weather when the player enters a tagged zone, and flips snowfall or rain on and off
 * through the objects held by the GameManager instance. Without that instance nothing happens.
 * Entry raises the alert and schedules its hiding; the enablers lower it at once, flip the effect,
 * then read its state back to choose the matching sky.
 */
#include "world/WeatherController.h"

#include "gameplay/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/render/RenderSettings.h"

namespace br {
namespace {

void setActive(const Ref<SceneObject>& o, bool on) {
    if (o) o->setActive(on);
}

bool isActive(const Ref<SceneObject>& o) {
    return o && o->activeInHierarchy();
}

}  // namespace

void WeatherController::toggle(SceneObject* object) {
    // An object that is on under a switched-off parent counts as off here, so it is told to switch
    // on and stays set.
    if (object) object->setActive(!object->activeInHierarchy());
}

void WeatherController::onTriggerEntered(Collider& other) {
    if (!other.object().compareTag("Player")) return;
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    if (object().compareTag(kSnowTag)) setActive(gm->snowAlert, true);
    if (object().compareTag(kRainTag)) setActive(gm->rainAlert, true);
    // An alert the player did not answer goes once the zone is behind the bus.
    cancelInvoke("HideAlert");
    invoke("HideAlert", kAlertSeconds);
}

void WeatherController::HideAlert() {
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    if (object().compareTag(kSnowTag)) setActive(gm->snowAlert, false);
    if (object().compareTag(kRainTag)) setActive(gm->rainAlert, false);
}

void WeatherController::SnowFallEnabler() {
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    setActive(gm->snowAlert, false);
    toggle(gm->SnowFallObj.get());
    for (auto& inside : gm->snowInside)
        toggle(inside.get());
    // Must follow the toggle: the state is read back so that light and sky match it, and a missing
    // or hidden snowfall counts as clear weather.
    const bool snowing = isActive(gm->SnowFallObj);
    if (RenderSettings* render = RenderSettings::of(engine()))
        render->setAmbientColor(snowing ? gm->SnowFallLighingColor : gm->SimpleLightingColor);
    setActive(gm->SimpleSkyBox, !snowing);
    setActive(gm->SnowFallSkyBox, snowing);
}

void WeatherController::RainEnabler() {
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    setActive(gm->rainAlert, false);
    // Undone below when the flip has ended the rain.
    setActive(gm->rainSound, true);
    toggle(gm->RainObj.get());
    for (auto& inside : gm->rainInside)
        toggle(inside.get());
    const bool raining = isActive(gm->RainObj);
    if (!raining) setActive(gm->rainSound, false);
    setActive(gm->SimpleSkyBox, !raining);
    setActive(gm->RainSkyBox, raining);
}

}  // namespace br
