/*
 * Turns the ads JSON into an AdsConfig or a list of errors. Both entry points parse with their own
 * JsonReader and pass the result to finish(), which runs AdsParser over the document. A bad field
 * does not stop the parsing: the helpers record the error in the shared reader and return a
 * placeholder, so one pass can report several problems. The reader's error state, not the returned
 * value, therefore decides whether the config is handed out.
 */
#include "content/AdsLoader.h"

#include <utility>

#include "content/JsonReader.h"
#include "platform/core/AppServices.h"

namespace br {

namespace {

using Json = JsonReader::Json;
using Object = JsonReader::Object;

constexpr std::string_view kRatePrefix = "market://details?id=";

// Ad units reach the ad network only as identifiers: printable, no spaces, bounded.
bool isUnitId(std::string_view id) {
    if (id.empty() || id.size() > AdsConfig::kMaxUnitLength) return false;
    for (char c : id) {
        // The ranges are spelt out rather than left to the locale's idea of a letter. "unit_1/a:b"
        // passes; "unit 1" fails at the space.
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '-' || c == '_' || c == '.' || c == '/' || c == ':' || c == '~';
        if (!ok) return false;
    }
    return true;
}

// Reads a string field and checks it with `accept`; the error echoes the (cut) value.
template <class Accept>
std::string checkedString(JsonReader& reader, Object& item, std::string_view key, std::string_view expected,
                          Accept accept) {
    // A missing field comes back as null and its error is left to required(), so nothing more is
    // reported here.
    const Json* value = item.required(key, expected);
    if (value == nullptr) return {};
    // The type is tested first, so `accept` sees only the text of a JSON string; a number such as
    // 12 is reported without reaching it.
    if (!value->is_string() || !accept(value->get<std::string>())) {
        reader.fail(item.pathOf(key), expected, *value);
        return {};
    }
    return value->get<std::string>();
}

// One of a fixed set of words, mapped to its value.
template <class T, std::size_t N>
T choice(JsonReader& reader, Object& item, std::string_view key, std::string_view expected,
         const std::pair<std::string_view, T> (&words)[N]) {
    const Json* value = item.required(key, expected);
    // The first entry doubles as the placeholder for a missing or unknown word, so the order of
    // the table matters to what the caller gets back. The result is still rejected later, because
    // the reader holds the error.
    if (value == nullptr) return words[0].second;
    if (value->is_string())
        for (const auto& [word, result] : words)
            if (*value == word) return result;
    reader.fail(item.pathOf(key), expected, *value);
    return words[0].second;
}

// Fills the config group by group. It keeps only a reference to the reader, which must outlive it
// and collects the errors of all groups.
class AdsParser {
  public:
    explicit AdsParser(JsonReader& reader) : m_reader(reader) {}

    AdsConfig parse(const Json& document) {
        AdsConfig config;
        Object root(m_reader, &document, "");
        // Without a usable root object the default config goes back at once; finish() depends on
        // the reader's error to refuse it.
        if (!root.valid()) return config;

        {
            Object appOpen =
                group(root, "appOpen", "the app-open ads { \"isTest\", \"orientation\", units }");
            config.appOpenIsTest = appOpen.boolean("isTest");
            config.appOpenOrientation = choice<ScreenOrientation>(
                m_reader, appOpen, "orientation",
                "\"portrait\", \"portraitUpsideDown\", \"landscapeLeft\" or \"landscapeRight\"",
                {{"portrait", ScreenOrientation::Portrait},
                 {"portraitUpsideDown", ScreenOrientation::PortraitUpsideDown},
                 {"landscapeLeft", ScreenOrientation::LandscapeLeft},
                 {"landscapeRight", ScreenOrientation::LandscapeRight}});
            config.appOpen = units(appOpen);
            appOpen.rejectUnknown();
        }
        // Pairs each JSON key with the address of its field in the local config, so one loop reads
        // them all. A further format of the same shape needs only a row here.
        const std::pair<const char*, AdTierUnits*> formats[] = {
            {"rectangleBanner", &config.rectangleBanner},
            {"splashInterstitial", &config.splashInterstitial},
            {"interstitial", &config.interstitial},
            {"topBanner", &config.topBanner},
            {"rewardedVideo", &config.rewardedVideo}};
        for (const auto& [key, target] : formats) {
            Object format = group(root, key, "the ad units { \"high\", \"medium\", \"low\" }");
            *target = units(format);
            // Comes after units() has asked for its three keys: the call is given no list of
            // allowed names, so it has to follow the reads of the object.
            format.rejectUnknown();
        }

        Object privacy =
            group(root, "privacy",
                  "the privacy settings { \"directedForChildren\", \"consent\", \"ccpaConsent\", "
                  "\"debug\" }");
        config.settings.directedForChildren = privacy.boolean("directedForChildren");
        config.settings.consent = consent(privacy, "consent");
        config.settings.ccpaConsent = consent(privacy, "ccpaConsent");
        config.settings.debug = privacy.boolean("debug");
        privacy.rejectUnknown();

        Object links = group(root, "links", "the links { \"rate\", \"developerPage\", \"privacyPolicy\" }");
        config.rateUrl = checkedString(
            m_reader, links, "rate", "\"market://details?id=\" followed by the package identifier",
            [](const std::string& url) {
                // The prefix is 20 characters long, so the size test refuses an address that ends
                // right after "id=". With at least one character more, the general address check
                // still has to agree.
                return url.starts_with(kRatePrefix) && url.size() > kRatePrefix.size() &&
                       AppServices::isOpenableAddress(url);
            });
        config.developerPageUrl = address(links, "developerPage");
        config.privacyPolicyUrl = address(links, "privacyPolicy");
        links.rejectUnknown();

        root.rejectUnknown();
        return config;
    }

