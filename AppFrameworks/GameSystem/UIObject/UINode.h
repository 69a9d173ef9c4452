// UINode: a UI control with child controls, which it owns and deletes. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "UIObjectBase.h"

class UINode : public UIObjectBase
{
    NiDeclareTypeRecord(UINode, UIObjectBase)

public:
    explicit UINode(const char* pcUID);
    ~UINode() override;

    // Takes ownership of the child (null is ignored); returns it.
    UIObjectBase* AddChild(UIObjectBase* pkChild);
    // The first control of that UID among the children and their descendants, depth-first; null when none.
    UIObjectBase* FindChildByUID(const char* pcUID) const;

private:
    std::vector<std::unique_ptr<UIObjectBase>> m_kChildren;
};
