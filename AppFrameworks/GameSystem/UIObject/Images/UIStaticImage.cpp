/*
 * Shows one area of a texture as a single tinted screen rectangle. A texture, a file, pixel data
 * and a solid block all end in BuildPicture, which makes the picture, gives the object its size
 * and remembers the texture origin. Later changes edit that rectangle or, for a new size, add it
 * again from the remembered origin and colour, so both must stay in step with what is shown.
 * UpdateRect carries the object's screen placement into the rectangle, and Draw only submits the
 * result.
 */
#include "UIStaticImage.h"

#include <cstdio>
#include <cstring>

#include "NiPixelData.h"
#include "NiRenderer.h"
#include "NiScreenTexture.h"
#include "NiSourceTexture.h"
#include "NiTexelFormat.h"
#include "NiTexturingProperty.h"
#include "UICommandLink.h"
#include "UIScreenClip.h"
#include "UITextureCache.h"

// Shared by all static images, so each pixel-data texture gets its own number.
std::int32_t UIStaticImage::ms_iPixelDataCounter = 0;

namespace
{
// Upper limit, in pixels, for the width that ClipToHorizontalRange gives a rectangle.
constexpr std::int16_t INLINE_IMAGE_WIDTH = 18;

NiTexture::FormatPrefs UIImagePrefs()
{
    NiTexture::FormatPrefs kPrefs;
    kPrefs.m_ePixelLayout = NiTexture::PL_DEFAULT;
    kPrefs.m_eAlphaFormat = NiTexture::AF_DEFAULT;
    // UI pictures are cut and not scaled, so smaller mip levels would go unused.
    kPrefs.m_eMipMapped = NiTexture::MM_NO;
    return kPrefs;
}

// Modulating multiplies the texels by the rectangle's colour; the tint, the fade and the solid
// blocks all depend on it.
void KeepModulate(NiScreenTexture* pkImage)
{
    if (NiTexturingProperty* pkTexturing = pkImage->GetTexturingProperty())
        pkTexturing->SetApplyMode(NiTexturingProperty::APPLY_MODULATE);
}
} // namespace

UIStaticImage::UIStaticImage() : m_kColor(1.0f, 1.0f, 1.0f, 1.0f) {}

UIStaticImage::~UIStaticImage() = default;

NiScreenTexture* UIStaticImage::GetScreenImage() const
{
    return m_spScreenImage;
}

void UIStaticImage::MarkChanged()
{
    UIMarkImageChanged(m_spScreenImage);
}

bool UIStaticImage::BuildPicture(NiTexture* pkTexture, std::int16_t sTexLeft, std::int16_t sTexTop, std::int16_t sWidth,
                                 std::int16_t sHeight)
{
    NiRefPtr<NiScreenTexture> spImage = new NiScreenTexture(pkTexture);
    KeepModulate(spImage);
    // Added at 0, 0 because the UpdateRect call below moves it to the object's place.
    spImage->AddScreenRect(0, 0, sWidth, sHeight, sTexTop, sTexLeft, m_kColor);
    m_spScreenImage = spImage;
    UIRect kRect;
    kRect.Set(GetRect().m_sLeft, GetRect().m_sTop, sWidth, sHeight);
    // Named with its class so that an override of SetRect in a derived class does not run in the
    // middle of the build.
    UIObjectBase::SetRect(kRect);
    // Must be set before UpdateRect, which hands it to the clipping.
    m_kOrigin = UIPoint(sTexLeft, sTexTop);
    UpdateRect();
    return true;
}

bool UIStaticImage::SetImage(NiTexture* pkTexture, std::int16_t sTexLeft, std::int16_t sTexTop, std::int16_t sWidth,
                             std::int16_t sHeight)
{
    if (pkTexture == nullptr)
        return false;
    m_spScreenImage = nullptr;
    BuildPicture(pkTexture, sTexLeft, sTexTop, sWidth, sHeight);
    m_bSolid = false;
    return true;
}

bool UIStaticImage::SetImageFile(const char* pcFile, std::int16_t sTexLeft, std::int16_t sTexTop, std::int16_t sWidth,
                                 std::int16_t sHeight)
{
    NiRefPtr<NiSourceTexture> spTexture = UITextureCache::GetInstance()->GetTexture(pcFile);
    // With no texture for the file, SetImage is not reached and the current picture stays.
    return spTexture && SetImage(spTexture, sTexLeft, sTexTop, sWidth, sHeight);
}

