// CGWStartUI (key 5): the start window, shown and hidden only through the registry.
#pragma once

#include "CUIBase.h"

class CGWStartUI : public CUIBase
{
public:
    CGWStartUI() : CUIBase(5) {}

    void Update(float, float) override {}
    void Reset() override {}
    const char* GetFormID() const override { return "UID_GW_START_FORM"; }
    const char* GetLayoutFileName() const override { return "GW_Start.xml"; }
};
