/*
 * Keeps a double value, the pixel position of a knob and a numeric data item in step. A drag runs
 * from the pointer to the snapped knob, then to the value and the item; a change notified by the
 * item runs the other way, through the link's OnNotify to SetValue and PlaceKnob. Both directions
 * use the scale that SetRange derives from the slider's width, so the rectangle must be set before
 * the range. The free functions convert between doubles and the raw 32-bit words of eINT, eUINT
 * and eFLOAT items, and the spin button uses them too.
 */
#include "UISliderBar.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "CAppScalarData.h"
#include "UIFocusManager.h"
#include "UIPoint.h"

namespace
{
// Clamps before the cast, because converting a double outside the target's range is undefined.
// 40000.7 gives 32767, -3.9 gives -3 and a NaN gives 0.
std::int16_t ToShort(double dValue)
{
    if (!std::isfinite(dValue))
        return 0;
    return static_cast<std::int16_t>(std::clamp(std::trunc(dValue), -32768.0, 32767.0));
}
} // namespace

void UIWriteValueToItem(CAppDataItem* pkItem, double dValue)
{
    if (pkItem == nullptr || !std::isfinite(dValue))
        return;
    switch (pkItem->GetDataType())
    {
    case eINT:
        // The signed result travels as its bit pattern: -2.7 is truncated to -2 and stored as
        // 0xFFFFFFFE.
        pkItem->SetIntValue(static_cast<std::uint32_t>(
            static_cast<std::int32_t>(std::clamp(std::trunc(dValue), -2147483648.0, 2147483647.0))));
        break;
    case eUINT:
        // Negative values end at 0 instead of wrapping to a huge number.
        pkItem->SetIntValue(static_cast<std::uint32_t>(std::clamp(std::trunc(dValue), 0.0, 4294967295.0)));
        break;
    case eFLOAT:
        pkItem->SetIntValue(CAppNumericData::FloatBits(static_cast<float>(dValue)));
        break;
    default:
        break;
    }
}

double UIReadValueFromItem(const CAppDataItem* pkItem)
{
    if (pkItem == nullptr)
        return 0.0;
    // The cast is only used under the three numeric kinds below; for another kind pkNumber must
    // not be touched.
    const CAppNumericData* pkNumber = static_cast<const CAppNumericData*>(pkItem);
    switch (pkItem->GetDataType())
    {
    case eINT:
        return pkNumber->GetInt();
    case eUINT:
        return pkNumber->GetUInt();
    case eFLOAT:
        return std::isfinite(pkNumber->GetFloat()) ? pkNumber->GetFloat() : 0.0;
    default:
        return 0.0;
    }
}

bool UIReadRangeFromItem(const CAppDataItem* pkItem, double& dMinimum, double& dMaximum, double& dStep)
{
    if (pkItem == nullptr)
        return false;
    // The range arrives as three raw words whose meaning depends on the item's type: 0xFFFFFFFF is
    // -1 for eINT but 4294967295 for eUINT.
    std::uint32_t auiRange[3] = {};
    pkItem->GetRange(auiRange[0], auiRange[1], auiRange[2]);
    double adRange[3];
    for (int i = 0; i < 3; i++)
    {
        switch (pkItem->GetDataType())
        {
        case eINT:
            adRange[i] = static_cast<std::int32_t>(auiRange[i]);
            break;
        case eUINT:
            adRange[i] = auiRange[i];
            break;
        case eFLOAT:
        {
            float fValue;
            static_assert(sizeof(fValue) == sizeof(auiRange[i]));
            // Copying the bytes reads the word as a float without breaking the aliasing rules,
            // which a pointer cast would do.
            std::memcpy(&fValue, &auiRange[i], sizeof(fValue));
            adRange[i] = std::isfinite(fValue) ? fValue : 0.0;
            break;
        }
        default:
            return false;
        }
    }
    // The outputs are written only once all three words are converted, so a false return leaves
    // the caller's variables as they were.
    dMinimum = adRange[0];
    dMaximum = adRange[1];
    dStep = adRange[2];
    return true;
}

UISliderBar::UISliderBar() = default;

UISliderBar::~UISliderBar() = default;

bool UISliderBar::HasUsableRange() const
{
    // Guards the division in ValueFromKnob. A slider of zero width fails here too, because its
    // scale is 0.
    return m_dMaximum != m_dMinimum && std::isfinite(m_dPixelsPerUnit) && m_dPixelsPerUnit != 0.0;
}

