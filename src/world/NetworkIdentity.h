#pragma once

namespace br {

/// Kept for scenes that carry it; a single-player game has nothing to identify.
class NetworkIdentity {};

}  // namespace br
