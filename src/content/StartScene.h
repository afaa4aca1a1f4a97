#pragma once

namespace br {

class Scene;
struct GameContent;

/// The start scene, first of every run: the splash and the start-scene controller, which loads
/// the main menu behind a tap-to-continue button (or straight away with no network).
class StartScene {
  public:
    static void build(Scene& scene, const GameContent& content);
    /// Name of the tap-to-continue button.
    static constexpr const char* kTapButton = "TapToContinue";
};

}  // namespace br
