#pragma once

#include <cstdint>
#include <string>

namespace br {

class Engine;

/// A hash of the world state that decides how a run goes on: the active scene's name, the game
/// time, the time scale, every key of the settings store, and every rigid body (kept-alive ones
/// too, switched off or not) with its place in the hierarchy, world position, rotation, velocity
/// and angular velocity, each rounded to a fixed precision (millimetres, 1e-4 of a quaternion,
/// mm/s, 0.01 degrees per second, 0.1 ms).
///
/// The same build on the same machine, with the same seed and the same input, gives the same
/// hash. Nothing is promised across machines or compilers: floating-point results may differ in
/// their last bits there, and a rounding step turns that into a different hash.
class StateHash {
  public:
    static uint64_t of(Engine& engine);
    /// The hash as 16 lower-case hex digits.
    static std::string text(uint64_t hash);
};

}  // namespace br
