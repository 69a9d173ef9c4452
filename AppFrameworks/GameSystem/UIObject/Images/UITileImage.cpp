/*
 * Fills the object's rectangle with copies of one texture area. Build works out how many whole
 * tiles fit and what is left over, then adds one screen rectangle per tile; UpdateRect gives each
 * its position. The two share the column, row and rest counts and must walk the tiles in the same
 * order, because a rectangle is matched to its tile only by its index. A new picture or a new size
 * goes through Build, while a mere move needs only UpdateRect.
 */
#include "UITileImage.h"

#include <algorithm>

#include "NiRenderer.h"
#include "NiScreenTexture.h"
#include "NiSourceTexture.h"
#include "UILoadBudget.h"
#include "UIScreenClip.h"
#include "UITextureCache.h"

UITileImage::UITileImage() : m_kColor(1.0f, 1.0f, 1.0f, 1.0f) {}

UITileImage::~UITileImage() = default;

NiScreenTexture* UITileImage::GetScreenImage() const
{
    return m_spScreenImage;
}

std::int32_t UITileImage::TileWidth() const
{
    // At least 1, because Build divides by it and may run from SetRect before a tile has been set.
    return std::max<std::int32_t>(m_kTile.GetWidth(), 1);
}

std::int32_t UITileImage::TileHeight() const
{
    return std::max<std::int32_t>(m_kTile.GetHeight(), 1);
}

bool UITileImage::SetImage(NiTexture* pkTexture, std::int16_t sTexLeft, std::int16_t sTexTop, std::int16_t sWidth,
                           std::int16_t sHeight)
{
    if (pkTexture == nullptr)
        return false;
    m_spScreenImage = new NiScreenTexture(pkTexture);
    // Marked here as well because Build can return before it reaches the UpdateRect call that
    // marks the image.
    UIMarkImageChanged(m_spScreenImage);
    // The tile must be set before Build, which takes its tile size and texture position from it.
    m_kTile.Set(sTexLeft, sTexTop, sWidth, sHeight);
    m_kOrigin = UIPoint(sTexLeft, sTexTop);
    // A false result does not undo the change: texture and tile stay, and a later SetRect with a
    // usable size builds them.
    return Build();
}

bool UITileImage::SetImageFile(const char* pcFile, std::int16_t sTexLeft, std::int16_t sTexTop, std::int16_t sWidth,
                               std::int16_t sHeight)
{
    NiRefPtr<NiSourceTexture> spTexture = UITextureCache::GetInstance()->GetTexture(pcFile);
    return spTexture && SetImage(spTexture, sTexLeft, sTexTop, sWidth, sHeight);
}

bool UITileImage::Build()
{
    const std::int32_t iTileWidth = TileWidth();
    const std::int32_t iTileHeight = TileHeight();
    // Read as unsigned 16-bit values so the counts cannot go negative; -25536, for example, counts
    // as 40000.
    const std::int32_t iWidth = static_cast<std::uint16_t>(GetRect().GetWidth());
    const std::int32_t iHeight = static_cast<std::uint16_t>(GetRect().GetHeight());
    // An object of 100 x 50 with tiles of 32 x 32 gives 3 columns with 4 pixels left and 1 row
    // with 18 left, so (1 + 1) * (3 + 1) = 8 rectangles.
    m_iColumns = iWidth / iTileWidth;
    m_iRows = iHeight / iTileHeight;
    m_iRestWidth = iWidth - iTileWidth * m_iColumns;
    m_iRestHeight = iHeight - iTileHeight * m_iRows;
    if (!m_spScreenImage)
        return false;
    // Done before the checks below, so a size that cannot be built leaves no old tiles on screen.
    m_spScreenImage->RemoveAllScreenRects();
    if ((m_iRows == 0 && m_iRestHeight == 0) || (m_iColumns == 0 && m_iRestWidth == 0))
        return false;
    // Multiplied in 64 bits because tiles of one pixel allow 65535 x 65535, which overflows a
    // signed 32-bit product.
    const std::uint64_t uiTiles = static_cast<std::uint64_t>(m_iRows + (m_iRestHeight > 0 ? 1 : 0)) *
                                  static_cast<std::uint64_t>(m_iColumns + (m_iRestWidth > 0 ? 1 : 0));
    // The limit is tested first, so a count above it is not charged to the budget. Both tests come
    // before any rectangle is added.
    if (uiTiles > MAX_TILE_COUNT || !UILoadBudget::ChargeTiles(uiTiles))
    {
        // More tiles than a screen can show, or than the load's budget allows: nothing is drawn.
        m_iColumns = m_iRows = m_iRestWidth = m_iRestHeight = 0;
        return false;
    }
    // The pass with i equal to m_iRows is the cut row and is skipped when nothing is left over;
    // the inner loop treats the cut column likewise.
    for (std::int32_t i = 0; i <= m_iRows; i++)
    {
        const std::int32_t iRowHeight = i < m_iRows ? iTileHeight : m_iRestHeight;
        if (iRowHeight == 0)
            continue;
        for (std::int32_t j = 0; j <= m_iColumns; j++)
        {
            const std::int32_t iColumnWidth = j < m_iColumns ? iTileWidth : m_iRestWidth;
            if (iColumnWidth == 0)
                continue;
            // The position is a placeholder that UpdateRect replaces. Size and texture area are
            // already final for unclipped tiles.
            m_spScreenImage->AddScreenRect(0, 0, static_cast<std::int16_t>(iColumnWidth),
                                           static_cast<std::int16_t>(iRowHeight), m_kTile.m_sTop, m_kTile.m_sLeft,
                                           m_kColor);
        }
    }
    UpdateRect();
    return true;
}

