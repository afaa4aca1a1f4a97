// Frame rate of the desktop renderer on the busiest view the game has: the stretch of road with
// the most buildings, trees, passengers, pedestrians and effects in front of the camera, flown
// through on a fixed camera path at 1280 x 720 with the rain on and the full HUD.
//
//   SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy BusiestViewBench [--frames N] [--survey]
//       [--screenshot FILE.png] [--gles]
//
// Prints median fps, frame-time percentiles, draw calls per frame, peak resident memory and the
// time to the first frame. Runs uncapped with vsync off so the figures are the renderer's own;
// the game steps 1/60 s a frame so every run shows the same pictures. --gles draws through an
// OpenGL ES 3.0 context, as on a phone.
//
// --survey scores every level's road, metre by metre, by what a camera looking along it sees,
// and prints the best places: the path below is the top of that list.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "backends/desktop/DesktopRunner.h"
#include "backends/input/KeyBindings.h"
#include "content/GameContent.h"
#include "content/LevelData.h"
#include "content/SceneCatalog.h"
#include "gameplay/SavedKeys.h"
#include "platform/PlatformServices.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SettingsStore.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SceneWalk.h"
#include "platform/ui/Button.h"
#include "support/OffscreenRun.h"

namespace {

using br::Vector3;

// The busiest place found by --survey: level 1, from 5 m along its road (the bus, the desert
// props, the first stop with its passengers, trees and buildings on both sides).
constexpr int kLevel = 1;
constexpr float kPathStart = 5.0f;
constexpr float kPathLength = 60.0f;
constexpr float kEyeHeight = 7.0f;

struct RoadPoint {
    Vector3 position;
    Vector3 direction;
};

RoadPoint along(const br::Road& road, float distance) {
    for (size_t i = 0; i + 1 < road.points.size(); ++i) {
        const Vector3 a = road.points[i], b = road.points[i + 1];
        const float length = glm::length(b - a);
        if (distance <= length || i + 2 == road.points.size()) {
            const Vector3 dir = (b - a) / std::max(length, 0.01f);
            return {a + dir * std::min(distance, length), dir};
        }
        distance -= length;
    }
    return {road.points.front(), {0, 0, 1}};
}

// What a camera at `eye` looking along `dir` has in its picture: drawn objects within 150 m and
// inside the horizontal field of view, with each playing effect counting as many.
int score(const std::vector<Vector3>& things, const Vector3& eye, const Vector3& dir) {
    int n = 0;
    for (const Vector3& p : things) {
        Vector3 to = p - eye;
        to.y = 0;
        const float d = glm::length(to);
        if (d < 1 || d > 150) continue;
        if (glm::dot(to / d, dir) > std::cos(glm::radians(50.0f))) ++n;
    }
    return n;
}

int survey(const br::GameContent& content) {
    struct Place {
        int level;
        float at;
        int score;
    };
    std::vector<Place> places;
    for (const br::LevelData& level : content.levels) {
        br::Engine engine;
        br::PlatformServices services(engine);
        br::registerScenes(engine, content);
        engine.settings().setInt(br::SavedKeys::kLevelNo, level.number);
        engine.loadScene(br::SceneName::kGamePlay);
        for (int i = 0; i < 3; ++i)
            engine.frame(1.0 / 60.0);
        std::vector<Vector3> things;
        for (br::MeshRenderer* r : br::activeComponents<br::MeshRenderer>(engine))
            things.push_back(r->transform().position());
        for (br::ParticleSystem* p : br::activeComponents<br::ParticleSystem>(engine))
            for (int k = 0; k < 20; ++k)
                things.push_back(p->transform().position());
        const float length = br::roadLength(level.road);
        Place best{level.number, 0, -1};
        for (float s = 0; s + kPathLength <= length; s += 5) {
            // The whole path counts, not one good frame of it.
            int total = 0;
            for (float t = 0; t <= kPathLength; t += 10) {
                const RoadPoint p = along(level.road, s + t);
                total += score(things, p.position, p.direction);
            }
            if (total > best.score) best = {level.number, s, total};
        }
        places.push_back(best);
    }
    std::sort(places.begin(), places.end(), [](const Place& a, const Place& b) { return a.score > b.score; });
    for (const Place& p : places)
        std::printf("level %2d from %5.0f m: %d objects in view over the path\n", p.level, p.at, p.score);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    int64_t frames = 900;
    bool doSurvey = false;
    bool gles = false;
    std::string screenshot;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--frames" && i + 1 < argc) frames = std::atoll(argv[++i]);
        if (a == "--survey") doSurvey = true;
        if (a == "--gles") gles = true;
        if (a == "--screenshot" && i + 1 < argc) screenshot = argv[++i];
    }
    br::Log::setEcho(false);

    static auto content = br::loadGameContent(br::defaultAssetsDir());
    if (!content.ok()) {
        std::fprintf(stderr, "the game's data files do not load:\n%s", content.errorText().c_str());
        return 2;
    }
    if (doSurvey) return survey(content.value());

    br::Engine engine;
    br::PlatformServices services(engine);
    br::registerScenes(engine, content.value());
    engine.settings().setInt(br::SavedKeys::kLevelNo, kLevel);
    engine.loadScene(br::SceneName::kGamePlay);
    const br::Road road = content.value().level(kLevel).road;

    br::DesktopRunner runner;
    br::test::runFlatOut(runner, frames);
    runner.gles = gles;
    runner.fixedStep = 1.0 / 60.0;
    runner.printStats = true;
    runner.screenshot = screenshot;
    br::Camera* camera = nullptr;
    runner.beforeFrame = [&](br::Engine& e, int64_t n) {
        // Past the objective panel as soon as it is up.
        if (n < 300)
            if (br::Button* ok = br::KeyBindings::findButton(e, "OkBtn"); ok && ok->interactable()) {
                br::KeyBindings::press(*ok);
                br::KeyBindings::release(*ok, true);
            }
        if (n == 2) {
            // The rain on, and the bench's own camera over everything else.
            if (br::SceneObject* env = e.activeScene().findRoot("Environment"))
                if (br::SceneObject* rain = env->findDescendant("RainObj")) rain->setActive(true);
            br::SceneObject& eye = e.activeScene().createObject("BenchCamera");
            camera = &eye.addComponent<br::Camera>();
            camera->setDepth(1000);
            camera->setFarClipPlane(600);
        }
        if (!camera) return;
        // Down the road and back, swaying a little from side to side.
        const double cycle = 600.0;
        const double phase = std::fmod(static_cast<double>(n), cycle) / cycle;
        const float t = static_cast<float>(phase < 0.5 ? phase * 2 : 2 - phase * 2);
        const RoadPoint p = along(road, kPathStart + t * kPathLength);
        const Vector3 right{p.direction.z, 0, -p.direction.x};
        const float sway = std::sin(static_cast<float>(n) * 0.02f);
        camera->transform().setPosition(p.position + right * sway * 2.0f + Vector3{0, kEyeHeight, 0});
        const float yaw = std::atan2(p.direction.x, p.direction.z) * 57.29578f + sway * 12.0f;
        camera->transform().setEulerAngles({12, yaw, 0});
    };
    return runner.run(engine);
}
