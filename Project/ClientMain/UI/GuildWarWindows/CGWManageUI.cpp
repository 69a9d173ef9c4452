/*
 * Holds the tax rates and the collected money and shows them as text. Set, SetChangeRate, SetMoney
 * and Reset store their values first and then call Refresh, which rewrites all three items from
 * the members, so a change to one value never leaves the others stale.
 */
#include "CGWManageUI.h"

CGWManageUI::CGWManageUI() : CUIBase(6)
{
    m_kItems.Add("DID_GW_MANAGE_CURRENT_TAXRATE", eSTRING, "");
    m_kItems.Add("DID_GW_MANAGE_CHANGE_TAXRATE", eSTRING, "");
    m_kItems.Add("DID_GW_MANAGE_COLLECT_MONEY", eSTRING, "");
    CenterForm();
}

void CGWManageUI::Set(std::uint32_t uiRate, std::uint32_t uiNewRate, std::uint32_t uiMoney, std::uint32_t uiMaxRate)
{
    m_uiRate = uiRate;
    m_uiChangeRate = uiNewRate;
    m_uiMoney = uiMoney;
    m_uiMaxRate = uiMaxRate;
    Refresh();
}

void CGWManageUI::SetChangeRate(std::uint32_t uiRate)
{
    m_uiChangeRate = uiRate;
    Refresh();
}

void CGWManageUI::SetMoney(std::uint32_t uiMoney)
{
    m_uiMoney = uiMoney;
    Refresh();
}

void CGWManageUI::Refresh()
{
    // Rates are whole percents: 5 is shown as "5%". The money is written as bare digits, without
    // grouping or unit.
    m_kItems.SetText("DID_GW_MANAGE_CURRENT_TAXRATE", (std::to_string(m_uiRate) + "%").c_str());
    m_kItems.SetText("DID_GW_MANAGE_CHANGE_TAXRATE", (std::to_string(m_uiChangeRate) + "%").c_str());
    m_kItems.SetText("DID_GW_MANAGE_COLLECT_MONEY", std::to_string(m_uiMoney).c_str());
}

void CGWManageUI::Reset()
{
    m_uiRate = m_uiChangeRate = m_uiMoney = 0;
    Refresh();
}
