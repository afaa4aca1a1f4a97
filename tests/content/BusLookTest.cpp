/*
 * Follows one new bus from the data file to the vertices that are drawn. The test appends an entry
 * to a temporary copy of the assets, loads the content, selects that bus in the settings and opens
 * the gameplay scene. It then reads the look held by the bus's renderer and builds the model from
 * it, to show that the colours and shape come from the file.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "art/MeshLibrary.h"
#include "content/FleetLoader.h"
#include "content/GameContent.h"
#include "content/SceneCatalog.h"
#include "gameplay/SavedKeys.h"
#include "platform/PlatformServices.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SettingsStore.h"
#include "platform/render/MeshRenderer.h"

namespace br {
namespace {

namespace fs = std::filesystem;

// A copy of the shipped assets in a temporary folder, to change data files without touching them.
struct AssetsCopy {
    // The process id keeps test processes running at the same time apart. Two copies alive in one
    // process would share this folder, so a test should hold only one.
    fs::path dir = fs::temp_directory_path() / ("busride-assets-" + std::to_string(::getpid()));
    AssetsCopy() {
        fs::remove_all(dir);
        fs::copy(defaultAssetsDir(), dir, fs::copy_options::recursive);
    }
    ~AssetsCopy() {
        // The overload taking an error code does not throw. An exception leaving a destructor
        // would end the whole test program.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

// The tolerance of 0.01 is about two and a half steps of an 8-bit channel, enough to absorb
// rounding to bytes. Alpha is not compared.
bool near(const Color& a, const Color& b) {
    return std::abs(a.r - b.r) < 0.01f && std::abs(a.g - b.g) < 0.01f && std::abs(a.b - b.b) < 0.01f;
}

// A bus appended to the fleet file, and nothing else changed, is drawn in its own look.
TEST(BusLook, ABusAddedToTheFleetFileIsDrawnInItsOwnLook) {
    AssetsCopy assets;
    const fs::path file = fleetFilePath(assets.dir);
    nlohmann::json fleet = nlohmann::json::parse(std::ifstream(file));
    // A deep copy, so the edits below leave bus 0 as it was. Name, price and videos must all
    // change, because the loader refuses a repeated name and lets only bus 0 be free.
    nlohmann::json added = fleet["buses"][0];
    added["name"] = "Lime Liner";
    added["price"] = 9000;
    added["videosToUnlock"] = 4;
    added["colours"] = {{"body", "#40FF20"}, {"stripe", "#FF00C0"}, {"windows", "#101080"}};
    added["shape"] = {
        {"coach", true}, {"doubleDeck", true}, {"vanFront", false}, {"middleDoor", false}, {"seatRows", 4}};
    added["tuning"]["lengthM"] = 10.5;
    fleet["buses"].push_back(added);
    const int index = static_cast<int>(fleet["buses"].size()) - 1;
    std::ofstream(file) << fleet.dump(2);

    auto content = loadGameContent(assets.dir);
    ASSERT_TRUE(content.ok()) << content.errorText();
    Engine engine;
    PlatformServices services(engine);
    registerScenes(engine, content.value());
    // Both settings are written before the scene is loaded, so they are already in place when it
    // is built.
    engine.settings().setInt(SavedKeys::kSelectedBus, index);
    engine.settings().setInt(SavedKeys::kLevelNo, 1);
    engine.loadScene("GamePlay");
    engine.frame(0.02);

    SceneObject* bus = engine.find("Bus" + std::to_string(index));
    ASSERT_NE(bus, nullptr);
    SceneObject* body = bus->findChild("Body");
    ASSERT_NE(body, nullptr);
    const MeshRenderer* renderer = body->getComponent<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    ASSERT_TRUE(renderer->vehicleLook().has_value()) << "the renderer is not given the bus's look";
    const VehicleLook& look = *renderer->vehicleLook();
    // "#40FF20" gives 64/255, 255/255 and 32/255, about 0.25, 1 and 0.13.
    EXPECT_TRUE(near(look.body, {0x40 / 255.0f, 1, 0x20 / 255.0f, 1}));
    EXPECT_TRUE(near(look.stripe, {1, 0, 0xC0 / 255.0f, 1}));
    EXPECT_TRUE(look.coach);
    EXPECT_TRUE(look.doubleDeck);
    EXPECT_FALSE(look.middleDoor);
    EXPECT_EQ(look.seatRows, 4);
    EXPECT_FLOAT_EQ(look.size.z, 10.5f);

    // The body the renderer builds from that look wears the new paint, not bus 0's.
    MeshLibrary library;
    const Model& model = library.named(renderer->meshName(), 0, &look);
    bool painted = false;
    for (const ModelPart& part : model.parts)
        for (const MeshVertex& v : part.mesh.vertices)
            painted |= near({v.color[0] / 255.0f, v.color[1] / 255.0f, v.color[2] / 255.0f, 1}, look.body);
    EXPECT_TRUE(painted);
    // Guards the check above: if bus 0 wore nearly the same paint, finding the colour in the model
    // would not show whose look was used.
    EXPECT_FALSE(near(content.value().fleet.buses[0].colours.body, look.body));
}

}  // namespace
}  // namespace br
