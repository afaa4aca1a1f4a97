#include "menus/LoadingSecne.h"

#include <cstdio>

#include "ads/AdShowInterstitial.h"
#include "menus/MenuScenes.h"
#include "platform/core/AppServices.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/ProcessStatics.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace br {

// A run starts with no ad marked as just asked for.
BR_RESETS_STATICS(LoadingSecne, [] { LoadingSecne::adclick = false; });
namespace {

// The progress as a plain number ("0", "0.45"), as the debug log shows it.
std::string progressText(float progress) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(progress));
    return text;
}

}  // namespace

void LoadingSecne::onWake() {
    if (!instance) {
        instance = this;
        engine().keepAlive(object());
    } else if (instance.get() != this) {
        engine().destroy(object());
    }
}

void LoadingSecne::onSwitchOn() {
    // A second start-scene controller is on its way out; it starts nothing.
    if (instance.get() != this) return;
    if (Splsh) Splsh->setActive(true);
    if (engine().app().isNetworkReachable())
        invoke("Loading", kOnlineSplashSeconds);
    else
        invoke("LoadingNet", kOfflineSplashSeconds);
}

void LoadingSecne::Loading() {
    sceneName = MenuScenes::kMainMenu;
    startRoutine(LoadSceneCoroutine());
}

void LoadingSecne::LoadingNet() {
    asyncOperation = engine().loadSceneAsync(MenuScenes::kMenuBuildIndex);
    if (asyncOperation) asyncOperation->allowSceneActivation = true;
}

void LoadingSecne::LoadScene(const std::string& name) {
    sceneName = name;
    startRoutine(LoadSceneCoroutine());
}

Routine LoadingSecne::LoadSceneCoroutine() {
    co_await WaitSeconds{kPreLoadSeconds};
    asyncOperation = engine().loadSceneAsync(sceneName);
    if (!asyncOperation) co_return;  // an unknown scene; the engine logged it
    asyncOperation->allowSceneActivation = false;
    Log::debug(progressText(asyncOperation->progress()));
    // The object outlives the start scene, so this keeps polling into the next scene until the
    // load counts as done; the tap button is gone with the start scene by then.
    for (;;) {
        if (asyncOperation->isDone()) co_return;
        if (asyncOperation->progress() >= kReadyProgress && tapToContinueBtn)
            tapToContinueBtn->setActive(true);
        co_await NextFrame{};
    }
}

void LoadingSecne::TabToContinue() {
    if (asyncOperation) asyncOperation->allowSceneActivation = true;
    if (AdShowInterstitial* ads = AdShowInterstitial::instance.get()) ads->Show_Interstitial(false);
}

}  // namespace br
