/*
 * Shows one rectangle of a texture, picked by index, and can step through such rectangles over
 * time. SetImageFile supplies the picture and the Add methods the rectangles; both must be in
 * place before SetState, which replaces the single screen rectangle. Data items, the data link,
 * stepping and the animation all end in SetState, so the range check sits there alone. Moving the
 * object goes through UpdateRect and PlaceRect, which keep the chosen state. The animated class
 * adds only a clock that turns elapsed seconds into an index.
 */
#include "UIStateImage.h"

#include <cmath>

#include "CAppScalarData.h"
#include "NiRenderer.h"
#include "NiScreenTexture.h"
#include "NiSourceTexture.h"
#include "NiTexturingProperty.h"
#include "UIScreenClip.h"
#include "UITextureCache.h"

namespace
{
// The picture is modulated by this colour, so opaque white leaves the texels as they are.
const NiColorA STATE_COLOR(1.0f, 1.0f, 1.0f, 1.0f);
} // namespace

UIStateImage::UIStateImage() = default;

// Defined here because the header only forward-declares NiScreenTexture, while releasing the smart
// pointer needs the full type.
UIStateImage::~UIStateImage() = default;

NiScreenTexture* UIStateImage::GetScreenImage() const
{
    return m_spScreenImage;
}

bool UIStateImage::SetImageFile(const char* pcFile)
{
    NiRefPtr<NiSourceTexture> spTexture = UITextureCache::GetInstance()->GetTexture(pcFile);
    if (!spTexture)
        return false;
    // Each image makes its own NiScreenTexture, so its screen rectangle stays separate even where
    // the cached texture is shared.
    m_spScreenImage = new NiScreenTexture(spTexture);
    if (NiTexturingProperty* pkTexturing = m_spScreenImage->GetTexturingProperty())
        pkTexturing->SetApplyMode(NiTexturingProperty::APPLY_MODULATE);
    return true;
}

void UIStateImage::AddState(UIRect* pkRect)
{
    // Null is dropped so that every stored pointer is valid; SetState and SetStateSize dereference
    // the entries without a check.
    if (pkRect != nullptr)
        m_kStates.emplace_back(pkRect);
}

void UIStateImage::AddStateRect(std::int16_t sLeft, std::int16_t sTop, std::int16_t sRight, std::int16_t sBottom)
{
    m_kStates.emplace_back(new UIRect(sLeft, sTop, sRight, sBottom));
}

void UIStateImage::ClearStates()
{
    // The index goes back to 0 so that NextState and PrevState count from the start once new
    // states are added.
    m_uiState = 0;
    m_kStates.clear();
}

// The image keeps ownership, so the pointer is valid only until ClearStates or the image's
// destruction.
UIRect* UIStateImage::GetStateRect(std::uint32_t uiIndex) const
{
    return uiIndex < m_kStates.size() ? m_kStates[uiIndex].get() : nullptr;
}

// Callers must make sure that the picture exists and has rectangle 0. Without clipping only the
// position is written; size and texture area stay as SetState made them.
void UIStateImage::PlaceRect()
{
    NiScreenTexture::ScreenRect& kRect = m_spScreenImage->GetScreenRect(0);
    const UIRect& kScreen = GetScreenRect();
    if (GetClipping())
    {
        UIClipScreenRect(kScreen, m_kOrigin, kRect);
    }
    else
    {
        kRect.m_sPixLeft = kScreen.m_sLeft;
        kRect.m_sPixTop = kScreen.m_sTop;
    }
    UIMarkImageChanged(m_spScreenImage);
}

bool UIStateImage::SetState(std::uint32_t uiIndex)
{
    if (uiIndex >= m_kStates.size() || !m_spScreenImage)
        return false;
    // Removing the old rectangle first keeps the new one at index 0, the index that clipping and
    // PlaceRect use.
    m_spScreenImage->RemoveAllScreenRects();
    m_uiState = uiIndex;
    const UIRect& kState = *m_kStates[uiIndex];
    const UIRect& kScreen = GetScreenRect();
    // The arguments go top before left, for the screen position as well as for the texture
    // position.
    m_spScreenImage->AddScreenRect(kScreen.m_sTop, kScreen.m_sLeft, kState.GetWidth(), kState.GetHeight(),
                                   kState.m_sTop, kState.m_sLeft, STATE_COLOR);
    // Must be set before the clipping below, which takes it as the texture origin. PlaceRect uses
    // it again whenever the object moves.
    m_kOrigin = UIPoint(kState.m_sLeft, kState.m_sTop);
    if (GetClipping())
        UIClipScreenRect(kScreen, m_kOrigin, m_spScreenImage->GetScreenRect(0));
    UIMarkImageChanged(m_spScreenImage);
    return true;
}

