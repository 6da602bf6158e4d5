#pragma once
// The text drawer's font calls, answered in the browser by a canvas 2D (web_text.cpp): a "font
// file" is a CSS font family, sizes are pixels, and the rendered run is white with its coverage
// in alpha, as the desktop's library gives it. The drawer's own layout (wrapping, shrinking to
// its box, alignment) runs unchanged on top.
#include <cstdint>

struct SDL_Color {
    uint8_t r, g, b, a;
};

struct SDL_Surface {
    int w = 0, h = 0, pitch = 0;
    void* pixels = nullptr;
};

typedef struct _TTF_Font TTF_Font;

inline constexpr int TTF_STYLE_NORMAL = 0;
inline constexpr int TTF_STYLE_BOLD = 1;
inline constexpr uint32_t SDL_PIXELFORMAT_RGBA32 = 0;

int TTF_Init();
void TTF_Quit();
const char* TTF_GetError();
TTF_Font* TTF_OpenFont(const char* family, int pixelSize);
TTF_Font* TTF_OpenFontIndex(const char* family, int pixelSize, long index);
void TTF_CloseFont(TTF_Font* font);
int TTF_GlyphIsProvided32(TTF_Font* font, uint32_t codepoint);
int TTF_SetFontSize(TTF_Font* font, int pixelSize);
void TTF_SetFontStyle(TTF_Font* font, int style);
int TTF_FontLineSkip(const TTF_Font* font);
int TTF_FontAscent(const TTF_Font* font);
int TTF_SizeUTF8(TTF_Font* font, const char* text, int* w, int* h);
SDL_Surface* TTF_RenderUTF8_Blended(TTF_Font* font, const char* text, SDL_Color colour);
SDL_Surface* SDL_ConvertSurfaceFormat(SDL_Surface* surface, uint32_t format, uint32_t flags);
void SDL_FreeSurface(SDL_Surface* surface);
