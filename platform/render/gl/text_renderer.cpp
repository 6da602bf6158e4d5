/*
 * Turns a text request into a cached GL texture and keeps a running total of the bytes held. A
 * request not in the cache is decoded to code points, cut into pieces, wrapped into lines of
 * single-font runs and laid out again at smaller sizes until it fits. The runs are then merged
 * into one coverage buffer, which is uploaded and also kept so that an outline can be made from it
 * later. Two counters date the entries: one moves with each request and orders eviction, the other
 * moves with each frame and decides what is stale.
 */
#include "platform/render/gl/text_renderer.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <filesystem>

#include "platform/core/log.h"

namespace vt::gl {
namespace {

// The top bits of the first byte say how many continuation bytes follow, and each of those adds
// six bits: E3 81 82 gives 3, then 0xC1, then 0x3042.
std::u32string decodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const auto b = uint8_t(s[i]);
        int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
        // A sequence cut short by the end of the string fails here, before the loop below could
        // read past it. A stray continuation byte has extra at -1 and fails the first test.
        bool ok = extra >= 0 && i + std::size_t(extra) < s.size() + (extra == 0 ? 1 : 0);
        for (int k = 1; ok && k <= extra; ++k) {
            const auto n = uint8_t(s[i + std::size_t(k)]);
            if ((n >> 6) != 2) ok = false;
            c = (c << 6) | (n & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);  // a damaged byte shows as one replacement mark
            // Only one byte is skipped, so a whole character right after the damage is still
            // decoded; a three-byte character cut to two bytes shows as two marks.
            ++i;
            continue;
        }
        out.push_back(c);
        i += std::size_t(extra) + 1;
    }
    return out;
}

// The reverse of decodeUtf8, because SDL_ttf is handed each run as UTF-8: 0x3042 becomes E3 81 82
// again.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// Scripts written without spaces: a line may break before any of their characters.
bool breaksAnywhere(char32_t c) { return c >= 0x2E80 && c < 0xA000; }
bool isClosingPunctuation(char32_t c) { return c == 0x3001 || c == 0x3002 || c == 0xFF01 || c == 0xFF1F || c == 0xFF0C; }

TTF_Font* openFont(const std::string& path) {
    // The length test keeps the subtraction from wrapping on a short path. A collection is opened
    // at its first face, and 32 is only a starting size, since layout sets it anew.
    const bool collection = path.size() > 4 && path.compare(path.size() - 4, 4, ".ttc") == 0;
    TTF_Font* f = collection ? TTF_OpenFontIndex(path.c_str(), 32, 0) : TTF_OpenFont(path.c_str(), 32);
    if (!f) logWarning("text: cannot open font '", path, "' (", TTF_GetError(), ")");
    return f;
}

}  // namespace

namespace {

// The file fontconfig has for exactly this family (not a substitute); empty when none.
std::string installedFamilyFile(const char* family) {
    if (!FcInit()) return {};
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
    if (!pattern) return {};
    // FcFontMatch expects a pattern that has been through both substitutions. It answers with the
    // nearest font it has, whatever was asked for, which is why the family is compared below.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return {};
    std::string file;
    FcChar8* name = nullptr;
    bool sameFamily = false;
    // A font may list its family under several names; one that matches is enough.
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i)
        sameFamily = sameFamily || FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family)) == 0;
    FcChar8* path = nullptr;
    if (sameFamily && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) file = reinterpret_cast<const char*>(path);
    // The path points into the match, so it had to be copied before this.
    FcPatternDestroy(match);
    return file;
}

}  // namespace

