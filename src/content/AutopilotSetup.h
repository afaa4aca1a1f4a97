#pragma once

#include "gameplay/Autopilot.h"
#include "gameplay/AutopilotPlan.h"

namespace br {

class Engine;
struct GameContent;
struct LevelData;

/// Hands the autopilot what a player knows of the levels (their roads and marked stops, from the
/// level files) and the names of the HUD buttons it presses.
class AutopilotSetup {
  public:
    /// The plan of a bus level: its road, its stops in order with the final stop last, its water.
    static AutopilotPlan planFor(const LevelData& level);
    /// A kept-alive autopilot with the plans of every bus level; it plays each gameplay scene
    /// that starts. `content` need not outlive the call.
    static Autopilot& create(Engine& engine, const GameContent& content, AutopilotGoal goal);
    /// Name of the kept-alive object.
    static constexpr const char* kObjectName = "Autopilot";
};

}  // namespace br
