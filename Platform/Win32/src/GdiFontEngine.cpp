// Font files, face names, metrics and glyph coverage of the GDI subset on FreeType.
#include "GdiFontEngine.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SFNT_NAMES_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_IDS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <tuple>
#include <vector>

#include "Win32Detail.h"
#include "winnls.h"

namespace detail
{
namespace
{
// Caps a requested height in pixels, whether it means the cell or the em.
constexpr int MAX_PIXEL_HEIGHT = 512;

// One font file added through AddFontFile. Adding it again raises m_iCount instead of making a
// second entry, and RemoveFontFile drops the entry when the count reaches 0.
struct FontRegistration
{
    std::string m_kPath; // native path
    int m_iCount = 0;
    // The highest face index that supplied a name, plus one; AddFontFile returns it.
    int m_iFaces = 0;
    // Converted once, when the file is added, with the process code page of that moment. A face
    // can be listed under several names.
    std::vector<std::pair<std::string, long>> m_kFamilies; // family name (process code page), face index
};

// A name set by RegisterBoxFace. BoxText draws its text without a font file, so the sizes do not
// depend on the installed fonts.
struct BoxFace
{
    std::string m_kName;
};

// A face opened at one size: (file, face index, em size in 1/64 pixel).
using SizedFaceKey = std::tuple<std::string, long, long>;

// The engine's shared state, guarded by m_kLock. m_kFaces owns the open faces: an FT_Face from
// OpenSized or FallbackFace is borrowed and may be used while the lock is held, since
// RemoveFontFile can close it afterwards.
struct FontState
{
    std::mutex m_kLock;
    FT_Library m_pLibrary = nullptr;
    bool m_bTried = false;
    std::vector<FontRegistration> m_kRegistrations;
    std::vector<BoxFace> m_kBoxFaces;
    // Em size 0 marks the unsized face that OpenSized reads metrics from. CellFor gives at least
    // 64 (one pixel), so the two kinds of key cannot collide. A null value records a fallback font
    // that could not be opened.
    std::map<SizedFaceKey, FT_Face> m_kFaces;

