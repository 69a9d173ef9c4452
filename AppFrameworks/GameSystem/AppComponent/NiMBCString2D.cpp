// NiMBCString2D: construction, setters, colours, background, measuring, drawing and copies. The layout walks
// are in NiMBCString2D_Layout.cpp.
#include "NiMBCString2D.h"

#include "CAppServiceRegion.h"
#include "NiInternedString.h"
#include "NiPixelData.h"
#include "NiRenderer.h"
#include "NiSourceTexture.h"
#include "NiTexelFormat.h"
#include "NiTexturingProperty.h"
#include "winnls.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{
// Keeps a text, its settings and the glyph rectangles made from them in step, doing as little work
// per change as it can. A setter stores its value, then lays out again through the virtual
// Rebuild, edits the existing rectangles in place (colour, or a move with unchanged inputs), or
// leaves the layout to a later call. The layout walk uses the helpers at the end, which share a
// LayoutPen and add rectangles to one screen texture per font page. Code that edits rectangles
// must set the change flags afterwards. The background is a separate texture outside the page map,
// so it is updated, flagged and drawn on its own.
const NiColorA s_kWhite(1.0f, 1.0f, 1.0f, 1.0f);
// Every part of a screen texture changed.
constexpr std::uint16_t ALL_CHANGED = 0x000F;

// Formats in two passes, the first only measuring the length. A null format, a formatting error
// and an empty result all give an empty string.
std::string FormatText(const char* pcFormat, va_list kArgs)
{
    if (!pcFormat)
        return std::string();
    va_list kCopy;
    // The measuring pass uses up a va_list, so it works on a copy and leaves kArgs fresh for the
    // second pass.
    va_copy(kCopy, kArgs);
    const int iLength = std::vsnprintf(nullptr, 0, pcFormat, kCopy);
    va_end(kCopy);
    if (iLength <= 0)
        return std::string();
    // The extra byte takes the terminator that vsnprintf writes; the resize below drops it, so
    // size() equals the text length.
    std::string kText(static_cast<std::size_t>(iLength) + 1, '\0');
    std::vsnprintf(kText.data(), kText.size(), pcFormat, kArgs);
    kText.resize(static_cast<std::size_t>(iLength));
    return kText;
}
} // namespace

// A maximum of 0 means no limit has been set yet. Without a font the line height is 0 and the
// letter spacing is -2, the same as for a font that is not a bitmap font.
NiMBCString2D::NiMBCString2D(NiMBCFont* pkFont, std::int16_t sX, std::int16_t sY)
    : m_sOriginX(sX), m_sOriginY(sY), m_usWidth(0), m_usHeight(0), m_usMaxWidth(0), m_usMaxHeight(0), m_sLineSpacing(1),
      m_sLetterSpacing(pkFont && pkFont->IsBitmapFont() ? 0 : -2), m_usLineCount(0), m_ucBackground(0),
      m_kBackgroundColor(s_kWhite), m_spFont(pkFont), m_kColor(s_kWhite), m_iStyle(NiMBCFont::STYLE_OUTLINE),
      m_usLineHeight(pkFont ? pkFont->GetCellSize() : 0), m_kPageTextures(37), m_ucTruncated(0), m_ucMarkup(0)
{
    m_kGlyphs.reserve(1024);
}

NiMBCString2D::~NiMBCString2D()
{
    m_spFont = nullptr;
    m_spBackgroundTexture = nullptr;
    m_kPageTextures.RemoveAll();
    m_kLines.clear();
    m_kGlyphs.clear();
}

// With bRebuild false the old rectangles stay until the next layout. A move before then does not
// shift them, because SameLayoutInputs sees that the text differs.
void NiMBCString2D::SetText(const char* pcText, bool bRebuild)
{
    const NiRefString kKeep = m_kText; // pcText may be this object's own text
    m_kText = pcText;
    if (bRebuild)
        Rebuild();
}