void UIStateImage::NextState()
{
    // With no states, size() - 1 would wrap to a huge index. With three states uiLast is 2, so
    // repeated calls give 1, 2, 2.
    if (m_kStates.empty())
        return;
    const std::uint32_t uiLast = static_cast<std::uint32_t>(m_kStates.size() - 1);
    SetState(m_uiState < uiLast ? m_uiState + 1 : uiLast);
}

void UIStateImage::PrevState()
{
    if (m_kStates.empty())
        return;
    SetState(m_uiState > 0 ? m_uiState - 1 : 0);
}

void UIStateImage::SetStateSize(std::int16_t sWidth, std::int16_t sHeight)
{
    if (!m_spScreenImage)
        return;
    for (const std::unique_ptr<UIRect>& pkState : m_kStates)
        pkState->Set(pkState->m_sLeft, pkState->m_sTop, sWidth, sHeight);
    UIRect kRect = GetRect();
    kRect.Set(kRect.m_sLeft, kRect.m_sTop, sWidth, sHeight);
    SetRect(kRect);
}

void UIStateImage::UpdateRect()
{
    // The base runs first because PlaceRect reads the screen rectangle. Before the first SetState
    // there is no rectangle to place, hence the count check.
    UIObjectBase::UpdateRect();
    if (m_spScreenImage && m_spScreenImage->GetRectCount() > 0)
        PlaceRect();
}

void UIStateImage::SetAlpha(float fAlpha)
{
    if (!m_spScreenImage)
        return;
    // The alpha lives in the screen rectangle, so it lasts until the next SetState adds a fresh
    // one in STATE_COLOR.
    for (std::uint32_t i = 0; i < m_spScreenImage->GetRectCount(); i++)
        m_spScreenImage->GetScreenRect(i).m_kColor.a = fAlpha;
    if (m_spScreenImage->GetRectCount() > 0)
        SetStoredAlpha(fAlpha);
    UIMarkImageChanged(m_spScreenImage);
}

void UIStateImage::Draw(NiRenderer* pkRenderer)
{
    if (!IsShow() || !m_spScreenImage)
        return;
    // A null renderer skips the picture only; the highlight call is still made, after the picture
    // so that it lies on top.
    if (pkRenderer != nullptr)
        pkRenderer->RenderScreenTexture(m_spScreenImage);
    DrawHighlight(pkRenderer);
}

bool UIStateImage::IsDataTypeSupported(nsDataType eType)
{
    return eType == eUINT;
}

bool UIStateImage::OnDataChanged(CAppDataItem* pkItem)
{
    if (pkItem == nullptr)
    {
        SetState(0);
        return false;
    }
    // The type is checked first because the static_cast below does no check of its own.
    if (!IsDataTypeSupported(pkItem->GetDataType()))
        return false;
    return SetState(static_cast<CAppNumericData*>(pkItem)->GetUInt());
}

void UIStateImageDataLink::OnNotify(int32_t, uint32_t, void*)
{
    CAppDataItem* pkItem = GetSubject(0);
    UIObjectBase* pkOwner = GetOwner();
    // Unlike OnDataChanged, a null item leaves the current state showing.
    if (pkItem == nullptr || pkItem->GetDataType() != eUINT || !NiIsKindOf(UIStateImage::ms_kTypeRecord, pkOwner))
        return;
    static_cast<UIStateImage*>(pkOwner)->SetState(static_cast<CAppNumericData*>(pkItem)->GetUInt());
}

void UIStateImage::CreateObject(NiRefPtr<UIObjectBase>& spOut)
{
    spOut = new UIStateImage;
}