void UITileImage::UpdateRect()
{
    UIObjectBase::UpdateRect();
    if (!m_spScreenImage || m_spScreenImage->GetRectCount() == 0)
        return;
    const UIRect& kScreen = GetScreenRect();
    const std::int32_t iTileWidth = TileWidth();
    const std::int32_t iTileHeight = TileHeight();
    // Counts only the tiles that exist, skipping empty rests just as Build does; otherwise
    // positions would shift onto the wrong rectangles.
    std::uint32_t uiRect = 0;
    for (std::int32_t i = 0; i <= m_iRows; i++)
    {
        const std::int32_t iRowHeight = i < m_iRows ? iTileHeight : m_iRestHeight;
        if (iRowHeight == 0)
            continue;
        for (std::int32_t j = 0; j <= m_iColumns && uiRect < m_spScreenImage->GetRectCount(); j++)
        {
            const std::int32_t iColumnWidth = j < m_iColumns ? iTileWidth : m_iRestWidth;
            if (iColumnWidth == 0)
                continue;
            NiScreenTexture::ScreenRect& kRect = m_spScreenImage->GetScreenRect(uiRect++);
            // Computed in 32 bits and limited to the 16-bit range. From 32000, tile 30 of width 32
            // lands at 32960 and becomes 32767; a bare cast would wrap it to -32576, far to the
            // left.
            const std::int32_t iLeft = std::clamp(kScreen.m_sLeft + j * iTileWidth, -0x8000, 0x7FFF);
            const std::int32_t iTop = std::clamp(kScreen.m_sTop + i * iTileHeight, -0x8000, 0x7FFF);
            if (GetClipping())
            {
                // Each tile is clipped on its own from its full rectangle, so an earlier cut does
                // not carry over into the next placement.
                UIRect kTile;
                kTile.Set(static_cast<std::int16_t>(iLeft), static_cast<std::int16_t>(iTop),
                          static_cast<std::int16_t>(iColumnWidth), static_cast<std::int16_t>(iRowHeight));
                UIClipScreenRect(kTile, m_kOrigin, kRect);
            }
            else
            {
                kRect.m_sPixLeft = static_cast<std::int16_t>(iLeft);
                kRect.m_sPixTop = static_cast<std::int16_t>(iTop);
            }
        }
    }
    // One mark for every rectangle placed.
    if (uiRect > 0)
        UIMarkImageChanged(m_spScreenImage);
}

void UITileImage::SetRect(const UIRect& kRect)
{
    // The new rectangle must be stored first because Build reads its size through GetRect.
    SetLayoutRect(kRect);
    Build();
}

void UITileImage::SetAlpha(float fAlpha)
{
    if (!m_spScreenImage)
        return;
    for (std::uint32_t i = 0; i < m_spScreenImage->GetRectCount(); i++)
        m_spScreenImage->GetScreenRect(i).m_kColor.a = fAlpha;
    // Build colours new tiles from m_kColor, so the fade survives the next SetRect.
    m_kColor.a = fAlpha;
    UIMarkImageChanged(m_spScreenImage);
}

void UITileImage::Draw(NiRenderer* pkRenderer)
{
    if (!IsShow() || !m_spScreenImage)
        return;
    if (pkRenderer != nullptr)
        pkRenderer->RenderScreenTexture(m_spScreenImage);
    DrawHighlight(pkRenderer);
}

void UITileImage::CreateObject(NiRefPtr<UIObjectBase>& spOut)
{
    spOut = new UITileImage;
}

bool UITileImage::CopyTo(UIObjectBase* pkTarget)
{
    if (!NiIsKindOf(UITileImage::ms_kTypeRecord, pkTarget) || !UIObjectBase::CopyTo(pkTarget))
        return false;
    UITileImage* pkTile = static_cast<UITileImage*>(pkTarget);
    // The counts must travel with the cloned rectangles, since UpdateRect on the copy uses them to
    // find each tile's place.
    pkTile->m_iColumns = m_iColumns;
    pkTile->m_iRows = m_iRows;
    pkTile->m_iRestHeight = m_iRestHeight;
    pkTile->m_iRestWidth = m_iRestWidth;
    pkTile->m_kColor = m_kColor;
    pkTile->m_kTile = m_kTile;
    pkTile->m_kOrigin = m_kOrigin;
    if (m_spScreenImage)
    {
        // A clone holds as many rectangles as its source, so it is charged like a fresh build,
        // before the copy is made.
        if (!UILoadBudget::ChargeTiles(m_spScreenImage->GetRectCount()))
            return false;
        pkTile->m_spScreenImage = NiCastTo<NiScreenTexture>(m_spScreenImage->Clone());
    }
    return true;
}
