#pragma once

#include "platform/render/VehicleLook.h"

namespace br {

class BusInput;
class Scene;
class SceneObject;
struct BusEntry;
struct BusTuning;
struct VehicleTuning;

/// Builds one player bus of the fleet: the chassis with its vehicle, input and body collider,
/// and the children the controllers find by name: "campos" (six camera anchors; 1 is the
/// inside camera), "Audio" (the engine sound), "backlights", the door animators, seat paths, a
/// driver, the interior steering-wheel model and the weather and sandstorm effects inside.
class BusBuilder {
  public:
    static SceneObject& build(Scene& scene, SceneObject* parent, int busIndex, const BusEntry& model);
    /// The bus's painted model alone ("Body", standing on its parent's origin): the same look in
    /// the garage's showroom as on the road.
    static SceneObject& body(Scene& scene, SceneObject* parent, int busIndex, const BusEntry& model);
    /// The physics tuning of a vehicle from its fleet entry (a bus's, or the truck's). A bus's
    /// handbrake holds every wheel; the truck's only the rear ones.
    static VehicleTuning tuningFor(const BusTuning& tuning, bool handbrakeOnEveryWheel = true);
    /// The bus input's feel from the fleet entry: how the steering buttons turn the wheels and how
    /// the brake builds up.
    static void fitInput(BusInput& input, const BusTuning& tuning);
    /// How the body is drawn, from its fleet entry: size, colours, shape and where its wheels
    /// turn; its destination displays show `routeNumber` (0: blank).
    static VehicleLook lookOf(const BusEntry& model, int routeNumber = 0);
    /// How opaque the window glass is (its colour is the fleet entry's window colour).
    static constexpr float kGlassOpacity = 0.55f;
};

}  // namespace br
