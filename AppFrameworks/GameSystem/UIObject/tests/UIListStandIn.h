// A form subclass standing in for the list controls: a class built on UIForm that is not exactly UIForm.
#pragma once

#include "UIForm.h"

class UIListStandIn : public UIForm
{
    NiDeclareTypeRecord(UIListStandIn, UIForm)

public:
    void CreateObject(NiRefPtr<UIObjectBase>& spOut) override { spOut = new UIListStandIn; }
};
