#pragma once

#include "autoplay/Autopilot.h"
#include "autoplay/AutopilotPlan.h"

namespace br {

class Engine;
struct GameContent;
struct LevelData;

/// Hands the autopilot what a player knows of the levels (their roads, marked stops and pens, from
/// the level files) and the names of the HUD buttons it presses.
class AutopilotSetup {
  public:
    /// The plan of a level: its road, its water, and on a bus level its stops in order with the
    /// final stop last, on a truck level its two pens.
    static AutopilotPlan planFor(const LevelData& level);
    /// A kept-alive autopilot with the plans of every level; it plays each gameplay scene
    /// that starts. `content` need not outlive the call.
    static Autopilot& create(Engine& engine, const GameContent& content, AutopilotGoal goal);
    /// Name of the kept-alive object.
    static constexpr const char* kObjectName = "Autopilot";
};

}  // namespace br
