// Frame cost of the desktop renderer on the costliest view the game has, flown through on a fixed
// camera path at 1280 x 720 with the rain on and the full HUD, beside the cost of one bare
// full-screen lit pass measured in the same run.
//
//   SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy BusiestViewBench [--frames N]
//       [--graphics low|medium|high] [--view outside|cockpit] [--survey] [--no-bare]
//       [--screenshot FILE.png] [--gles]
//
// Prints median fps, frame-time percentiles, draw calls per frame, peak resident memory and the
// time to the first frame, then the processor time per frame (every thread: a software GPU
// spreads its work over the cores), the bare pass's, and their ratio: how many full-screen lit
// passes the frame costs as much as. That ratio holds from machine to machine, and however busy
// the machine is, far better than a frame rate does. Runs uncapped with vsync off; the game steps
// 1/60 s a frame so every run shows the same pictures. --gles draws through an OpenGL ES 3.0
// context, as on a phone.
//
// --view cockpit flies the same path from the driver's seat, the bus carried along it, with the
// dashboard and both mirrors (each mirror draws the scene again into its own picture).
//
// --survey draws every level's road, a view every 10 m looking along it, and measures each: the
// fragments per pixel an occlusion query counts over the frame (what a GPU that spends its frame
// shading pixels pays for), and the processor time per frame in full-screen lit passes. It ranks
// each level's costliest 60 m by fragments and prints the list; the path below is its top.
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "backends/desktop/DesktopRunner.h"
#include "backends/desktop/FrameStats.h"
#include "backends/input/KeyBindings.h"
#include "content/GameContent.h"
#include "content/LevelData.h"
#include "content/SceneCatalog.h"
#include "driving/CameraController.h"
#include "driving/CockpitView.h"
#include "driving/StartAtTheWheel.h"
#include "gameplay/SavedKeys.h"
#include "platform/PlatformServices.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SettingsStore.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SceneWalk.h"
#include "platform/ui/Button.h"
#include "support/BarePass.h"
#include "support/CpuClock.h"
#include "support/OffscreenRun.h"
#include "support/ViewSurvey.h"

namespace {

using br::Vector3;
using Quality = br::GraphicsOptions::Quality;

// The costliest place found by --survey: level 6 from the start of its road, 2.06 fragments a
// pixel, well ahead of level 9 (1.62), 1 (1.59), 7 (1.57) and 3 (1.56), all from their starts,
// where the bus and the first stop fill the view; the truck levels 10 and 4 paint least (1.19).
// Kept here, not picked at each run, so the figures of one build can be set beside another's.
constexpr int kLevel = 6;
constexpr float kPathStart = 0.0f;
constexpr float kPathLength = 60.0f;
constexpr float kEyeHeight = 7.0f;
constexpr float kEyePitch = 12.0f;

// The survey: a view every 10 m, each held four frames (the first settles, the other three are
// timed and counted), after the
// first frames that build the scene's textures; at the bench's own size, since the cost of the
// pixels is what is looked for (at a low resolution the frame's fixed costs would rank the views).
constexpr float kSurveyStep = 10.0f;
constexpr int kSurveySettleFrames = 40;
constexpr int kSurveyFramesPerView = 4;
constexpr int kSurveyWidth = 1280, kSurveyHeight = 720;
constexpr int kSurveyBareFrames = 60;

enum class View { Outside, Cockpit };

struct Options {
    int64_t frames = 900;
    bool survey = false;
    bool gles = false;
    bool bare = true;
    Quality quality = Quality::Medium;
    View view = View::Outside;
    std::string screenshot;
};

struct Named {
    std::string_view name;
    int value;
};
constexpr Named kQualities[] = {{"low", static_cast<int>(Quality::Low)},
                                {"medium", static_cast<int>(Quality::Medium)},
                                {"high", static_cast<int>(Quality::High)}};
constexpr Named kViews[] = {{"outside", static_cast<int>(View::Outside)},
                            {"cockpit", static_cast<int>(View::Cockpit)}};

template <size_t N>
bool pick(const Named (&table)[N], std::string_view word, int& out) {
    for (const Named& n : table)
        if (n.name == word) {
            out = n.value;
            return true;
        }
    return false;
}

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        const bool hasValue = i + 1 < argc;
        int value = 0;
        if (a == "--frames" && hasValue) {
            o.frames = std::atoll(argv[++i]);
        } else if (a == "--survey") {
            o.survey = true;
        } else if (a == "--gles") {
            o.gles = true;
        } else if (a == "--no-bare") {
            o.bare = false;
        } else if (a == "--screenshot" && hasValue) {
            o.screenshot = argv[++i];
        } else if (a == "--graphics" && hasValue && pick(kQualities, argv[i + 1], value)) {
            o.quality = static_cast<Quality>(value);
            ++i;
        } else if (a == "--view" && hasValue && pick(kViews, argv[i + 1], value)) {
            o.view = static_cast<View>(value);
            ++i;
        } else {
            std::fprintf(stderr,
                         "%s: not understood (--frames N, --graphics low|medium|high, "
                         "--view outside|cockpit, --survey, --no-bare, --screenshot FILE, --gles)\n",
                         argv[i]);
            return false;
        }
    }
    return true;
}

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

