/*
 * Runs a level from its layout to its reward: it takes the level and bus from the saved settings,
 * places them, and drives the HUD, sounds, doors, pause and result panels. The level number chosen
 * in onSwitchOn decides the layout, the sound group and the reward rules used later. Panels freeze
 * play through playFrozen, which the time scale, pause and fast-forward code consult. Doors work
 * as a delayed chain from DoorOpen through DoorClose to invokeCloseBtnFunction. Rewards wait in
 * m_unpaid until their count ends or the player leaves the scene.
 */
#include "gameplay/GameManager.h"

#include <algorithm>
#include <array>
#include <initializer_list>

#include "ads/AdShowInterstitial.h"
#include "ads/AdsWrapper.h"
#include "ads/AppOpenResume.h"
#include "ads/SideBannerAds.h"
#include "driving/CameraController.h"
#include "driving/GameControl.h"
#include "gameplay/CheckPointController.h"
#include "gameplay/EnvironmentInterectorController.h"
#include "gameplay/Haptics.h"
#include "gameplay/SavedKeys.h"
#include "menus/ObjectivePanelController.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/AppServices.h"
#include "platform/core/Bind.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SettingsStore.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiSystem.h"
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

// Callers pass levelNo - 1, so level 1 takes child 0. A missing parent or a negative index gives
// nullptr.
SceneObject* childOf(const Ref<SceneObject>& parent, int index) {
    return parent && index >= 0 ? parent->child(static_cast<size_t>(index)) : nullptr;
}

// Does nothing when either end is missing, so callers can hand over lookup results unchecked and
// the object keeps its pose.
void copyPose(SceneObject* to, const SceneObject* from) {
    if (!to || !from) return;
    to->transform().setPositionAndRotation(from->transform().position(), from->transform().rotation());
}

// Objects without a camera are skipped, which lets the sandstorm code pass whatever the scene
// holds.
void setSolidBackground(SceneObject* object, const Color& colour) {
    Camera* camera = object ? object->getComponent<Camera>() : nullptr;
    if (!camera) return;
    camera->setBackgroundColor(colour);
    camera->setClearMode(CameraClearMode::SolidColor);
}

}  // namespace

void GameManager::onSwitchOn() {
    // DoorOpen compares this count with the level's passenger number, so it starts from zero.
    PickedPassengers = 0;
    instance = this;

    SettingsStore& store = engine().settings();
    // The raw value is read only to notice and log that levelToPlay had to replace it.
    int stored = store.getInt(SavedKeys::kLevelNo, kLevelNoDefaultForGameplay);
    levelNo = levelToPlay(store);
    if (stored != levelNo)
        Log::warning("GAMEPLAY: stored level " + std::to_string(stored) + " is not a level; playing level " +
                     std::to_string(levelNo));

    // All scenes go off first, so at most the level's own stays on: level 3 shows entry 2, and a
    // level past the end of the list shows none.
    for (auto& scene : allCutScenes)
        setActive(scene, false);
    if (auto* scene = at(allCutScenes, levelNo - 1)) setActive(*scene, true);

    // Works from levelNo, so it has to follow the level choice above.
    levelSetup();
    triggerWalker = false;
}

