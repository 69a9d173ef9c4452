/*
 * Creates edit boxes and copies them: the node part must succeed first, and the read-only flag
 * follows only into another edit box.
 */
#include "UIEditBox.h"

UIEditBox::UIEditBox() = default;

UIEditBox::~UIEditBox() = default;

void UIEditBox::CreateObject(NiRefPtr<UIObjectBase>& spOut)
{
    spOut = new UIEditBox;
}

bool UIEditBox::CopyTo(UIObjectBase* pkTarget)
{
    if (!UINode::CopyTo(pkTarget))
        return false;
    if (NiIsKindOf(UIEditBox::ms_kTypeRecord, pkTarget))
        static_cast<UIEditBox*>(pkTarget)->m_bReadOnly = m_bReadOnly;
    return true;
}
