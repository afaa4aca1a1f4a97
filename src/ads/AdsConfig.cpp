#include "ads/AdsConfig.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "ads/AppOpenAds.h"
#include "ads/InitializePlaymakerAds.h"
#include "ads/SideBannerAds.h"
#include "platform/core/AppServices.h"

namespace br {
namespace {

using Json = nlohmann::json;

// Thrown inside the parser only, caught in parse(): carries the field path and what was expected.
struct FieldError {
    std::string field;
    std::string expected;
};

const Json& member(const Json& object, const std::string& path, const char* key) {
    if (!object.is_object() || !object.contains(key)) throw FieldError{path + key, "present"};
    return object.at(key);
}

std::string text(const Json& object, const std::string& path, const char* key) {
    const Json& value = member(object, path, key);
    if (!value.is_string()) throw FieldError{path + key, "a string"};
    return value.get<std::string>();
}

bool flag(const Json& object, const std::string& path, const char* key) {
    const Json& value = member(object, path, key);
    if (!value.is_boolean()) throw FieldError{path + key, "true or false"};
    return value.get<bool>();
}

// Ad units reach the ad network only as identifiers: printable, no spaces, bounded.
bool isUnitId(std::string_view id) {
    if (id.empty() || id.size() > AdsConfig::kMaxUnitLength) return false;
    for (char c : id) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '-' || c == '_' || c == '.' || c == '/' || c == ':' || c == '~';
        if (!ok) return false;
    }
    return true;
}

AdTierUnits units(const Json& root, const char* key) {
    const std::string path = std::string(key) + ".";
    const Json& group = member(root, "", key);
    if (!group.is_object()) throw FieldError{key, "an object with high, medium and low units"};
    AdTierUnits out;
    const std::pair<const char*, std::string*> tiers[] = {
        {"high", &out.high}, {"medium", &out.medium}, {"low", &out.low}};
    for (const auto& [tier, target] : tiers) {
        *target = text(group, path, tier);
        if (!isUnitId(*target))
            throw FieldError{path + tier, "an ad unit identifier of 1 to " +
                                              std::to_string(AdsConfig::kMaxUnitLength) +
                                              " letters, digits or - _ . / : ~"};
    }
    return out;
}

ConsentChoice consent(const Json& object, const std::string& path, const char* key) {
    const std::string value = text(object, path, key);
    if (value == "unset") return ConsentChoice::Unset;
    if (value == "accept") return ConsentChoice::Accept;
    if (value == "deny") return ConsentChoice::Deny;
    throw FieldError{path + key, "\"unset\", \"accept\" or \"deny\""};
}

ScreenOrientation orientation(const Json& object, const std::string& path, const char* key) {
    const std::string value = text(object, path, key);
    if (value == "portrait") return ScreenOrientation::Portrait;
    if (value == "portraitUpsideDown") return ScreenOrientation::PortraitUpsideDown;
    if (value == "landscapeLeft") return ScreenOrientation::LandscapeLeft;
    if (value == "landscapeRight") return ScreenOrientation::LandscapeRight;
    throw FieldError{path + key,
                     "\"portrait\", \"portraitUpsideDown\", \"landscapeLeft\" or \"landscapeRight\""};
}

std::string address(const Json& object, const std::string& path, const char* key) {
    std::string value = text(object, path, key);
    if (!AppServices::isOpenableAddress(value))
        throw FieldError{path + key, "an http, https or market address"};
    return value;
}

}  // namespace

std::optional<AdsConfig> AdsConfig::parse(std::string_view text_, const std::string& source,
                                          std::string& error) {
    const Json root = Json::parse(text_.begin(), text_.end(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        error = source + ": not a JSON object";
        return std::nullopt;
    }
    try {
        AdsConfig config;
        const Json& appOpen = member(root, "", "appOpen");
        config.appOpenIsTest = flag(appOpen, "appOpen.", "isTest");
        config.appOpenOrientation = orientation(appOpen, "appOpen.", "orientation");
        config.appOpen = units(root, "appOpen");
        config.rectangleBanner = units(root, "rectangleBanner");
        config.splashInterstitial = units(root, "splashInterstitial");
        config.interstitial = units(root, "interstitial");
        config.topBanner = units(root, "topBanner");
        config.rewardedVideo = units(root, "rewardedVideo");

        const Json& privacy = member(root, "", "privacy");
        config.settings.directedForChildren = flag(privacy, "privacy.", "directedForChildren");
        config.settings.consent = consent(privacy, "privacy.", "consent");
        config.settings.ccpaConsent = consent(privacy, "privacy.", "ccpaConsent");
        config.settings.debug = flag(privacy, "privacy.", "debug");

        const Json& links = member(root, "", "links");
        config.rateUrl = address(links, "links.", "rate");
        if (!config.rateUrl.starts_with("market://details?id="))
            throw FieldError{"links.rate", "\"market://details?id=\" followed by the package identifier"};
        config.developerPageUrl = address(links, "links.", "developerPage");
        config.privacyPolicyUrl = address(links, "links.", "privacyPolicy");
        return config;
    } catch (const FieldError& e) {
        error = source + ": field \"" + e.field + "\" must be " + e.expected;
        return std::nullopt;
    }
}

std::optional<AdsConfig> AdsConfig::loadFile(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot be read";
        return std::nullopt;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return parse(buffer.str(), file.string(), error);
}

void AdsConfig::applyTo(InitializePlaymakerAds& setup) const {
    setup.splashInterLowZum = splashInterstitial.low;
    setup.splashInterMedZum = splashInterstitial.medium;
    setup.splashInterHighZum = splashInterstitial.high;
    setup.interstitialIdLowZum = interstitial.low;
    setup.interstitialIdMedZum = interstitial.medium;
    setup.interstitialIdHighZum = interstitial.high;
    setup.bannerIdHighZum = topBanner.high;
    setup.bannerIdMedZum = topBanner.medium;
    setup.bannerIdLowZum = topBanner.low;
    setup.rewardedVideoIdHighZum = rewardedVideo.high;
    setup.rewardedVideoIdMedZum = rewardedVideo.medium;
    setup.rewardedVideoIdLowZum = rewardedVideo.low;
}

void AdsConfig::applyTo(SideBannerAds& banner) const {
    banner.bannerIdHighZum = rectangleBanner.high;
    banner.bannerIdMediumZum = rectangleBanner.medium;
    banner.bannerIdAllZum = rectangleBanner.low;
}

void AdsConfig::applyTo(AppOpenAds& ads) const {
    ads.isTest = appOpenIsTest;
    ads.Orientation = appOpenOrientation;
    ads.admobOpenAppAdsId = appOpen.high;
    ads.admobOpenAppAdsIdMed = appOpen.medium;
    ads.admobOpenAppAdsIdLow = appOpen.low;
}

}  // namespace br
