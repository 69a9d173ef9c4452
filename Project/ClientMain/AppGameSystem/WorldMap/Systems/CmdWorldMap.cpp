/*
 * Turns text commands into calls on the map system singleton. One shared parser fills a number, a
 * second number after a comma and a leading-zero flag in the command object, and the Execute
 * methods read whichever of these they need, so SetArgument has to run first. Each Execute returns
 * 0 whether or not it acted.
 */
#include "CmdWorldMap.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "CAppMapViewBase.h"
#include "CAppWorldMapHooks.h"
#include "CAppWorldMapSystem.h"

bool CmdWorldMapArgument::SetArgument(const char* pcArgument)
{
    const char* pc = pcArgument ? pcArgument : "";
    m_bLeadingZero = pc[0] == '0';
    char* pcEnd = nullptr;
    const long lValue = std::strtol(pc, &pcEnd, 10);
    // -1 stands for "no digits" and for "out of 32-bit range" alike, so a typed -1 cannot be told
    // from either. "12,1" gives 12 here and 1 as the second number.
    m_iValue = (pcEnd == pc || lValue < INT32_MIN || lValue > INT32_MAX) ? -1 : std::int32_t(lValue);
    const char* pcComma = std::strchr(pc, ',');
    m_iSecond = pcComma ? std::atoi(pcComma + 1) : 0;
    return true;
}

std::int32_t CmdMiniMapOpenClose::Execute()
{
    CAppWorldMapSystem* pkMap = CAppWorldMapSystem::GetInstance();
    if (pkMap->IsShown())
        pkMap->Close();
    else
    {
        pkMap->Toggle(m_bLeadingZero ? 0 : 1);
        pkMap->Open();
    }
    return 0;
}

std::int32_t CmdMiniMapZoom::Execute()
{
    if (m_iValue != -1)
        CAppWorldMapSystem::GetInstance()->OnZoomCommand(m_iValue);
    return 0;
}

std::int32_t CmdMiniMapAddObject::Execute()
{
    // The member's record comes from the party system by its id.
    std::vector<CAppMapPartyMember> kMembers;
    CAppWorldMapHooks::Get().GetPartyMemberRecords(kMembers);
    // Comparing in 64 bits keeps the id 4294967295 from matching the -1 of a failed parse.
    for (const CAppMapPartyMember& kMember : kMembers)
        if (std::int64_t(kMember.m_uiID) == m_iValue)
            CAppWorldMapSystem::GetInstance()->AddPartyMember(kMember);
    return 0;
}

std::int32_t CmdMiniMapRemoveObject::Execute()
{
    // A negative value would turn into a huge id in the unsigned cast.
    if (m_iValue >= 0)
        CAppWorldMapSystem::GetInstance()->RemovePartyMember(std::uint32_t(m_iValue), m_iSecond != 0);
    return 0;
}

std::int32_t CmdMiniMapChangeTarget::Execute()
{
    return 0;
}

std::int32_t CmdWorldMapAlpha::Execute()
{
    CAppWorldMapSystem::GetInstance()->ToggleAlpha();
    return 0;
}

std::int32_t CmdWorldMapView::Execute()
{
    CAppWorldMapSystem::GetInstance()->ToggleWorldView();
    return 0;
}

std::int32_t CmdWorldMapIslandList::Execute()
{
    CAppWorldMapSystem::GetInstance()->SelectIsland(m_iValue);
    return 0;
}

std::int32_t CmdWorldMapAreaList::Execute()
{
    CAppWorldMapSystem::GetInstance()->SelectAreaCombo(m_iValue);
    return 0;
}