// Lays out one of two kinds of level. Truck levels show the truck and its objects and hide the bus
// camera and the on-foot objects; the others place a bus and a walking figure and type out the
// objective.
void GameManager::levelSetup() {
    if (levelRules(levelNo).sandstorm) applySandstormLook();
    // While this is set, onFirstFrame leaves a separate music source alone.
    m_openingHoldsMusic = isTruckLevel(levelNo);

    startRoutine(CutSceneWork());

    // Truck levels leave the whole fleet off; the other branch switches just the selected bus back
    // on.
    for (auto& bus : PlayerBusses)
        setActive(bus, false);

    if (isTruckLevel(levelNo)) {
        EnableBusControls(false);
        setActive(cameraBus, false);
        CharacterPlayerObjectsSetter(false);
        setActive(truckObjs, true);
        // Level 4 has its own starting pose; the remaining truck levels share the other one.
        copyPose(animalTruck.get(), levelNo == 4 ? level4Pos.get() : level7Pos.get());
    } else {
        // Group 0 holds the driving controls and stays off here. Only group 1 comes back on, for
        // the start on foot.
        EnableBusControls(false);
        if (auto* group = at(BusControlObjects, 1)) setActive(*group, true);
        startRoutine(ObjectiveFunc());
        copyPose(CharacterObj.get(), childOf(CharacterPositions, levelNo - 1));

        SettingsStore& store = engine().settings();
        // As with the level, the raw value serves only the warning. The checked index subscripts
        // the fleet, and an empty fleet leaves selectedVehicle empty.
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

    // Levels are children in playing order: level 5 is child 4.
    if (SceneObject* level = childOf(LevelsParent, levelNo - 1)) level->setActive(true);
}

// The bus camera, the cinematic camera and the first on-foot object all get the same plain colour,
// so the view stays alike when the game changes between them with the sky box off.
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
    // The active group is looked up by object name, so renaming it in the scene would leave the
    // sound setting without effect on it.
    AllAudioSources = engine().find(isTruckLevel(levelNo) ? "All Audio Sources" : "Audio");

    SettingsStore& store = engine().settings();
    const bool soundOn = store.getInt(SavedKeys::kSound, kSoundDefault) == 1;
    setActive(AllAudioSources, soundOn);
    setActive(sounds, soundOn);
    for (AudioSource* source : {walking.get(), thisSource.get(), typingSource.get()})
        if (source) source->setEnabled(soundOn);

    // The order of these sources matters: number 0 follows the music setting below, and number 1
    // plays the one-shot clips such as clicks and the completion sound. That is why later code
    // checks for more than one source.
    thisSources = object().getComponents<AudioSource>();
    const bool musicOn = store.getInt(SavedKeys::kMusic, kMusicDefault) == 1;
    if (!thisSources.empty()) {
        if (musicOn)
            thisSources[0]->play();
        else
            thisSources[0]->stop();
    }
    // The music player has its own source: it starts with the level, except on the truck levels,
    // whose opening is silent and starts it when it hands the truck over.
    if (gp && gp.get() != (thisSources.empty() ? nullptr : thisSources[0]) && !m_openingHoldsMusic) {
        if (musicOn)
            gp->play();
        else
            gp->stop();
    }
    // Music switched back on (after a pause) plays again only when the player has it on.
    if (gp) gp->setPlayOnWake(musicOn);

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

// Applies to phones only. More than 3096 MB of memory gives a view distance of 350, while exactly
// 3096 or less gives 150; other devices keep the distance the camera already has.
void GameManager::RamCheck() {
    if (!engine().app().isPhone() || !vehicleCamObj) return;
    vehicleCamObj->setFarClipPlane(engine().app().systemMemoryMB() > 3096 ? 350.0f : 150.0f);
}

// Makes three passes two real seconds apart, so a paused game does not hold them up. With
// bannercounter starting at 0 it asks for a banner at about 0, 2 and 4 seconds; once the counter
// is 3, further passes ask for nothing.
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

// Types the objective into its label one character at a time. The OK button stays hidden until the
// text is complete, so the panel cannot be acknowledged through it halfway.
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
        // Real time keeps the typing independent of the time scale. A text of 200 characters takes
        // at least one second.
        co_await WaitRealSeconds{0.005};
    }
    if (typingSource) typingSource->stop();
    setActive(okBtnObjective, true);
}

void GameManager::ObjectiveOkBtnClick() {
    setActive(objectivePanel, false);
    // Takes down the banner that ObjectiveFunc put up with the panel.
    if (SideBannerAds::Instance) SideBannerAds::Instance->HideBannerMRECT();
}

// Hands the view and the controls to the selected bus. selectedVehicle is filled by levelSetup on
// the bus levels, so this has to run after it.
void GameManager::CamActive() {
    setActive(cameraBus, true);
    if (controls) controls->setDefaultControls(selectedVehicle.get());
    if (campos) campos->SetDefaultCam(selectedVehicle.get());
}

// --- Mission outcome, rewards and pause -------------------------------------------------------

namespace {

void showMrec() {
    if (SideBannerAds::Instance) SideBannerAds::Instance->ShowBannerMRECT();
}

void hideMrec() {
    if (SideBannerAds::Instance) SideBannerAds::Instance->HideBannerMRECT();
}

void showInterstitial(bool mrec) {
    if (AdShowInterstitial::instance) AdShowInterstitial::instance->Show_Interstitial(mrec);
}

void enableSource(const Ref<AudioSource>& source, bool on) {
    if (source) source->setEnabled(on);
}

}  // namespace

