#pragma once

namespace br {

/// The rule both the gameplay scene and the main menu follow when the app goes to the background
/// (`background` true) or comes back (false): on coming back, unless a full-screen ad was asked
/// for a short time ago (`LoadingSecne::adclick`), show the first loaded app-open ad of the
/// high, medium and low tiers; at most one. Does nothing without an `AppOpenAds` instance.
void showAppOpenAdOnResume(bool background);

}  // namespace br