std::vector<std::string> defaultFontFiles() {
    namespace fs = std::filesystem;
    // Given an error code, exists() answers false for a path it cannot examine instead of
    // throwing.
    std::error_code ec;
    // One face for every script when it is there (its metrics are what the layouts were made
    // with), else a Latin face with a Japanese one behind it: asked of fontconfig first, then
    // looked for where Debian puts them.
    if (std::string vl = installedFamilyFile("VL PGothic"); !vl.empty()) return {vl};
    const char* vl = "/usr/share/fonts/truetype/vlgothic/VL-PGothic-Regular.ttf";
    if (fs::exists(vl, ec)) return {vl};
    // The order carries over into fonts_: the first font that has a character draws it, and the
    // first font also sets the line height, so the Latin face leads.
    std::vector<std::string> out;
    for (const char* family : {"DejaVu Sans", "Noto Sans CJK JP"})
        if (std::string file = installedFamilyFile(family); !file.empty()) out.push_back(file);
    if (!out.empty()) return out;
    for (const char* p : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                          "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
                          "/usr/share/fonts/opentype/noto-cjk/NotoSansCJK-Regular.ttc"})
        if (fs::exists(p, ec)) out.emplace_back(p);
    return out;
}

// One line is a list of runs, each in one font.
struct TextRenderer::Layout {
    struct Run {
        std::size_t font;
        std::string utf8;
        // Pixels from the line's left edge before alignment; finishLine fills in both.
        int x, width;
    };
    struct Line {
        std::vector<Run> runs;
        int width = 0;
    };
    std::vector<Line> lines;
    // Line height and ascent come from the first font alone, so a line keeps its height when
    // another font supplies some characters; width is the widest line's.
    int lineHeight = 0, ascent = 0, width = 0;
};

TextRenderer::TextRenderer(std::vector<std::string> files) {
    // SDL_ttf counts its starts, so each drawer's text holds the library open until it goes,
    // however many exist at once.
    if (TTF_Init() != 0) {
        logError("text: SDL_ttf failed to start (", TTF_GetError(), "); text will not show");
        return;
    }
    // Set only after a successful start, so the destructor balances no start that failed. After a
    // failure fonts_ stays empty and get returns null.
    startedTtf_ = true;
    if (files.empty()) files = defaultFontFiles();
    for (const std::string& f : files)
        if (TTF_Font* font = openFont(f)) fonts_.push_back(font);
    if (fonts_.empty()) logError("text: no font could be opened; text will not show");
}

namespace {

// What a cached text holds: its coverage here, that coverage's texture, and its outline's
// texture (two channels, grown on every side) once drawn outlined.
std::size_t bytesOf(const TextImage& image) {
    // A 10 by 4 text counts 40 bytes for the copy and 40 for the texture; an outline of 2 pixels
    // adds 14 x 8 x 2 = 224.
    std::size_t bytes = image.coverage.size() + std::size_t(image.width) * std::size_t(image.height);
    if (image.outline)
        bytes += std::size_t(image.width + 2 * image.outlinePixels) * std::size_t(image.height + 2 * image.outlinePixels) * 2;
    return bytes;
}

void deleteTextures(const TextImage& image) {
    glDeleteTextures(1, &image.texture);
    if (image.outline) glDeleteTextures(1, &image.outline);
}

// One channel (red) or two (red and green) of coverage.
GLuint uploadCoverage(int width, int height, const uint8_t* pixels, int channels = 1) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // The rows are packed without padding. At GL's default alignment of 4, a row of 10 bytes would
    // be read as 12 and the picture would come out sheared.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (channels == 2) glTexImage2D(GL_TEXTURE_2D, 0, GL_RG8, width, height, 0, GL_RG, GL_UNSIGNED_BYTE, pixels);
    else glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    // GL's default minifying filter needs mipmaps, and none are made here, so the texture would be
    // incomplete without this.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return id;
}

}  // namespace

TextRenderer::~TextRenderer() {
    // The GL context must still be current here, and the fonts have to be closed before the
    // library is shut down.
    for (auto& [_, entries] : cache_)
        for (Entry& e : entries) deleteTextures(e.image);
    for (TTF_Font* f : fonts_) TTF_CloseFont(f);
    if (startedTtf_) TTF_Quit();
}

// When no font has the character the answer is 0, leaving the first font to draw its missing-glyph
// mark. Reading fonts_[0] relies on get having turned away an empty list.
std::size_t TextRenderer::fontFor(char32_t c) const {
    if (c > 0xFFFF && !TTF_GlyphIsProvided32(fonts_[0], uint32_t(c))) return 0;
    for (std::size_t i = 0; i < fonts_.size(); ++i)
        if (TTF_GlyphIsProvided32(fonts_[i], uint32_t(c))) return i;
    return 0;
}

