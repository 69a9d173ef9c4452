/*
 * Fits one rectangle of a screen texture to the visible part of the UI screen. UIClipScreenRect
 * runs the same arithmetic once per axis and writes the results straight into the rectangle;
 * flagging the image as changed is a separate call.
 */
#include "UIScreenClip.h"

#include "NiTexturingProperty.h"
#include "UIObjectBase.h"

namespace
{
// One axis: the start on the screen, the texture start and the visible extent.
void ClipAxis(std::int16_t sLow, std::int16_t sHigh, std::int16_t sOrigin, std::int16_t sScreenSize, std::int16_t& sPix,
              std::int16_t& sTex, std::int16_t& sExtent)
{
    std::int32_t iVisible = 0;
    if (sLow < 0)
    {
        sPix = 0;
        // sLow is negative, so subtracting it moves the texture start forward: -10 to 30 with
        // origin 5 gives pixel 0, texture 15 and extent 30.
        sTex = static_cast<std::int16_t>(sOrigin - sLow);
        iVisible = sHigh;
    }
    else
    {
        sPix = sLow;
        sTex = sOrigin;
        iVisible = sHigh - sLow;
    }
    // On a screen of 800, 780 to 830 keeps 50 - 30 = 20. A screen size of 0 or less skips this
    // cut.
    if (sScreenSize > 0 && sHigh > sScreenSize)
        iVisible -= sHigh - sScreenSize;
    sExtent = static_cast<std::int16_t>(iVisible > 0 ? iVisible : 0);
}
} // namespace

void UIClipScreenRect(const UIRect& kScreen, const UIPoint& kOrigin, NiScreenTexture::ScreenRect& kRect)
{
    ClipAxis(kScreen.m_sLeft, kScreen.m_sRight, kOrigin.x, UIObjectBase::GetScreenWidth(), kRect.m_sPixLeft,
             kRect.m_sTexLeft, kRect.m_sPixWidth);
    ClipAxis(kScreen.m_sTop, kScreen.m_sBottom, kOrigin.y, UIObjectBase::GetScreenHeight(), kRect.m_sPixTop,
             kRect.m_sTexTop, kRect.m_sPixHeight);
}

void UIMarkImageChanged(NiScreenTexture* pkImage)
{
    pkImage->SetChangeFlags(0x000F);
    if (NiTexturingProperty* pkTexturing = pkImage->GetTexturingProperty())
        pkTexturing->SetApplyMode(NiTexturingProperty::APPLY_MODULATE);
}