float yawOf(const Vector3& direction) {
    return glm::degrees(std::atan2(direction.x, direction.z));
}

// What every run does to the scene before its own views: past the objective panel as soon as
// it is up, the rain on, and the quality asked for kept (whatever the game applies at its start).
void commonFrame(br::Engine& e, int64_t n, const br::GraphicsOptions& graphics) {
    if (br::RenderSettings* render = br::RenderSettings::of(e); render && !(render->graphics() == graphics))
        render->setGraphics(graphics);
    if (n < 300)
        if (br::Button* ok = br::KeyBindings::findButton(e, "OkBtn"); ok && ok->interactable()) {
            br::KeyBindings::press(*ok);
            br::KeyBindings::release(*ok, true);
        }
    if (n == 2)
        if (br::SceneObject* env = e.activeScene().findRoot("Environment"))
            if (br::SceneObject* rain = env->findDescendant("RainObj")) rain->setActive(true);
}

// A camera of the bench's own over everything else.
br::Camera& benchCamera(br::Engine& e) {
    br::SceneObject& eye = e.activeScene().createObject("BenchCamera");
    br::Camera& camera = eye.addComponent<br::Camera>();
    camera.setDepth(1000);
    camera.setFarClipPlane(600);
    return camera;
}

void lookAlong(br::Camera& camera, const RoadPoint& p, float sideways, float turn) {
    const Vector3 right{p.direction.z, 0, -p.direction.x};
    camera.transform().setPosition(p.position + right * sideways + Vector3{0, kEyeHeight, 0});
    camera.transform().setEulerAngles({kEyePitch, yawOf(p.direction) + turn, 0});
}

// The driver's seat, once the game shows it: the inside camera's CockpitView, or nullptr.
br::CockpitView* seatInView(br::Engine& e) {
    const br::RenderSettings* render = br::RenderSettings::of(e);
    const br::Camera* eye = render ? render->activeCamera() : nullptr;
    br::CockpitView* seat = eye ? eye->object().getComponentInParent<br::CockpitView>() : nullptr;
    return seat && seat->cockpit ? seat : nullptr;
}

// The driver's seat on the path: the player starts at the wheel, the view is switched to the
// inside camera, and the bus, made kinematic, is carried along the road under it.
class CockpitRide {
  public:
    explicit CockpitRide(const br::Road& road) : m_road(road) {}

    void frame(br::Engine& e, int64_t n, float distance) {
        if (n == 3) e.createObject("StartAtTheWheel").addComponent<br::StartAtTheWheel>();
        br::CockpitView* seat = seatInView(e);
        if (!seat) {
            // A click every few frames, till the camera button has come round to the seat.
            if (n > 10 && n % 4 == 0 && br::CameraController::instance)
                br::CameraController::instance->CamBtnClick();
            return;
        }
        br::SceneObject& bus = seat->object();
        if (!m_carried) {
            if (br::Rigidbody* body = bus.getComponent<br::Rigidbody>()) {
                body->setVelocity({0, 0, 0});
                body->setKinematic(true);
            }
            m_height = bus.transform().position().y - along(m_road, distance).position.y;
            m_carried = true;
        }
        const RoadPoint p = along(m_road, distance);
        bus.transform().setPosition(p.position + Vector3{0, m_height, 0});
        bus.transform().setEulerAngles({0, yawOf(p.direction), 0});
    }

  private:
    const br::Road& m_road;
    bool m_carried = false;
    float m_height = 0;
};

// Processor time of each frame the runner draws, taken at the start of the next.
class FrameCpu {
  public:
    /// Call at the start of every frame; returns the processor milliseconds of the frame before.
    double tick() {
        const double now = br::bench::processCpuSeconds();
        const double ms = m_last < 0 ? 0 : (now - m_last) * 1000.0;
        m_last = now;
        return ms;
    }

  private:
    double m_last = -1;
};

// Fragments that passed the depth test in each frame: an occlusion query over the whole frame,
// ended and read at the start of the next (the frame before has finished by then). Desktop GL
// only: OpenGL ES counts no samples.
class FrameFragments {
  public:
    explicit FrameFragments(bool available) : m_available(available) {}

    /// Call at the start of every frame; returns the fragments of the frame before.
    double tick() {
        if (!m_available) return 0;
        if (!m_query) glGenQueries(1, &m_query);
        GLuint samples = 0;
        if (m_open) {
            glEndQuery(GL_SAMPLES_PASSED);
            glGetQueryObjectuiv(m_query, GL_QUERY_RESULT, &samples);
        }
        glBeginQuery(GL_SAMPLES_PASSED, m_query);
        m_open = true;
        return samples;
    }