void UISliderBar::SetRange(double dMinimum, double dMaximum, double dStep)
{
    m_dMinimum = dMinimum;
    m_dMaximum = dMaximum;
    m_dStep = dStep;
    const double dSpan = dMaximum - dMinimum;
    // A width of 200 over a range of 0 to 50 gives 4 pixels per unit. The scale is not refreshed
    // when the width changes later, so the range must be set again after a resize.
    m_dPixelsPerUnit = dSpan != 0.0 && std::isfinite(dSpan) ? GetRect().GetWidth() / dSpan : 0.0;
    if (!std::isfinite(m_dPixelsPerUnit))
        m_dPixelsPerUnit = 0.0;
}

void UISliderBar::SetValue(double dValue)
{
    // The value is stored unclamped; only the knob's position is held within limits.
    m_dValue = dValue;
    PlaceKnob();
}

void UISliderBar::SetKnobLimits(std::int32_t iRight, std::int32_t iLeft)
{
    m_iRightLimit = iRight;
    m_iLeftLimit = iLeft;
}

void UISliderBar::GetKnobLimits(std::int32_t& iRight, std::int32_t& iLeft) const
{
    iRight = m_iRightLimit;
    iLeft = m_iLeftLimit;
}

void UISliderBar::SetKnobImage(UIObjectBase* pkKnob)
{
    m_spKnob = pkKnob;
    if (!m_spKnob)
        return;
    m_spKnob->SetParent(this);
    // The slider keeps its own copy of the knob's rectangle for hit tests and value calculation;
    // MoveKnobTo later changes both together.
    m_kKnobRect = m_spKnob->GetRect();
    m_spKnob->UpdateRect();
}

void UISliderBar::MoveKnobTo(std::int32_t iLeft)
{
    m_kKnobRect.Set(static_cast<std::int16_t>(std::clamp<std::int32_t>(iLeft, -32768, 32767)), 0,
                    m_kKnobRect.GetWidth(), m_kKnobRect.GetHeight());
    if (m_spKnob)
        m_spKnob->SetRect(m_kKnobRect);
}

void UISliderBar::PlaceKnob()
{
    double dX = m_iLeftLimit;
    if (HasUsableRange())
    {
        // With a minimum of 10, 4 pixels per unit and a value of 25, the left edge goes to 60.
        dX = (m_dValue - m_dMinimum) * m_dPixelsPerUnit;
        if (!std::isfinite(dX))
            dX = m_iLeftLimit;
        // The right limit first, so that limits given the wrong way round still end at the left one.
        dX = std::max(std::min(dX, static_cast<double>(m_iRightLimit)), static_cast<double>(m_iLeftLimit));
    }
    MoveKnobTo(ToShort(dX));
}

// Inverse of PlaceKnob: a left edge of 60 at 4 pixels per unit and a minimum of 10 gives 25. At a
// limit the exact end of the range is taken, so the maximum can be reached even where the right
// limit stops the knob short of the slider's full width.
void UISliderBar::ValueFromKnob()
{
    const std::int32_t iLeft = m_kKnobRect.m_sLeft;
    if (iLeft <= m_iLeftLimit || !HasUsableRange())
        m_dValue = m_dMinimum;
    else if (iLeft >= m_iRightLimit)
        m_dValue = m_dMaximum;
    else
        m_dValue = iLeft / m_dPixelsPerUnit + m_dMinimum;
}

void UISliderBar::SnapKnob(std::int16_t sX, std::int16_t)
{
    if (sX > m_iRightLimit)
    {
        MoveKnobTo(m_iRightLimit);
        return;
    }
    if (sX < m_iLeftLimit)
    {
        MoveKnobTo(m_iLeftLimit);
        return;
    }
    // The value step in pixels: 4 pixels per unit and a step of 5 give 20.
    const double dSnap = m_dPixelsPerUnit * m_dStep;
    // The pointer is compared with the left edge stored by the last snap. Until it is a full step
    // away the knob stays put, which keeps small movements from shifting it.
    if (std::isfinite(dSnap) && std::abs(sX - m_sLastSnap) < dSnap)
    {
        MoveKnobTo(m_kKnobRect.m_sLeft);
        return;
    }
    // At least 1, since it is a divisor below. A maximum below the minimum makes dSnap negative
    // and also ends up here as 1.
    const std::int32_t iSnap =
        std::isfinite(dSnap) ? static_cast<std::int32_t>(std::min(std::max(dSnap, 1.0), 32767.0)) : 1;
    // The pointer is rounded toward zero to a step, then the knob is centred on that point: with a
    // step of 20 and a knob 10 wide, 47 gives 40 and a left edge of 35.
    const std::int32_t iLeft = (sX / iSnap) * iSnap - m_kKnobRect.GetWidth() / 2;
    m_sLastSnap = static_cast<std::int16_t>(std::clamp<std::int32_t>(iLeft, -32768, 32767));
    MoveKnobTo(iLeft);
}

