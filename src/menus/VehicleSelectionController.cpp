/*
 * Runs the garage where buses are browsed, bought with cash or unlocked by reward videos. The
 * shared state is pointer, the index of the bus on show: the scene tables, prices, ratings and
 * saved keys are all looked up with it, so it must change before showBus redraws the panel. Button
 * names enter through BtnActions, which starts the browsing routines or opens the purchase
 * question. Cash, unlocks and video counts live in the settings store and are read again when
 * needed. A purchase or a final unlock video ends in the celebration routine.
 */
#include "menus/VehicleSelectionController.h"

#include <algorithm>
#include <array>
#include <limits>

#include "ads/SideBannerAds.h"
#include "gameplay/SavedKeys.h"
#include "menus/MainMenuController.h"
#include "menus/RewardVideo.h"
#include "platform/core/Bind.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SettingsStore.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/FilledImage.h"
#include "platform/ui/UiText.h"
#include "world/moveTowards.h"

namespace br {
namespace {

// Where "Network Error..." shows: above the lock badge, clear of the price and the buttons.
const Vector2 kToastPlace{0.5f, 0.82f};

void setActive(const Ref<SceneObject>& object, bool on) {
    if (object) object->setActive(on);
}

void setText(const Ref<UiText>& label, std::string text) {
    if (label) label->setText(std::move(text));
}

// Entry `index` of a per-bus table; 0 (or nothing) past its end, so short scene data cannot crash.
int valueAt(const std::vector<int>& table, int index) {
    return index >= 0 && static_cast<size_t>(index) < table.size() ? table[static_cast<size_t>(index)] : 0;
}

// Gives null both for an index outside the table and for an empty reference, so callers need only
// one test.
template <class T>
T* at(const std::vector<Ref<T>>& table, int index) {
    return index >= 0 && static_cast<size_t>(index) < table.size() ? table[static_cast<size_t>(index)].get()
                                                                   : nullptr;
}

MainMenuController* menu() {
    return MainMenuController::instance.get();
}

void playClick() {
    if (MainMenuController* m = menu()) m->PlayClickSound();
}

void hideRectangleBanner() {
    if (SideBannerAds* banner = SideBannerAds::Instance.get()) banner->HideBannerMRECT();
}

// A bus without a moveTowards component is left where it stands. A null target is passed on as it
// is.
void setTarget(SceneObject* bus, SceneObject* target) {
    if (!bus) return;
    if (auto* mover = bus->getComponent<moveTowards>()) mover->target = target;
}

}  // namespace

// Any nonzero stored value counts as owned.
bool VehicleSelectionController::isUnlocked(int index) const {
    return engine().settings().getInt(busUnlockedKey(index), kBusUnlockedDefault) != 0;
}

void VehicleSelectionController::onSwitchOn() {
    if (!instance) instance = this;
    showCash();
}

void VehicleSelectionController::onFirstFrame() {
    SettingsStore& store = engine().settings();
    // Written before the first showBus, so bus 0 is owned even with a fresh store and its price
    // and buttons are drawn that way.
    store.setInt(busUnlockedKey(0), 1);
    // The garage opens on the bus the player drives, when it is still one the player owns.
    const int selected = store.getInt(SavedKeys::kSelectedBus, 0);
    // Index 0 needs no switch here, and a saved index past the last bus or of a bus not owned is
    // ignored. In those cases the garage keeps the pointer it started with.
    if (selected > 0 && selected < busCount() && isUnlocked(selected)) {
        // Must run while pointer still names the old bus, or that bus would stay visible beside
        // the selected one.
        setActive(at(Trucks, pointer), false);
        pointer = selected;
        if (SceneObject* bus = at(Trucks, pointer)) {
            // Places the bus directly at its stop before it is shown, so it does not drive in when
            // the garage opens.
            if (SceneObject* stop = at(currentTarget, pointer))
                bus->transform().setPosition(stop->transform().position());
            bus->setActive(true);
            setTarget(bus, at(currentTarget, pointer));
        }
    }
    showBus();
}

// Bus 0 reads "Free" instead of the owned text that showPrice writes. Setting it every frame lets
// it win over each redraw by showBus.
void VehicleSelectionController::onFrame() {
    if (pointer != 0) return;
    setText(TruckCashText, "Free");
    setActive(watchvideoBtn, false);
}

void VehicleSelectionController::showCash() {
    setText(TotalCash, std::to_string(cash(engine().settings())));
}

void VehicleSelectionController::UpdateTotalCashText() {
    showCash();
}

// With no name for this index the label keeps the previous text, unlike the tables read through
// valueAt, which fall back to 0.
void VehicleSelectionController::showName() {
    if (pointer >= 0 && static_cast<size_t>(pointer) < busNames.size())
        setText(busNameText, busNames[static_cast<size_t>(pointer)]);
}

// Ratings are percentages and the bars take fractions: 75 fills 0.75 of a bar, and a missing
// rating leaves it empty.
void VehicleSelectionController::showRatings() {
    const std::array<std::pair<const Ref<FilledImage>*, const std::vector<int>*>, 4> bars{{
        {&SpeedSlider, &Speed},
        {&AccelerationSlider, &Acceleration},
        {&PetrolCapacitySlider, &PetrolCapacity},
        {&HandelingSlider, &Handeling},
    }};
    for (auto [bar, ratings] : bars)
        if (*bar) (*bar)->setFillAmount(static_cast<float>(valueAt(*ratings, pointer)) / 100.0f);
}

// Shows videos watched against videos needed for this bus, such as "2/5".
void VehicleSelectionController::showVideoCount() {
    const int watched = engine().settings().getInt(totalVideosKey(pointer), kTotalVideosDefault);
    setText(Watchedvideo_text,
            std::to_string(watched) + "/" + std::to_string(valueAt(watchvideocount, pointer)));
}

void VehicleSelectionController::showPrice() {
    setText(TruckCashText, isUnlocked(pointer) ? kOwnedText : std::to_string(valueAt(CashToBuy, pointer)));
}

// Redraws everything that depends on pointer. Buy, lock badge and video button appear together,
// and Select only when they are hidden.
void VehicleSelectionController::showBus() {
    showName();
    showRatings();
    showPrice();
    const bool locked = !isUnlocked(pointer);
    setActive(BuyBtn, locked);
    setActive(LockedImage, locked);
    setActive(watchvideoBtn, locked);
    setActive(SelectBtn, !locked);
    showVideoCount();
}

Routine VehicleSelectionController::NextBus() {
    co_await browse(true);
}

Routine VehicleSelectionController::PrevBus() {
    if (MainMenuController* m = menu()) m->ShutterSound();
    co_await browse(false);
}

Routine VehicleSelectionController::browse(bool forward) {
    co_await WaitSeconds{0};
    // With no buses, stepping back from 0 would set pointer to -1.
    if (busCount() == 0) co_return;
    // The leaving bus drives on to its next point and stays there; the new one comes in from its
    // previous point, so the buses always cross the showroom the same way.
    setTarget(at(Trucks, pointer), at(nextTarget, pointer));
    // Wraps at both ends: with five buses, forward from 4 gives 0 and back from 0 gives 4.
    if (forward)
        pointer = pointer + 1 == busCount() ? 0 : pointer + 1;
    else
        pointer = pointer == 0 ? busCount() - 1 : pointer - 1;
    SceneObject* bus = at(Trucks, pointer);
    if (bus) {
        // The start position is set before the bus becomes active, so it is not seen first at the
        // place where it last stopped.
        if (SceneObject* from = at(prevTarget, pointer))
            bus->transform().setPosition(from->transform().position());
        bus->setActive(true);
        setTarget(bus, at(currentTarget, pointer));
    }
    showBus();
    co_await WaitSeconds{kBrowseSeconds};
    setActive(ui_kit, true);
}

// Names must match exactly, including case. An unknown name returns before the click sound and
// changes nothing.
void VehicleSelectionController::BtnActions(std::string_view name) {
    enum class Act { Next, Previous, Select, Buy, Back, BackToMenu, Yes, No };
    static constexpr std::array<std::pair<std::string_view, Act>, 8> kNames{{
        {"next", Act::Next},
        {"previous", Act::Previous},
        {"select", Act::Select},
        {"buy", Act::Buy},
        {"back", Act::Back},
        {"backmm", Act::BackToMenu},
        {"yes", Act::Yes},
        {"no", Act::No},
    }};
    const auto found =
        std::find_if(kNames.begin(), kNames.end(), [name](auto& n) { return n.first == name; });
    if (found == kNames.end()) return;
    playClick();
    MainMenuController* m = menu();
    switch (found->second) {
        case Act::Next:
            startRoutine(NextBus());
            break;
        case Act::Previous:
            startRoutine(PrevBus());
            break;
        case Act::Select:
            // Stores the index that onFirstFrame reads back to open the garage on this bus.
            engine().settings().setInt(SavedKeys::kSelectedBus, pointer);
            if (m) setActive(m->LevelSelectionPanel, true);
            if (m) setActive(m->VehicleSelection3D, false);
            object().setActive(false);
            break;
        case Act::Buy:
            // One tap never spends: the question names the bus and its price first.
            if (isUnlocked(pointer)) break;
            // Cash equal to the price is enough: 500 in hand for a price of 500 opens the
            // question, 499 opens the panel for too little cash.
            if (cash(engine().settings()) < valueAt(CashToBuy, pointer)) {
                showNotEnoughCash();
            } else {
                std::string bus = pointer >= 0 && static_cast<size_t>(pointer) < busNames.size()
                                      ? busNames[static_cast<size_t>(pointer)]
                                      : "this bus";
                setText(AreSurePriceText,
                        bus + " for " + std::to_string(valueAt(CashToBuy, pointer)) + " cash");
                setActive(AreSurePanel, true);
            }
            break;
        case Act::Back:
            setActive(NotEnoughCashPanel, false);
            hideRectangleBanner();
            break;
        case Act::BackToMenu:
            object().setActive(false);
            if (m) setActive(m->MainMenuPanel, true);
            if (m) setActive(m->VehicleSelection3D, false);
            break;
        case Act::Yes:
            BuyAndCelebrate();
            break;
        case Act::No:
            setActive(AreSurePanel, false);
            hideRectangleBanner();
            break;
    }
}

// Serves both the Buy button and the confirmation. The banner opened here is hidden again by the
// "back" action.
void VehicleSelectionController::showNotEnoughCash() {
    setActive(NotEnoughCashPanel, true);
    if (SideBannerAds* banner = SideBannerAds::Instance.get()) banner->ShowBannerMRECT();
}

// Takes the money without checking ownership or cash, so BuyAndCelebrate has to check both first.
// The unlock is stored before showPrice, which would otherwise write the price instead of the
// owned text.
void VehicleSelectionController::purchase() {
    playClick();
    SettingsStore& store = engine().settings();
    addCash(store, -valueAt(CashToBuy, pointer));
    showCash();
    store.setInt(busUnlockedKey(pointer), 1);
    setActive(AreSurePanel, false);
    setActive(BuyBtn, false);
    setActive(LockedImage, false);
    setActive(SelectBtn, true);
    setActive(watchvideoBtn, false);
    showPrice();
    hideRectangleBanner();
}

// Tests ownership and cash again, since the earlier test was made when the question opened. A
// second "yes" for the same bus returns here and is not charged.
void VehicleSelectionController::BuyAndCelebrate() {
    setActive(AreSurePanel, false);
    if (isUnlocked(pointer)) return;
    if (cash(engine().settings()) < valueAt(CashToBuy, pointer)) {
        showNotEnoughCash();
        return;
    }
    purchase();
    Buy_Scene();
}

// This video pays cash through CompleteMethod; the one that counts towards a bus goes through
// WatchUnlockVideo.
void VehicleSelectionController::WatchVideo() {
    showRewardVideoOrToast(engine(), kToastPlace, bind(this, &VehicleSelectionController::CompleteMethod));
}

void VehicleSelectionController::CompleteMethod(bool completed, const std::string& advertiser) {
    Log::debug(rewardClosedLine(advertiser, completed));
    // A video closed before its end is logged but pays nothing.
    if (!completed) return;
    addCash(engine().settings(), kVideoReward);
    UpdateTotalCashText();
}

void VehicleSelectionController::WatchVideoVehicle() {
    engine().settings().setInt(SavedKeys::kWatchVideo, kWatchVideoForBus);
}

void VehicleSelectionController::WatchUnlockVideo() {
    WatchVideoVehicle();
    // The callback runs after this method has returned, possibly when the controller is gone, so
    // it holds a Ref and tests it before use.
    Ref<VehicleSelectionController> self(this);
    showRewardVideoOrToast(engine(), kToastPlace, [self](bool completed, const std::string& advertiser) {
        Log::debug(rewardClosedLine(advertiser, completed));
        if (!completed || !self) return;
        // The state from before the count decides on the celebration. With 3 videos needed, the
        // third turns locked into unlocked and plays it; a further video finds the bus already
        // owned and does not.
        const bool wasLocked = !self->isUnlocked(self->pointer);
        self->CompleteMethodVeh();
        if (wasLocked && self->isUnlocked(self->pointer)) self->Buy_Scene();
    });
}

void VehicleSelectionController::CompleteMethodVeh() {
    SettingsStore& store = engine().settings();
    const std::string key = totalVideosKey(pointer);
    // A damaged or edited save may hold the largest count already: it stays there.
    const int32_t watched = store.getInt(key, kTotalVideosDefault);
    // Adding 1 to the largest int32_t would overflow, which is undefined for signed numbers.
    store.setInt(key, watched < std::numeric_limits<int32_t>::max() ? watched + 1 : watched);
    showVideoCount();
    // Comes after the new count is stored, because the unlock test reads it from the store.
    UnlockVehicleOnWatchVideo();
}

void VehicleSelectionController::UnlockVehicleOnWatchVideo() {
    SettingsStore& store = engine().settings();
    // Equal counts unlock: with 3 needed, 2 watched returns here and 3 goes on. A bus with no
    // entry in the table needs 0.
    if (store.getInt(totalVideosKey(pointer), kTotalVideosDefault) < valueAt(watchvideocount, pointer))
        return;
    setActive(watchvideoBtn, false);
    store.setInt(busUnlockedKey(pointer), 1);
    setActive(BuyBtn, false);
    setActive(LockedImage, false);
    setActive(SelectBtn, true);
    showPrice();
}

// Returns at once; the celebration runs on as a routine over the following seconds.
void VehicleSelectionController::Buy_Scene() {
    startRoutine(Stop_Scene());
}

// The interface is hidden for the whole sequence and returns only after the normal camera is back.
// The three waits run one after another, so the total length is their sum.
Routine VehicleSelectionController::Stop_Scene() {
    setActive(NotEnoughCashPanel, false);
    setActive(ui_kit, false);
    co_await WaitSeconds{kCelebrationLeadSeconds};
    // The normal camera goes off before the cinematic one comes on, and the swap is undone after
    // the confetti wait.
    setActive(real_cam, false);
    setActive(cinematic_cam, true);
    co_await WaitSeconds{kCelebrationCameraSeconds};
    if (confetti) confetti->play();
    co_await WaitSeconds{kCelebrationConfettiSeconds};
    setActive(real_cam, true);
    setActive(cinematic_cam, false);
    setActive(ui_kit, true);
    hideRectangleBanner();
}

}  // namespace br
