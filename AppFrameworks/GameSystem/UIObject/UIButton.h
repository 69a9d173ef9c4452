// UIButton: a push button control. Main thread only.
#pragma once

#include "UINode.h"

class UIButton : public UINode
{
    NiDeclareTypeRecord(UIButton, UINode)

public:
    explicit UIButton(const char* pcUID) : UINode(pcUID) {}
};
