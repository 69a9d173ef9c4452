/*
 * Cuts a source area of one texture into up to nine pieces and arranges them over the frame's
 * rectangle. SetImageFile builds the pieces and LayoutPieces places them; the two call each other,
 * and m_bBuilt tells whether a build is still due. SetBorderSize and SetFrameType clear m_bBuilt
 * and call LayoutPieces, which builds again from the stored file and source area. SetSourceRect
 * only stores its value, so it has to come before the call that builds.
 */
#include "UIFrameImage.h"

#include <algorithm>

#include "NiSourceTexture.h"
#include "UIStaticImage.h"
#include "UITextureCache.h"
#include "UITileImage.h"


UIFrameImage::UIFrameImage() = default;

UIFrameImage::~UIFrameImage() = default;

UIObjectBase* UIFrameImage::GetPiece(Piece ePiece) const
{
    return ePiece < PIECE_COUNT ? m_aspPieces[ePiece].Get() : nullptr;
}

NiScreenTexture* UIFrameImage::GetScreenImage() const
{
    // TOP_LEFT is the one piece that all frame types have, so its picture stands for the whole
    // frame.
    UIStaticImage* pkCorner = NiCastTo<UIStaticImage>(m_aspPieces[TOP_LEFT].Get());
    return pkCorner != nullptr ? pkCorner->GetScreenImage() : nullptr;
}

void UIFrameImage::SetImageFile(const char* pcFile)
{
    // Stored before the checks, so that a name given without a source area can be built by a later
    // LayoutPieces.
    m_kFile = pcFile != nullptr ? pcFile : "";
    const std::int32_t iSourceWidth = m_kSource.GetWidth();
    const std::int32_t iSourceHeight = m_kSource.GetHeight();
    if (iSourceWidth <= 0 || iSourceHeight <= 0 || m_kFile.empty())
        return;
    NiRefPtr<NiSourceTexture> spTexture = UITextureCache::GetInstance()->GetTexture(m_kFile.c_str());
    if (!spTexture)
        return;
    // A horizontal bar has two caps side by side, so caps 25 wide in a source 40 wide become 20; a
    // vertical bar is one piece wide, which only has to fit the source. The reduced size stays in
    // the member until SetBorderSize sets it again.
    if ((m_iFrameType & TYPE_VERTICAL) != 0)
        m_sCornerWidth = static_cast<std::int16_t>(std::min<std::int32_t>(m_sCornerWidth, iSourceWidth));
    else if (iSourceWidth < 2 * m_sCornerWidth)
        m_sCornerWidth = static_cast<std::int16_t>(iSourceWidth / 2);
    if ((m_iFrameType & TYPE_HORIZONTAL) != 0)
        m_sCornerHeight = static_cast<std::int16_t>(std::min<std::int32_t>(m_sCornerHeight, iSourceHeight));
    else if (iSourceHeight < 2 * m_sCornerHeight)
        m_sCornerHeight = static_cast<std::int16_t>(iSourceHeight / 2);

    const std::int16_t sCW = m_sCornerWidth;
    const std::int16_t sCH = m_sCornerHeight;
    const std::int16_t sL = m_kSource.m_sLeft;
    const std::int16_t sT = m_kSource.m_sTop;
    const std::int16_t sR = m_kSource.m_sRight;
    const std::int16_t sB = m_kSource.m_sBottom;
    struct PieceSource
    {
        Piece ePiece;
        bool bTiled;
        std::int32_t iFlags; // the frame-type bits that use the piece
        std::int32_t iLeft;
        std::int32_t iTop;
    };
    // Each piece takes an area of corner size, tiles included. With a source from 10 to 110 across
    // and a corner of 25, the right pieces start at 85 and the top edge at 35.
    const PieceSource akPieces[] = {
        {TOP_LEFT, false, 0, sL, sT},
        {LEFT_EDGE, true, TYPE_VERTICAL, sL, sT + sCH},
        {BOTTOM_LEFT, false, TYPE_VERTICAL, sL, sB - sCH},
        {TOP_EDGE, true, TYPE_HORIZONTAL, sL + sCW, sT},
        {TOP_RIGHT, false, TYPE_HORIZONTAL, sR - sCW, sT},
        {BOTTOM_RIGHT, false, TYPE_FRAME, sR - sCW, sB - sCH},
        {RIGHT_EDGE, true, TYPE_FRAME, sR - sCW, sT + sCH},
        {BOTTOM_EDGE, true, TYPE_FRAME, sL + sCW, sB - sCH},
        {CENTER, true, TYPE_FRAME, sL + sCW, sT + sCH},
    };
    for (const PieceSource& kPiece : akPieces)
    {
        NiRefPtr<UIObjectBase>& spPiece = m_aspPieces[kPiece.ePiece];
        // All bits of iFlags have to be set: type 1 keeps TOP_LEFT, LEFT_EDGE and BOTTOM_LEFT,
        // type 3 keeps all nine. The other pieces are released, so none survives from an earlier
        // type.
        if ((m_iFrameType & kPiece.iFlags) != kPiece.iFlags)
        {
            spPiece = nullptr;
            continue;
        }
        if (kPiece.bTiled)
        {
            NiRefPtr<UITileImage> spTile = new UITileImage;
            spTile->SetParent(this);
            spTile->SetImage(spTexture, UIClampShort(kPiece.iLeft), UIClampShort(kPiece.iTop), sCW, sCH);
            spPiece = spTile.Get();
        }
        else
        {
            NiRefPtr<UIStaticImage> spImage = new UIStaticImage;
            spImage->SetParent(this);
            spImage->SetImage(spTexture, UIClampShort(kPiece.iLeft), UIClampShort(kPiece.iTop), sCW, sCH);
            spPiece = spImage.Get();
        }
    }
    // Has to be set before the call below: LayoutPieces would otherwise call SetImageFile again,
    // without end.
    m_bBuilt = true;
    LayoutPieces();
}

