/*
 * Holds a parentless clone of a control's picture and moves it with the mouse; SetImage has to
 * succeed before BeginDrag, since without a picture BeginDrag and MoveImage do nothing.
 */
#include "UIDragIconInfo.h"

#include "UIObjectBase.h"
#include "UIPeerCalls.h"

UIDragIconInfo::UIDragIconInfo() = default;

UIDragIconInfo::~UIDragIconInfo() = default;

UIObjectBase* UIDragIconInfo::GetImage() const
{
    return m_spImage;
}

bool UIDragIconInfo::SetImage(UIObjectBase* pkImage, const UIPoint& kOffset)
{
    if (pkImage == nullptr)
        return false;
    NiRefPtr<UIObjectBase> spClone;
    pkImage->Clone(spClone);
    // The smart pointer releases an earlier picture here, so SetImage can be called again on the
    // same record.
    m_spImage = spClone;
    m_kOffset = kOffset;
    if (m_spImage)
    {
        m_spImage->SetParent(nullptr);
        m_spImage->SetAlignOffsetX(kOffset.x);
        m_spImage->SetAlignOffsetY(kOffset.y);
    }
    return true;
}

std::int32_t UIDragIconInfo::BeginDrag(UIObjectBase* pkSource, LPARAM lParam)
{
    if (!m_spImage)
        return 0;
    // Source and position are set before the hand-over, because afterwards the record belongs to
    // the manager.
    m_pkSource = pkSource;
    MoveImage(lParam);
    // The drag-and-drop manager owns the record from here on.
    return UIPeer::DragDropBegin(this);
}

void UIDragIconInfo::MoveImage(LPARAM lParam)
{
    if (!m_spImage)
        return;
    const UIPoint kPoint = UIPoint::FromLParam(lParam);
    m_spImage->SetPos(kPoint.x, kPoint.y);
}

void UIDragIconInfo::ClearImage()
{
    m_spImage = nullptr;
    m_pkSource = nullptr;
}
