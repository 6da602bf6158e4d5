/*
 * Stands in for the fontconfig library with stateless inline stubs, so code written against its
 * calls builds without it.
 */
#pragma once
// No font configuration in a browser: every lookup finds nothing, and the page names the fonts.
using FcChar8 = unsigned char;
using FcBool = int;
// Never defined: these are only passed as pointers.
struct FcPattern;
struct FcConfig;
enum FcResult { FcResultMatch, FcResultNoMatch };
enum FcMatchKind { FcMatchPattern };
inline constexpr const char* FC_FAMILY = "family";
inline constexpr const char* FC_FILE = "file";
inline FcBool FcInit() { return 0; }
inline FcPattern* FcNameParse(const FcChar8*) { return nullptr; }
inline FcBool FcConfigSubstitute(FcConfig*, FcPattern*, FcMatchKind) { return 0; }
inline void FcDefaultSubstitute(FcPattern*) {}
inline FcPattern* FcFontMatch(FcConfig*, FcPattern*, FcResult* result) {
    *result = FcResultNoMatch;
    return nullptr;
}
inline void FcPatternDestroy(FcPattern*) {}
// The output pointer is left untouched, so callers must check the result before reading it.
inline FcResult FcPatternGetString(const FcPattern*, const char*, int, FcChar8**) { return FcResultNoMatch; }
// Nonzero means the names differ, as with strcmp.
inline int FcStrCmpIgnoreCase(const FcChar8*, const FcChar8*) { return 1; }
