// CGW_JoinCancel_MessageBoxUI (key 9): the arranged call-in box (close, join, cancel); its buttons' captions come
// from the string table.
#pragma once

#include "CUIBase.h"

class CGW_JoinCancel_MessageBoxUI : public CUIBase
{
public:
    CGW_JoinCancel_MessageBoxUI();

    void Update(float, float) override {}
    void Reset() override {}
    const char* GetFormID() const override { return "UID_GW_JOINCANCEL_MB"; }
    const char* GetLayoutFileName() const override { return "GW_JoinCancel_MB.xml"; }

    // A null text is ignored.
    void SetTitle(const char* pcTitle);
    void SetText(const char* pcText);
};
