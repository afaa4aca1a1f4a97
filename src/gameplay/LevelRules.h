#pragma once

namespace br {

/// Number of levels the game has; level numbers run from kFirstLevel to kLastLevel. Every per-level
/// table of the gameplay scene has one entry per level.
inline constexpr int kLevelCount = 10;
inline constexpr int kFirstLevel = 1;
inline constexpr int kLastLevel = kFirstLevel + kLevelCount - 1;

/// Which vehicle a level is played with.
enum class LevelKind { Bus, AnimalTruck };

/// What a level number implies, whatever its file says. The controllers read these; the level loader
/// checks each file against them, so a file cannot contradict the game.
struct LevelRules {
    LevelKind kind = LevelKind::Bus;
    /// The desert props (cacti, rocks, dunes) are shown.
    bool desertProps = false;
    /// The sandstorm look: grey sky, sand in the air, and the inside view's sandstorm effect.
    bool sandstorm = false;
    /// The bus level has a cut scene started by a trigger on the route.
    bool triggeredCutScene = false;
    /// The level's triggered cut scene ends by revealing a checkpoint and its arrow.
    bool revealsCheckpointAfterCutScene = false;
    /// The cut-scene object stays on after its triggered cut scene (what it shows stays in place).
    bool keepsCutSceneObject = false;
    /// The on-foot orbit camera switches its first child (its extra look) on.
    bool orbitCameraLook = false;
};

/// True for a level number the game has.
constexpr bool isLevel(int number) {
    return number >= kFirstLevel && number <= kLastLevel;
}

/// Rules of level `number`; a number outside the game's levels gets the plain bus-level rules.
constexpr LevelRules levelRules(int number) {
    LevelRules rules;
    if (!isLevel(number)) return rules;
    rules.kind = (number == 4 || number == 10) ? LevelKind::AnimalTruck : LevelKind::Bus;
    rules.desertProps = number == 1 || number == 3 || number == 5 || number == 7;
    rules.sandstorm = number == 6;
    rules.triggeredCutScene = number == 6 || number == 7 || number == 9;
    rules.revealsCheckpointAfterCutScene = number == 6;
    rules.keepsCutSceneObject = number == 6 || number == 7 || number == 9;
    rules.orbitCameraLook = number == 10;
    return rules;
}

/// True on the animal-truck levels.
constexpr bool isTruckLevel(int number) {
    return levelRules(number).kind == LevelKind::AnimalTruck;
}

}  // namespace br