// The truck levels' group is found in onFirstFrame, the bus's own in levelSetup. Either may be
// missing, so callers check for nullptr.
SceneObject* GameManager::soundGroup() const {
    return isTruckLevel(levelNo) ? AllAudioSources.get() : BusAudioSource.get();
}

bool GameManager::soundOn() {
    return engine().settings().getInt(SavedKeys::kSound, kSoundDefault) == 1;
}

// adShow marks a level that has ended, by completion or failure; the two panels cover the pause
// and the settings opened from it.
bool GameManager::playFrozen() const {
    return adShow || (PausePanel && PausePanel->activeSelf()) ||
           (SettingsPanel && SettingsPanel->activeSelf());
}

// While a panel has frozen play nothing but freezing goes through: a fast-forward let go or a
// door sequence would otherwise run the game on behind the panel. Leaving the panel (resume,
// next, restart, home) sets the scale itself.
void GameManager::setTimeScale(float scale) {
    // Zero always passes, because the result and pause code marks play as frozen first and stops
    // the clock afterwards.
    if (playFrozen() && scale != 0) return;
    engine().setTimeScale(scale);
}

// Covering switches off the HUD objects that are on and remembers them in m_covered; uncovering
// switches exactly those back on. A door button that was already off therefore stays off after a
// pause.
void GameManager::coverPlay(bool cover) {
    if (!cover) {
        for (auto& o : m_covered)
            setActive(o, true);
        m_covered.clear();
        return;
    }
    // The help panel waits on game time and would hide the panel's buttons: it closes for good,
    // and its button goes while play is frozen.
    ObjectivePanelController* help = ObjectivePanelController::instance.get();
    if (help) help->close();
    const Ref<SceneObject> helpButton = help ? help->helpButton : Ref<SceneObject>();
    const Ref<SceneObject> driving = BusControlObjects.empty() ? Ref<SceneObject>() : BusControlObjects[0];
    for (const Ref<SceneObject>* o : std::initializer_list<const Ref<SceneObject>*>{
             &driving, &truckControls, &DoorOpenBtn, &DoorCloseBtn, &FastForwardBtn, &alert, &rainAlert,
             &snowAlert, &reverse, &objectivePanel, &helpButton, &pauseButton, &onFootControls})
        if (*o && (*o)->activeSelf()) {
            (*o)->setActive(false);
            m_covered.push_back(*o);
        }
}

void GameManager::clearHudForResult() {
    // A result panel takes over for good: nothing it covers comes back.
    coverPlay(true);
    m_covered.clear();
}

void GameManager::GameComplete() {
    // adShow lets only the first result count: a crash after completion, or a second completion
    // call, ends here.
    if (adShow) return;
    adShow = true;
    clearHudForResult();
    if (SceneObject* group = soundGroup()) group->setActive(false);
    enableSource(gp, false);

    Log::debug("GameCompleted");
    setActive(MissioncompletePanel, true);
    if (thisSources.size() > 1 && complete_clip) thisSources[1]->playOneShot(complete_clip);
    setActive(rainSound, false);

    SettingsStore& store = engine().settings();
    // Saved before the reward is counted, so leaving the panel early does not cost the player the
    // unlocked level.
    unlockAfterCompleting(store, levelNo);

    // The rate request follows the complete panel once its count is paid (LevelRewardCounter).
    startRoutine(LevelRewardCounter(totalCashLCText, kCompleteReward));
    showMrec();
    // The reward count still runs at scale 0, since it waits in real seconds.
    setTimeScale(0);
}

std::string_view GameManager::failReasonLine(FailReason reason) {
    switch (reason) {
        case FailReason::Water:
            return "YOU DROVE INTO THE WATER";
        case FailReason::Barrier:
            return "YOU HIT A BARRIER";
        case FailReason::Unknown:
            break;
    }
    return "";
}

void GameManager::GameFailFor(FailReason reason) {
    // Checked here as well as in GameFail, so a late hit cannot rewrite the reason after the level
    // has ended.
    if (adShow) return;
    if (failReasonText) failReasonText->setText(std::string(failReasonLine(reason)));
    GameFail();
}