void TextRenderer::layout(const std::u32string& text, int pixelSize, int boxWidth, bool bold, Layout& out) {
    // The size and style stay set on the fonts after the return, and rasterise relies on that when
    // it renders the runs of the last layout.
    for (TTF_Font* f : fonts_) {
        TTF_SetFontSize(f, pixelSize);
        TTF_SetFontStyle(f, bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
    }
    out = {};
    out.lineHeight = TTF_FontLineSkip(fonts_[0]);
    out.ascent = TTF_FontAscent(fonts_[0]);
    auto measure = [&](std::size_t font, const std::string& s) {
        int w = 0, h = 0;
        TTF_SizeUTF8(fonts_[font], s.c_str(), &w, &h);
        return w;
    };
    // Words: a break may come after a space or around a character of a spaceless script.
    struct Piece {
        std::u32string chars;
        bool newline = false;
    };
    // For a Latin word, a space and two Japanese characters this gives the word with its space,
    // then each character alone, then an empty piece that the wrapping loop skips.
    std::vector<Piece> pieces(1);
    for (char32_t c : text) {
        // A newline is a piece of its own, so two in a row finish an empty line between them and
        // leave a blank row.
        if (c == '\n') {
            pieces.push_back({{}, true});
            pieces.push_back({});
            continue;
        }
        if (breaksAnywhere(c) && !isClosingPunctuation(c) && !pieces.back().chars.empty()) pieces.push_back({});
        pieces.back().chars.push_back(c);
        if (c == ' ' || breaksAnywhere(c)) pieces.push_back({});
    }
    auto toRuns = [&](const std::u32string& chars, Layout::Line& line) {
        std::size_t current = SIZE_MAX;
        for (char32_t c : chars) {
            // A space stays in the run it follows, so it does not split text drawn in a fallback
            // font. As current starts at no font, each call opens a new run.
            const std::size_t f = (c == ' ' && current != SIZE_MAX) ? current : fontFor(c);
            if (f != current || line.runs.empty()) {
                line.runs.push_back({f, {}, 0, 0});
                current = f;
            }
            appendUtf8(line.runs.back().utf8, c);
        }
    };
    auto finishLine = [&](Layout::Line& line) {
        // Trailing spaces take no room at a line's end.
        while (!line.runs.empty()) {
            // A run that held only spaces is dropped and the one before it is trimmed in turn.
            std::string& s = line.runs.back().utf8;
            while (!s.empty() && s.back() == ' ') s.pop_back();
            if (!s.empty()) break;
            line.runs.pop_back();
        }
        int x = 0;
        for (Layout::Run& r : line.runs) {
            r.x = x;
            r.width = measure(r.font, r.utf8);
            x += r.width;
        }
        line.width = x;
        out.width = std::max(out.width, x);
        // The line is moved from here, so a caller that goes on using it must reset it first.
        out.lines.push_back(std::move(line));
    };
    Layout::Line line;
    std::u32string lineText;
    for (const Piece& p : pieces) {
        if (p.newline) {
            finishLine(line);
            line = {};
            lineText.clear();
            continue;
        }
        if (p.chars.empty()) continue;
        // The first piece on a line is taken untested, so a word wider than the box stays whole
        // and is left to the shrinking in rasterise.
        if (boxWidth > 0 && !lineText.empty()) {
            // The whole line is measured again with the new piece, less its trailing spaces. In a
            // box of 100, a line that would measure 110 is finished before the piece is added.
            std::u32string trial = lineText + p.chars;
            while (!trial.empty() && trial.back() == ' ') trial.pop_back();
            Layout::Line probe;
            toRuns(trial, probe);
            int w = 0;
            for (auto& r : probe.runs) w += measure(r.font, r.utf8);
            if (w > boxWidth) {
                finishLine(line);
                line = {};
                lineText.clear();
            }
        }
        lineText += p.chars;
        toRuns(p.chars, line);
    }
    // Runs even with nothing pending, so a layout has at least one line.
    finishLine(line);
}

TextImage TextRenderer::rasterise(const TextRequest& r) {
    const std::u32string text = decodeUtf8(r.text);
    Layout l;
    int size = std::max(r.pixelSize, 1);
    // Shrink until the block fits its box (or the size is too small to read anyway).
    for (;;) {
        // Wrapping is redone at each size. A request for 32 tries 32, 28, 25, 22 and so on down to
        // 6, where the text is kept even if it still overflows the box.
        layout(text, size, r.boxWidth, r.bold, l);
        const int height = int(l.lines.size()) * l.lineHeight;
        const bool fits = (r.boxWidth <= 0 || l.width <= r.boxWidth) && (r.boxHeight <= 0 || height <= r.boxHeight);
        if (fits || size <= 6) break;
        size = std::max(6, int(float(size) * 0.9f));
    }
    TextImage img;
    img.pixelSize = size;
    img.lineCount = int(l.lines.size());
    // At least one pixel each way, so that blank text still makes a valid texture. The image is as
    // large as the text, not as its box.
    img.width = std::max(l.width, 1);
    img.height = std::max(int(l.lines.size()) * l.lineHeight, 1);
    std::vector<uint8_t> coverage(std::size_t(img.width) * std::size_t(img.height), 0);
    for (std::size_t li = 0; li < l.lines.size(); ++li) {
        const Layout::Line& line = l.lines[li];
        // Aligns the line within the block; drawText later places the block within its box. In a
        // block 100 wide, a line of 60 is indented 40 when right-aligned and 20 when centred.
        const int slack = img.width - line.width;
        const int indent = r.alignment == TextAlignment::Left ? 0 : r.alignment == TextAlignment::Right ? slack : slack / 2;
        for (const Layout::Run& run : line.runs) {
            TTF_Font* font = fonts_[run.font];
            SDL_Surface* s = TTF_RenderUTF8_Blended(font, run.utf8.c_str(), SDL_Color{255, 255, 255, 255});
            if (!s) continue;
            // The glyphs' coverage is in the alpha channel, and this format puts alpha in the
            // fourth byte of a pixel on any machine.
            SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(s);
            if (!rgba) continue;
            // Puts the baselines level: with 30 as the first font's ascent and 26 as this one's,
            // the run starts 4 rows lower. A taller font gives a negative offset, and rows outside
            // the image are skipped.
            const int top = int(li) * l.lineHeight + (l.ascent - TTF_FontAscent(font));
            const auto* px = static_cast<const uint8_t*>(rgba->pixels);
            for (int y = 0; y < rgba->h; ++y) {
                const int ty = top + y;
                if (ty < 0 || ty >= img.height) continue;
                for (int x = 0; x < rgba->w; ++x) {
                    const int tx = indent + run.x + x;
                    if (tx < 0 || tx >= img.width) continue;
                    uint8_t& dst = coverage[std::size_t(ty) * std::size_t(img.width) + std::size_t(tx)];
                    // The stronger value wins where runs overlap, so the empty pixels of a later
                    // run cannot wipe out glyph edges already there.
                    dst = std::max(dst, px[y * rgba->pitch + x * 4 + 3]);
                }
            }
            SDL_FreeSurface(rgba);
        }
    }
    // The bounds start inside out. Blank text leaves x1 at -1, the ink fields stay zero and
    // drawText draws nothing.
    int x0 = img.width, y0 = img.height, x1 = -1, y1 = -1;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (coverage[std::size_t(y) * std::size_t(img.width) + std::size_t(x)]) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    if (x1 >= 0) img.inkX = x0, img.inkY = y0, img.inkWidth = x1 - x0 + 1, img.inkHeight = y1 - y0 + 1;
    img.texture = uploadCoverage(img.width, img.height, coverage.data());
    img.coverage = std::move(coverage);
    ++rasterised_;
    return img;
}

GLuint TextRenderer::outlineOf(const TextImage& image, int pixels) {
    pixels = std::clamp(pixels, 1, 16);
    // One outline is kept for each text, so asking for another thickness replaces it.
    if (image.outline && image.outlinePixels == pixels) return image.outline;
    const int w = image.width, h = image.height;
    if (image.coverage.size() != std::size_t(w) * std::size_t(h)) return 0;
    const int ow = w + 2 * pixels, oh = h + 2 * pixels;
    // Red: the text itself, placed inside the margin; green: the outline.
    std::vector<uint8_t> both(std::size_t(ow) * std::size_t(oh) * 2, 0);
    auto texel = [&](int x, int y) { return both.data() + (std::size_t(y) * std::size_t(ow) + std::size_t(x)) * 2; };
    // Each glyph pixel stamped at the eight offsets a ring of copies would put it.
    const int p = pixels;
    // With the margin p added, an offset between -p and p lands between 0 and w + 2p - 1, so no
    // stamp leaves the buffer.
    const int offsets[8][2] = {{-p, -p}, {0, -p}, {p, -p}, {-p, 0}, {p, 0}, {-p, p}, {0, p}, {p, p}};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t c = image.coverage[std::size_t(y) * std::size_t(w) + std::size_t(x)];
            if (!c) continue;
            texel(x + p, y + p)[0] = c;
            for (const auto& d : offsets) {
                uint8_t& dst = texel(x + p + d[0], y + p + d[1])[1];
                dst = std::max(dst, c);
            }
        }
    // The old figure must come off before the outline fields change, because bytesOf reads them.
    // The image must therefore be one the cache still holds.
    bytes_ -= bytesOf(image);
    if (image.outline) glDeleteTextures(1, &image.outline);
    image.outline = uploadCoverage(ow, oh, both.data(), 2);
    image.outlinePixels = pixels;
    bytes_ += bytesOf(image);
    return image.outline;
}

