/*
 * Folds the world state into one running 64-bit hash. `StateHash::of` feeds the scene name, clocks
 * and settings, then `addBodies` walks both scenes depth first. Every field ends in `Fnv::byte`,
 * where each step depends on the one before, so adding, dropping or reordering a field changes the
 * result.
 */
#include "platform/replay/StateHash.h"

#include <cmath>
#include <cstdio>
#include <string_view>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SettingsStore.h"
#include "platform/physics/Rigidbody.h"

namespace br {

namespace {

// FNV-1a over a stream of fixed-width integers and length-prefixed strings, so that no two
// different streams of fields read the same.
class Fnv {
  public:
    // Shifts out the lowest byte first, so the machine's byte order does not matter: 258 feeds 2,
    // 1, then six zeros.
    void add(int64_t v) {
        for (int i = 0; i < 8; ++i)
            byte(static_cast<uint8_t>(static_cast<uint64_t>(v) >> (8 * i)));
    }
    void add(std::string_view s) {
        add(static_cast<int64_t>(s.size()));
        for (char c : s)
            byte(static_cast<uint8_t>(c));
    }
    // A value rounded to steps of `unit` (half away from zero), so only its rounded value counts.
    void add(double v, double unit) {
        // `llround` has no defined result for NaN or infinity, so these go in as words.
        if (!std::isfinite(v)) {
            add(std::string_view(std::isnan(v) ? "nan" : v > 0 ? "+inf" : "-inf"));
            return;
        }
        // With a unit of 0.001, 1.2344 feeds 1234 and 1.2346 feeds 1235.
        add(static_cast<int64_t>(std::llround(v / unit)));
    }
    void add(const Vector3& v, double unit) {
        add(v.x, unit);
        add(v.y, unit);
        add(v.z, unit);
    }
    uint64_t value() const { return m_hash; }

  private:
    void byte(uint8_t b) {
        m_hash ^= b;
        m_hash *= 0x100000001b3ull;
    }
    uint64_t m_hash = 0xcbf29ce484222325ull;
};

constexpr double kMetres = 1e-3;
constexpr double kQuaternion = 1e-4;
constexpr double kSpeed = 1e-3;
constexpr double kSpin = 1e-2;
constexpr double kSeconds = 1e-4;

// Object names build the path: a body on Wheel under root Car goes in as "/Car/Wheel", or
// "(kept)/Car/Wheel" from the kept-alive scene. An object without a body adds nothing itself, but
// its name stays in its children's paths and they are still searched.
void addBodies(Fnv& h, const SceneObject& object, const std::string& path) {
    const std::string here = path + "/" + object.name();
    for (Rigidbody* body : object.getComponents<Rigidbody>()) {
        h.add(std::string_view(here));
        h.add(static_cast<int64_t>(body->isActiveAndEnabled()));
        h.add(object.transform().position(), kMetres);
        Quaternion q = object.transform().rotation();
        // q and -q are the same turn: keep the one with w >= 0.
        if (q.w < 0) q = -q;
        h.add(q.x, kQuaternion);
        h.add(q.y, kQuaternion);
        h.add(q.z, kQuaternion);
        h.add(q.w, kQuaternion);
        h.add(body->velocity(), kSpeed);
        h.add(body->angularVelocity(), kSpin);
    }
    for (size_t i = 0; i < object.childCount(); ++i)
        addBodies(h, *object.child(i), here);
}

}  // namespace

uint64_t StateHash::of(Engine& engine) {
    Fnv h;
    h.add(std::string_view(engine.activeScene().name()));
    h.add(engine.time().gameTime, kSeconds);
    h.add(engine.time().timeScale, kSeconds);
    // Pairs go in as the container yields them, so its order counts too.
    for (const auto& [key, value] : engine.settings().values()) {
        h.add(std::string_view(key));
        h.add(static_cast<int64_t>(value));
    }
    for (const Scene* scene : {&engine.activeScene(), &engine.keepAliveScene()})
        for (size_t i = 0; i < scene->rootCount(); ++i)
            addBodies(h, scene->root(i), scene == &engine.activeScene() ? "" : "(kept)");
    return h.value();
}

std::string StateHash::text(uint64_t hash) {
    // Sixteen digits and the closing null.
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(hash));
    return out;
}

}  // namespace br