void GameManager::GameFail() {
    if (adShow) return;
    // Set before the HUD is cleared and the clock stopped, so nothing can restart play from here
    // on.
    adShow = true;
    Haptics::buzz(engine(), Haptics::kFailMs);
    clearHudForResult();
    enableSource(gp, false);
    if (SceneObject* group = soundGroup()) group->setActive(false);
    setActive(MissionFailPanel, true);

    const int reward = engine().random().range(kFailRewardMin, kFailRewardMax + 1);
    startRoutine(LevelRewardCounter(totalCashLFText, reward));
    showInterstitial(true);
    setTimeScale(0);
}

// Counts a reward up on a label and then adds it to the saved cash. Each run has a serial:
// m_counting names the run that may write to a label, and m_unpaid lists the sums still owed.
Routine GameManager::LevelRewardCounter(Ref<UiText> levelTxt, int rewardAmount) {
    const int serial = ++m_countSerial;
    const UiText* label = levelTxt.get();
    // A new count takes the label over from an earlier one. The earlier run goes on without
    // writing and still pays its own sum, as when the video bonus starts before the completion
    // count has ended.
    std::erase_if(m_counting, [label](const auto& c) { return c.first == label; });
    m_counting.emplace_back(label, serial);
    // Entered before the first wait, so a player who leaves during the count can still be paid.
    m_unpaid.emplace_back(serial, rewardAmount);
    auto owns = [this, label, serial] {
        return std::any_of(m_counting.begin(), m_counting.end(),
                           [&](const auto& c) { return c.first == label && c.second == serial; });
    };

    if (typingSource) {
        typingSource->setClip(countingClip);
        typingSource->play();
    }
    if (levelTxt) levelTxt->setText("");
    // The video's bonus counts on from the completion reward already on the label.
    int count = rewardAmount == kRewardVideoBonus ? kCompleteReward : 0;
    // The exact amount is written after the loop, so it need not be a multiple of the step. With a
    // step of 10, a reward of 25 starting from 0 would show 0, 10, 20 and then 25.
    while (count < rewardAmount) {
        if (levelTxt && owns()) levelTxt->setText(std::to_string(count));
        co_await WaitRealSeconds{0.005};
        count += kCountStep;
    }
    if (levelTxt && owns()) levelTxt->setText(std::to_string(rewardAmount));
    // A run that has lost its label must not silence the sound of the one that took over.
    if (typingSource && owns()) typingSource->stop();
    // Paid once: a player who left early was paid the whole reward then.
    if (std::erase_if(m_unpaid, [serial](const auto& r) { return r.first == serial; }) == 0) co_return;
    SettingsStore& store = engine().settings();
    addCash(store, rewardAmount);
    // A completed even level asks for a rating once the player has seen the complete panel's count.
    if (rewardAmount == kCompleteReward && label == totalCashLCText.get() && levelNo % 2 == 0 &&
        store.getInt(SavedKeys::kRated, kRatedDefault) == 0)
        setActive(RateUsPanel, true);
}

// Pays every reward whose count has not finished. It runs before the scene is left, and clearing
// the list makes a count that is still going find its serial gone and stop without paying again.
void GameManager::payUnpaidRewards() {
    for (const auto& [serial, amount] : m_unpaid)
        addCash(engine().settings(), amount);
    m_unpaid.clear();
}

void GameManager::RewardedVideo() {
    AdsWrapper& ads = AdsWrapper::get(engine());
    // Without a video ready the player gets a short message and the button stays for another try.
    if (!ads.isRewardVideoAvailable()) {
        if (UiSystem* ui = UiSystem::of(engine()))
            ui->showToast("Video Not Available", 1.5f, ui->screenPoint(1, 0.5f));
        return;
    }
    ads.showRewardVideo(bind(this, &GameManager::CompleteMethod));
}

void GameManager::CompleteMethod(bool completed, const std::string& advertiser) {
    Log::debug("Closed rewarded from: " + advertiser + " -> Completed " + (completed ? "True" : "False"));
    // A video closed early pays nothing and leaves the button on.
    if (!completed) return;
    // The bonus counts on the completion label, where LevelRewardCounter starts it from the
    // completion reward.
    startRoutine(LevelRewardCounter(totalCashLCText, kRewardVideoBonus));
    setActive(rewardedBtn, false);
}