// Colour and style are stored directly rather than through their setters, so a single layout at
// the end covers all three changes.
void NiMBCString2D::SetTextWithColor(const char* pcText, std::int32_t iStyle, const NiColorA& kColor)
{
    m_kColor = kColor;
    m_iStyle = iStyle;
    SetText(pcText, true);
}

void NiMBCString2D::SetTextFormatted(const char* pcFormat, ...)
{
    va_list kArgs;
    va_start(kArgs, pcFormat);
    // The result is built in its own buffer before SetText runs, so the arguments may point into
    // this object's current text.
    const std::string kText = FormatText(pcFormat, kArgs);
    va_end(kArgs);
    SetText(kText.c_str(), true);
}

void NiMBCString2D::SetColoredTextFormatted(const NiColorA& kColor, const char* pcFormat, ...)
{
    m_kColor = kColor;
    va_list kArgs;
    va_start(kArgs, pcFormat);
    const std::string kText = FormatText(pcFormat, kArgs);
    va_end(kArgs);
    SetText(kText.c_str(), true);
}

void NiMBCString2D::SetPosition(std::int16_t sX, std::int16_t sY)
{
    if (sX == m_sOriginX && sY == m_sOriginY)
        return;
    const std::int16_t sDX = static_cast<std::int16_t>(sX - m_sOriginX);
    const std::int16_t sDY = static_cast<std::int16_t>(sY - m_sOriginY);
    // The origin must be stored before the branch, because ShiftLayout places the background from
    // it. The offsets are taken first: a move from (10, 20) to (15, 18) shifts the rectangles by 5
    // and -2.
    m_sOriginX = sX;
    m_sOriginY = sY;
    if (SameLayoutInputs())
        ShiftLayout(sDX, sDY);
    else
        Rebuild();
}

// Each value stored here is compared in SameLayoutInputs; a new setting that affects the layout
// has to be added to both. The origin is left out, since a change of origin is what the comparison
// serves.
void NiMBCString2D::RememberLayoutInputs()
{
    m_kLaidOut.m_kText = m_kText;
    m_kLaidOut.m_pkFont = m_spFont;
    m_kLaidOut.m_kColor = m_kColor;
    m_kLaidOut.m_iStyle = m_iStyle;
    m_kLaidOut.m_usMaxWidth = m_usMaxWidth;
    m_kLaidOut.m_usMaxHeight = m_usMaxHeight;
    m_kLaidOut.m_sLineSpacing = m_sLineSpacing;
    m_kLaidOut.m_sLetterSpacing = m_sLetterSpacing;
    m_kLaidOut.m_usLineHeight = m_usLineHeight;
    m_bLaidOut = true;
}

// True only if the present rectangles differ from a fresh layout by nothing but their position.
// RecolorAll does not update the remembered colour, so the first move after a colour change lays
// out again.
bool NiMBCString2D::SameLayoutInputs() const
{
    return m_bLaidOut && !m_bLinkText && m_ucMarkup == 0 && m_kLaidOut.m_pkFont == m_spFont &&
           m_kLaidOut.m_kColor == m_kColor && m_kLaidOut.m_iStyle == m_iStyle &&
           m_kLaidOut.m_usMaxWidth == m_usMaxWidth && m_kLaidOut.m_usMaxHeight == m_usMaxHeight &&
           m_kLaidOut.m_sLineSpacing == m_sLineSpacing && m_kLaidOut.m_sLetterSpacing == m_sLetterSpacing &&
           m_kLaidOut.m_usLineHeight == m_usLineHeight && m_kLaidOut.m_kText == m_kText;
}

void NiMBCString2D::ShiftLayout(std::int16_t sDX, std::int16_t sDY)
{
    ForEachPageTexture([&](std::uint8_t, NiScreenTexture& kTexture) {
        for (std::uint32_t i = 0; i < kTexture.GetRectCount(); ++i)
        {
            NiScreenTexture::ScreenRect& kRect = kTexture.GetScreenRect(i);
            kRect.m_sPixLeft = static_cast<std::int16_t>(kRect.m_sPixLeft + sDX);
            kRect.m_sPixTop = static_cast<std::int16_t>(kRect.m_sPixTop + sDY);
        }
    });
    MarkScreenTexturesChanged();
    // The background is not in the page map. Calling this with the unchanged flag makes a new
    // rectangle, because the old one no longer matches the origin.
    SetBackground(m_ucBackground != 0);
}

