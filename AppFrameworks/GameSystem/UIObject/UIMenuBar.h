// UIMenuBar: a form of menu items; a release on it keeps the open popup. Its items come with the menus.
// Main thread only.
#pragma once

#include "UICombinationForm.h"

class UIMenuBar : public UICombinationForm
{
    NiDeclareTypeRecord(UIMenuBar, UICombinationForm)

public:
    UIMenuBar();
    ~UIMenuBar() override;

    void CreateObject(NiRefPtr<UIObjectBase>& spOut) override;
};
