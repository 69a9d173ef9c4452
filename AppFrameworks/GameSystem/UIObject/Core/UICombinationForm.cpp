/*
 * Extends a form with a background frame that is kept in step by hand: moves, rectangle updates,
 * alpha and drawing are each passed on to the frame as well as to the base class. The border size
 * and source area are also stored in the form, so they can be set before a frame exists and are
 * applied when SetFrameImage creates it. Without a frame the class behaves as an ordinary form.
 */
#include "UICombinationForm.h"

#include "CAppUIManager.h"
#include "NiScreenTexture.h"
#include "UIFrameImage.h"
#include "UILayer.h"

UICombinationForm::UICombinationForm() = default;

UICombinationForm::~UICombinationForm() = default;

UIFrameImage* UICombinationForm::GetFrameImage() const
{
    return m_spFrame;
}

void UICombinationForm::SetFrameImage(const char* pcFile)
{
    // Replaces any earlier frame. The stored border, rectangle and source area are all in place
    // before the file is set.
    m_spFrame = new UIFrameImage;
    m_spFrame->SetBorderSize(static_cast<std::int16_t>(m_usBorder));
    m_spFrame->SetRect(GetRect());
    m_spFrame->SetSourceRect(m_kSource);
    m_spFrame->SetImageFile(pcFile);
    m_kFile = pcFile;
}

void UICombinationForm::SetFrameSourceRect(const UIRect& kRect)
{
    m_kSource = kRect;
    if (m_spFrame)
        m_spFrame->SetSourceRect(kRect);
}

void UICombinationForm::SetFrameBorderSize(std::uint16_t usSize)
{
    m_usBorder = usSize;
    if (m_spFrame)
        m_spFrame->SetBorderSize(static_cast<std::int16_t>(usSize));
}

void UICombinationForm::GetFrameScreenImage(NiRefPtr<NiScreenTexture>& spOut) const
{
    spOut = m_spFrame ? m_spFrame->GetScreenImage() : nullptr;
}

void UICombinationForm::ReleaseFrameImage()
{
    m_spFrame = nullptr;
}

void UICombinationForm::BringToTopOfLayer(std::int32_t iLayer)
{
    if (CAppUIManager* pkUI = CAppUIManager::GetInstancePointer())
    {
        if (UILayer* pkLayer = pkUI->GetLayer(iLayer))
            pkLayer->BringToTop(this);
    }
}

void UICombinationForm::Draw(NiRenderer* pkRenderer)
{
    if (!IsShow())
        return;
    if (m_spFrame)
        m_spFrame->Draw(pkRenderer);
    UIForm::Draw(pkRenderer);
}

bool UICombinationForm::SetPosition(std::int16_t& sDX, std::int16_t& sDY)
{
    const bool bMoved = UIForm::SetPosition(sDX, sDY);
    if (m_spFrame)
    {
        // The frame gets the move as the base call left it in the references; the copies keep the
        // frame's own changes from reaching the caller.
        std::int16_t sFrameDX = sDX;
        std::int16_t sFrameDY = sDY;
        m_spFrame->SetPosition(sFrameDX, sFrameDY);
    }
    return bMoved;
}

void UICombinationForm::UpdateRect()
{
    UINode::UpdateRect();
    if (m_spFrame)
        m_spFrame->UpdateRect();
}

void UICombinationForm::SetRect(const UIRect& kRect)
{
    // The layout rectangle alone: anchored children keep their places.
    SetLayoutRect(kRect);
    if (m_spFrame)
        m_spFrame->SetRect(kRect);
    UpdateRect();
}

void UICombinationForm::SetAlpha(float fAlpha)
{
    if (m_spFrame)
        m_spFrame->SetAlpha(fAlpha);
    UINode::SetAlpha(fAlpha);
}

void UICombinationForm::CreateObject(NiRefPtr<UIObjectBase>& spOut)
{
    spOut = new UICombinationForm;
}

bool UICombinationForm::CopyTo(UIObjectBase* pkTarget)
{
    if (!UIForm::CopyTo(pkTarget))
        return false;
    UICombinationForm* pkForm = NiCastTo<UICombinationForm>(pkTarget);
    if (pkForm == nullptr)
        return false;
    pkForm->m_usBorder = m_usBorder;
    pkForm->m_kSource = m_kSource;
    // Clears a frame the target may already have, so copying a form without a frame also gives a
    // form without one.
    pkForm->m_spFrame = nullptr;
    if (m_spFrame)
    {
        NiRefPtr<UIObjectBase> spClone;
        m_spFrame->Clone(spClone);
        pkForm->m_spFrame = NiCastTo<UIFrameImage>(spClone.Get());
    }
    return true;
}