// Maps a button's name to its method through the table; a name that is not listed does nothing.
void GameManager::BUttonAction(std::string_view name) {
    using Action = void (GameManager::*)();
    // The size is part of the type, so a new button needs both a row and a higher count.
    static constexpr std::array<std::pair<std::string_view, Action>, 8> kActions{{
        {"pause", &GameManager::pause},
        {"resume", &GameManager::resume},
        {"settings", &GameManager::openSettings},
        {"settingsBack", &GameManager::closeSettings},
        {"next", &GameManager::next},
        {"restart", &GameManager::restart},
        {"rateNow", &GameManager::rateNow},
        {"later", &GameManager::later},
    }};
    for (const auto& [button, action] : kActions)
        if (button == name) return (this->*action)();
}

void GameManager::pause() {
    // Once the level has ended, or while paused, there is nothing to pause: a resume from there
    // would unfreeze a result panel.
    if (playFrozen()) return;
    PlayClick();
    if (SceneObject* group = soundGroup()) group->setActive(false);
    enableSource(gp, false);
    // From here on playFrozen holds, so a fast-forward released behind the panel cannot set the
    // clock going.
    setActive(PausePanel, true);
    coverPlay(true);
    showInterstitial(true);
    setTimeScale(0);
}

void GameManager::resume() {
    // Only the pause panel resumes: a result panel stays frozen.
    if (adShow) {
        setActive(PausePanel, false);
        return;
    }
    PlayClick();
    // Set on the engine directly: the pause panel is still up, so setTimeScale would refuse
    // anything but zero.
    engine().setTimeScale(1);
    // The sound group comes back only for a player who has sound on; it was never on otherwise.
    if (SceneObject* group = soundGroup()) group->setActive(soundOn());
    setActive(PausePanel, false);
    coverPlay(false);
    // A radio the player switched off stays off.
    if (indexMusic != 2) enableSource(gp, true);
    hideMrec();
}

// The settings take the pause panel's place; play stays frozen behind them and nothing the pause
// covered comes back until the player resumes.
void GameManager::openSettings() {
    // Opens only over a live pause panel, so the way back in closeSettings leads to a panel that
    // was really there.
    if (adShow || !PausePanel || !PausePanel->activeSelf() || !SettingsPanel) return;
    PlayClick();
    // One panel goes on before the other goes off, here and in closeSettings, so playFrozen holds
    // throughout the swap.
    SettingsPanel->setActive(true);
    PausePanel->setActive(false);
}

void GameManager::closeSettings() {
    if (!SettingsPanel || !SettingsPanel->activeSelf()) return;
    PlayClick();
    if (PausePanel) PausePanel->setActive(true);
    SettingsPanel->setActive(false);
}

void GameManager::leaveScene(std::string_view scene) {
    engine().loadScene(scene);
}

void GameManager::next() {
    PlayClick();
    // Comes first, while the unfinished counts are still known.
    payUnpaidRewards();
    // Bypasses setTimeScale, which refuses to leave zero once the level has ended.
    engine().setTimeScale(1);
    // The gameplay scene reads its level from the settings when it switches on, so the new number
    // has to be stored before the scene loads.
    levelNo = storeNextLevel(engine().settings(), levelNo);
    setActive(loadingpnl, true);
    startRoutine(loadingOn());
}

// Holds the loading panel for at least 3.5 real seconds, asking for the interstitial after the
// first 2, and only then changes the scene.
Routine GameManager::loadingOn() {
    co_await WaitRealSeconds{2};
    showInterstitial(false);
    co_await WaitRealSeconds{1.5};
    hideMrec();
    leaveScene(kGamePlayScene);
}

// Stores no new level, so the number saved earlier stays in force. Unfinished rewards are paid and
// the clock is released as in next.
void GameManager::restart() {
    PlayClick();
    payUnpaidRewards();
    engine().setTimeScale(1);
    hideMrec();
    leaveScene(kRestartScene);
}

void GameManager::rateNow() {
    PlayClick();
    // Stops LevelRewardCounter from asking again, whether or not there is an address to open.
    engine().settings().setInt(SavedKeys::kRated, 1);
    setActive(RateUsPanel, false);
    if (!rateUrl.empty()) engine().app().openURL(rateUrl);
}

// Leaves the rated mark unset, so the next completed even level asks again.
void GameManager::later() {
    PlayClick();
    setActive(RateUsPanel, false);
}

