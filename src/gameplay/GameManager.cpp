#include "gameplay/GameManager.h"

#include "ads/AdsWrapper.h"
#include "ads/SideBannerAds.h"
#include "driving/CameraController.h"
#include "driving/GameControl.h"
#include "gameplay/SavedKeys.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiText.h"

namespace br {
namespace {

void setActive(const Ref<SceneObject>& o, bool on) {
    if (o) o->setActive(on);
}

// Entry `index` of a per-level or per-bus table, or nullptr past its end.
template <class T>
T* at(std::vector<T>& list, int index) {
    return index >= 0 && static_cast<size_t>(index) < list.size() ? &list[static_cast<size_t>(index)]
                                                                  : nullptr;
}

SceneObject* childOf(const Ref<SceneObject>& parent, int index) {
    return parent && index >= 0 ? parent->child(static_cast<size_t>(index)) : nullptr;
}

void copyPose(SceneObject* to, const SceneObject* from) {
    if (!to || !from) return;
    to->transform().setPositionAndRotation(from->transform().position(), from->transform().rotation());
}

void setSolidBackground(SceneObject* object, const Color& colour) {
    Camera* camera = object ? object->getComponent<Camera>() : nullptr;
    if (!camera) return;
    camera->setBackgroundColor(colour);
    camera->setClearMode(CameraClearMode::SolidColor);
}

}  // namespace

void GameManager::onSwitchOn() {
    PickedPassengers = 0;
    instance = this;

    SettingsStore& store = engine().settings();
    int stored = store.getInt(SavedKeys::kLevelNo, kLevelNoDefaultForGameplay);
    levelNo = levelToPlay(store);
    if (stored != levelNo)
        Log::warning("GAMEPLAY: stored level " + std::to_string(stored) + " is not a level; playing level " +
                     std::to_string(levelNo));

    for (auto& scene : allCutScenes)
        setActive(scene, false);
    if (auto* scene = at(allCutScenes, levelNo - 1)) setActive(*scene, true);

    levelSetup();
    triggerWalker = false;
}

void GameManager::levelSetup() {
    if (levelRules(levelNo).sandstorm) applySandstormLook();

    // The level-start cut scene of the truck levels begins at this point of the set-up.

    for (auto& bus : PlayerBusses)
        setActive(bus, false);

    if (isTruckLevel(levelNo)) {
        EnableBusControls(false);
        setActive(cameraBus, false);
        CharacterPlayerObjectsSetter(false);
        setActive(truckObjs, true);
        copyPose(animalTruck.get(), levelNo == 4 ? level4Pos.get() : level7Pos.get());
    } else {
        EnableBusControls(false);
        if (auto* group = at(BusControlObjects, 1)) setActive(*group, true);
        startRoutine(ObjectiveFunc());
        copyPose(CharacterObj.get(), childOf(CharacterPositions, levelNo - 1));

        SettingsStore& store = engine().settings();
        int stored = store.getInt(SavedKeys::kSelectedBus, kSelectedBusDefault);
        int bus = selectedBus(store, static_cast<int>(PlayerBusses.size()));
        if (stored != bus)
            Log::warning("GAMEPLAY: stored bus " + std::to_string(stored) +
                         " is not in the fleet; driving bus " + std::to_string(bus));
        selectedVehicle = PlayerBusses.empty() ? Ref<SceneObject>() : PlayerBusses[static_cast<size_t>(bus)];
        setActive(selectedVehicle, true);
        // Looked up after the bus is on, so the active "Audio" is the selected bus's.
        BusAudioSource = engine().find("Audio");
        copyPose(selectedVehicle.get(), childOf(PlayerTransform, levelNo - 1));
    }

    if (SceneObject* level = childOf(LevelsParent, levelNo - 1)) level->setActive(true);
}

void GameManager::applySandstormLook() {
    setActive(sandStorm, true);
    setSolidBackground(cameraBus.get(), kSandstormBackground);
    setSolidBackground(cinematicCam.get(), kSandstormBackground);
    if (SceneObject* look = childOf(cinematicCam, 0)) look->setActive(true);
    setActive(SimpleSkyBox, false);
    if (auto* onFoot = at(CharacterPlayerObjects, 0)) setSolidBackground(onFoot->get(), kSandstormBackground);
}

void GameManager::onFirstFrame() {
    if (LevelNo) LevelNo->setText("LEVEL NO: " + std::to_string(levelNo));
    AllAudioSources = engine().find(isTruckLevel(levelNo) ? "All Audio Sources" : "Audio");

    SettingsStore& store = engine().settings();
    const bool soundOn = store.getInt(SavedKeys::kSound, kSoundDefault) == 1;
    setActive(AllAudioSources, soundOn);
    setActive(sounds, soundOn);
    for (AudioSource* source : {walking.get(), thisSource.get(), typingSource.get()})
        if (source) source->setEnabled(soundOn);

    thisSources = object().getComponents<AudioSource>();
    if (!thisSources.empty()) {
        if (store.getInt(SavedKeys::kMusic, kMusicDefault) == 1)
            thisSources[0]->play();
        else
            thisSources[0]->stop();
    }

    if (levelRules(levelNo).desertProps) setActive(objectinDeserts, true);
    startRoutine(ShowBanner());
}

void GameManager::requestTopRightBanner() {
    AdsWrapper::get(engine()).showBanner(BannerPosition::TOPRIGHT, BannerType::Banner);
}

void GameManager::CharacterPlayerObjectsSetter(bool toggle) {
    for (auto& o : CharacterPlayerObjects)
        setActive(o, toggle);
}

void GameManager::EnableBusControls(bool toggle) {
    for (auto& o : BusControlObjects)
        setActive(o, toggle);
}

void GameManager::RamCheck() {
    if (!engine().app().isPhone() || !vehicleCamObj) return;
    vehicleCamObj->setFarClipPlane(engine().app().systemMemoryMB() > 3096 ? 350.0f : 150.0f);
}

Routine GameManager::ShowBanner() {
    for (int pass = 0; pass < 3; ++pass) {
        Log::debug("loop bahr");
        if (bannercounter <= 2) {
            Log::debug("loop ander");
            requestTopRightBanner();
            ++bannercounter;
        }
        co_await WaitRealSeconds{2};
    }
}

Routine GameManager::ObjectiveFunc() {
    if (SideBannerAds::Instance) SideBannerAds::Instance->ShowBannerMRECT();
    setActive(objectivePanel, true);
    setActive(okBtnObjective, false);
    if (objectiveTxt) objectiveTxt->setText("");
    if (typingSource) {
        typingSource->setClip(typingClip);
        typingSource->play();
    }
    for (char c : objectiveStr) {
        if (objectiveTxt) objectiveTxt->setText(objectiveTxt->text() + c);
        co_await WaitRealSeconds{0.005};
    }
    if (typingSource) typingSource->stop();
    setActive(okBtnObjective, true);
}

void GameManager::ObjectiveOkBtnClick() {
    setActive(objectivePanel, false);
    if (SideBannerAds::Instance) SideBannerAds::Instance->HideBannerMRECT();
}

void GameManager::CamActive() {
    setActive(cameraBus, true);
    if (controls) controls->setDefaultControls(selectedVehicle.get());
    if (campos) campos->SetDefaultCam(selectedVehicle.get());
}

}  // namespace br
