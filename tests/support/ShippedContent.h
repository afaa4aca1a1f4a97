#pragma once

#include "content/GameContent.h"

namespace br::test {

/// The game's shipped data files, read once per test run. Tests that build real scenes use it;
/// `shippedContentLoads()` lets them fail with the loader's message instead of crashing.
inline const ContentResult<GameContent>& shippedContentResult() {
    static const ContentResult<GameContent> loaded = loadGameContent(defaultAssetsDir());
    return loaded;
}
inline bool shippedContentLoads() {
    return shippedContentResult().ok();
}
inline const GameContent& shippedContent() {
    return shippedContentResult().value();
}

}  // namespace br::test
