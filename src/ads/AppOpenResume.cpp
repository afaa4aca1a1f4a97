/*
 * Picks at most one app-open ad when the app returns to the foreground: the first tier with an ad
 * ready is shown, and the others stay untouched.
 */
#include "ads/AppOpenResume.h"

#include "ads/AppOpenAds.h"
#include "menus/LoadingSecne.h"

namespace br {

void showAppOpenAdOnResume(bool background) {
    if (background || LoadingSecne::adclick) return;
    AppOpenAds* ads = AppOpenAds::instance.get();
    if (!ads) return;
    if (ads->IsOpenAppAdAvailable())
        ads->ShowOpenAppAdIfAvailable();
    else if (ads->IsOpenAppAdAvailableMed())
        ads->ShowOpenAppAdIfAvailableMed();
    else if (ads->IsOpenAppAdAvailableLow())
        ads->ShowOpenAppAdIfAvailableLow();
}

}  // namespace br