  private:
    bool m_available;
    bool m_open = false;
    GLuint m_query = 0;
};

struct LevelRun {
    br::Engine engine;
    br::PlatformServices services{engine};

    LevelRun(const br::GameContent& content, int level, Quality quality) {
        br::registerScenes(engine, content);
        engine.settings().setInt(br::SavedKeys::kLevelNo, level);
        engine.settings().setInt(br::SavedKeys::kGraphics, static_cast<int>(quality));
        engine.loadScene(br::SceneName::kGamePlay);
    }
};

// One level's road, a view every kSurveyStep metres: what each view cost.
std::vector<br::bench::ViewCost> surveyLevel(const br::GameContent& content, const br::LevelData& level,
                                             const Options& o) {
    // The yardstick just before the level, so both are timed on the machine as busy as it is now.
    const br::bench::BarePassFigures bare =
        br::bench::measureBarePass({kSurveyWidth, kSurveyHeight, kSurveyBareFrames, 10, o.gles});
    if (!bare.ok) return {};
    LevelRun run(content, level.number, o.quality);
    const br::GraphicsOptions graphics = br::GraphicsOptions::forQuality(o.quality);
    const float length = br::roadLength(level.road);
    const int views = std::max(1, static_cast<int>(length / kSurveyStep) + 1);
    std::vector<br::bench::ViewCost> frames(
        static_cast<size_t>(kSurveySettleFrames + views * kSurveyFramesPerView + 1));

    br::DesktopRunner runner;
    br::test::runFlatOut(runner, static_cast<int64_t>(frames.size()));
    runner.width = kSurveyWidth;
    runner.height = kSurveyHeight;
    runner.gles = o.gles;
    runner.fixedStep = 1.0 / 60.0;
    br::Camera* camera = nullptr;
    FrameCpu cpu;
    FrameFragments fragments(!o.gles);
    const double pixels = static_cast<double>(kSurveyWidth) * kSurveyHeight;
    runner.beforeFrame = [&](br::Engine& e, int64_t n) {
        const double ms = cpu.tick();
        const double painted = fragments.tick();
        if (n > 0) frames[static_cast<size_t>(n - 1)] = {ms, 0, painted / pixels};
        commonFrame(e, n, graphics);
        if (n == 2) camera = &benchCamera(e);
        if (!camera) return;
        const int view =
            std::clamp(static_cast<int>((n - kSurveySettleFrames) / kSurveyFramesPerView), 0, views - 1);
        lookAlong(*camera, along(level.road, static_cast<float>(view) * kSurveyStep), 0, 0);
    };
    if (runner.run(run.engine) != 0) return {};

    std::vector<br::bench::ViewCost> costs;
    for (int v = 0; v < views; ++v) {
        const size_t first = static_cast<size_t>(kSurveySettleFrames + v * kSurveyFramesPerView);
        // The mean over the timed frames: the GPU's work of one frame partly lands in the next
        // one's time, so a single frame can read low.
        br::bench::ViewCost c;
        for (int k = 1; k < kSurveyFramesPerView; ++k)
            c.cpuMs += frames[first + static_cast<size_t>(k)].cpuMs / (kSurveyFramesPerView - 1);
        c.fragmentsPerPixel = frames[first + kSurveyFramesPerView - 1].fragmentsPerPixel;
        c.passes = br::bench::fullScreenPasses(c.cpuMs, bare.cpuMedianMs);
        costs.push_back(c);
    }
    return costs;
}