void UISliderBar::Drag(std::int16_t sX, std::int16_t sY)
{
    // The knob has to move first, because ValueFromKnob reads its rectangle.
    SnapKnob(sX, sY);
    ValueFromKnob();
    if (UISliderBarDataLink* pkLink = static_cast<UISliderBarDataLink*>(GetDataLink()))
        pkLink->SetValue(m_dValue);
}

bool UISliderBar::OnLButtonDown(HWND hWnd, UINT, WPARAM, LPARAM lParam)
{
    UIPoint kPoint = UIPoint::FromLParam(lParam);
    ToLocal(kPoint);
    const UIRect& kScreen = GetScreenRect();
    const bool bOnKnob = m_kKnobRect.Contains(kPoint.x, kPoint.y);
    const bool bOnBar =
        kPoint.x >= 0 && kPoint.y >= 0 && kPoint.x < kScreen.GetWidth() && kPoint.y < kScreen.GetHeight();
    // Only a press on the knob starts a drag. A press elsewhere on the bar moves the knob once,
    // and later moves are ignored for lack of the capture.
    if (bOnKnob)
        UIFocusManager::GetInstance()->SetCapture(hWnd, this);
    if (bOnKnob || bOnBar)
        Drag(kPoint.x, kPoint.y);
    return true;
}

bool UISliderBar::OnMouseMove(HWND, UINT, WPARAM, LPARAM lParam)
{
    UIFocusManager* pkFocus = UIFocusManager::GetInstancePointer();
    // The capture is the only sign that a drag is going on; no separate flag is kept.
    if (pkFocus == nullptr || !pkFocus->IsCapture(this))
        return true;
    UIPoint kPoint = UIPoint::FromLParam(lParam);
    ToLocal(kPoint);
    Drag(kPoint.x, kPoint.y);
    return true;
}

bool UISliderBar::OnLButtonUp(HWND, UINT, WPARAM, LPARAM)
{
    UIFocusManager* pkFocus = UIFocusManager::GetInstancePointer();
    if (pkFocus != nullptr && pkFocus->IsCapture(this))
        pkFocus->ReleaseCapture();
    return true;
}

void UISliderBar::Draw(NiRenderer* pkRenderer)
{
    if (IsShow() && m_spKnob)
        m_spKnob->Draw(pkRenderer);
}

void UISliderBar::UpdateRect()
{
    UIObjectBase::UpdateRect();
    if (m_spKnob)
        m_spKnob->UpdateRect();
}

void UISliderBar::CreateObject(NiRefPtr<UIObjectBase>& spOut)
{
    spOut = new UISliderBar;
}

bool UISliderBar::CopyTo(UIObjectBase* pkTarget)
{
    if (!NiIsKindOf(UISliderBar::ms_kTypeRecord, pkTarget) || !UIObjectBase::CopyTo(pkTarget))
        return false;
    UISliderBar* pkCopy = static_cast<UISliderBar*>(pkTarget);
    pkCopy->m_iDataType = m_iDataType;
    if (m_spKnob)
    {
        NiRefPtr<UIObjectBase> spKnob;
        m_spKnob->Clone(spKnob);
        pkCopy->SetKnobImage(spKnob);
    }
    // Comes after SetKnobImage, which sets the copy's rectangle from the cloned knob.
    pkCopy->m_kKnobRect = m_kKnobRect;
    pkCopy->m_iLeftLimit = m_iLeftLimit;
    pkCopy->m_iRightLimit = m_iRightLimit;
    pkCopy->m_dStep = m_dStep;
    pkCopy->m_dMaximum = m_dMaximum;
    pkCopy->m_dMinimum = m_dMinimum;
    pkCopy->m_dValue = m_dValue;
    pkCopy->m_dPixelsPerUnit = m_dPixelsPerUnit;
    pkCopy->m_sLastSnap = m_sLastSnap;
    return true;
}

bool UISliderBar::SetDataType(std::int32_t iDataType)
{
    // The type is only remembered; conversions go by the type the item itself reports.
    m_iDataType = iDataType;
    return UITakeLinkedRange(*this);
}

void UISliderBarDataLink::OnNotify(int32_t, uint32_t, void*)
{
    UISliderBar* pkSlider = static_cast<UISliderBar*>(GetOwner());
    CAppDataItem* pkItem = GetSubject(0);
    if (pkSlider == nullptr || pkItem == nullptr)
        return;
    const nsDataType eType = pkItem->GetDataType();
    // UIReadValueFromItem answers 0 for other kinds, which would otherwise overwrite the slider's
    // value.
    if (eType != eINT && eType != eUINT && eType != eFLOAT)
        return;
    pkSlider->SetValue(UIReadValueFromItem(pkItem));
}

void UISliderBarDataLink::SetValue(double dValue)
{
    UIWriteValueToItem(GetSubject(0), dValue);
}