void NiMBCString2D::SetExtent(std::uint16_t usWidth, std::uint16_t usHeight)
{
    if (usWidth == 0 || usHeight == 0)
        return;
    m_usMaxWidth = m_usWidth = usWidth;
    m_usMaxHeight = m_usHeight = usHeight;
}

void NiMBCString2D::SetMaxExtent(std::uint16_t usWidth, std::uint16_t usHeight)
{
    if (usWidth == 0 || usHeight == 0)
        return;
    // Raised so that at least one line height fits: with a line height of 16, a request for 10 by
    // 40 gives 16 by 40.
    m_usMaxWidth = std::max(usWidth, m_usLineHeight);
    m_usMaxHeight = std::max(usHeight, m_usLineHeight);
    Rebuild();
}

void NiMBCString2D::SetLineSpacing(std::int16_t sPixels)
{
    m_sLineSpacing = sPixels;
    Rebuild();
}

void NiMBCString2D::SetLetterSpacing(std::int16_t sPixels)
{
    m_sLetterSpacing = sPixels;
    Rebuild();
}

void NiMBCString2D::SetStyle(std::int32_t iStyle)
{
    if (iStyle == m_iStyle)
        return;
    m_iStyle = iStyle;
    Rebuild();
}

void NiMBCString2D::SetColor(const NiColorA& kColor)
{
    if (kColor == m_kColor)
        return;
    RecolorAll(kColor);
}

// Colour does not affect glyph positions, so no layout is needed. Every rectangle gets the one
// colour, including those that a colour tag had coloured differently.
void NiMBCString2D::RecolorAll(const NiColorA& kColor)
{
    m_kColor = kColor;
    ForEachPageTexture([&](std::uint8_t, NiScreenTexture& kTexture) {
        for (std::uint32_t i = 0; i < kTexture.GetRectCount(); ++i)
            kTexture.GetScreenRect(i).m_kColor = kColor;
    });
    MarkScreenTexturesChanged();
}

// With an empty text nothing changes, not even the flag. Otherwise the texture is made for the
// current laid-out size, so it has to be called again once that size or the origin changes.
void NiMBCString2D::SetBackground(bool bOn)
{
    if (m_kText.IsEmpty())
        return;
    m_ucBackground = bOn ? 1 : 0;
    if (!bOn)
    {
        m_spBackgroundTexture = nullptr;
        return;
    }
    // The rectangle starts one pixel above the origin and is two pixels wider than the text:
    // origin (10, 20) and size 50 by 16 give top 19, left 10, width 52, height 16.
    const std::int16_t sTop = static_cast<std::int16_t>(m_sOriginY - 1);
    const std::int16_t sLeft = m_sOriginX;
    const std::int16_t sWidth = static_cast<std::int16_t>(m_usWidth + 2);
    const std::int16_t sHeight = static_cast<std::int16_t>(m_usHeight);
    // An existing rectangle with the same geometry is kept, which saves creating pixel data and a
    // texture. Colour need not be compared, as SetBackgroundColor updates it in place.
    if (m_spBackgroundTexture && m_spBackgroundTexture->GetRectCount() == 1)
    {
        const NiScreenTexture::ScreenRect& kRect = m_spBackgroundTexture->GetScreenRect(0);
        if (kRect.m_sPixTop == sTop && kRect.m_sPixLeft == sLeft && kRect.m_sPixWidth == sWidth &&
            kRect.m_sPixHeight == sHeight)
            return;
    }
    m_spBackgroundTexture = nullptr;
    NiRefPtr<NiPixelData> spPixels =
        NiPixelData::Create(std::uint32_t(m_usWidth) + 2, m_usHeight, NiTexelFormat::RGBA32, 1, 1);
    if (!spPixels)
        return;
    // All pixels are opaque white, so modulating them by the rectangle's colour shows exactly the
    // background colour, and a new colour needs no new texture.
    std::memset(spPixels->LevelPixels(0, 0), 0xFF, spPixels->LevelSize(0));
    NiTexture::FormatPrefs kPrefs;
    kPrefs.m_eMipMapped = NiTexture::MM_NO;
    NiRefPtr<NiSourceTexture> spTexture = NiSourceTexture::CreateFromPixelData(spPixels, kPrefs);
    if (!spTexture)
        return;
    spTexture->SetName(NiInternedString("Text BackGround"));
    m_spBackgroundTexture = new NiScreenTexture(spTexture);
    m_spBackgroundTexture->GetTexturingProperty()->SetApplyMode(NiTexturingProperty::APPLY_MODULATE);
    m_spBackgroundTexture->AddScreenRect(sTop, sLeft, sWidth, sHeight, 0, 0, m_kBackgroundColor);
    m_spBackgroundTexture->SetChangeFlags(ALL_CHANGED);
}

