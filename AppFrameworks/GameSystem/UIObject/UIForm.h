// UIForm: a top-level window of the UI, owned by the UI manager. Main thread only.
#pragma once

#include "UINode.h"

class UIForm : public UINode
{
    NiDeclareTypeRecord(UIForm, UINode)

public:
    explicit UIForm(const char* pcUID) : UINode(pcUID) {}
};