bool UIStaticImage::BuildFromPixelData(NiPixelData* pkPixelData, std::int16_t sWidth, std::int16_t sHeight)
{
    // Holds a reference for the whole call, so pixel data handed over without one is not freed
    // midway and goes away afterwards if nothing else keeps it.
    NiRefPtr<NiPixelData> spHold = pkPixelData;
    NiRefPtr<NiSourceTexture> spTexture = NiSourceTexture::CreateFromPixelData(pkPixelData, UIImagePrefs());
    if (!spTexture)
        return false;
    // Large enough for any counter value: 16 characters of text, at most 11 for the number and the
    // terminator make 28.
    char acName[32];
    // The counter moves only once the texture exists, so a failed creation uses up no number.
    std::snprintf(acName, sizeof(acName), "CreatePixelData %d", ms_iPixelDataCounter++);
    spTexture->SetName(acName);
    return BuildPicture(spTexture, 0, 0, sWidth, sHeight);
}

bool UIStaticImage::SetImageFromPixelData(NiPixelData* pkPixelData, std::int32_t iWidth, std::int32_t iHeight)
{
    if (pkPixelData == nullptr)
        return false;
    // Both sizes must fit a signed 16-bit value, at most 32767, because the casts keep only 16
    // bits.
    return BuildFromPixelData(pkPixelData, static_cast<std::int16_t>(iWidth), static_cast<std::int16_t>(iHeight));
}

bool UIStaticImage::CreateSolid(std::int16_t sWidth, std::int16_t sHeight, float fR, float fG, float fB, float fA)
{
    // Also protects the casts to unsigned below, where -1 would turn into a size of over four
    // billion.
    if (sWidth <= 0 || sHeight <= 0)
        return false;
    // Set before the build because BuildPicture gives the new rectangle this colour.
    m_kColor = NiColorA(fR, fG, fB, fA);
    NiRefPtr<NiPixelData> spPixels = NiPixelData::Create(static_cast<std::uint32_t>(sWidth),
                                                         static_cast<std::uint32_t>(sHeight), NiTexelFormat::RGBA32);
    if (!spPixels)
        return false;
    // Every byte 0xFF makes each RGBA texel opaque white. White times the rectangle colour is that
    // colour, so SetColor can recolour the block without new pixels.
    std::memset(spPixels->GetPixels(), 0xFF, spPixels->TotalSize());
    if (!BuildFromPixelData(spPixels, sWidth, sHeight))
        return false;
    m_bSolid = true;
    return true;
}

void UIStaticImage::SetColor(float fR, float fG, float fB, float fA)
{
    // Stored even without a picture, so the next picture built starts in this colour.
    m_kColor = NiColorA(fR, fG, fB, fA);
    if (!m_spScreenImage || m_spScreenImage->GetRectCount() == 0)
        return;
    m_spScreenImage->GetScreenRect(0).m_kColor = m_kColor;
    MarkChanged();
}

void UIStaticImage::SetAlpha(float fAlpha)
{
    if (!m_spScreenImage)
        return;
    for (std::uint32_t i = 0; i < m_spScreenImage->GetRectCount(); i++)
        m_spScreenImage->GetScreenRect(i).m_kColor.a = fAlpha;
    // Kept in step with the rectangles because ResizePicture adds its rectangle again from
    // m_kColor and would otherwise lose the fade.
    m_kColor.a = fAlpha;
    SetStoredAlpha(fAlpha);
    MarkChanged();
}

void UIStaticImage::ResizePicture(std::int16_t sWidth, std::int16_t sHeight)
{
    if (!m_spScreenImage || m_spScreenImage->GetRectCount() == 0)
        return;
    const NiScreenTexture::ScreenRect& kFirst = m_spScreenImage->GetScreenRect(0);
    // The same size needs no rebuild.
    if (kFirst.m_sPixWidth == sWidth && kFirst.m_sPixHeight == sHeight)
        return;
    m_spScreenImage->RemoveAllScreenRects();
    // Starts from the same texture origin: an area at texel (10, 20) resized to 32 wide shows
    // columns 10 to 41. The origin is passed y first because the parameters run top, then left.
    m_spScreenImage->AddScreenRect(0, 0, sWidth, sHeight, m_kOrigin.y, m_kOrigin.x, m_kColor);
    UIRect kRect;
    kRect.Set(GetRect().m_sLeft, GetRect().m_sTop, sWidth, sHeight);
    UIObjectBase::SetRect(kRect);
}

void UIStaticImage::SetImageWidth(std::int16_t sWidth)
{
    // The current height is read from rectangle 0, so there must be one.
    if (m_spScreenImage && m_spScreenImage->GetRectCount() > 0)
        ResizePicture(sWidth, m_spScreenImage->GetScreenRect(0).m_sPixHeight);
}

