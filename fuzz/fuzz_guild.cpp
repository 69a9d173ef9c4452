// Fuzzes the guild systems: a message of the guild family (27) or of the character data's guild blocks (17)
// through the network manager's handler table with the real guild systems installed behind the client's guild
// links (the client's UI, requests and world are fakes that answer everything), then everything the systems hold
// is used: the member and applicant lists, the guild list, the own guild's data, the window refreshed and the
// member window filled. The input's tail is also read as an emblem atlas (PNG) and cut at the cell its first word
// names.
//
// Input: byte 0 the family (bit 0: 17, else 27; bit 7 the character data's send-block flag), byte 1 the subtype,
// bytes 2-3 the payload's length (little-endian, cut to what is there), the payload, then a u32 cell number and
// the atlas bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include <Win32Detail.h>
#include <windows.h>

#include "AppWorldTables.h"
#include "CAppClientGuildLinks.h"
#include "CAppDataRegistry.h"
#include "CAppDownMsgProtocolManager.h"
#include "CAppGuildCandidateSystem.h"
#include "CAppGuildInfo.h"
#include "CAppGuildListSystem.h"
#include "CAppGuildMemberInfoSystem.h"
#include "CAppGuildSystem.h"
#include "CAppNetworkManager.h"
#include "GuildTestFakes.h"
#include "NiEngineStartup.h"
#include "NiMainLibrary.h"
#include "NiMemStream.h"
#include "NiPNGFileReader.h"
#include "NiPixelData.h"
#include "NiSourceTexture.h"
#include "UIStaticImage.h"

namespace
{
int SilentBox(HWND, const char*, const char*, UINT)
{
    return IDOK;
}

struct GuildFuzzHarness
{
    GuildFuzzHarness()
    {
        for (const char* pcForm :
             {CAppGuildSystem::FORM, CAppGuildSystem::EMBLEM_FORM, CAppGuildSystem::EDIT_FORM,
              CAppGuildMemberInfoSystem::INFO_FORM, CAppGuildMemberInfoSystem::MASTER_FORM, CAppGuildListSystem::FORM})
            m_kWindows.m_kForms[pcForm] = true;
        m_kWindows.m_iColumns = 4;
        m_kWindows.m_iRows = 5;
        m_kWorld.m_bActor = true;
        m_kWorld.m_bNpcOpen = true;
        CAppGuildRequests::Set(&m_kRequests);
        CAppGuildWorld::Set(&m_kWorld);
        CAppGuildWindows::Set(&m_kWindows);
        CAppClientGuildLinks::Install();
        CAppEtcRecord kTabs = {};
        for (int k = 0; k < 6; ++k)
            kTabs.m_aaiValues[k][0] = kTabs.m_aaiValues[k][1] = 10 + k;
        CAppGuildSystem::GetInstance()->SetCatalogue(nullptr, &kTabs, nullptr);
    }

    guildtest::CallLog m_kLog;
    guildtest::FakeRequests m_kRequests{m_kLog};
    guildtest::FakeWorld m_kWorld{m_kLog};
    guildtest::FakeWindows m_kWindows{m_kLog};
};

volatile std::size_t g_stSink = 0;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    NiMainLibrary::Register();
    NiEngineStartup();
    detail::SetMessageBoxHook(SilentBox);
    CAppDataRegistry::GetInstance();
    CAppNetworkManager::Create();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pucData, std::size_t stSize)
{
    static GuildFuzzHarness s_kHarness;
    if (stSize < 4)
        return 0;
    const std::int32_t iFamily = (pucData[0] & 1) ? 17 : 27;
    CAppDownMsgProtocolManager::SetSuspended((pucData[0] & 0x80) != 0);
    const std::size_t stPayload = std::min<std::size_t>(pucData[2] | (pucData[3] << 8), stSize - 4);
    CAppNetworkManager::GetInstance()->DispatchMessage(
        0, 0, iFamily, pucData[1], reinterpret_cast<const char*>(pucData + 4), static_cast<std::uint32_t>(stPayload));

    // Use everything the systems hold.
    std::size_t stSum = 0;
    CAppGuildSystem* pkGuild = CAppGuildSystem::GetInstance();
    CAppGuildMemberInfoSystem* pkMembers = CAppGuildMemberInfoSystem::GetInstance();
    for (std::int32_t i = 0; i < pkMembers->GetMemberCount(); ++i)
    {
        const CAppGuildMember* pkMember = pkMembers->GetMemberAt(i);
        stSum += pkMember->m_kName.size() + static_cast<std::size_t>(pkMember->m_iSecondID) +
                 std::string(pkMember->GetGradeName()).size();
    }
    if (pkMembers->GetMemberCount() > 0)
    {
        pkMembers->ShowMemberInfo(pkMembers->GetMemberAt(pkMembers->GetMemberCount() - 1)->m_uiID, "text");
        pkMembers->SetChosenGrade(pucData[1] % 5);
        pkMembers->ChangeMemberGrade();
        pkMembers->InviteMemberToParty();
    }
    CAppGuildCandidateSystem* pkCandidates = CAppGuildCandidateSystem::GetInstance();
    for (std::int32_t i = 0; i < pkCandidates->GetCount(); ++i)
        stSum += pkCandidates->GetCandidateAt(i)->m_kName.size();
    CAppGuildListSystem* pkList = CAppGuildListSystem::GetInstance();
    for (std::int32_t i = 0; i < pkList->GetCount(); ++i)
        stSum += pkList->GetGuildEntryAt(i)->m_kName.size() + pkList->GetGuildEntryAt(i)->m_kMaster.size();
    const CAppGuildInfo* pkInfo = CAppGuildInfo::GetInstance();
    stSum += pkInfo->GetGuildName().size() + pkInfo->GetNotice().size() + pkInfo->GetIntro().size() +
             pkInfo->GetGradeText().size() + static_cast<std::size_t>(pkGuild->GetEmblemNumber(pkInfo->GetEmblem()));
    pkGuild->Refresh();
    pkGuild->CheckEmblemTab(pucData[1] % 6);

    // The tail: a cell number and an emblem atlas.
    const std::size_t stTail = 4 + stPayload;
    if (stSize - stTail >= 4)
    {
        const std::int32_t iCell =
            static_cast<std::int32_t>(pucData[stTail] | (pucData[stTail + 1] << 8) | (pucData[stTail + 2] << 16) |
                                      (static_cast<std::uint32_t>(pucData[stTail + 3]) << 24));
        NiMemStream kStream(pucData + stTail + 4, static_cast<std::uint32_t>(stSize - stTail - 4));
        NiPNGFileReader kReader;
        if (NiRefPtr<NiPixelData> spAtlas = kReader.ReadImage(kStream, nullptr))
        {
            pkGuild->SetEmblemAtlas(NiSourceTexture::CreateFromPixelData(spAtlas));
            if (NiRefPtr<NiPixelData> spCut = pkGuild->MakeEmblemPixels(iCell))
                for (std::uint32_t i = 0; i < spCut->LevelSize(0); ++i)
                    stSum += spCut->LevelPixels(0)[i];
            stSum += pkGuild->MakeEmblemImage(iCell) ? 1 : 0;
            stSum += pkGuild->GetEmblemTexture(iCell & 0x1FF) ? 1 : 0;
            pkGuild->SetEmblemAtlas(nullptr);
        }
    }
    s_kHarness.m_kLog.clear();
    g_stSink = g_stSink + stSum;
    return 0;
}
