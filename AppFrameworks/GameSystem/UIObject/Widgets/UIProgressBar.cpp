/*
 * Shows a value as the filled length of a bar image, with optional start and end images, and feeds
 * that bar from a data item. SetBarImage takes the image's width as the full length; SetValue
 * scales it by value over maximum, narrows the image and moves the end image. So the range must be
 * set before the value, and the bar image before the other two. On a notification the data link
 * reads the item's range and number and passes them on in that order.
 */
#include "UIProgressBar.h"

#include <cmath>
#include <cstring>

#include "CAppScalarData.h"
#include "UIFrameImage.h"
#include "UIResizeLayout.h"
#include "UIStateImage.h"
#include "UIStaticImage.h"

UIProgressBar::UIProgressBar() = default;

UIProgressBar::~UIProgressBar() = default;

void UIProgressBar::CreateObject(NiRefPtr<UIObjectBase>& spOut)
{
    spOut = new UIProgressBar;
}

UIStaticImage* UIProgressBar::GetBarStaticImage() const
{
    return NiCastTo<UIStaticImage>(m_spBarImage.Get());
}

std::int16_t UIProgressBar::StartWidth() const
{
    return m_spStartImage ? m_spStartImage->GetSize().x : 0;
}

void UIProgressBar::SetRange(double dMin, double dMax, double dStep)
{
    m_dMin = dMin;
    m_dMax = dMax;
    m_dStep = dStep;
}

// The length is value over maximum times the full length; the minimum is not used. With a maximum
// of 100 and a full length of 200, a value of 25 gives 50.
void UIProgressBar::SetValue(double dValue)
{
    // Written as a negated test so that NaN, too, becomes 0, like a negative value.
    if (!(dValue > 0.0))
        dValue = 0.0;
    // Without a positive maximum there is nothing to divide by: the bar is empty.
    double dLength = m_dMax > 0.0 ? dValue * (1.0 / m_dMax) * m_dFullLength : 0.0;
    // A tiny maximum can make the quotient overflow; the bar is then full.
    if (!std::isfinite(dLength))
        dLength = m_dFullLength;
    if (dLength == m_dCurrentLength)
        return;
    m_dValue = dValue;
    m_dCurrentLength = dLength < m_dFullLength ? dLength : m_dFullLength;
    // The images get whole pixels, rounded down, while m_dCurrentLength keeps the fraction for
    // later rescaling: 66.6 is drawn as 66.
    const std::int16_t sLength = static_cast<std::int16_t>(m_dCurrentLength);
    if (m_spBarImage)
    {
        const std::int16_t sHeight = m_spBarImage->GetSize().y;
        // Each kind of image is narrowed by its own call; an image of any other kind keeps its
        // width.
        if (NiIsKindOf(UIFrameImage::ms_kTypeRecord, m_spBarImage.Get()))
            m_spBarImage->SetSize(sLength, sHeight);
        else if (UIStaticImage* pkStatic = NiCastTo<UIStaticImage>(m_spBarImage.Get()))
            pkStatic->SetImageWidth(sLength);
        else if (UIStateImage* pkState = NiCastTo<UIStateImage>(m_spBarImage.Get()))
            pkState->SetStateSize(sLength, sHeight);
    }
    if (m_spEndImage)
        m_spEndImage->SetPos(static_cast<std::int16_t>(sLength + StartWidth()), 0);
}

void UIProgressBar::ComputeFullLength()
{
    if (!m_spBarImage)
        return;
    // Keeps the filled share when the width changes: 50 of 200 is 0.25, so a width of 300 gives
    // 75. With no full length yet the bar counts as full.
    const double dRatio = m_dFullLength > 0.0 ? m_dCurrentLength / m_dFullLength : 1.0;
    m_dFullLength = m_spBarImage->GetSize().x;
    m_dCurrentLength = m_dFullLength * dRatio;
}

bool UIProgressBar::SetBarImage(UIObjectBase* pkImage)
{
    if (pkImage == nullptr)
        return false;
    // A replaced frame no longer follows the bar.
    if (m_spBarImage && m_spBarImage != pkImage && GetResizeLayout())
        GetResizeLayout()->RemoveAnchor(m_spBarImage);
    m_spBarImage = pkImage;
    pkImage->SetParent(this);
    ComputeFullLength();
    if (UIFrameImage* pkFrame = NiCastTo<UIFrameImage>(pkImage))
    {
        // The frame stretches with the bar along its own direction.
        switch (pkFrame->GetFrameType())
        {
        // The last two factors pick the axes that follow the bar: both for a full frame, the
        // second alone for a vertical one, the first alone for a horizontal one. Other frame types
        // get no anchor.
        case UIFrameImage::TYPE_FRAME:
            AddResizeAnchor(pkFrame, 0.0f, 0.0f, 1.0f, 1.0f);
            break;
        case UIFrameImage::TYPE_VERTICAL:
            AddResizeAnchor(pkFrame, 0.0f, 0.0f, 0.0f, 1.0f);
            break;
        case UIFrameImage::TYPE_HORIZONTAL:
            AddResizeAnchor(pkFrame, 0.0f, 0.0f, 1.0f, 0.0f);
            break;
        default:
            break;
        }
    }
    return true;
}

bool UIProgressBar::SetEndImage(UIObjectBase* pkImage)
{
    if (pkImage == nullptr)
        return false;
    m_spEndImage = pkImage;
    // Without a bar image the end image is only stored, with no parent or place. Otherwise it
    // starts at the bar's width plus the start image's: 200 and 8 give 208.
    if (m_spBarImage)
    {
        pkImage->SetParent(this);
        pkImage->SetPos(static_cast<std::int16_t>(m_spBarImage->GetSize().x + StartWidth()), 0);
    }
    return true;
}