void NiMBCString2D::SetBackgroundColor(const NiColorA& kColor)
{
    if (kColor == m_kBackgroundColor)
        return;
    m_kBackgroundColor = kColor;
    if (m_spBackgroundTexture && m_spBackgroundTexture->GetRectCount() > 0)
    {
        m_spBackgroundTexture->GetScreenRect(0).m_kColor = kColor;
        m_spBackgroundTexture->SetChangeFlags(
            static_cast<std::uint16_t>(m_spBackgroundTexture->GetChangeFlags() | ALL_CHANGED));
    }
}

void NiMBCString2D::Draw(NiRenderer* pkRenderer)
{
    if (!pkRenderer || !pkRenderer->IsRenderTargetGroupInUse())
        return;
    const std::int32_t iState = pkRenderer->GetFrameState();
    if (iState != 1 && iState != 2)
        return;
    ForEachPageTexture([&](std::uint8_t, NiScreenTexture& kTexture) { pkRenderer->RenderScreenTexture(&kTexture); });
}

// Draw leaves the background out, so a caller that wants both has to make both calls.
void NiMBCString2D::DrawBackground(NiRenderer* pkRenderer)
{
    if (!pkRenderer || !m_spBackgroundTexture || !pkRenderer->IsRenderTargetGroupInUse())
        return;
    const std::int32_t iState = pkRenderer->GetFrameState();
    if (iState == 1 || iState == 2)
        pkRenderer->RenderScreenTexture(m_spBackgroundTexture);
}

std::uint32_t NiMBCString2D::GetTextWidth(const char* pcText)
{
    if (!pcText)
        pcText = GetText();
    return m_spFont ? m_spFont->GetTextWidth(pcText, m_sLetterSpacing) : 0;
}

// Offsets are bytes and should lie on character boundaries, or a double-byte character is measured
// in part. An empty range, or one ending past the text, gives 0.
std::uint16_t NiMBCString2D::GetByteRangeWidth(const char* pcText, std::uint32_t uiBegin, std::uint32_t uiEnd)
{
    if (!pcText)
        pcText = GetText();
    if (!pcText || uiBegin >= uiEnd || uiEnd > std::strlen(pcText))
        return 0;
    // GetTextWidth takes a terminated string, so the range is copied out: bytes 1 to 4 of "Hello"
    // are measured as "ell".
    const std::string kRange(pcText + uiBegin, uiEnd - uiBegin);
    return static_cast<std::uint16_t>(GetTextWidth(kRange.c_str()));
}

std::uint16_t NiMBCString2D::GetCharRangeWidth(const char* pcText, std::uint32_t uiFirstChar, std::uint32_t uiEndChar)
{
    if (!pcText)
        pcText = GetText();
    // Both offsets are clamped to the text length, so an end character past the text measures up
    // to its end.
    return GetByteRangeWidth(pcText, GetByteOffsetOfChar(pcText, uiFirstChar), GetByteOffsetOfChar(pcText, uiEndChar));
}

