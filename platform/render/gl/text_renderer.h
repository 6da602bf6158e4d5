#pragma once
// Text runs rasterised with SDL_ttf into coverage textures (the red channel), cached by text,
// size, box and style with a least-recently-used bound, so colour changes and steady frames never
// rasterise again. Past a byte budget, texts not drawn for a while go too: a counter's old values
// (a score drawn for a fifth of a second each) are never asked for again. Each character is drawn
// with the first font that has it (VL PGothic alone covers Latin, Turkish and Japanese; DejaVu
// Sans + Noto Sans CJK otherwise). Lines wrap at spaces and between CJK characters to the box's
// width, and the size shrinks until the block fits the box.
#include "platform/render/gl/gl_counters.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/ui/label.h"

typedef struct _TTF_Font TTF_Font;

namespace vt::gl {

struct TextImage {
    GLuint texture = 0;
    int width = 0, height = 0;  // pixels; rows from the top (v = 0 is the top row)
    int pixelSize = 0;          // the size it was drawn at after fitting
    int lineCount = 0;          // lines after wrapping to the box's width
    std::vector<uint8_t> coverage;  // the texture's pixels, kept to make the outline from
    // The smallest rectangle holding every covered pixel (rows from the top); empty for blank
    // text. Only it is drawn: the line's room above and below the glyphs would be blended for
    // nothing.
    int inkX = 0, inkY = 0, inkWidth = 0, inkHeight = 0;
    // The text with its outline (the coverage grown by outlinePixels on every side), made on
    // first use: red is the text, green the outline.
    mutable GLuint outline = 0;
    mutable int outlinePixels = 0;
};

struct TextRequest {
    std::string_view text;
    int pixelSize = 32;
    int boxWidth = 0, boxHeight = 0;  // 0: no limit on that side
    TextAlignment alignment = TextAlignment::Centre;
    bool bold = false;
};

class TextRenderer {
public:
    static constexpr std::size_t kMaxCached = 256;
    // Frames a text may go undrawn before it counts as stale (two seconds at 60 Hz).
    static constexpr uint64_t kStaleFrames = 120;

    explicit TextRenderer(std::vector<std::string> fontFiles);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    bool available() const { return !fonts_.empty(); }
    // Null for empty text or when no font could be opened.
    const TextImage* get(const TextRequest& request);
    // The text and its outline in one texture, (width + 2 pixels) x (height + 2 pixels): red the
    // text's coverage, green the outline's; drawn as one blended quad, not a copy per direction
    // and then the text again.
    GLuint outlineOf(const TextImage& image, int pixels);
    std::size_t cachedCount() const { return count_; }
    std::size_t rasterisedCount() const { return rasterised_; }
    // Bytes of pixels the cache holds: each text's own copy, its texture and its outline's.
    std::size_t heldBytes() const { return bytes_; }
    // While more than this is held, stale texts go, the longest undrawn first. Texts drawn in the
    // last kStaleFrames frames always stay, so a screen full of text never rasterises it again.
    void setKeptBytes(std::size_t bytes) { keptBytes_ = bytes; }
    // Once per frame, after the frame's texts were asked for.
    void endFrame();

private:
    struct Entry {
        int pixelSize, boxWidth, boxHeight;
        TextAlignment alignment;
        bool bold;
        TextImage image;
        uint64_t lastUsed;
        uint64_t lastFrame;
    };
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    struct Layout;
    void layout(const std::u32string& text, int pixelSize, int boxWidth, bool bold, Layout& out);
    TextImage rasterise(const TextRequest& request);
    using Cache = std::unordered_map<std::string, std::vector<Entry>, Hash, std::equal_to<>>;
    // The least recently asked-for text (of the stale ones only, if so); false: none.
    bool evictOldest(bool staleOnly = false);
    void evict(Cache::iterator key, std::size_t index);
    std::size_t fontFor(char32_t c) const;

    std::vector<TTF_Font*> fonts_;
    Cache cache_;
    std::size_t count_ = 0;
    std::size_t rasterised_ = 0;
    std::size_t bytes_ = 0;
    std::size_t keptBytes_ = std::size_t(1) << 20;
    uint64_t clock_ = 0;
    uint64_t frame_ = 0;
    bool startedTtf_ = false;
};

// The fonts found on this machine: VL PGothic if present, else DejaVu Sans and Noto Sans CJK.
std::vector<std::string> defaultFontFiles();

}  // namespace vt::gl
