// CGWManageUI (key 6): the tax management of the owning guild's leader: the current and the new rate and the
// collected money.
#pragma once

#include "CUIBase.h"

class CGWManageUI : public CUIBase
{
public:
    CGWManageUI();

    void Update(float, float) override {}
    void Reset() override;
    const char* GetFormID() const override { return "UID_GW_MANAGE_FORM"; }
    const char* GetLayoutFileName() const override { return "GW_Manage.xml"; }

    void Set(std::uint32_t uiRate, std::uint32_t uiNewRate, std::uint32_t uiMoney, std::uint32_t uiMaxRate);
    void SetChangeRate(std::uint32_t uiRate);
    void SetMoney(std::uint32_t uiMoney);
    void Refresh();
    std::uint32_t GetChangeRate() const { return m_uiChangeRate; }
    std::uint32_t GetMoney() const { return m_uiMoney; }

private:
    std::uint32_t m_uiRate = 0;
    std::uint32_t m_uiChangeRate = 0;
    std::uint32_t m_uiMoney = 0;
    std::uint32_t m_uiMaxRate = 0;
};
