#pragma once

namespace br {

class Scene;
class SceneObject;
class UiFactory;
class VehicleSelectionController;
struct GameContent;

/// The garage of the main menu: its panel (with the controller) and its 3D showroom of the buses
/// of the fleet, wired to each other.
class GarageBuilder {
  public:
    struct Built {
        SceneObject* panel = nullptr;
        SceneObject* showroom = nullptr;
        VehicleSelectionController* controller = nullptr;
    };
    static Built build(Scene& scene, UiFactory& ui, SceneObject* canvas, const GameContent& content);

    /// Metres per second the showroom buses drive at.
    static constexpr float kDriveSpeed = 16;
};

}  // namespace br