bool UIProgressBar::SetStartImage(UIObjectBase* pkImage)
{
    if (pkImage == nullptr)
        return false;
    m_spStartImage = pkImage;
    if (m_spBarImage)
    {
        pkImage->SetParent(this);
        pkImage->SetPos(0, 0);
    }
    return true;
}

void UIProgressBar::Draw(NiRenderer* pkRenderer)
{
    // SetValue stores exactly 0 for an empty bar, and then the start and end images are left out
    // as well.
    if (!IsShow() || m_dCurrentLength == 0.0)
        return;
    if (m_spBarImage)
        m_spBarImage->Draw(pkRenderer);
    if (m_spStartImage)
        m_spStartImage->Draw(pkRenderer);
    if (m_spEndImage)
        m_spEndImage->Draw(pkRenderer);
}

void UIProgressBar::Update(float fTime, float fDelta)
{
    if (m_spBarImage)
        m_spBarImage->Update(fTime, fDelta);
    if (m_spEndImage)
        m_spEndImage->Update(fTime, fDelta);
    if (m_spStartImage)
        m_spStartImage->Update(fTime, fDelta);
}

void UIProgressBar::UpdateRect()
{
    UIObjectBase::UpdateRect();
    if (m_spBarImage)
        m_spBarImage->UpdateRect();
    if (m_spEndImage)
        m_spEndImage->UpdateRect();
    if (m_spStartImage)
        m_spStartImage->UpdateRect();
}

void UIProgressBar::SetRect(const UIRect& kRect)
{
    UIObjectBase::SetRect(kRect);
    // SetBarImage anchors only frames to the bar, so only a frame has its width read again after a
    // resize.
    if (NiIsKindOf(UIFrameImage::ms_kTypeRecord, m_spBarImage.Get()))
        ComputeFullLength();
}

void UIProgressBar::SetAlpha(float fAlpha)
{
    if (m_spBarImage)
        m_spBarImage->SetAlpha(fAlpha);
    if (m_spEndImage)
        m_spEndImage->SetAlpha(fAlpha);
    if (m_spStartImage)
        m_spStartImage->SetAlpha(fAlpha);
}

bool UIProgressBar::CopyTo(UIObjectBase* pkTarget)
{
    UIProgressBar* pkBar = NiCastTo<UIProgressBar>(pkTarget);
    if (pkBar == nullptr || !UIObjectBase::CopyTo(pkTarget))
        return false;
    pkBar->m_dFullLength = m_dFullLength;
    pkBar->m_dCurrentLength = m_dCurrentLength;
    pkBar->m_dValue = m_dValue;
    pkBar->m_dMax = m_dMax;
    pkBar->m_dMin = m_dMin;
    pkBar->m_dStep = m_dStep;
    NiRefPtr<UIObjectBase> spClone;
    // The bar image goes first: SetEndImage and SetStartImage set parent and place only when there
    // is one.
    if (m_spBarImage)
    {
        m_spBarImage->Clone(spClone);
        pkBar->SetBarImage(spClone);
    }
    if (m_spEndImage)
    {
        m_spEndImage->Clone(spClone);
        pkBar->SetEndImage(spClone);
    }
    if (m_spStartImage)
    {
        m_spStartImage->Clone(spClone);
        pkBar->SetStartImage(spClone);
    }
    // The cloned bar image is only as wide as the shown part: taking the full length from it would shrink a
    // partly filled copy, so the copy keeps the source's lengths.
    pkBar->m_dFullLength = m_dFullLength;
    pkBar->m_dCurrentLength = m_dCurrentLength;
    return true;
}

void UIProgressBarDataLink::OnNotify(int32_t, uint32_t, void*)
{
    CAppDataItem* pkItem = GetSubject(0);
    UIProgressBar* pkBar = NiCastTo<UIProgressBar>(GetOwner());
    if (pkItem == nullptr || pkBar == nullptr)
        return;
    const nsDataType eType = pkItem->GetDataType();
    // The cast below relies on this test; an item of another type leaves the bar as it was.
    if (eType != eINT && eType != eUINT && eType != eFLOAT)
        return;
    const CAppNumericData* pkNumber = static_cast<const CAppNumericData*>(pkItem);
    if (!pkNumber->HasRange())
        return;
    std::uint32_t uiMin = 0;
    std::uint32_t uiMax = 0;
    std::uint32_t uiStep = 0;
    pkNumber->GetRange(uiMin, uiMax, uiStep);
    // GetRange hands out three raw 32-bit words whatever the type; the signed casts turn
    // 0xFFFFFFFF back into -1.
    if (eType == eINT)
    {
        pkBar->SetRange(static_cast<std::int32_t>(uiMin), static_cast<std::int32_t>(uiMax),
                        static_cast<std::int32_t>(uiStep));
        pkBar->SetValue(pkNumber->GetInt());
    }
    else if (eType == eUINT)
    {
        pkBar->SetRange(uiMin, uiMax, uiStep);
        pkBar->SetValue(pkNumber->GetUInt());
    }
    else
    {
        // For a float item the words hold the bits of floats, so they are copied, not converted:
        // 0x42C80000 becomes 100.0.
        std::uint32_t auiWords[3] = {uiMin, uiMax, uiStep};
        float afRange[3];
        for (int i = 0; i < 3; ++i)
            std::memcpy(&afRange[i], &auiWords[i], sizeof(float));
        pkBar->SetRange(afRange[0], afRange[1], afRange[2]);
        pkBar->SetValue(pkNumber->GetFloat());
    }
}
