/*
 * Keeps a territory's values as members and writes them into the window's named data items. Set
 * and Reset change the members and then call Refresh, which does the writing. The constructor has
 * to add the items first, since Refresh reaches them by the same names.
 */
#include "CGWInfoUI.h"

#include "CAppPathManager.h"
#include "CAppStringTable.h"
#include "UIStaticImage.h"

CGWInfoUI::CGWInfoUI() : CUIBase(0)
{
    m_kItems.Add("DID_GW_INFO_TITLE", eSTRING, "");
    m_kItems.Add("DID_GW_INFO_MINMEMBER", eUINT);
    m_kItems.Add("DID_GW_INFO_MAXMEMBER", eUINT);
    m_kItems.Add("DID_GW_INFO_LIMITTIME", eSTRING, "");
    m_kItems.Add("DID_GW_INFO_CONQUESTGUILD", eSTRING, "");
    m_kItems.Add("DID_GW_INFO_TAXRATES", eSTRING, "");
    CenterForm();
}

void CGWInfoUI::Set(std::uint32_t uiMin, std::uint32_t uiMax, std::uint32_t uiMinutes, const std::string& kImage,
                    const std::string& kGuild, std::uint32_t uiRate)
{
    m_uiMin = uiMin;
    m_uiMax = uiMax;
    m_uiMinutes = uiMinutes;
    m_kImage = kImage;
    m_kGuild = kGuild;
    m_uiRate = uiRate;
    Refresh();
}

void CGWInfoUI::Refresh()
{
    CAppStringTable* pkTable = CAppStringTable::GetInstancePointer();
    const char* pcMinute = pkTable ? pkTable->GetString("MINUTE") : nullptr;
    m_kItems.SetText("DID_GW_INFO_TITLE", "");
    m_kItems.SetUInt("DID_GW_INFO_MINMEMBER", m_uiMin);
    m_kItems.SetUInt("DID_GW_INFO_MAXMEMBER", m_uiMax);
    // 30 minutes become "30" followed by the table's MINUTE text, or plain "30" when the table or
    // the text is missing.
    m_kItems.SetText("DID_GW_INFO_LIMITTIME", (std::to_string(m_uiMinutes) + (pcMinute ? pcMinute : "")).c_str());
    m_kItems.SetText("DID_GW_INFO_CONQUESTGUILD", m_kGuild.c_str());
    m_kItems.SetText("DID_GW_INFO_TAXRATES", (std::to_string(m_uiRate) + "%").c_str());
    // The picture comes last, so the return below skips nothing else: without the control, the
    // path manager or an image name, the texts are already written and the control stays as it
    // was.
    auto* pkImage = NiCastTo<UIStaticImage>(FindControl("UID_GW_INFO_MAP_IMG"));
    if (!pkImage || !g_pkAppPathManager || m_kImage.empty())
        return;
    const UIRect kRect = pkImage->GetRect();
    // The rectangle was copied before the load and is set again after it, so the control keeps its
    // place and size whatever the load does to them.
    pkImage->SetImageFile((std::string(g_pkAppPathManager->m_szUITexturePath) + m_kImage).c_str(), 0, 0,
                          kRect.GetWidth(), kRect.GetHeight());
    pkImage->SetRect(kRect);
    pkImage->SetShow(true);
}

void CGWInfoUI::Reset()
{
    m_uiMin = m_uiMax = m_uiMinutes = m_uiRate = 0;
    m_kImage.clear();
    m_kGuild.clear();
    Refresh();
}