std::int32_t NiMBCString2D::GetFittingByteCount(const char* pcText, std::uint16_t usMaxWidth, std::uint32_t uiStart)
{
    if (!pcText)
        pcText = GetText();
    // A start equal to the length is still passed to the font; only a start beyond it, a missing
    // font or a missing text gives -1.
    if (!m_spFont || !pcText || uiStart > std::strlen(pcText))
        return -1;
    return m_spFont->GetFittingByteCount(pcText, usMaxWidth, m_sLetterSpacing, uiStart);
}

NiRefPtr<NiMBCString2D> NiMBCString2D::CreateEmptyCopy() const
{
    return new NiMBCString2D(m_spFont, m_sOriginX, m_sOriginY);
}

bool NiMBCString2D::CopySettingsTo(NiMBCString2D* pkTarget) const
{
    if (!pkTarget)
        return false;
    // The laid-out size serves as the limits first; the SetExtent below replaces them when this
    // object has limits of its own. Without those, the target keeps this size as its limits.
    if (m_usWidth != 0 && m_usHeight != 0)
        pkTarget->SetMaxExtent(m_usWidth, m_usHeight);
    pkTarget->SetBackground(m_ucBackground != 0);
    pkTarget->SetBackgroundColor(m_kBackgroundColor);
    pkTarget->SetLetterSpacing(m_sLetterSpacing);
    pkTarget->SetLineSpacing(m_sLineSpacing);
    if (m_usMaxWidth != 0 && m_usMaxHeight != 0)
        pkTarget->SetExtent(m_usMaxWidth, m_usMaxHeight);
    pkTarget->SetMarkupEnabled(m_ucMarkup != 0);
    // SetExtent and SetMarkupEnabled do not lay out, so this final layout is what brings the last
    // limits and the markup setting into effect.
    pkTarget->Rebuild();
    return true;
}

NiRefPtr<NiMBCString2D> NiMBCString2D::Clone() const
{
    NiRefPtr<NiMBCString2D> spCopy = CreateEmptyCopy();
    CopySettingsTo(spCopy);
    return spCopy;
}

void NiMBCString2D::ClearScreenRects()
{
    // With the rectangles gone there is nothing to shift, so the next move has to take the Rebuild
    // path. The page textures themselves stay in the map for reuse.
    m_bLaidOut = false;
    ForEachPageTexture([](std::uint8_t, NiScreenTexture& kTexture) { kTexture.RemoveAllScreenRects(); });
}

void NiMBCString2D::MarkScreenTexturesChanged()
{
    ForEachPageTexture([](std::uint8_t, NiScreenTexture& kTexture) {
        kTexture.SetChangeFlags(static_cast<std::uint16_t>(kTexture.GetChangeFlags() | ALL_CHANGED));
    });
}

NiRefPtr<NiScreenTexture> NiMBCString2D::GetPageScreenTexture(std::uint8_t ucPage) const
{
    NiRefPtr<NiScreenTexture> spTexture;
    m_kPageTextures.GetAt(ucPage, spTexture);
    return spTexture;
}

// The map holds the reference that keeps the returned raw pointer valid. A page the font cannot
// supply is not recorded, so the font is asked again next time.
NiScreenTexture* NiMBCString2D::GetOrCreatePageScreenTexture(std::uint8_t ucPage)
{
    NiRefPtr<NiScreenTexture> spTexture;
    if (m_kPageTextures.GetAt(ucPage, spTexture))
        return spTexture;
    NiRefPtr<NiSourceTexture> spPage = m_spFont ? m_spFont->GetPageTexture(ucPage) : nullptr;
    if (!spPage)
        return nullptr;
    spPage->SetName(NiInternedString("Text"));
    spTexture = new NiScreenTexture(spPage);
    spTexture->GetTexturingProperty()->SetApplyMode(NiTexturingProperty::APPLY_MODULATE);
    m_kPageTextures.SetAt(ucPage, spTexture);
    return spTexture;
}

