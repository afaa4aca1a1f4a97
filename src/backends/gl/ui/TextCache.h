#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "backends/gl/GlTexture.h"
#include "backends/gl/ui/Font.h"

namespace br {

/// Renders UI text with the game's font into textures and keeps them while they are in use.
/// Text is drawn white so the label's colour tints it.
class TextCache {
  public:
    TextCache();
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    /// Takes the font from the bytes of its .ttf file (the backend reads them where its files
    /// are); false, with one error logged, when there are none or they are no font: texts are then
    /// skipped.
    bool init(std::string fontBytes);
    /// The texture of `text` at `pixelSize`, wrapped at `wrapPixels` (0: one line); nullptr for
    /// empty text or without a font.
    const GlTexture* get(const std::string& text, int pixelSize, int wrapPixels = 0);
    /// Width in pixels of `text` on one line at `pixelSize`.
    int measure(const std::string& text, int pixelSize);
    /// Drops textures not used for a while; call once a frame.
    void endFrame();
    /// The GL context was lost: forgets the text textures without calling GL; texts are
    /// rendered again as they are next drawn.
    void contextLost();
    size_t size() const { return m_entries.size(); }

  private:
    struct Entry {
        std::unique_ptr<GlTexture> texture;
        int64_t lastUsed = 0;
    };
    Font m_font;
    std::map<std::tuple<std::string, int, int>, Entry> m_entries;
    int64_t m_frame = 0;
};

}  // namespace br