void UIStaticImage::SetImageHeight(std::int16_t sHeight)
{
    if (m_spScreenImage && m_spScreenImage->GetRectCount() > 0)
        ResizePicture(m_spScreenImage->GetScreenRect(0).m_sPixWidth, sHeight);
}

void UIStaticImage::SetImageSize(std::int16_t sWidth, std::int16_t sHeight)
{
    ResizePicture(sWidth, sHeight);
}

void UIStaticImage::ClearImage()
{
    // The object's size, colour and origin stay; Draw then returns before both the picture and the
    // highlight.
    m_spScreenImage = nullptr;
}

// Call it after the image has been placed, since an unclipped UpdateRect writes the full width
// back.
void UIStaticImage::ClipToHorizontalRange(std::int16_t sMinX, std::int16_t sMaxX)
{
    if (!m_spScreenImage)
        return;
    for (std::uint32_t i = 0; i < m_spScreenImage->GetRectCount(); i++)
    {
        NiScreenTexture::ScreenRect& kRect = m_spScreenImage->GetScreenRect(i);
        // For the range 100 to 200, a left edge of 150 gives width 18, 190 gives 10, and 100
        // itself gives 0. The width is assigned rather than reduced, so a rectangle hidden earlier
        // shows again once it is back in range.
        if (sMinX < kRect.m_sPixLeft && kRect.m_sPixLeft < sMaxX)
            kRect.m_sPixWidth =
                std::min<std::int16_t>(static_cast<std::int16_t>(sMaxX - kRect.m_sPixLeft), INLINE_IMAGE_WIDTH);
        else
            kRect.m_sPixWidth = 0;
    }
    MarkChanged();
}

void UIStaticImage::UpdateRect()
{
    UIObjectBase::UpdateRect();
    if (!m_spScreenImage || m_spScreenImage->GetRectCount() == 0)
        return;
    NiScreenTexture::ScreenRect& kRect = m_spScreenImage->GetScreenRect(0);
    const UIRect& kScreen = GetScreenRect();
    if (!GetClipping())
    {
        // All four values are written, which also undoes a size cut by an earlier clipped
        // placement or by ClipToHorizontalRange.
        kRect.m_sPixLeft = kScreen.m_sLeft;
        kRect.m_sPixTop = kScreen.m_sTop;
        kRect.m_sPixWidth = kScreen.GetWidth();
        kRect.m_sPixHeight = kScreen.GetHeight();
        MarkChanged();
        return;
    }
    UIClipScreenRect(kScreen, m_kOrigin, kRect);
    MarkChanged();
}

void UIStaticImage::Draw(NiRenderer* pkRenderer)
{
    if (!IsShow() || !m_spScreenImage)
        return;
    if (pkRenderer != nullptr)
        pkRenderer->RenderScreenTexture(m_spScreenImage);
    DrawHighlight(pkRenderer);
}

void UIStaticImage::CreateObject(NiRefPtr<UIObjectBase>& spOut)
{
    spOut = new UIStaticImage;
}

bool UIStaticImage::CopyTo(UIObjectBase* pkTarget)
{
    if (!NiIsKindOf(UIStaticImage::ms_kTypeRecord, pkTarget) || !UIObjectBase::CopyTo(pkTarget))
        return false;
    UIStaticImage* pkImage = static_cast<UIStaticImage*>(pkTarget);
    // The clone gives the target its own rectangles, so moving or tinting one image leaves the
    // other alone. A source without a picture clears the target's.
    pkImage->m_spScreenImage =
        m_spScreenImage ? NiCastTo<NiScreenTexture>(m_spScreenImage->Clone()) : static_cast<NiScreenTexture*>(nullptr);
    pkImage->m_kColor = m_kColor;
    pkImage->m_bSolid = m_bSolid;
    pkImage->m_kOrigin = m_kOrigin;
    return true;
}

bool UIStaticImage::OnLButtonDown(HWND, UINT, WPARAM, LPARAM lParam)
{
    const UIPoint kPoint = UIPoint::FromLParam(lParam);
    // Returns false without links, even for a press inside the image; true means the links were
    // executed.
    if (!IsInside(kPoint.x, kPoint.y) || GetCommandLinkList() == nullptr)
        return false;
    GetCommandLinkList()->Execute(nullptr, false);
    return true;
}

UIObjectBase* UIStaticImage::HitTest(std::int16_t sX, std::int16_t sY)
{
    return GetCommandLinkList() ? UIObjectBase::HitTest(sX, sY) : nullptr;
}

void UIStaticImage::SetRect(const UIRect& kRect)
{
    UIObjectBase::SetRect(kRect);
}
