// UIEditBox: a text input control. Its type record names UIObjectBase although it is built on UINode, so tree
// searches do not enter it. The focus manager remembers the last edit box that lost the focus, and TAB moves the
// focus between the edit boxes of a form, skipping read-only ones; the text editing comes with the edit box.
// Main thread only.
#pragma once

#include "UINode.h"

class UIEditBox : public UINode
{
    NiDeclareTypeRecord(UIEditBox, UIObjectBase)

public:
    UIEditBox();
    ~UIEditBox() override;

    void CreateObject(NiRefPtr<UIObjectBase>& spOut) override;
    bool CopyTo(UIObjectBase* pkTarget) override;

    void SetReadOnly(bool bReadOnly) { m_bReadOnly = bReadOnly; }
    bool IsReadOnly() const { return m_bReadOnly; }

private:
    bool m_bReadOnly = false;
};
