// The text drawer's font calls in the browser: a 2D canvas measures and fills each run.
#include <emscripten.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "platform/host/web/compat_text/SDL_ttf.h"

struct _TTF_Font {
    std::string family;
    int size = 32;
    bool bold = false;
    int ascent = 0, lineSkip = 0;
    std::string css;
};

namespace {

// One canvas for every font: measuring and filling are synchronous, on the main thread.
EM_JS(void, vt_text_metrics, (const char* css, int* ascent, int* lineSkip), {
    var g = Module.vtTextContext();
    g.font = UTF8ToString(css);
    var m = g.measureText("Hg");
    var up = m.fontBoundingBoxAscent !== undefined ? m.fontBoundingBoxAscent : m.actualBoundingBoxAscent;
    var down = m.fontBoundingBoxDescent !== undefined ? m.fontBoundingBoxDescent : m.actualBoundingBoxDescent;
    HEAP32[ascent >> 2] = Math.ceil(up);
    HEAP32[lineSkip >> 2] = Math.ceil(up) + Math.ceil(down);
});

// Rounded up so the last partial pixel column has room: a run 40.2 pixels wide gets 41.
EM_JS(int, vt_text_width, (const char* css, const char* text), {
    var g = Module.vtTextContext();
    g.font = UTF8ToString(css);
    return Math.ceil(g.measureText(UTF8ToString(text)).width);
});

// White text on nothing, its coverage in alpha, rows from the top.
EM_JS(void, vt_text_fill, (const char* css, const char* text, int width, int height, int ascent, unsigned char* rgba), {
    var g = Module.vtTextContext();
    if (g.canvas.width < width || g.canvas.height < height) {
        // Setting a canvas's width or height resets its context, so the font and fill settings
        // must come after this. Each side only grows: a 300x40 canvas asked for 200x60 becomes
        // 300x60.
        g.canvas.width = Math.max(g.canvas.width, width);
        g.canvas.height = Math.max(g.canvas.height, height);
    }
    g.clearRect(0, 0, width, height);
    g.font = UTF8ToString(css);
    g.fillStyle = "#ffffff";
    g.textBaseline = "alphabetic";
    g.textAlign = "left";
    g.fillText(UTF8ToString(text), 0, ascent);
    HEAPU8.set(g.getImageData(0, 0, width, height).data, rgba);
});

// Rebuilds the CSS font string, such as "bold 32px " and then the family, and measures it again.
// It must follow every change of size or weight, since the calls below read css, ascent and
// lineSkip as stored.
void refresh(TTF_Font* f) {
    f->css = std::string(f->bold ? "bold " : "") + std::to_string(f->size) + "px " + f->family;
    vt_text_metrics(f->css.c_str(), &f->ascent, &f->lineSkip);
}

SDL_Surface* newSurface(int w, int h) {
    auto* s = new (std::nothrow) SDL_Surface;
    if (!s) return nullptr;
    s->w = w;
    s->h = h;
    s->pitch = w * 4;
    // Zeroed, so a new surface starts transparent. Rows are packed at 4 bytes a pixel with no
    // padding, which the single copy in vt_text_fill relies on.
    s->pixels = std::calloc(std::size_t(w) * std::size_t(h), 4);
    if (!s->pixels) {
        delete s;
        return nullptr;
    }
    return s;
}

}  // namespace

int TTF_Init() { return 0; }
void TTF_Quit() {}
const char* TTF_GetError() { return "the browser has no such font"; }

TTF_Font* TTF_OpenFont(const char* family, int pixelSize) {
    // A null or empty family is refused; any other name is accepted without checking that the
    // browser has it.
    if (!family || !*family) return nullptr;
    auto* f = new _TTF_Font;
    f->family = family;
    f->size = pixelSize;
    refresh(f);
    return f;
}
TTF_Font* TTF_OpenFontIndex(const char* family, int pixelSize, long) { return TTF_OpenFont(family, pixelSize); }
void TTF_CloseFont(TTF_Font* font) { delete font; }
// The browser falls back through its own fonts for a character the first one lacks.
int TTF_GlyphIsProvided32(TTF_Font*, uint32_t) { return 1; }

int TTF_SetFontSize(TTF_Font* font, int pixelSize) {
    // Measuring goes through the page's canvas, so setting the same size again skips it.
    if (font->size != pixelSize) {
        font->size = pixelSize;
        refresh(font);
    }
    return 0;
}
void TTF_SetFontStyle(TTF_Font* font, int style) {
    const bool bold = style == TTF_STYLE_BOLD;
    if (font->bold != bold) {
        font->bold = bold;
        refresh(font);
    }
}
int TTF_FontLineSkip(const TTF_Font* font) { return font->lineSkip; }
int TTF_FontAscent(const TTF_Font* font) { return font->ascent; }

int TTF_SizeUTF8(TTF_Font* font, const char* text, int* w, int* h) {
    if (w) *w = vt_text_width(font->css.c_str(), text);
    if (h) *h = font->lineSkip;
    return 0;
}

// The colour passed is not used. The surface is the run's width by one line's height, with the
// baseline ascent rows down; the caller frees it with SDL_FreeSurface.
SDL_Surface* TTF_RenderUTF8_Blended(TTF_Font* font, const char* text, SDL_Color) {
    const int w = vt_text_width(font->css.c_str(), text);
    const int h = font->lineSkip;
    // An empty run measures 0 wide, and getImageData throws on a zero side, so this returns before
    // any surface is made.
    if (w <= 0 || h <= 0) return nullptr;
    SDL_Surface* s = newSurface(w, h);
    if (s) vt_text_fill(font->css.c_str(), text, w, h, font->ascent, static_cast<unsigned char*>(s->pixels));
    return s;
}

// The format asked for is ignored: the result is a copy in the same four-byte layout with its own
// pixels, so each surface is freed separately.
SDL_Surface* SDL_ConvertSurfaceFormat(SDL_Surface* surface, uint32_t, uint32_t) {
    SDL_Surface* copy = newSurface(surface->w, surface->h);
    if (copy) std::memcpy(copy->pixels, surface->pixels, std::size_t(surface->pitch) * std::size_t(surface->h));
    return copy;
}

void SDL_FreeSurface(SDL_Surface* surface) {
    if (!surface) return;
    std::free(surface->pixels);
    delete surface;
}
