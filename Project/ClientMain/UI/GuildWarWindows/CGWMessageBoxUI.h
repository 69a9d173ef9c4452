// The two arranged guild-war boxes: CGW_ReservateCancel_MessageBoxUI (key 8, the reservation with its start clock)
// and CGW_JoinCancel_MessageBoxUI (key 9, the call-in). Each shows a title and a text; their buttons' captions come
// from the string table.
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

class CGW_JoinCancel_MessageBoxUI : public CUIBase
{
public:
    CGW_JoinCancel_MessageBoxUI();

    void Update(float, float) override {}
    void Reset() override {}
    const char* GetFormID() const override { return "UID_GW_JOINCANCEL_MB"; }
    const char* GetLayoutFileName() const override { return "GW_JoinCancel_MB.xml"; }

    void SetTitle(const char* pcTitle);
    void SetText(const char* pcText);
};
