#pragma once

#include "app/FrontEnd.h"

namespace br {

/// The desktop's front end: the SDL2 window with the GL renderer, sound and input.
class DesktopFrontEnd final : public FrontEnd {
  public:
    std::optional<int> runWindowed(GameRun& run) override;
    void showMessage(const std::string& title, const std::string& text) override;
};

}  // namespace br