void UIFrameImage::SetBorderSize(std::int16_t sSize)
{
    // m_sBorder keeps the size asked for, while a build may reduce the two corner sizes.
    m_sBorder = m_sCornerWidth = m_sCornerHeight = sSize;
    m_sDoubleBorder = static_cast<std::int16_t>(2 * sSize);
    m_bBuilt = false;
    LayoutPieces();
}

void UIFrameImage::SetFrameType(std::int32_t iType)
{
    if (iType == m_iFrameType)
        return;
    m_iFrameType = iType;
    m_bBuilt = false;
    LayoutPieces();
}

void UIFrameImage::LayoutPieces()
{
    if (!m_bBuilt)
    {
        // The copy keeps the argument apart from m_kFile, which SetImageFile assigns.
        const std::string kFile = m_kFile;
        if (!kFile.empty() && m_kSource.GetWidth() > 0 && m_kSource.GetHeight() > 0)
        {
            // Building lays the pieces out itself.
            SetImageFile(kFile.c_str());
            return;
        }
    }
    const std::int32_t iW = GetRect().GetWidth();
    const std::int32_t iH = GetRect().GetHeight();
    const std::int32_t iCW = m_sCornerWidth;
    const std::int32_t iCH = m_sCornerHeight;
    const std::int32_t iDW = (m_iFrameType & TYPE_HORIZONTAL) != 0 ? 2 * iCW : iCW;
    const std::int32_t iDH = (m_iFrameType & TYPE_VERTICAL) != 0 ? 2 * iCH : iCH;
    // The first cap gives way when two do not fit: width 40 with corners of 25 leaves 25 - 50 + 40
    // = 15 for the left one and 25 for the right. The result is kept at 1 or more.
    const std::int32_t iCapW = iW < iDW ? std::max(iCW - iDW + iW, 1) : iCW;
    const std::int32_t iCapH = iH < iDH ? std::max(iCH - iDH + iH, 1) : iCH;
    const auto Place =
        [&](Piece ePiece, bool bShown, std::int32_t iLeft, std::int32_t iTop, std::int32_t iWidth, std::int32_t iHeight)
    {
        UIObjectBase* pkPiece = m_aspPieces[ePiece];
        if (pkPiece == nullptr)
            return;
        if (!bShown)
        {
            pkPiece->SetShow(false);
            return;
        }
        UIRect kRect;
        kRect.Set(UIClampShort(iLeft), UIClampShort(iTop), UIClampShort(iWidth), UIClampShort(iHeight));
        pkPiece->SetRect(kRect);
        pkPiece->SetShow(true);
    };
    // Strictly greater: when the caps fill the side exactly, the middle would have no size, so it
    // is hidden.
    const bool bTall = iH > iDH;
    const bool bWide = iW > iDW;
    const bool bAny = iW > 0 && iH > 0;
    Place(LEFT_EDGE, bTall, 0, iCH, iCapW, iH - iDH);
    // The left edge is down to 1 here, so at width 20 the right edge starts at 1 and takes 19.
    if (iW < iCW)
        Place(RIGHT_EDGE, bTall, 1, iCH, iW - 1, iH - iDH);
    else
        Place(RIGHT_EDGE, bTall, iW - iCW, iCH, iCW, iH - iDH);
    Place(TOP_EDGE, bWide, iCW, 0, iW - iDW, iCapH);
    if (iH < iCH)
        Place(BOTTOM_EDGE, bWide, iCW, 1, iW - iDW, iH - 1);
    else
        Place(BOTTOM_EDGE, bWide, iCW, iH - iCH, iW - iDW, iCH);
    Place(CENTER, bWide && bTall, iCW, iCH, iW - iDW, iH - iDH);
    Place(TOP_LEFT, bAny, 0, 0, iCapW, iCapH);
    Place(TOP_RIGHT, bAny, iW - iCW, 0, iCW, iCapH);
    Place(BOTTOM_LEFT, bAny, 0, iH - iCH, iCapW, iCH);
    Place(BOTTOM_RIGHT, bAny, iW - iCW, iH - iCH, iCW, iCH);
}

