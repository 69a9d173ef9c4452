// The font side of the GDI subset: which font file a LOGFONT selects, its cell metrics, and the coverage of its
// glyphs, on FreeType. Font files registered with AddFontResourceA are matched by every family name of their name
// table (any language, in the process code page, ignoring ASCII case); any other face name gets the default
// Korean-capable font. Box faces (RegisterBoxFace) are synthetic faces of fixed extents for layout tests.
//
// Heights follow the LOGFONT rule: a positive height is the cell height (ascent + descent), a negative one the
// em height, 0 a 16-pixel em. Weight 600 and up is drawn bold (synthetic emboldening unless the file is bold),
// lfUnderline draws the face's underline, NONANTIALIASED_QUALITY draws one-bit coverage and every other quality
// grey levels. Any thread: one lock guards the FreeType objects.
#pragma once

#include <functional>
#include <string>

#include "wingdi.h"
#include "winnls.h"

namespace detail
{

struct FontTextExtent
{
    SIZE m_kSize = {0, 0}; // advance width of the text, cell height
    int m_iAscent = 0;     // baseline below the cell's top
};

// Measures a text of a code page (the process code page, or CP_UTF8 for the wide-character functions) in the font.
FontTextExtent MeasureFontText(const LOGFONTA& font, const std::string& text, UINT codePage = CP_ACP);

// Calls plot(x, y, coverage 1..255) for every covered pixel of the text laid out with its cell's top-left corner
// at (0, 0); returns the extent MeasureFontText gives.
FontTextExtent RasterFontText(const LOGFONTA& font, const std::string& text,
                              const std::function<void(int x, int y, int coverage)>& plot, UINT codePage = CP_ACP);

// AddFontResourceA and RemoveFontResourceA: faces added (0 when the file is no font), and whether a registration
// was removed. Registrations are counted per file.
int AddFontFile(const char* path);
bool RemoveFontFile(const char* path);

} // namespace detail
