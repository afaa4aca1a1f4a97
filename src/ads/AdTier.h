#pragma once

namespace br {

/// Every ad format is loaded from three ad units, the best paying first. Unscoped so that a tier
/// indexes the per-tier tables directly; a class brings the names in with `using enum adtier::Tier`.
namespace adtier {
enum Tier { kHigh = 0, kMedium = 1, kLow = 2 };
}  // namespace adtier

}  // namespace br