// Entries match on the size asked for, not the size reached after fitting. The pointer leads into
// a vector that may grow or lose entries, so use it before the next get or endFrame.
const TextImage* TextRenderer::get(const TextRequest& r) {
    if (r.text.empty() || fonts_.empty()) return nullptr;
    ++clock_;
    auto it = cache_.find(r.text);
    if (it != cache_.end())
        for (Entry& e : it->second)
            if (e.pixelSize == r.pixelSize && e.boxWidth == r.boxWidth && e.boxHeight == r.boxHeight &&
                e.alignment == r.alignment && e.bold == r.bold) {
                e.lastUsed = clock_;
                e.lastFrame = frame_;
                return &e.image;
            }
    if (count_ >= kMaxCached) evictOldest();
    // Looked up again because the eviction may have erased this very key and left the iterator
    // dangling.
    it = cache_.find(r.text);
    if (it == cache_.end()) it = cache_.emplace(std::string(r.text), std::vector<Entry>{}).first;
    it->second.push_back({r.pixelSize, r.boxWidth, r.boxHeight, r.alignment, r.bold, rasterise(r), clock_, frame_});
    ++count_;
    bytes_ += bytesOf(it->second.back().image);
    return &it->second.back().image;
}

bool TextRenderer::evictOldest(bool staleOnly) {
    // The walk is short: the count is bounded.
    auto oldestKey = cache_.end();
    std::size_t oldestIndex = 0;
    uint64_t oldest = UINT64_MAX;
    for (auto it = cache_.begin(); it != cache_.end(); ++it)
        for (std::size_t i = 0; i < it->second.size(); ++i) {
            const Entry& e = it->second[i];
            // A text last asked for in frame 0 is passed over until frame_ reaches 121.
            if (staleOnly && frame_ - e.lastFrame <= kStaleFrames) continue;
            if (e.lastUsed < oldest) {
                oldest = e.lastUsed;
                oldestKey = it;
                oldestIndex = i;
            }
        }
    if (oldestKey == cache_.end()) return false;
    evict(oldestKey, oldestIndex);
    return true;
}

void TextRenderer::evict(Cache::iterator key, std::size_t index) {
    // This refers into the entry, so the bytes and textures are settled before the erase.
    const TextImage& image = key->second[index].image;
    bytes_ -= bytesOf(image);
    deleteTextures(image);
    key->second.erase(key->second.begin() + std::ptrdiff_t(index));
    if (key->second.empty()) cache_.erase(key);
    --count_;
}

void TextRenderer::endFrame() {
    ++frame_;
    // Each round drops one text. It also stops when no stale one is left, so the total can stay
    // above the budget.
    while (bytes_ > keptBytes_ && evictOldest(true)) {
    }
}

}  // namespace vt::gl
