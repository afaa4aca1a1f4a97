#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/vehicle/Vehicle.h"

namespace br {

class SceneObject;

/// How the player steers the truck on a phone.
enum class MobileControlMode { TouchButtons = 0, Tilt = 1, SteeringWheel = 2, Joystick = 3 };

/// On-screen buttons the truck's controls have; the UI binds each button's press and release.
enum class MobileButton { Gas, Brake, Left, Right, Handbrake };

/// The truck's own mobile controls, feeding the Vehicle on the same object (or `vehicle`).
/// Pedals (gas, brake, handbrake buttons) work in every mode; steering comes from the left and
/// right buttons, the device tilt, the on-screen wheel or the joystick, as the mode says. The
/// brake pedal brakes while rolling forwards and reverses once nearly stopped.
/// Each mode shows its own UI group and hides the others'.
class TruckMobileControls : public Component {
  public:
    /// The vehicle driven; taken from the own object when empty.
    Ref<Vehicle> vehicle;
    /// UI groups per steering mode (any may be empty): left/right buttons, wheel, joystick.
    Ref<SceneObject> touchButtonsUI;
    Ref<SceneObject> steeringWheelUI;
    Ref<SceneObject> joystickUI;
    /// Device tilt as a steering fraction, −1 … +1 (the backend writes it from the sensor).
    float tiltInput = 0;
    /// The on-screen wheel's value, −1 … +1 (the wheel widget writes it).
    float steeringWheelInput = 0;
    /// The joystick: x steers, y > 0 drives, y < 0 brakes or reverses; each −1 … +1.
    Vector2 joystickInput{0, 0};
    /// How fast button steering moves towards full lock and back, per second.
    float buttonSteerSpeed = 3;
    /// Below this forward speed (m/s) the brake pedal drives backwards instead.
    float reverseBelowSpeed = 0.5f;

    /// Sets the mode from its number: 0 buttons, 1 tilt, 2 wheel, 3 joystick; others ignored.
    void setMobileControlMode(int mode);
    MobileControlMode mode() const { return m_mode; }

    void press(MobileButton button) { setButton(button, true); }
    void release(MobileButton button) { setButton(button, false); }
    void setButton(MobileButton button, bool pressed);
    bool pressed(MobileButton button) const;
    /// Lets go of every button (a panel covered the controls).
    void releaseAll();

    /// The demands handed to the vehicle at the last physics step.
    const VehicleDemands& lastDemands() const { return m_last; }

    void onSwitchOn() override;
    void onPhysicsStep() override;

  private:
    void showModeUi();
    float steering(float dt);

    MobileControlMode m_mode = MobileControlMode::TouchButtons;
    bool m_buttons[5] = {false, false, false, false, false};
    float m_buttonSteer = 0;
    VehicleDemands m_last;
};

}  // namespace br
