#pragma once

#include <string>

#include "platform/vehicle/VehicleInput.h"

namespace br {

/// The game's extension of the bus input component: chooses the steering source from the
/// driving scheme (buttons, or the on-screen wheel), lets a keyboard or game controller steer on
/// the desktop, and handles the reset key.
class BusInput : public VehicleInput {
  public:
    /// The device's steering axis, read off a phone.
    std::string steeringAxis = "Horizontal";

  protected:
    void frameInput() override;
    void readInput() override;
    bool reverseKeyHeld() const override;

  private:
    /// The device axis steered during the last step; when it lets go, steering returns to 0 once.
    bool m_axisSteering = false;
};

}  // namespace br