void NiMBCString2D::ClipRectHorizontal(NiScreenTexture::ScreenRect& kRect, std::int16_t sLeft, std::int16_t sRight,
                                       const NiMBCGlyph* pkGlyph)
{
    // Both bounds are strict, and a glyph starting at or left of sLeft is hidden whole. For bounds
    // 100 and 200, a glyph 12 wide at 195 is cut to 5, and one at 100 gets width 0. Starting from
    // the glyph's own width lets a rectangle cut earlier grow back.
    if (sLeft < kRect.m_sPixLeft && kRect.m_sPixLeft < sRight && pkGlyph)
        kRect.m_sPixWidth = static_cast<std::int16_t>(std::min<int>(sRight - kRect.m_sPixLeft, pkGlyph->m_usWidth));
    else
        kRect.m_sPixWidth = 0;
}

void NiMBCString2D::ClipHorizontal(std::int16_t sLeft, std::int16_t sRight)
{
    // Rectangle k of a page belongs to the k-th glyph of that page in the glyph list.
    ForEachPageTexture([&](std::uint8_t ucPage, NiScreenTexture& kTexture) {
        std::uint32_t uiRect = 0;
        // For glyphs on pages 0, 1, 0, rectangle 1 of page 0 belongs to the third glyph. Changing
        // the order of either list would pair rectangles with the wrong widths.
        for (const NiMBCGlyph* pkGlyph : m_kGlyphs)
        {
            if (uiRect >= kTexture.GetRectCount())
                break;
            if (pkGlyph->m_ucPage == ucPage)
                ClipRectHorizontal(kTexture.GetScreenRect(uiRect++), sLeft, sRight, pkGlyph);
        }
    });
    MarkScreenTexturesChanged();
}

std::int32_t NiMBCString2D::CountChars(const char* pcText)
{
    if (!pcText)
        return 0;
    const std::int32_t iLength = static_cast<std::int32_t>(std::strlen(pcText));
    if (iLength < 2)
        return iLength;
    std::int32_t iCount = 0;
    std::int32_t iEnd = iLength;
    while (iEnd > 0)
    {
        const bool bLead = IsDBCSLeadByte(static_cast<BYTE>(pcText[iEnd - 1])) != FALSE;
        iEnd -= bLead ? 2 : 1;
        ++iCount;
    }
    return iCount;
}

std::uint32_t NiMBCString2D::GetByteOffsetOfChar(const char* pcText, std::uint32_t uiChar)
{
    if (!pcText || !*pcText || uiChar == 0)
        return 0;
    const std::uint32_t uiLength = static_cast<std::uint32_t>(std::strlen(pcText));
    std::uint32_t uiOffset = 0;
    for (std::uint32_t n = 0; n < uiChar && uiOffset < uiLength; ++n)
        uiOffset += IsDBCSLeadByte(static_cast<BYTE>(pcText[uiOffset])) ? 2 : 1;
    // A lead byte at the very end steps one past the text, hence the clamp. For a double-byte
    // character followed by "A", characters 0, 1 and 2 start at 0, 2 and 3, and larger numbers
    // give 3.
    return std::min(uiOffset, uiLength);
}

NiColorA NiMBCString2D::GetTagColor(const char* pcName, std::uint32_t uiLength)
{
    struct TagColor
    {
        const char* pcName;
        NiColorA kColor;
    };
    static const TagColor s_akTags[] = {
        {"RED", NiColorA(1.0f, 0.0f, 0.0f, 1.0f)},    {"BLUE", NiColorA(0.0f, 0.0f, 1.0f, 1.0f)},
        {"GREEN", NiColorA(0.0f, 1.0f, 0.0f, 1.0f)},  {"GRAY", NiColorA(0.6f, 0.6f, 0.6f, 1.0f)},
        {"YELLOW", NiColorA(1.0f, 1.0f, 0.0f, 1.0f)},
    };
    for (const TagColor& kTag : s_akTags)
        if (std::strlen(kTag.pcName) == uiLength && std::memcmp(kTag.pcName, pcName, uiLength) == 0)
            return kTag.kColor;
    return s_kWhite;
}