    ~FontState()
    {
        // Faces go before the library: FT_Done_FreeType destroys those still open, and closing
        // them afterwards would touch freed memory.
        for (auto& entry : m_kFaces)
            FT_Done_Face(entry.second);
        if (m_pLibrary != nullptr)
            FT_Done_FreeType(m_pLibrary);
    }
};

FontState& State()
{
    static FontState s_kState;
    return s_kState;
}

// Called with the lock held.
FT_Library Library()
{
    FontState& state = State();
    // m_bTried limits this to one attempt; after a failure later calls go on returning null.
    if (state.m_pLibrary == nullptr && !state.m_bTried)
    {
        state.m_bTried = true;
        if (FT_Init_FreeType(&state.m_pLibrary) != 0)
            state.m_pLibrary = nullptr;
    }
    return state.m_pLibrary;
}

// Folds A to Z alone, independent of the locale; bytes from 0x80 up have to match exactly.
bool EqualsIgnoringAsciiCase(const std::string& a, const char* b)
{
    const size_t length = std::strlen(b);
    if (a.size() != length)
        return false;
    for (size_t i = 0; i < length; ++i)
    {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z')
            x = static_cast<unsigned char>(x + 32);
        if (y >= 'A' && y <= 'Z')
            y = static_cast<unsigned char>(y + 32);
        if (x != y)
            return false;
    }
    return true;
}

// A non-empty override wins and is not probed, so a wrong path shows up later as a failed
// OpenSized. Otherwise the first readable path is taken. An empty result means no font, and LayOut
// then estimates the extent.
std::string DefaultFontFile()
{
    const char* override = std::getenv("TALUVESTA_FONT_FILE");
    static const char* const s_apcPaths[] = {
        "/usr/share/fonts/truetype/nanum/NanumGothic.ttf",
        "/usr/share/fonts/truetype/nanum/NanumBarunGothic.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    };
    if (override != nullptr && *override != '\0')
        return override;
    for (const char* path : s_apcPaths)
        if (FILE* file = std::fopen(path, "rb"))
        {
            std::fclose(file);
            return path;
        }
    return std::string();
}

// Appends one code point as one to four bytes. U+AC00 takes the three-byte branch: 0xE0 | 0xA =
// EA, 0x80 | 0x30 = B0, then 80.
void AppendUtf8(std::string& out, char32_t code)
{
    if (code < 0x80)
        out.push_back(char(code));
    else if (code < 0x800)
    {
        out.push_back(char(0xC0 | (code >> 6)));
        out.push_back(char(0x80 | (code & 0x3F)));
    }
    else if (code < 0x10000)
    {
        out.push_back(char(0xE0 | (code >> 12)));
        out.push_back(char(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(char(0x80 | (code & 0x3F)));
    }
    else
    {
        out.push_back(char(0xF0 | (code >> 18)));
        out.push_back(char(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(char(0x80 | (code & 0x3F)));
    }
}

// A name-table string as UTF-8: UTF-16BE for the Unicode and Windows platforms, bytes (ASCII) for the others.
std::string NameToUtf8(const FT_SfntName& name)
{
    std::string utf8;
    if (name.platform_id == TT_PLATFORM_APPLE_UNICODE || name.platform_id == TT_PLATFORM_MICROSOFT)
    {
        // Reads two bytes per unit; an odd byte at the end is ignored.
        for (FT_UInt i = 0; i + 1 < name.string_len; i += 2)
        {
            char32_t code = char32_t(name.string[i] << 8 | name.string[i + 1]);
            if (code >= 0xD800 && code < 0xDC00 && i + 3 < name.string_len)
            {
                const char32_t low = char32_t(name.string[i + 2] << 8 | name.string[i + 3]);
                if (low >= 0xDC00 && low < 0xE000)
                {
                    // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600. The extra step
                    // skips the low half, which would otherwise be appended as a character of its
                    // own.
                    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                    i += 2;
                }
            }
            AppendUtf8(utf8, code);
        }
    }
    else
    {
        // Bytes from 0x80 up are dropped, as their meaning depends on a script encoding that is
        // not examined here.
        for (FT_UInt i = 0; i < name.string_len; ++i)
            if (name.string[i] < 0x80)
                utf8.push_back(char(name.string[i]));
    }
    return utf8;
}

// Every family name (typographic and plain) of every face of the file; false when FreeType cannot open it.
bool ReadFamilies(const std::string& nativePath, std::vector<std::pair<std::string, long>>& families)
{
    // Library and the opens below need the font lock, which AddFontFile holds.
    FT_Library library = Library();
    FT_Face face = nullptr;
    if (library == nullptr || FT_New_Face(library, nativePath.c_str(), 0, &face) != 0)
        return false;
    // Face 0 is opened first to learn how many faces the file has.
    const long faceCount = face->num_faces;
    FT_Done_Face(face);
    // Reads at most 64 faces of a collection. A face that fails to open is skipped without
    // shifting the indexes of the others.
    for (long index = 0; index < faceCount && index < 64; ++index)
    {
        if (FT_New_Face(library, nativePath.c_str(), index, &face) != 0)
            continue;
        auto add = [&](const std::string& name)
        {
            if (name.empty())
                return;
            // Name tables repeat a family for several platforms and languages, so a name is kept
            // once per face. Different faces may share a name; ChooseFace then takes the lowest
            // index.
            for (const auto& known : families)
                if (known.second == index && EqualsIgnoringAsciiCase(known.first, name.c_str()))
                    return;
            families.emplace_back(name, index);
        };
        if (face->family_name != nullptr)
            add(face->family_name);
        const FT_UInt count = FT_Get_Sfnt_Name_Count(face);
        for (FT_UInt i = 0; i < count; ++i)
        {
            FT_SfntName name;
            if (FT_Get_Sfnt_Name(face, i, &name) != 0)
                continue;
            if (name.name_id != TT_NAME_ID_FONT_FAMILY && name.name_id != TT_NAME_ID_TYPOGRAPHIC_FAMILY)
                continue;
            std::string ansi;
            if (FromUtf8(CP_ACP, NameToUtf8(name), ansi))
                add(ansi);
        }
        FT_Done_Face(face);
    }
    return !families.empty();
}

// The result of a name lookup: a box face, or a file with a face index. An empty path without
// m_bBox means that no font was found.
struct FaceChoice
{
    bool m_bBox = false;
    std::string m_kPath;
    long m_lIndex = 0;
};

// Called with the lock held. The newest registration of a name wins.
FaceChoice ChooseFace(const char* faceName)
{
    FontState& state = State();
    FaceChoice choice;
    for (const BoxFace& box : state.m_kBoxFaces)
        if (EqualsIgnoringAsciiCase(box.m_kName, faceName))
        {
            choice.m_bBox = true;
            return choice;
        }
    // Reached when no box face has the name, so box faces hide files of the same name. Adding a
    // known file again raises its count but does not move it up in this order.
    for (auto it = state.m_kRegistrations.rbegin(); it != state.m_kRegistrations.rend(); ++it)
        for (const auto& family : it->m_kFamilies)
            if (EqualsIgnoringAsciiCase(family.first, faceName))
            {
                choice.m_kPath = it->m_kPath;
                choice.m_lIndex = family.second;
                return choice;
            }
    // An unknown name is not an error; it gets face 0 of the default file.
    choice.m_kPath = DefaultFontFile();
    return choice;
}

// The em size and cell metrics of a height for a face with these vertical metrics (font units).
struct CellMetrics
{
    long m_lEm64 = 0; // em size in 1/64 pixel
    int m_iHeight = 0;
    int m_iAscent = 0;
};

CellMetrics CellFor(LONG height, int unitsPerEm, int ascender, int descender)
{
    CellMetrics cell;
    // At least 1, because it is a divisor below and a font may report no vertical metrics.
    const int total = std::max(1, ascender + descender);
    if (height > 0)
    {
        cell.m_iHeight = std::min<int>(height, MAX_PIXEL_HEIGHT);
        cell.m_lEm64 = std::max<long>(64, std::lround(cell.m_iHeight * 64.0 * unitsPerEm / total));
    }
    else
    {
        const int em = height == 0 ? 16 : std::min<int>(-height, MAX_PIXEL_HEIGHT);
        cell.m_lEm64 = long(em) * 64;
        cell.m_iHeight = std::max(1, int(std::lround(double(em) * total / std::max(1, unitsPerEm))));
    }
    cell.m_iAscent = int(std::lround(double(cell.m_iHeight) * ascender / total));
    return cell;
}

// The Windows vertical metrics of the face (OS/2 win ascent and descent, else the horizontal header's).
void VerticalMetrics(FT_Face face, int& ascender, int& descender)
{
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // FreeType marks a missing OS/2 table with version 0xFFFF. Win metrics that are both zero are
    // passed over too, as they say nothing about the cell.
    if (os2 != nullptr && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0)
    {
        ascender = os2->usWinAscent;
        descender = os2->usWinDescent;
        return;
    }
    ascender = face->ascender;
    // FreeType's descender is negative below the baseline, while CellFor expects a positive depth
    // like usWinDescent.
    descender = -face->descender;
}

// Called with the lock held: the face at the em size of the LOGFONT, and its cell.
FT_Face OpenSized(const FaceChoice& choice, LONG height, CellMetrics& cell)
{
    FT_Library library = Library();
    if (library == nullptr || choice.m_kPath.empty())
        return nullptr;
    FontState& state = State();
    // Open once at size 0 to learn the vertical metrics (cached under em 0).
    FT_Face base = nullptr;
    const SizedFaceKey baseKey(choice.m_kPath, choice.m_lIndex, 0);
    auto found = state.m_kFaces.find(baseKey);
    if (found != state.m_kFaces.end())
        base = found->second;
    else
    {
        if (FT_New_Face(library, choice.m_kPath.c_str(), choice.m_lIndex, &base) != 0)
            return nullptr;
        state.m_kFaces[baseKey] = base;
    }
    int ascender = 0, descender = 0;
    VerticalMetrics(base, ascender, descender);
    // The em can depend on the font's own metrics, so the key of the sized face is known only
    // after this step.
    cell = CellFor(height, std::max<int>(1, base->units_per_EM), ascender, descender);
    const SizedFaceKey key(choice.m_kPath, choice.m_lIndex, cell.m_lEm64);
    found = state.m_kFaces.find(key);
    if (found != state.m_kFaces.end())
        return found->second;
    FT_Face face = nullptr;
    if (FT_New_Face(library, choice.m_kPath.c_str(), choice.m_lIndex, &face) != 0)
        return nullptr;
    // At 72 dpi one point is one pixel, so the em in 1/64 pixel can be passed directly. A face
    // that cannot take the size is closed and not cached.
    if (FT_Set_Char_Size(face, 0, cell.m_lEm64, 72, 72) != 0)
    {
        FT_Done_Face(face);
        return nullptr;
    }
    // From here the cache owns the face, until RemoveFontFile drops its path or the process ends.
    state.m_kFaces[key] = face;
    return face;
}

std::u32string DecodeUtf8(const std::string& utf8)
{
    std::u32string text;
    for (size_t i = 0; i < utf8.size();)
    {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        // The lead byte's high bits give the length: 110 two, 1110 three, 11110 four. A stray
        // continuation byte, or a sequence cut off by the end, yields one U+FFFD and advances one
        // byte.
        int length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + size_t(length) > utf8.size())
        {
            text.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload: for length 3, 0x7F >> 3 = 0x0F, so EA B0 80
        // grows from 0xA to 0x2B0 to 0xAC00.
        char32_t code = length == 1 ? c : c & (0x7F >> length);
        for (int k = 1; k < length; ++k)
            code = (code << 6) | (static_cast<unsigned char>(utf8[i + size_t(k)]) & 0x3F);
        text.push_back(code);
        i += size_t(length);
    }
    return text;
}

// Semibold (600) already counts as bold.
bool IsBold(const LOGFONTA& font)
{
    return font.lfWeight >= 600;
}

using Plot = std::function<void(int x, int y, int coverage)>;

// Box faces: printable single bytes are filled boxes half the cell wide ('W' two cells wide), double-byte
// characters full-cell boxes, spaces empty half-cell boxes, control characters (NUL included) nothing.
FontTextExtent BoxText(const LOGFONTA& font, const std::string& ansiText, const Plot* plot)
{
    FontTextExtent extent;
    // The sign of lfHeight makes no difference here: 16 and -16 both give a 16-pixel cell with
    // ascent 16 * 4 / 5 = 12, in which the text AW measures 8 + 32 = 40 pixels.
    const int cell = font.lfHeight == 0 ? 16 : std::min<int>(std::abs(int(font.lfHeight)), MAX_PIXEL_HEIGHT);
    extent.m_kSize.cy = cell;
    extent.m_iAscent = cell * 4 / 5;
    int pen = 0;
    for (size_t i = 0; i < ansiText.size(); ++i)
    {
        const BYTE c = static_cast<BYTE>(ansiText[i]);
        int advance = 0;
        bool filled = true;
        // A lead byte at the very end has no partner and is measured as a single byte.
        if (IsDBCSLeadByte(c) && i + 1 < ansiText.size())
        {
            advance = cell;
            ++i;
        }
        else if (c < 0x20)
            advance = 0;
        else
        {
            advance = c == 'W' ? cell * 2 : cell / 2;
            filled = c != ' ';
        }
        if (plot != nullptr && filled)
            for (int y = 0; y < cell; ++y)
                for (int x = 0; x < advance; ++x)
                    (*plot)(pen + x, y, 255);
        pen += advance;
    }
    extent.m_kSize.cx = pen;
    return extent;
}

// Called with the lock held: a face for the letters the chosen face lacks (accented Latin letters, for one, are
// missing from the Korean default face), at the same em size; null when there is none.
FT_Face FallbackFace(FT_Face face, long em64)
{
    static const char* const s_pcFallback = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    FT_Library library = Library();
    FontState& state = State();
    // Uses the same keys as OpenSized, so a chosen face from this very file and size is found here
    // as the same FT_Face.
    const SizedFaceKey key(s_pcFallback, 0, em64);
    const auto found = state.m_kFaces.find(key);
    FT_Face fallback = found != state.m_kFaces.end() ? found->second : nullptr;
    if (found == state.m_kFaces.end())
    {
        if (library == nullptr || FT_New_Face(library, s_pcFallback, 0, &fallback) != 0)
            fallback = nullptr;
        else if (FT_Set_Char_Size(fallback, 0, em64, 72, 72) != 0)
        {
            FT_Done_Face(fallback);
            fallback = nullptr;
        }
        state.m_kFaces[key] = fallback; // a missing file is looked for once
    }
    // If the chosen face is itself the fallback, searching it again for a missing glyph would gain
    // nothing.
    return fallback != face ? fallback : nullptr;
}

// Called with the lock held.
FontTextExtent FreeTypeText(const LOGFONTA& font, FT_Face face, const CellMetrics& cell, const std::string& text,
                            UINT codePage, const Plot* plot)
{
    FontTextExtent extent;
    extent.m_kSize.cy = cell.m_iHeight;
    extent.m_iAscent = cell.m_iAscent;
    std::string utf8;
    if (codePage == CP_UTF8)
        utf8 = text;
    else
        ToUtf8(codePage, text, utf8);
    // A face that is already bold is left alone; emboldening it would thicken the strokes twice.
    const bool bold = IsBold(font) && (face->style_flags & FT_STYLE_FLAG_BOLD) == 0;
    const bool mono = font.lfQuality == NONANTIALIASED_QUALITY;
    FT_Int32 loadFlags = mono ? FT_LOAD_TARGET_MONO : FT_LOAD_DEFAULT;
    int pen = 0;
    for (char32_t code : DecodeUtf8(utf8))
    {
        if (code < 0x20) // control characters (NUL included) measure and draw nothing
            continue;
        FT_Face source = face;
        // Index 0 means the face lacks the character. If the fallback lacks it too, source stays
        // the chosen face and its missing-glyph shape is used.
        if (FT_Get_Char_Index(face, code) == 0)
            if (FT_Face fallback = FallbackFace(face, cell.m_lEm64);
                fallback != nullptr && FT_Get_Char_Index(fallback, code) != 0)
                source = fallback;
        if (FT_Load_Char(source, code, loadFlags) != 0)
            continue;
        FT_GlyphSlot glyph = source->glyph;
        // Applied when measuring as well, because it widens the advance; otherwise the measured
        // and the drawn width would differ.
        if (bold)
            FT_GlyphSlot_Embolden(glyph);
        if (plot != nullptr && FT_Render_Glyph(glyph, mono ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) == 0)
        {
            const FT_Bitmap& bitmap = glyph->bitmap;
            for (unsigned row = 0; row < bitmap.rows; ++row)
                for (unsigned column = 0; column < bitmap.width; ++column)
                {
                    int coverage = 0;
                    // One-bit bitmaps keep the leftmost pixel in the high bit: column 10 is byte
                    // 1, mask 0x80 >> 2 = 0x20.
                    const unsigned char* line = bitmap.buffer + int(row) * bitmap.pitch;
                    if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
                        coverage = (line[column >> 3] & (0x80 >> (column & 7))) != 0 ? 255 : 0;
                    else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY)
                        coverage = line[column];
                    // Positions count from the cell's top left corner and are not clipped: a glyph
                    // with a negative left bearing can yield a negative x, and a tall one a
                    // negative y. The plot function has to cope with both.
                    if (coverage != 0)
                        (*plot)(pen + glyph->bitmap_left + int(column), cell.m_iAscent - glyph->bitmap_top + int(row),
                                coverage);
                }
        }
        // Rounds the advance to whole pixels: 600 / 64 = 9.4 gives 9, 610 / 64 = 9.5 gives 10.
        pen += int((glyph->advance.x + 32) >> 6);
    }
    extent.m_kSize.cx = pen;
    if (plot != nullptr && font.lfUnderline != 0 && pen > 0)
    {
        const double scale = double(cell.m_lEm64) / 64.0 / std::max<int>(1, face->units_per_EM);
        const int thickness = std::max(1, int(std::lround(face->underline_thickness * scale)));
        // FreeType gives the centre of the line, negative below the baseline. With ascent 14,
        // scale 0.016, position -100 and thickness 1, top is 14 + 2 - 0 = 16. The clamp then keeps
        // the line in the cell; at height 18 its lowest start is 17.
        int top = cell.m_iAscent - int(std::lround(face->underline_position * scale)) - thickness / 2;
        top = std::clamp(top, 0, std::max(0, cell.m_iHeight - thickness));
        for (int y = top; y < top + thickness; ++y)
            for (int x = 0; x < pen; ++x)
                (*plot)(x, y, 255);
    }
    return extent;
}

// Measuring and drawing share this path, so both return the same extent for the same input. The
// lock is held throughout, plot calls included: a plot function that calls a font function here
// would lock the same non-recursive mutex again.
FontTextExtent LayOut(const LOGFONTA& font, const std::string& text, UINT codePage, const Plot* plot)
{
    char faceName[LF_FACESIZE + 1] = {};
    // A name may fill all LF_FACESIZE bytes without a terminator; the extra zero byte ends it.
    std::memcpy(faceName, font.lfFaceName, LF_FACESIZE);
    std::lock_guard<std::mutex> guard(State().m_kLock);
    const FaceChoice choice = ChooseFace(faceName);
    if (choice.m_bBox)
    {
        // Box faces lay out bytes of the process code page.
        std::string ansiText;
        // Text not marked as UTF-8 is used byte for byte, as is UTF-8 text that cannot be
        // converted.
        if (codePage != CP_UTF8 || !FromUtf8(CP_ACP, text, ansiText))
            ansiText = text;
        return BoxText(font, ansiText, plot);
    }
    CellMetrics cell;
    FT_Face face = OpenSized(choice, font.lfHeight, cell);
    if (face == nullptr)
    {
        // No font at all: half-em boxes' widths so that layout still works.
        FontTextExtent extent;
        const int em = font.lfHeight == 0 ? 16 : std::min<int>(std::abs(int(font.lfHeight)), MAX_PIXEL_HEIGHT);
        // Counts bytes, not characters: 5 bytes at height 20 measure 50 by 20. plot is not called.
        extent.m_kSize = {LONG(text.size()) * em / 2, LONG(em)};
        extent.m_iAscent = em * 4 / 5;
        return extent;
    }
    return FreeTypeText(font, face, cell, text, codePage, plot);
}
} // namespace

FontTextExtent MeasureFontText(const LOGFONTA& font, const std::string& text, UINT codePage)
{
    return LayOut(font, text, codePage, nullptr);
}

FontTextExtent RasterFontText(const LOGFONTA& font, const std::string& text, const Plot& plot, UINT codePage)
{
    return LayOut(font, text, codePage, &plot);
}

// Returns 0 when the path does not resolve or no named face can be read, and registers nothing
// then. Each successful call takes its own RemoveFontFile to undo.
int AddFontFile(const char* path)
{
    std::string native;
    if (path == nullptr || !ResolvePath(path, native))
        return 0;
    std::lock_guard<std::mutex> guard(State().m_kLock);
    // Compares resolved paths, so different spellings that resolve to one path share an entry. The
    // file is not read again.
    for (FontRegistration& registration : State().m_kRegistrations)
        if (registration.m_kPath == native)
        {
            ++registration.m_iCount;
            return registration.m_iFaces;
        }
    FontRegistration registration;
    registration.m_kPath = native;
    registration.m_iCount = 1;
    if (!ReadFamilies(native, registration.m_kFamilies))
        return 0;
    for (const auto& family : registration.m_kFamilies)
        registration.m_iFaces = std::max(registration.m_iFaces, int(family.second) + 1);
    const int faces = registration.m_iFaces;
    State().m_kRegistrations.push_back(std::move(registration));
    return faces;
}

// Undoes one AddFontFile. True means the file was registered, even if other adds still keep it in
// use.
bool RemoveFontFile(const char* path)
{
    std::string native;
    if (path == nullptr || !ResolvePath(path, native))
        return false;
    std::lock_guard<std::mutex> guard(State().m_kLock);
    FontState& state = State();
    for (auto it = state.m_kRegistrations.begin(); it != state.m_kRegistrations.end(); ++it)
        if (it->m_kPath == native)
        {
            if (--it->m_iCount > 0)
                return true;
            state.m_kRegistrations.erase(it);
            // Closes the file's cached faces at every size, the unsized one included; a later add
            // would otherwise be served from the old file. Fallback entries under this path go too
            // and are reopened when needed.
            for (auto face = state.m_kFaces.begin(); face != state.m_kFaces.end();)
                if (std::get<0>(face->first) == native)
                {
                    FT_Done_Face(face->second);
                    face = state.m_kFaces.erase(face);
                }
                else
                    ++face;
            return true;
        }
    return false;
}

// Null, empty and already known names are ignored. The entry stays for the life of the process.
void RegisterBoxFace(const char* faceName)
{
    if (faceName == nullptr || *faceName == '\0')
        return;
    std::lock_guard<std::mutex> guard(State().m_kLock);
    for (const BoxFace& box : State().m_kBoxFaces)
        if (EqualsIgnoringAsciiCase(box.m_kName, faceName))
            return;
    State().m_kBoxFaces.push_back(BoxFace{faceName});
}

} // namespace detail