void UIFrameImage::SetRect(const UIRect& kRect)
{
    // LayoutPieces reads the size through GetRect, so the rectangle must be stored first;
    // UpdateRect then runs over the pieces in their new places.
    SetLayoutRect(kRect);
    LayoutPieces();
    UpdateRect();
}

void UIFrameImage::UpdateRect()
{
    UIObjectBase::UpdateRect();
    for (const NiRefPtr<UIObjectBase>& spPiece : m_aspPieces)
    {
        if (spPiece)
            spPiece->UpdateRect();
    }
}

void UIFrameImage::Draw(NiRenderer* pkRenderer)
{
    if (!IsShow())
        return;
    // The corners come last in the array, so they are drawn over the edges and the centre.
    for (const NiRefPtr<UIObjectBase>& spPiece : m_aspPieces)
    {
        if (spPiece)
            spPiece->Draw(pkRenderer);
    }
}

void UIFrameImage::SetAlpha(float fAlpha)
{
    for (const NiRefPtr<UIObjectBase>& spPiece : m_aspPieces)
    {
        if (spPiece)
            spPiece->SetAlpha(fAlpha);
    }
    SetStoredAlpha(fAlpha);
}

void UIFrameImage::CreateObject(NiRefPtr<UIObjectBase>& spOut)
{
    spOut = new UIFrameImage;
}

bool UIFrameImage::CopyTo(UIObjectBase* pkTarget)
{
    // The kind check has to come before the static_cast. The target must be another frame: its
    // pieces are released first, which would empty this one.
    if (!NiIsKindOf(UIFrameImage::ms_kTypeRecord, pkTarget) || !UIObjectBase::CopyTo(pkTarget))
        return false;
    UIFrameImage* pkFrame = static_cast<UIFrameImage*>(pkTarget);
    for (int i = 0; i < PIECE_COUNT; i++)
    {
        pkFrame->m_aspPieces[i] = nullptr;
        if (!m_aspPieces[i])
            continue;
        m_aspPieces[i]->Clone(pkFrame->m_aspPieces[i]);
        if (pkFrame->m_aspPieces[i])
            pkFrame->m_aspPieces[i]->SetParent(pkFrame);
    }
    pkFrame->m_kSource = m_kSource;
    pkFrame->m_sBorder = m_sBorder;
    pkFrame->m_kFile = m_kFile;
    // When true, this spares the copy a rebuild, since it already has its cloned pieces.
    pkFrame->m_bBuilt = m_bBuilt;
    pkFrame->m_iFrameType = m_iFrameType;
    pkFrame->m_sDoubleBorder = m_sDoubleBorder;
    pkFrame->m_sCornerWidth = m_sCornerWidth;
    pkFrame->m_sCornerHeight = m_sCornerHeight;
    return true;
}
