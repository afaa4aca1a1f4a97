#pragma once

namespace br {

class Scene;
struct GameContent;

/// Builds the gameplay scene as a scene editor would hold it: every object the controllers
/// expect, with their references wired and their fields set. Level and bus data come from the
/// game's content files; the level played is chosen by the gameplay controller at start.
class GamePlayScene {
  public:
    static void build(Scene& scene, const GameContent& content);

    /// Names of the HUD buttons a keyboard or controller presses too.
    static constexpr const char* kRaceButton = "RaceBtn";
    static constexpr const char* kBrakeButton = "BrakeBtn";
    static constexpr const char* kReverseButton = "ReverseBtn";
    static constexpr const char* kLeftButton = "LeftBtn";
    static constexpr const char* kRightButton = "RightBtn";
    static constexpr const char* kHornButton = "HornBtn";
    static constexpr const char* kCameraButton = "CameraBtn";
    static constexpr const char* kFastForwardButton = "FastForwardBtn";
    static constexpr const char* kPauseButton = "PauseBtn";
    static constexpr const char* kButtonSchemeButton = "ButtonSchemeBtn";
    /// The animal truck's driving buttons.
    static constexpr const char* kTruckGasButton = "TruckGas";
    static constexpr const char* kTruckBrakeButton = "TruckBrake";
    static constexpr const char* kTruckLeftButton = "TruckLeft";
    static constexpr const char* kTruckRightButton = "TruckRight";
};

}  // namespace br