void GameManager::Homebutton() {
    PlayClick();
    // Same order as in next and restart: rewards first, then the clock, then the scene.
    payUnpaidRewards();
    engine().setTimeScale(1);
    hideMrec();
    // Until a main menu is part of the build, home plays the stored level again.
    leaveScene(engine().hasScene(kMainMenuScene) ? kMainMenuScene : kGamePlayScene);
}

void GameManager::PlayClick() {
    // Reads the setting at each click, so a change made in the settings panel counts at once.
    if (soundOn() && clickClip && thisSources.size() > 1) thisSources[1]->playOneShot(clickClip);
}

// The horn loops from press to release. Clearing the clip and the loop flag on release leaves the
// source ready for the door sounds, which share it.
void GameManager::HornPlayEnter(bool enter) {
    if (!thisSource) return;
    if (enter) {
        thisSource->setClip(hornClip);
        thisSource->setLoop(true);
        thisSource->play();
        Haptics::buzz(engine(), Haptics::kHornMs);
    } else {
        thisSource->setClip(nullptr);
        thisSource->setLoop(false);
        thisSource->stop();
    }
}

void GameManager::FastForwardTrigger(bool trigger) {
    if (playFrozen()) return;
    // Only a running game speeds up, and letting go undoes only the fast-forward: a stop the
    // help panel made meanwhile stays.
    const float now = engine().time().timeScale;
    // A press is ignored at scale 0, and a release is ignored unless the fast scale is still in
    // force. If the help panel set 0 during the hold, the release finds 0 and changes nothing;
    // otherwise it returns to 1, whatever the scale was before the press.
    if (trigger ? now == 0 : now != kFastForwardTimeScale) return;
    setTimeScale(trigger ? kFastForwardTimeScale : 1.0f);
}

// Steps through a cycle of three. State 0 plays music2 and moves to 1, state 1 switches the radio
// off and moves to 2, and state 2 plays music1 and moves to 0. resume relies on 2 meaning off.
void GameManager::RadioButton() {
    switch (indexMusic) {
        case 0:
        case 2: {
            setActive(musicOff, false);
            enableSource(gp, true);
            if (gp) {
                gp->setClip(indexMusic == 0 ? music2 : music1);
                gp->play();
            }
            indexMusic = indexMusic == 0 ? 1 : 0;
            break;
        }
        default:
            enableSource(gp, false);
            setActive(musicOff, true);
            indexMusic = 2;
            break;
    }
}

void GameManager::onAppBackground(bool background) {
    showAppOpenAdOnResume(background);
}

// --- Stops and doors ----------------------------------------------------------------------------

void GameManager::ParkingHandler() {
    CheckPointController* holder = CheckPointController::instance.get();
    const int markers = holder ? static_cast<int>(holder->Parkings.size()) : 0;
    Log::debug("Parking Length " + std::to_string(markers));
    // Raised before the lookup, so a counter starting at 0 switches on marker 1 after the first
    // stop. With three markers, the third stop makes it 3 and the route is finished.
    ++counter;
    // The stop has been counted by now even when the route guides the player by other means.
    if (holder && holder->otherActivity) return;
    if (counter < markers) {
        Log::debug("Parking " + std::to_string(counter));
        setActive(holder->Parkings[static_cast<size_t>(counter)], true);
    } else {
        Log::debug("Parking Finished");
    }
}

// The doors belong to the interactor on the selected bus; without a bus or an interactor nothing
// moves.
void GameManager::setDoorsOpen(bool open) {
    const int bus = selectedBus(engine().settings(), static_cast<int>(PlayerBusses.size()));
    SceneObject* vehicle = PlayerBusses.empty() ? nullptr : PlayerBusses[static_cast<size_t>(bus)].get();
    auto* interactor = vehicle ? vehicle->getComponent<EnvironmentInterectorController>() : nullptr;
    if (!interactor) return;
    for (auto& door : interactor->DoorAnimators)
        if (door) door->setBool("isOpen", open);
}