void NiMBCString2D::ApplyTag(const char* pcOpen, const char* pcClose)
{
    // The name excludes both brackets: for "<RED>" pcClose is 4 bytes after pcOpen, giving length
    // 3. Rectangles already placed keep their colour.
    m_kColor = GetTagColor(pcOpen + 1, static_cast<std::uint32_t>(pcClose - pcOpen - 1));
}

bool NiMBCString2D::UsesWordRule()
{
    const std::int32_t iRegion = CAppServiceRegion::GetInstance()->GetRegion();
    return iRegion >= 2 && iRegion <= 8;
}

// An empty range still adds an entry, so blank lines count and the list index stays equal to the
// line number.
void NiMBCString2D::AppendLine(const char* pcText, std::uint32_t uiBegin, std::uint32_t uiEnd)
{
    if (uiBegin < uiEnd)
        m_kLines.emplace_back(std::string(pcText + uiBegin, uiEnd - uiBegin).c_str());
    else
        m_kLines.emplace_back();
}

bool NiMBCString2D::NewLayoutLine(LayoutPen& kPen, const char* pcText, std::uint32_t uiEnd, std::int32_t iLineHeight)
{
    m_usWidth = static_cast<std::uint16_t>(std::max<std::uint32_t>(m_usWidth, kPen.m_uiLineWidth));
    kPen.m_uiLineWidth = 0;
    // With a height of 16 and a maximum of 48, the first two breaks pass (16, 32) and the third is
    // refused (48). Line spacing counts here only if the caller included it in iLineHeight, while
    // the pen below always adds it.
    if (iLineHeight * (m_usLineCount + 1) >= m_usMaxHeight)
        return false;
    AppendLine(pcText, kPen.m_uiLineStart, uiEnd);
    kPen.m_uiLineStart = uiEnd;
    ++m_usLineCount;
    kPen.m_iX = m_sOriginX;
    kPen.m_iY += m_usLineHeight + m_sLineSpacing;
    return true;
}

bool NiMBCString2D::OverflowsLine(const LayoutPen& kPen, const NiMBCGlyph& kGlyph) const
{
    // The cast keeps the sum signed, so negative letter spacing cannot wrap to a huge value. With
    // a maximum of 100, a line of 90 and spacing -2, a glyph 12 wide just fits at 100 and one 13
    // wide overflows.
    return m_usMaxWidth != 0 &&
           static_cast<std::int32_t>(kPen.m_uiLineWidth) + kGlyph.m_usWidth + m_sLetterSpacing > m_usMaxWidth;
}

void NiMBCString2D::PlaceGlyph(LayoutPen& kPen, const NiMBCGlyph& kGlyph, NiScreenTexture* pkTexture,
                               const NiColorA& kColor)
{
    if (pkTexture)
        pkTexture->AddScreenRect(static_cast<std::int16_t>(kPen.m_iY), static_cast<std::int16_t>(kPen.m_iX),
                                 static_cast<std::int16_t>(kGlyph.m_usWidth),
                                 static_cast<std::int16_t>(kGlyph.m_usHeight), static_cast<std::int16_t>(kGlyph.m_usY),
                                 static_cast<std::int16_t>(kGlyph.m_usX), kColor);
    // The pen advances even without a texture, so later glyphs keep their places. A glyph 12 wide
    // with spacing -2 advances 10, so neighbouring rectangles overlap by 2 pixels.
    const std::uint16_t usAdvance = static_cast<std::uint16_t>(m_sLetterSpacing + kGlyph.m_usWidth);
    kPen.m_iX += usAdvance;
    kPen.m_uiLineWidth += usAdvance;
}
