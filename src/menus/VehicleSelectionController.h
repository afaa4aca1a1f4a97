#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace br {

class FilledImage;
class ParticleSystem;
class UiText;

/// The garage: browses the showroom's buses one at a time, shows each bus's ratings and price,
/// sells a locked bus for cash or unlocks it by reward videos, pays 300 cash for a watched video,
/// and stores the chosen bus for the gameplay scene. Sits on the garage panel, so it is switched
/// on and off with it. Every per-bus table is indexed by bus index, in the order of `Trucks`.
class VehicleSelectionController : public Component {
  public:
    /// Cash a completed cash video pays.
    static constexpr int kVideoReward = 300;
    /// Game seconds a browse takes before the controls come back.
    static constexpr double kBrowseSeconds = 1;
    /// Game seconds of the unlock celebration's steps: controls away, cinematic view, confetti.
    static constexpr double kCelebrationLeadSeconds = 1.5;
    static constexpr double kCelebrationCameraSeconds = 2;
    static constexpr double kCelebrationConfettiSeconds = 6;

    // --- Scene references and values, in declaration order --------------------------------------
    /// The showroom buses; each carries a moveTowards component.
    std::vector<Ref<SceneObject>> Trucks;
    /// Lock badge, buy and select buttons for the bus on show.
    Ref<SceneObject> LockedImage;
    Ref<SceneObject> BuyBtn;
    Ref<SceneObject> SelectBtn;
    /// Purchase confirmation ("yes" buys, "no" closes it); "buy" opens it when the cash is there.
    Ref<SceneObject> AreSurePanel;
    /// The confirmation's line naming the bus and its price.
    Ref<UiText> AreSurePriceText;
    Ref<SceneObject> NotEnoughCashPanel;
    /// The two browse buttons; no operation switches them.
    Ref<SceneObject> prev;
    Ref<SceneObject> next;
    /// Watch-videos-to-unlock button, shown while the bus on show is locked (never for bus 0).
    Ref<SceneObject> watchvideoBtn;
    /// The garage's on-screen controls; hidden during the unlock celebration.
    Ref<SceneObject> ui_kit;
    /// Rating bars; fill = rating / 100.
    Ref<FilledImage> SpeedSlider;
    Ref<FilledImage> AccelerationSlider;
    Ref<FilledImage> PetrolCapacitySlider;
    Ref<FilledImage> HandelingSlider;
    /// Per-bus ratings, 0 to 100.
    std::vector<int> Speed;
    std::vector<int> Acceleration;
    std::vector<int> PetrolCapacity;
    std::vector<int> Handeling;
    /// Per-bus price in cash, and completed reward videos that unlock the bus.
    std::vector<int> CashToBuy;
    std::vector<int> watchvideocount;
    /// Price label of the bus on show, balance label, video progress label ("1/3").
    Ref<UiText> TruckCashText;
    Ref<UiText> TotalCash;
    Ref<UiText> Watchedvideo_text;
    /// The showroom's normal camera and the unlock celebration's camera.
    Ref<SceneObject> real_cam;
    Ref<SceneObject> cinematic_cam;
    Ref<ParticleSystem> confetti;

    static inline Ref<VehicleSelectionController> instance;

    /// Per-bus way points: where a leaving bus drives to, where an arriving bus is placed, where
    /// it stops in view.
    std::vector<Ref<SceneObject>> nextTarget;
    std::vector<Ref<SceneObject>> prevTarget;
    std::vector<Ref<SceneObject>> currentTarget;

  private:
    /// Index of the bus on show; the stored selected bus when the garage first opens.
    int pointer = 0;

  public:
    /// Name label of the bus on show, and the names by bus index.
    Ref<UiText> busNameText;
    std::vector<std::string> busNames;

  public:
    // --- Operations ---------------------------------------------------------------------------
    /// Every garage button passes its own name; other names do nothing.
    void BtnActions(std::string_view name);
    /// Reward video for kVideoReward cash.
    void WatchVideo();
    /// The cash video's completion callback.
    void CompleteMethod(bool completed, const std::string& advertiser);
    /// Marks that an unlock video was asked for (writes 3 under "watch_video"); nothing else.
    void WatchVideoVehicle();
    /// Counts one completed unlock video for the bus on show and unlocks it when enough.
    void CompleteMethodVeh();
    void UnlockVehicleOnWatchVideo();
    void UpdateTotalCashText();
    /// Starts the unlock celebration.
    void Buy_Scene();
    Routine NextBus();
    Routine PrevBus();

    /// The unlock-video button: WatchVideoVehicle, then a reward video whose every completed
    /// viewing runs CompleteMethodVeh; the celebration plays when that unlocks the bus.
    void WatchUnlockVideo();
    /// The confirmation's "yes": buys the bus on show when it is locked and the cash is there (the
    /// not-enough-cash panel otherwise), and celebrates the purchase.
    void BuyAndCelebrate();
    /// What the price label says for an owned bus other than the free one.
    static constexpr const char* kOwnedText = "OWNED";

    /// Index of the bus on show.
    int busOnShow() const { return pointer; }
    /// Whether the stored key says bus `index` is unlocked.
    bool isUnlocked(int index) const;

    void onSwitchOn() override;
    void onFirstFrame() override;
    void onFrame() override;

  private:
    Routine Stop_Scene();
    Routine browse(bool forward);
    void showBus();
    void showName();
    void showRatings();
    void purchase();
    void showCash();
    void showVideoCount();
    void showPrice();
    void showNotEnoughCash();
    int busCount() const { return static_cast<int>(Trucks.size()); }
};

}  // namespace br
