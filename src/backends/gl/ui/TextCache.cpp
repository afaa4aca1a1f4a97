#include "backends/gl/ui/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/core/Log.h"

namespace br {

namespace {
constexpr const char* kFontFaces[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                      "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
// Textures unused for this many frames are dropped (objective texts type out a letter a frame).
// Texts not drawn for this many frames give their texture back. Short, because a text that
// changes every frame (the objective typing out, the speedometer) leaves one texture per frame.
constexpr int64_t kKeepFrames = 10;
}  // namespace

TextCache::TextCache() = default;

TextCache::~TextCache() {
    m_entries.clear();
    for (auto& [size, f] : m_fonts)
        TTF_CloseFont(f);
    if (m_ready) TTF_Quit();
}

bool TextCache::init() {
    if (TTF_Init() != 0) {
        Log::error(std::string("TEXT: the font renderer did not start: ") + TTF_GetError());
        return false;
    }
    for (const char* path : kFontFaces)
        if (std::filesystem::exists(path)) {
            m_fontPath = path;
            break;
        }
    m_ready = true;
    if (m_fontPath.empty()) Log::error("TEXT: no DejaVu Sans font found; texts are not drawn");
    return !m_fontPath.empty();
}

TTF_Font* TextCache::font(int pixelSize) {
    if (m_fontPath.empty()) return nullptr;
    pixelSize = std::clamp(pixelSize, 4, 256);
    auto it = m_fonts.find(pixelSize);
    if (it != m_fonts.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(m_fontPath.c_str(), pixelSize);
    if (!f) Log::error(std::string("TEXT: cannot open the font: ") + TTF_GetError());
    m_fonts[pixelSize] = f;
    return f;
}

int TextCache::measure(const std::string& text, int pixelSize) {
    TTF_Font* f = font(pixelSize);
    int w = 0, h = 0;
    if (f && !text.empty()) TTF_SizeUTF8(f, text.c_str(), &w, &h);
    return w;
}

const GlTexture* TextCache::get(const std::string& text, int pixelSize, int wrapPixels) {
    if (text.empty()) return nullptr;
    const auto key = std::make_tuple(text, pixelSize, wrapPixels);
    auto it = m_entries.find(key);
    if (it != m_entries.end()) {
        it->second.lastUsed = m_frame;
        return it->second.texture.get();
    }
    TTF_Font* f = font(pixelSize);
    if (!f) return nullptr;
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* rendered = wrapPixels > 0 ? TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white,
                                                                            static_cast<Uint32>(wrapPixels))
                                           : TTF_RenderUTF8_Blended(f, text.c_str(), white);
    if (!rendered) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) return nullptr;
    // Rows may be padded; copy them tight for the upload.
    std::vector<uint8_t> pixels(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h) * 4);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&pixels[static_cast<size_t>(y) * static_cast<size_t>(rgba->w) * 4],
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    Entry e;
    e.texture = std::make_unique<GlTexture>(rgba->w, rgba->h, pixels.data(), false, false);
    e.lastUsed = m_frame;
    SDL_FreeSurface(rgba);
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
