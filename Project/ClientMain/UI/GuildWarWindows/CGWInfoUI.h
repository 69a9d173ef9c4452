// CGWInfoUI (key 0): a territory's information: entry limits, time limit in minutes, the map picture, the
// conquering guild and the tax rate; filled and shown by the territory-information message.
#pragma once

#include "CUIBase.h"

class CGWInfoUI : public CUIBase
{
public:
    CGWInfoUI();

    void Update(float, float) override {}
    void Reset() override;
    const char* GetFormID() const override { return "UID_GW_INFO_FORM"; }
    const char* GetLayoutFileName() const override { return "GW_Info.xml"; }

    void Set(std::uint32_t uiMin, std::uint32_t uiMax, std::uint32_t uiMinutes, const std::string& kImage,
             const std::string& kGuild, std::uint32_t uiRate);
    void Refresh();
    std::uint32_t GetMinMembers() const { return m_uiMin; }
    std::uint32_t GetMaxMembers() const { return m_uiMax; }
    std::uint32_t GetMinutes() const { return m_uiMinutes; }

private:
    std::uint32_t m_uiMin = 0;
    std::uint32_t m_uiMax = 0;
    std::uint32_t m_uiMinutes = 0;
    std::string m_kImage;
    std::string m_kGuild;
    std::uint32_t m_uiRate = 0;
};