  private:
    Object group(Object& root, std::string_view key, std::string_view expected) {
        // The object is given its full path from the root, so errors inside it can name the nested
        // field. When the group is missing it is built over null, which is the case units() tests
        // with valid().
        return Object(m_reader, root.required(key, expected), root.pathOf(key));
    }

    AdTierUnits units(Object& format) {
        // The length in the message comes from the same constant isUnitId() checks. The list of
        // characters is written out by hand and has to change together with that function.
        const std::string expected = "an ad unit identifier of 1 to " +
                                     std::to_string(AdsConfig::kMaxUnitLength) +
                                     " letters, digits or - _ . / : ~";
        AdTierUnits out;
        // A missing group gives three empty identifiers without asking for each one, so its own
        // error is not followed by three more.
        if (!format.valid()) return out;
        const auto unit = [&](std::string_view key) {
            return checkedString(m_reader, format, key, expected,
                                 [](const std::string& id) { return isUnitId(id); });
        };
        out.high = unit("high");
        out.medium = unit("medium");
        out.low = unit("low");
        return out;
    }

    ConsentChoice consent(Object& item, std::string_view key) {
        return choice<ConsentChoice>(m_reader, item, key, "\"unset\", \"accept\" or \"deny\"",
                                     {{"unset", ConsentChoice::Unset},
                                      {"accept", ConsentChoice::Accept},
                                      {"deny", ConsentChoice::Deny}});
    }

    std::string address(Object& item, std::string_view key) {
        return checkedString(m_reader, item, key, "an http, https or market address",
                             [](const std::string& url) { return AppServices::isOpenableAddress(url); });
    }

    JsonReader& m_reader;
};

ContentResult<AdsConfig> finish(JsonReader& reader, const std::optional<Json>& document) {
    // No document means the text could not be read or parsed, and the reasons are in the reader.
    // The errors are moved out, so the reader is not to be used for reporting afterwards.
    if (!document) return ContentResult<AdsConfig>::failure(std::move(reader.errors()));
    AdsConfig config = AdsParser(reader).parse(*document);
    // Checked only after the whole parse: a config with a single bad field is dropped entirely,
    // placeholders included.
    if (reader.hasErrors()) return ContentResult<AdsConfig>::failure(std::move(reader.errors()));
    return ContentResult<AdsConfig>::success(std::move(config));
}

}  // namespace

ContentResult<AdsConfig> loadAdsConfig(const std::filesystem::path& path, Storage& storage) {
    JsonReader reader(path.string());
    // finish() takes the reader by reference, so errors recorded while parseFile() runs as its
    // argument are there when it looks.
    return finish(reader, reader.parseFile(path, kMaxAdsFileBytes, storage));
}

ContentResult<AdsConfig> parseAdsConfig(std::string_view text, const std::string& fileName) {
    JsonReader reader(fileName);
    return finish(reader, reader.parseText(text));
}

std::filesystem::path adsFilePath(const std::filesystem::path& assetsDir) {
    return assetsDir / AdsConfig::kFileName;
}

}  // namespace br
