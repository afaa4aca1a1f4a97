#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace br {

class VehicleInput;
class TruckMobileControls;

/// Receives the presses of the driving HUD and writes them into the bus input component; switches
/// between the button scheme and the steering-wheel scheme.
class GameControl : public Component {
  public:
    /// Input component of the bus being driven (set by setDefaultControls).
    Ref<VehicleInput> vehiclecontrols;
    /// The bus's "backlights" child; may be absent.
    Ref<SceneObject> backlights;
    /// Indicator lights; no operation uses them.
    std::vector<Ref<SceneObject>> carsignals;
    /// HUD group of the left and right steering buttons.
    Ref<SceneObject> steercontrols;
    /// HUD group of the steering wheel.
    Ref<SceneObject> steerWheelUI;
    /// The truck's own controls (levels 4 and 10).
    Ref<TruckMobileControls> mobileButtons;

    static inline Ref<GameControl> instance;

    void onWake() override;
    void onFirstFrame() override;

    void SteeringControl();
    void ButtonControl();
    void setDefaultControls(SceneObject* obj);

    void RaceButtonPressed();
    void RaceButtonReleased();
    void ReverseButtonPressed();
    void ReverseButtonReleased();
    void BreakButtonPressed();
    void BreakButtonReleased();
    void LeftButtonPressed();
    void LeftButtonReleased();
    void RightButtonPressed();
    void RightButtonReleased();
    /// Lets go of every driving button but the brake; the brake lights go off.
    void btnsReleased();

  private:
    bool onTruckLevel() const;
    void lights(bool on);
};

}  // namespace br
