// UIButton: a push button control (states 0 normal, 1 pushed, 2 mouse-over, 3 disabled); its pictures, caption and
// click handling come with the buttons. Main thread only.
#pragma once

#include "UIObjectBase.h"

class UIButton : public UIObjectBase
{
    NiDeclareTypeRecord(UIButton, UIObjectBase)

public:
    UIButton();
    ~UIButton() override;

    void CreateObject(NiRefPtr<UIObjectBase>& spOut) override;
};
