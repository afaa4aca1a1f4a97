#include "backends/gl/ui/TextCache.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace br {

namespace {
// Texts not drawn for this many frames give their texture back. Short, because a text that
// changes every frame (the objective typing out, the speedometer) leaves one texture per frame.
constexpr int64_t kKeepFrames = 10;
}  // namespace

TextCache::TextCache() = default;

TextCache::~TextCache() = default;

bool TextCache::init(std::string fontBytes) {
    if (fontBytes.empty()) {
        Log::error("TEXT: no font found; texts are not drawn");
        return false;
    }
    if (!m_font.load(std::move(fontBytes))) {
        Log::error("TEXT: the font file is not a TrueType font; texts are not drawn");
        return false;
    }
    return true;
}

int TextCache::measure(const std::string& text, int pixelSize) {
    return m_font.measure(text, pixelSize);
}

const GlTexture* TextCache::get(const std::string& text, int pixelSize, int wrapPixels) {
    if (text.empty() || !m_font.loaded()) return nullptr;
    const auto key = std::make_tuple(text, pixelSize, wrapPixels);
    auto it = m_entries.find(key);
    if (it != m_entries.end()) {
        it->second.lastUsed = m_frame;
        return it->second.texture.get();
    }
    const Pixmap image = m_font.render(text, pixelSize, wrapPixels);
    if (image.empty()) return nullptr;
    Entry e;
    e.texture = std::make_unique<GlTexture>(image, false, false);
    e.lastUsed = m_frame;
    return m_entries.emplace(key, std::move(e)).first->second.texture.get();
}

void TextCache::contextLost() {
    for (auto& [key, entry] : m_entries)
        entry.texture->abandon();
    m_entries.clear();
}

void TextCache::endFrame() {
    ++m_frame;
    std::erase_if(m_entries, [this](const auto& kv) { return m_frame - kv.second.lastUsed > kKeepFrames; });
}

}  // namespace br