bool UIStateImage::CopyTo(UIObjectBase* pkTarget)
{
    if (!NiIsKindOf(UIStateImage::ms_kTypeRecord, pkTarget) || !UIObjectBase::CopyTo(pkTarget))
        return false;
    UIStateImage* pkImage = static_cast<UIStateImage*>(pkTarget);
    if (m_spScreenImage)
        pkImage->m_spScreenImage = NiCastTo<NiScreenTexture>(m_spScreenImage->Clone());
    pkImage->m_uiState = m_uiState;
    pkImage->m_kOrigin = m_kOrigin;
    // The vector holds unique pointers, so each rectangle is duplicated; the two images then free
    // their states independently.
    for (const std::unique_ptr<UIRect>& pkState : m_kStates)
        pkImage->m_kStates.emplace_back(new UIRect(*pkState));
    return true;
}

UIAniStateImage::UIAniStateImage() = default;

UIAniStateImage::~UIAniStateImage() = default;

void UIAniStateImage::SetAniTime(float fTotal)
{
    m_fTotalTime = fTotal;
    // Four states over 2 seconds give 0.5 seconds each. With no states the division gives infinity
    // or NaN, which TimeToState and Update test for.
    m_fUnitTime = fTotal / static_cast<float>(GetStateCount());
    m_fElapsedTime = 0.0f;
    m_iPlayState = PLAYING;
}

// Starts fStartTime seconds into the pass. A negative start holds the current picture until the
// elapsed time reaches 0.
void UIAniStateImage::Play(float fStartTime)
{
    m_iPlayState = PLAYING;
    m_fElapsedTime = fStartTime;
}

void UIAniStateImage::ShowLastState()
{
    if (GetStateCount() > 0)
        SetState(GetStateCount() - 1u);
}

float UIAniStateImage::TimeToState(float fTime) const
{
    if (!(m_fUnitTime > 0.0f) || !std::isfinite(m_fUnitTime))
        return 0.0f;
    // The result keeps its fraction and is not limited to the state count: 1.3 seconds at 0.5 per
    // state gives 2.6.
    return fTime / m_fUnitTime;
}

void UIAniStateImage::Update(float, float fDelta)
{
    // Written as a negated comparison so that a NaN step is rejected along with zero and negative
    // ones.
    if (m_iPlayState != PLAYING || !(fDelta > 0.0f))
        return;
    m_fElapsedTime += fDelta;
    if (m_fElapsedTime >= m_fTotalTime)
    {
        if (m_iLoopType == LOOP_ONCE)
        {
            m_iPlayState = FINISHED;
            // Cleared so that a later Resume plays the whole pass again.
            m_fElapsedTime = 0.0f;
            // A long step can jump over the last states, so the end state is set explicitly.
            ShowLastState();
            return;
        }
        // Keeps the overshoot so the loop holds its pace: 2.3 seconds into a 2 second pass
        // continues at 0.3. A total of 0 is excluded because fmod by 0 gives NaN.
        if (m_iLoopType == LOOP_REPEAT && m_fTotalTime > 0.0f)
            m_fElapsedTime = std::fmod(m_fElapsedTime, m_fTotalTime);
    }
    // A time per state that is not positive and finite (no time set, no states) picks no state.
    if (!(m_fUnitTime > 0.0f) || !std::isfinite(m_fUnitTime))
        return;
    const float fState = m_fElapsedTime / m_fUnitTime;
    // Rejects NaN, negative times and anything past the states before the cast, since converting
    // an out-of-range float to an integer is undefined.
    if (!(fState >= 0.0f) || fState >= static_cast<float>(GetStateCount()))
        return;
    const std::uint32_t uiState = static_cast<std::uint32_t>(fState);
    // Rebuilds the rectangle only when the state really changes, not on every frame.
    if (uiState != GetState())
        SetState(uiState);
}

void UIAniStateImage::CreateObject(NiRefPtr<UIObjectBase>& spOut)
{
    spOut = new UIAniStateImage;
}

bool UIAniStateImage::CopyTo(UIObjectBase* pkTarget)
{
    if (!UIStateImage::CopyTo(pkTarget))
        return false;
    // A plain UIStateImage target is accepted too; it gets the state part only and the result is
    // still true.
    if (UIAniStateImage* pkImage = NiCastTo<UIAniStateImage>(pkTarget))
    {
        pkImage->m_fTotalTime = m_fTotalTime;
        pkImage->m_fUnitTime = m_fUnitTime;
        pkImage->m_iLoopType = m_iLoopType;
        pkImage->m_fElapsedTime = 0.0f;
        pkImage->m_iPlayState = FINISHED;
    }
    return true;
}
