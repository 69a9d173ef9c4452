// UISubForm: a form's extension panel, added to its form as a child while the form shows it (UIForm::ShowSubForm).
// Main thread only.
#pragma once

#include "UINode.h"

class UISubForm : public UINode
{
    NiDeclareTypeRecord(UISubForm, UINode)

public:
    UISubForm();
    ~UISubForm() override;

    void CreateObject(NiRefPtr<UIObjectBase>& spOut) override;
};
