#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace br {

class AudioSource;
class Toggle;

/// The main menu scene's controller: moves between the menu's panels (main, settings, quit
/// confirmation, garage, level selection, loading screen), plays the menu music and the button
/// sounds for all three menu controllers, keeps the sound and music switches, opens the outbound
/// links, asks for the top-right banner three times per visit and shows an app-open ad when the
/// app comes back to the foreground.
class MainMenuController : public Component {
  public:
    /// Game seconds the black cover stays up when the scene starts.
    static constexpr double kCoverSeconds = 0.1;
    /// Game seconds after the scene starts at which the ads' start-up phase ends.
    static constexpr double kSplashFalseSeconds = 1.5;
    /// Real seconds between the top-right banner requests; passes of the banner routine.
    static constexpr double kBannerIntervalSeconds = 2;
    static constexpr int kBannerPasses = 3;
    /// Game seconds between two looks for a loaded high-tier app-open ad.
    static constexpr double kAppOpenRetrySeconds = 0.6;

    // --- Scene references, in declaration order -------------------------------------------
    /// The main panel (play, settings, exit and privacy buttons).
    Ref<SceneObject> MainMenuPanel;
    Ref<SceneObject> LevelSelectionPanel;
    /// The garage's panel and its 3D showroom.
    Ref<SceneObject> VehicleSelectionPanel;
    Ref<SceneObject> VehicleSelection3D;
    /// The quit confirmation ("yes", "no").
    Ref<SceneObject> ExitPanel;
    /// The settings panel with the two switches.
    Ref<SceneObject> SettingPanel;
    /// Splash image, off once the cover goes.
    Ref<SceneObject> Splash;
    /// The loading screen (it carries the gameplay scene's loader); switching it on starts the load.
    Ref<SceneObject> loadingImg;
    /// Black full-screen cover, on for the first kCoverSeconds.
    Ref<SceneObject> blackImg;
    AudioClipPtr clickSound;
    /// Played when the garage browses backwards.
    AudioClipPtr shutterClip;
    Ref<Toggle> SoundToggle;
    Ref<Toggle> MusicToggle;
    /// The vibration switch and its row, shown only where the device can vibrate.
    Ref<Toggle> VibrationToggle;
    Ref<SceneObject> VibrationRow;

  private:
    /// The audio sources of this object: 0 plays the menu music, 1 one-shot effects.
    std::vector<AudioSource*> thisSources;
    /// Top-right banner requests made by this controller.
    int bannercounter = 0;

  public:
    static inline Ref<MainMenuController> instance;

    /// Outbound addresses (configuration): the privacy-policy page, the store's rating link and the
    /// developer's page in the store.
    std::string privacyPolicyUrl;
    std::string rateUrl;
    std::string developerPageUrl;

    // --- Operations ---------------------------------------------------------------------------
    /// Every menu button passes its own name; a name the showing panel does not handle is ignored.
    void BtnAction(std::string_view btnName);
    /// Store the switches under "Sound" and "Music"; the music switch also starts or stops the music.
    void SoundToggler();
    void MusicToggler();
    void VibrationToggler();
    /// One-shot button and shutter sounds, only while "Sound" is 1.
    void PlayClickSound();
    void ShutterSound();
    /// Open the store's rating link and the developer's page.
    void RateUs();
    void MoreApp();
    /// Sets both switches from the stored keys.
    void CheckToggle();
    /// Ends the ads' start-up phase.
    void SplashFalse();
    /// Shows the high-tier app-open ad as soon as one is loaded, looking again every
    /// kAppOpenRetrySeconds. Started once per run, when the main panel first shows, unless a
    /// full-screen ad was just asked for (see onFirstFrame's notes).
    void ShowAppOpeneAds();
    Routine waitSplash();
    Routine ShowBanner();

    BR_METHODS(MainMenuController, SplashFalse, ShowAppOpeneAds)

    void onFirstFrame() override;
    void onAppBackground(bool pauseStatus) override;

    /// Whether this run has started ShowAppOpeneAds yet (it starts at most once per run).
    static inline bool appOpenStarted = false;

  private:
    void openGarage();
    void openSettings();
    void openExit();
    void openPrivacy();
    void startLoading();
    void backToGarage();
    void closeSettings();
    void quitGame();
    void closeExit();
    void maybeStartAppOpenAds();
    bool soundOn() const;
};

}  // namespace br
