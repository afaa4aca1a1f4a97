/*
 * Tests how the advertising settings are read from JSON: the shipped file must load and reach the
 * controllers, and damaged input must be refused with errors that name the file, the field and the
 * reason. The tests for bad fields edit a copy of the shipped document, turn it back into text and
 * parse that, so they rely on the shipped file being valid, which the first test checks.
 * loadAdsConfig takes a path, while parseAdsConfig takes the text and the file name to report.
 * Both return a result whose value is read here only after ok() has been asserted.
 */
#include "content/AdsLoader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "ads/AppOpenAds.h"
#include "ads/InitializePlaymakerAds.h"
#include "ads/SideBannerAds.h"

namespace br {
namespace {

// The build has to define BUSRIDE_ASSETS_DIR. The tests read the shipped file itself, so editing
// that file can change their outcome.
std::filesystem::path defaultsFile() {
    return adsFilePath(std::filesystem::path(BUSRIDE_ASSETS_DIR));
}

// If the file is missing or malformed, parse throws, and the test that called this fails with the
// exception.
nlohmann::json shippedDocument() {
    std::ifstream in(defaultsFile());
    return nlohmann::json::parse(in);
}

// File and field must match exactly, the message only in part. Further errors in the list go
// unnoticed, so a test that cares about them checks the count itself.
bool hasError(const std::vector<ContentError>& errors, const std::string& file, const std::string& field,
              const std::string& fragment) {
    return std::any_of(errors.begin(), errors.end(), [&](const ContentError& e) {
        return e.file == file && e.field == field && e.message.find(fragment) != std::string::npos;
    });
}

TEST(AdsConfig, ShippedDefaultsLoadAndReachTheControllers) {
    const auto result = loadAdsConfig(defaultsFile());
    ASSERT_TRUE(result.ok()) << result.errorText();
    const AdsConfig& config = result.value();
    EXPECT_TRUE(config.rateUrl.starts_with("market://details?id="));
    EXPECT_FALSE(config.settings.debug);

    InitializePlaymakerAds setup;
    config.applyTo(setup);
    // The units compared here and below come from different tiers, so a mapping that mixes up
    // high, medium and low for one of them shows.
    EXPECT_EQ(setup.splashInterHighZum, config.splashInterstitial.high);
    EXPECT_EQ(setup.rewardedVideoIdLowZum, config.rewardedVideo.low);
    SideBannerAds banner;
    config.applyTo(banner);
    EXPECT_EQ(banner.bannerIdAllZum, config.rectangleBanner.low);
    AppOpenAds appOpen;
    config.applyTo(appOpen);
    EXPECT_EQ(appOpen.admobOpenAppAdsIdMed, config.appOpen.medium);
    EXPECT_EQ(appOpen.isTest, config.appOpenIsTest);

    // Every one of the eighteen units is its own.
    std::set<std::string> units;
    // Six groups of three tiers make 18 identifiers. A set keeps duplicates once, so a single
    // identifier used twice would leave 17.
    for (const AdTierUnits* group : {&config.appOpen, &config.rectangleBanner, &config.splashInterstitial,
                                     &config.interstitial, &config.topBanner, &config.rewardedVideo})
        for (const std::string* unit : {&group->high, &group->medium, &group->low})
            units.insert(*unit);
    EXPECT_EQ(units.size(), 18u);
}

TEST(AdsConfig, BadFieldsAreRefusedNamingFileAndField) {
    const nlohmann::json base = shippedDocument();
    struct Case {
        // The pointer is a JSON Pointer with slashes, used to edit the document; the field is the
        // dotted name expected in the error.
        const char* pointer;
        nlohmann::json value;  // null: remove the field
        const char* field;
        const char* fragment;
    };
    // The string of 201 letters is one past the longest length allowed. The unknown-field cases
    // name keys the document lacks, which assigning through the pointer creates.
    const Case cases[] = {
        {"/interstitial/high", "", "interstitial.high", "an ad unit identifier"},
        {"/interstitial/high", "has space", "interstitial.high", R"(got "has space")"},
        {"/interstitial/high", std::string(201, 'a'), "interstitial.high", "of 1 to 200"},
        {"/rewardedVideo/low", nullptr, "rewardedVideo.low", "missing"},
        {"/rewardedVideo/low", 5, "rewardedVideo.low", "got 5"},
        {"/topBanner", nullptr, "topBanner", "missing"},
        {"/topBanner", "x", "topBanner", "an object"},
        {"/appOpen/isTest", "yes", "appOpen.isTest", "true or false"},
        {"/appOpen/orientation", "sideways", "appOpen.orientation", R"(got "sideways")"},
        {"/privacy/consent", "maybe", "privacy.consent", R"("unset", "accept" or "deny")"},
        {"/links/privacyPolicy", "javascript:alert(1)", "links.privacyPolicy", "an http, https or market"},
        {"/links/rate", "https://busride.example/rate", "links.rate", "market://details?id="},
        {"/links/rate", "market://details?id=", "links.rate", "the package identifier"},
        {"/links/developerPage", "https://a b", "links.developerPage", "an http, https or market"},
        // A field the game does not read is a typo or a stale setting, refused as in the level files.
        {"/privacy/debugg", true, "privacy.debugg", "unknown field"},
        {"/appOpen/hihg", "busride-sim/x", "appOpen.hihg", "unknown field"},
        {"/banner", nlohmann::json::object(), "banner", "unknown field"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so that one case's damage does not show up in the next.
        nlohmann::json doc = base;
        // Erasing works on the parent object: "/rewardedVideo/low" splits into "/rewardedVideo"
        // and the key "low", while the parent of "/topBanner" is the whole document.
        const nlohmann::json::json_pointer pointer(c.pointer);
        if (c.value.is_null())
            doc[pointer.parent_pointer()].erase(pointer.back());
        else
            doc[pointer] = c.value;
        const auto result = parseAdsConfig(doc.dump(), "ads.json");
        ASSERT_FALSE(result.ok()) << c.pointer;
        EXPECT_TRUE(hasError(result.errors(), "ads.json", c.field, c.fragment))
            << c.pointer << ": expected an error at " << c.field << " with '" << c.fragment << "', got:\n"
            << result.errorText();
    }
}

// Breaks three fields in three ways, empty, missing and of the wrong type. The exact count of 3
// shows that checking goes on after the first problem and reports each one once.
TEST(AdsConfig, EveryProblemOfTheFileIsReported) {
    nlohmann::json doc = shippedDocument();
    doc["interstitial"]["high"] = "";
    doc["privacy"].erase("consent");
    doc["links"]["rate"] = 3;
    const auto result = parseAdsConfig(doc.dump(), "ads.json");
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.errors().size(), 3u) << result.errorText();
    EXPECT_TRUE(hasError(result.errors(), "ads.json", "interstitial.high", "got \"\""));
    EXPECT_TRUE(hasError(result.errors(), "ads.json", "privacy.consent", "missing"));
    EXPECT_TRUE(hasError(result.errors(), "ads.json", "links.rate", "got 3"));
}

TEST(AdsConfig, SyntaxErrorSaysWhereAndWhyNamingTheFileOnce) {
    // The colon after "isTest" is missing, so the parser stumbles on the third line, before it
    // reaches the unclosed braces.
    const auto result = parseAdsConfig("{\n  \"appOpen\": {\n    \"isTest\" false\n", "x/ads.json");
    ASSERT_FALSE(result.ok());
    ASSERT_EQ(result.errors().size(), 1u) << result.errorText();
    const std::string text = result.errorText();
    EXPECT_NE(text.find("line 3"), std::string::npos) << text;
    EXPECT_NE(text.find("expected valid JSON"), std::string::npos) << text;
    // The first and last occurrence coincide when the path appears a single time; a second mention
    // would set them apart.
    EXPECT_EQ(text.find("x/ads.json"), text.rfind("x/ads.json")) << text;

    // An unreadable file concerns no single field, so its error carries an empty field name along
    // with the path as given.
    const auto missing = loadAdsConfig("/nonexistent/ads.json");
    ASSERT_FALSE(missing.ok());
    EXPECT_TRUE(hasError(missing.errors(), "/nonexistent/ads.json", "", "cannot read the file"))
        << missing.errorText();
}

}  // namespace
}  // namespace br