void GameManager::DoorOpen() {
    // A second opening (OPEN tapped, then the stop's own call) would send everyone walking again.
    if (m_doorsOpen) return;
    // Stays set until DoorClose, so further calls in between change nothing.
    m_doorsOpen = true;
    if (thisSource && doorOpenCloseClip) thisSource->playOneShot(doorOpenCloseClip);
    Log::debug("Door Opened");
    setTimeScale(kDoorsOpenTimeScale);
    setDoorsOpen(true);

    // The event carries true while the level's number differs from those picked up: 4 against 0
    // sends true, 4 against 4 sends false. A level without an entry counts as 0, and at the final
    // stop the value is false regardless.
    const int* seats = at(LevelsPassengers, levelNo - 1);
    // At the final stop everyone aboard gets off, even when a stop on the way was passed by.
    temp = !EnvironmentInterectorController::isFinalPoint && (seats ? *seats : 0) != PickedPassengers;
    PassengerWalk();
    setActive(DoorOpenBtn, false);
    setActive(FastForwardBtn, true);
    // The level ends some time after the doors open, which gives the passengers time to get off
    // first.
    if (EnvironmentInterectorController::isFinalPoint) invoke("GameComplete", kCompleteAfterDoorsOpen);
    // Closes the doors even if nobody taps the button; closeDoorsNow cancels this call when the
    // player is quicker.
    invoke("InvokeDoorCloseBtn", kDoorsCloseAfter);
}

void GameManager::InvokeDoorCloseBtn() {
    DoorClose();
    // Ends the doors' own time scale, but is refused if a panel has frozen play meanwhile.
    setTimeScale(1);
}

void GameManager::DoorClose() {
    // Lets the next stop open the doors again.
    m_doorsOpen = false;
    setActive(FastForwardBtn, false);
    if (thisSource && doorOpenCloseClip) thisSource->playOneShot(doorOpenCloseClip);
    setActive(DoorCloseBtn, false);
    setDoorsOpen(false);
    // The bus stays held for a moment after the doors start to close.
    invoke("invokeCloseBtnFunction", kReleaseAfterDoorsClose);
}

// Ends a stop: the body is freed, the camera goes back and then the driving controls return, so
// the player gets no controls for a bus that cannot move.
void GameManager::invokeCloseBtnFunction() {
    const int bus = selectedBus(engine().settings(), static_cast<int>(PlayerBusses.size()));
    SceneObject* vehicle = PlayerBusses.empty() ? nullptr : PlayerBusses[static_cast<size_t>(bus)].get();
    if (Rigidbody* body = vehicle ? vehicle->getComponent<Rigidbody>() : nullptr) {
        body->setKinematic(false);
        body->setConstraints(RigidbodyConstraints::None);
    }
    if (CameraController* cams = CameraController::instance.get()) cams->ResetCamPosition();
    if (auto* driving = at(BusControlObjects, 0)) setActive(*driving, true);
}

void GameManager::doorsReady() {
    setActive(DoorOpenBtn, true);
}

void GameManager::openDoorsNow() {
    DoorOpen();
}

void GameManager::closeDoorsNow() {
    // The final stop is left to its own timing, since everyone is getting off and completion is
    // already scheduled.
    if (!m_doorsOpen || EnvironmentInterectorController::isFinalPoint) return;
    // Without this the pending call would close the doors a second time and play their sound
    // again.
    cancelInvoke("InvokeDoorCloseBtn");
    InvokeDoorCloseBtn();
}

void GameManager::onFrame() {
    // Nobody is left walking in once every boarding passenger has sat down (and unsubscribed).
    if (m_doorsOpen && !EnvironmentInterectorController::isFinalPoint && door.size() == 0 && DoorCloseBtn &&
        !DoorCloseBtn->activeSelf())
        setActive(DoorCloseBtn, true);
}

void GameManager::PassengerWalk() {
    // A passenger may unsubscribe while being called, because DoorEvent goes through a copy of its
    // handlers.
    door.raise(temp);
}

// Sends the boarding value directly, without the passenger comparison DoorOpen makes; PassMoveBack
// sends the opposite.
void GameManager::Passmove() {
    temp = true;
    PassengerWalk();
}

void GameManager::PassMoveBack() {
    temp = false;
    PassengerWalk();
}

void GameManager::ParkReverse() {
    setActive(reverse, true);
    // The delayed call finds its method by name, so renaming OffRev means changing this string
    // too.
    invoke("OffRev", kWrongWaySeconds);
}

void GameManager::OffRev() {
    setActive(reverse, false);
}

void GameManager::CheckpointSound() {
    // Plays on source 1, so the clip on source 0 is not interrupted.
    if (soundOn() && walkieTalkie && thisSources.size() > 1) thisSources[1]->playOneShot(walkieTalkie);
}

}  // namespace br
