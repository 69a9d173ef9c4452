// UIDataLink: a control's observer of one data item. Each control class supplies its own link class whose
// OnNotify converts the item's value (its first observed item) into the control's state. The control owns its
// link (UIObjectBase::SetDataLink) and deletes it, which detaches it from its items. Main thread only.
#pragma once

#include "CAppDataItem.h"

class UIObjectBase;

class UIDataLink : public CAppDataObserver
{
public:
    UIDataLink() = default;
    ~UIDataLink() override = default;

    // Called by UIObjectBase::SetDataLink.
    void SetOwner(UIObjectBase* pkOwner) { m_pkOwner = pkOwner; }
    UIObjectBase* GetOwner() const { return m_pkOwner; }

private:
    UIObjectBase* m_pkOwner = nullptr;
};
