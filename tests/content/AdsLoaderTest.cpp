#include "ads/AdsConfig.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "ads/AppOpenAds.h"
#include "ads/InitializePlaymakerAds.h"
#include "ads/SideBannerAds.h"

namespace br {
namespace {

std::filesystem::path defaultsFile() {
    return std::filesystem::path(BUSRIDE_ASSETS_DIR) / AdsConfig::kFileName;
}

TEST(AdsConfig, ShippedDefaultsLoadAndReachTheControllers) {
    std::string error;
    const auto config = AdsConfig::loadFile(defaultsFile(), error);
    ASSERT_TRUE(config) << error;
    EXPECT_TRUE(config->rateUrl.starts_with("market://details?id="));
    EXPECT_FALSE(config->settings.debug);

    InitializePlaymakerAds setup;
    config->applyTo(setup);
    EXPECT_EQ(setup.splashInterHighZum, config->splashInterstitial.high);
    EXPECT_EQ(setup.rewardedVideoIdLowZum, config->rewardedVideo.low);
    SideBannerAds banner;
    config->applyTo(banner);
    EXPECT_EQ(banner.bannerIdAllZum, config->rectangleBanner.low);
    AppOpenAds appOpen;
    config->applyTo(appOpen);
    EXPECT_EQ(appOpen.admobOpenAppAdsIdMed, config->appOpen.medium);
    EXPECT_EQ(appOpen.isTest, config->appOpenIsTest);

    // Every one of the eighteen units is its own.
    std::set<std::string> units;
    for (const AdTierUnits* group : {&config->appOpen, &config->rectangleBanner, &config->splashInterstitial,
                                     &config->interstitial, &config->topBanner, &config->rewardedVideo})
        for (const std::string* unit : {&group->high, &group->medium, &group->low})
            units.insert(*unit);
    EXPECT_EQ(units.size(), 18u);
}

TEST(AdsConfig, BadFieldsAreRefusedNamingTheField) {
    std::string error;
    const auto good = AdsConfig::loadFile(defaultsFile(), error);
    ASSERT_TRUE(good) << error;
    std::ifstream in(defaultsFile());
    const nlohmann::json base = nlohmann::json::parse(in);

    struct Case {
        const char* pointer;
        nlohmann::json value;  // null: remove the field
        const char* field;
    };
    const Case cases[] = {
        {"/interstitial/high", "", "interstitial.high"},
        {"/interstitial/high", "has space", "interstitial.high"},
        {"/interstitial/high", std::string(201, 'a'), "interstitial.high"},
        {"/rewardedVideo/low", nullptr, "rewardedVideo.low"},
        {"/rewardedVideo/low", 5, "rewardedVideo.low"},
        {"/topBanner", nullptr, "topBanner"},
        {"/appOpen/isTest", "yes", "appOpen.isTest"},
        {"/appOpen/orientation", "sideways", "appOpen.orientation"},
        {"/privacy/consent", "maybe", "privacy.consent"},
        {"/links/privacyPolicy", "javascript:alert(1)", "links.privacyPolicy"},
        {"/links/rate", "https://busride.example/rate", "links.rate"},
        {"/links/developerPage", "https://a b", "links.developerPage"},
    };
    for (const Case& c : cases) {
        nlohmann::json doc = base;
        const nlohmann::json::json_pointer pointer(c.pointer);
        if (c.value.is_null())
            doc[pointer.parent_pointer()].erase(pointer.back());
        else
            doc[pointer] = c.value;
        error.clear();
        EXPECT_FALSE(AdsConfig::parse(doc.dump(), "ads.json", error)) << c.pointer;
        EXPECT_NE(error.find(std::string("ads.json: field \"") + c.field + "\""), std::string::npos)
            << c.pointer << ": " << error;
    }
    EXPECT_FALSE(AdsConfig::parse("{ not json", "x.json", error));
    EXPECT_EQ(error, "x.json: not a JSON object");
    EXPECT_FALSE(AdsConfig::loadFile("/nonexistent/ads.json", error));
    EXPECT_NE(error.find("cannot be read"), std::string::npos);
}

}  // namespace
}  // namespace br
