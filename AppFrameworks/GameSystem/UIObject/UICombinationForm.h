// UICombinationForm: a form drawn with a frame picture; its frame comes with the frame images.
// Main thread only.
#pragma once

#include "UIForm.h"

class UICombinationForm : public UIForm
{
    NiDeclareTypeRecord(UICombinationForm, UIForm)

public:
    UICombinationForm();
    ~UICombinationForm() override;

    void CreateObject(NiRefPtr<UIObjectBase>& spOut) override;
};