int survey(const br::GameContent& content, const Options& o) {
    // The views are ranked by the fragments they paint, which are the same every run; their
    // times, in passes, are printed beside as a check, but on a shared machine they wander by a
    // third from run to run, more than most levels differ. Two rounds, the second in the reverse
    // order of levels, keep each view's fewer passes: what comes first in a process (the GPU
    // driver building its shader variants) then weighs on no level more than another.
    const size_t levels = content.levels.size();
    std::vector<std::vector<br::bench::ViewCost>> costs(levels);
    for (int round = 0; round < 2; ++round)
        for (size_t k = 0; k < levels; ++k) {
            const size_t i = round == 0 ? k : levels - 1 - k;
            const br::LevelData& level = content.levels[i];
            const std::vector<br::bench::ViewCost> drawn = surveyLevel(content, level, o);
            if (drawn.empty()) {
                std::fprintf(stderr, "level %d could not be drawn\n", level.number);
                return 3;
            }
            if (costs[i].empty()) costs[i] = drawn;
            for (size_t v = 0; v < drawn.size() && v < costs[i].size(); ++v)
                if (drawn[v].passes < costs[i][v].passes) {
                    costs[i][v].cpuMs = drawn[v].cpuMs;
                    costs[i][v].passes = drawn[v].passes;
                }
            std::fprintf(stderr, "level %d surveyed: %zu views\n", level.number, drawn.size());
        }

    const size_t viewsPerPath = static_cast<size_t>(kPathLength / kSurveyStep) + 1;
    std::vector<br::bench::PlaceCost> places;
    for (size_t i = 0; i < levels; ++i) {
        const br::bench::Stretch s = br::bench::costliestStretch(costs[i], viewsPerPath);
        const double n = static_cast<double>(std::min(viewsPerPath, costs[i].size()));
        places.push_back({content.levels[i].number,
                          static_cast<float>(s.first) * kSurveyStep,
                          {s.total.cpuMs / n, s.total.passes / n, s.total.fragmentsPerPixel / n}});
    }
    br::bench::rankByCost(places);
    std::printf("costliest %.0f m of each level's road, %dx%d, views every %.0f m looking along it:\n%s",
                static_cast<double>(kPathLength), kSurveyWidth, kSurveyHeight,
                static_cast<double>(kSurveyStep), br::bench::describe(places).c_str());
    std::printf("chosen path: level %d from %.0f m, %.0f m long\n", places.front().level,
                static_cast<double>(places.front().at), static_cast<double>(kPathLength));
    return 0;
}

int bench(const br::GameContent& content, const Options& o) {
    // The yardstick first, in a window of its own that is closed again before the game's opens.
    br::bench::BarePassFigures bare;
    if (o.bare) {
        br::bench::BarePassOptions bareOptions;
        bareOptions.gles = o.gles;
        bare = br::bench::measureBarePass(bareOptions);
        std::printf("%s\n", br::bench::describe(bare).c_str());
    }

    LevelRun run(content, kLevel, o.quality);
    const br::GraphicsOptions graphics = br::GraphicsOptions::forQuality(o.quality);
    const br::Road road = content.level(kLevel).road;

    br::DesktopRunner runner;
    br::test::runFlatOut(runner, o.frames);
    runner.gles = o.gles;
    runner.fixedStep = 1.0 / 60.0;
    runner.printStats = true;
    runner.screenshot = o.screenshot;
    br::Camera* camera = nullptr;
    CockpitRide ride(road);
    FrameCpu cpu;
    br::FrameStats frameCpu;
    runner.beforeFrame = [&](br::Engine& e, int64_t n) {
        // The runner's own figures start after its first 30 frames, which build the GPU's objects.
        const double ms = cpu.tick();
        if (n > 31) frameCpu.add(ms);
        commonFrame(e, n, graphics);
        // Down the road and back, swaying a little from side to side.
        const double cycle = 600.0;
        const double phase = std::fmod(static_cast<double>(n), cycle) / cycle;
        const float t = static_cast<float>(phase < 0.5 ? phase * 2 : 2 - phase * 2);
        const float distance = kPathStart + t * kPathLength;
        if (o.view == View::Cockpit) {
            ride.frame(e, n, distance);
            return;
        }
        if (n == 2) camera = &benchCamera(e);
        if (!camera) return;
        const float sway = std::sin(static_cast<float>(n) * 0.02f);
        lookAlong(*camera, along(road, distance), sway * 2.0f, sway * 12.0f);
    };
    const int code = runner.run(run.engine);
    if (code != 0) return code;
    if (o.view == View::Cockpit && !seatInView(run.engine)) {
        std::fprintf(stderr, "the driver's seat never came into view\n");
        return 4;
    }
    const char* quality = kQualities[static_cast<int>(o.quality)].name.data();
    std::printf("view %s, graphics %s: processor %.2f ms/frame (median of %zu frames)",
                kViews[static_cast<int>(o.view)].name.data(), quality, frameCpu.percentile(50),
                frameCpu.count());
    if (bare.ok)
        std::printf(" | bare pass %.2f ms/frame | full-screen lit passes = %.2f / %.2f = %.1f"
                    " | of pixel work (first pass %.2f, each further %.2f) = %.1f",
                    bare.cpuMedianMs, frameCpu.percentile(50), bare.cpuMedianMs,
                    br::bench::fullScreenPasses(frameCpu.percentile(50), bare.cpuMedianMs), bare.cpuMedianMs,
                    bare.cpuPerLayerMs, br::bench::passesOfPixelWork(frameCpu.percentile(50), bare));
    std::printf("\n");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) return 2;
    br::Log::setEcho(false);

    static auto content = br::loadGameContent(br::defaultAssetsDir());
    if (!content.ok()) {
        std::fprintf(stderr, "the game's data files do not load:\n%s", content.errorText().c_str());
        return 2;
    }
    return options.survey ? survey(content.value(), options) : bench(content.value(), options);
}
