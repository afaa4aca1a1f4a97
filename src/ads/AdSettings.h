#pragma once

namespace br {

/// A privacy choice the player made (or not yet).
enum class ConsentChoice { Unset, Accept, Deny };

/// The ads wrapper's settings record: consent, audience and diagnostics.
struct AdSettings {
    /// Consent to personalised ads; Deny sends non-personalised requests.
    ConsentChoice consent = ConsentChoice::Unset;
    /// The player's choice under the state privacy law; Deny asks for restricted data processing.
    ConsentChoice ccpaConsent = ConsentChoice::Unset;
    /// The game is directed at children: family-safe requests and general-audience ads only.
    bool directedForChildren = false;
    /// Writes the extra diagnostic lines of the ad source to the log and the overlay.
    bool debug = false;
};

}  // namespace br
