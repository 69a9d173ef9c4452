// CGW_ReservateCancel_MessageBoxUI (key 8): the arranged reservation box with the territory and the battle's start
// clock; its buttons' captions come from the string table.
#pragma once

#include "CUIBase.h"

class CGW_ReservateCancel_MessageBoxUI : public CUIBase
{
public:
    CGW_ReservateCancel_MessageBoxUI();

    void Update(float, float) override {}
    void Reset() override {}
    const char* GetFormID() const override { return "UID_GW_RESERVATECANCEL_MB"; }
    const char* GetLayoutFileName() const override { return "GW_ReserveCancel_MB.xml"; }

    // A null text is ignored.
    void SetTitle(const char* pcTitle);
    void SetText(const char* pcText);
};
