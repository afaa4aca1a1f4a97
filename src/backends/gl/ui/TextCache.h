#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "backends/gl/GlTexture.h"

typedef struct _TTF_Font TTF_Font;

namespace br {

/// Renders UI text with the game's font into textures and keeps them while they are in use.
/// Text is drawn white so the label's colour tints it.
class TextCache {
  public:
    TextCache();
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    /// Opens the font; false (and text is skipped) when neither the bold nor the regular face is found.
    bool init();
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
    TTF_Font* font(int pixelSize);
    struct Entry {
        std::unique_ptr<GlTexture> texture;
        int64_t lastUsed = 0;
    };
    std::string m_fontPath;
    std::map<int, TTF_Font*> m_fonts;
    std::map<std::tuple<std::string, int, int>, Entry> m_entries;
    int64_t m_frame = 0;
    bool m_ready = false;
};

}  // namespace br
