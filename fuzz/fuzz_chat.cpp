// Fuzzes the chat: a family-9 message through the network manager's handler table into the chatting system (with
// a world that has an avatar, a font and a list area, so received lines are laid out into rows), then the rest of
// the input as an item tag's content (read back, written again and read once more, and shown), as a line of the
// client's own (its tags scanned for the row cut) and through the log's tag conversion; every row kept is used.
//
// Input: byte 0 the subtype, bytes 1-2 the payload's length (little-endian, cut to what is there), the payload,
// then the rest.
#include <cstddef>
#include <cstdint>
#include <string>

#include <Win32Detail.h>
#include <windows.h>

#include "CAppChattingSystem.h"
#include "CAppDataRegistry.h"
#include "CAppIconData.h"
#include "CAppNetworkManager.h"
#include "ChatTestFakes.h"
#include "NiEngineStartup.h"
#include "NiMainLibrary.h"

namespace
{
int SilentBox(HWND, const char*, const char*, UINT)
{
    return IDOK;
}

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
    static ChatTestHarness s_kChat;
    static bool s_bInstalled = false;
    if (!s_bInstalled)
    {
        s_kChat.Install(300);
        s_bInstalled = true;
    }
    if (stSize < 3)
        return 0;
    const std::size_t stPayload = std::min<std::size_t>(pucData[1] | (pucData[2] << 8), stSize - 3);
    CAppNetworkManager::GetInstance()->DispatchMessage(0, 0, 9, pucData[0], reinterpret_cast<const char*>(pucData + 3),
                                                       static_cast<std::uint32_t>(stPayload));
    CAppChattingSystem* pkChat = CAppChattingSystem::GetInstance();
    const std::string kRest(reinterpret_cast<const char*>(pucData + 3 + stPayload), stSize - 3 - stPayload);

    CAppIconItemInfo kInfo;
    if (CAppChattingSystem::DecodeItemLink(kRest.c_str(), kInfo))
    {
        if (kInfo.m_iSocketCount < 0 || kInfo.m_iSocketCount > 5 || kInfo.m_ucAttribute > 10)
            __builtin_trap(); // a tag never stores more entries than the record holds
        std::string kTag;
        CAppChattingSystem::EncodeItemLink(&kInfo, kTag);
        // What the client writes of a record it read (a pet item's pet record among it) reads back.
        CAppIconItemInfo kAgain;
        if (kTag.size() < 4 || !CAppChattingSystem::DecodeItemLink(kTag.substr(3, kTag.size() - 4).c_str(), kAgain) ||
            kAgain.m_iID != kInfo.m_iID || kAgain.m_ausWords[0] != kInfo.m_ausWords[0])
            __builtin_trap();
        g_stSink = g_stSink + kTag.size() + kAgain.m_kDetail.m_aucData[54];
    }
    pkChat->ShowItemLinkInfo(kRest.c_str());
    pkChat->OnNameLinkClicked(kRest.c_str());
    pkChat->AddSystemLine(CAppChattingSystem::CHEAT, kRest.c_str());

    std::size_t stSum = CAppChattingSystem::PlainText(kRest).size();
    for (std::uint32_t i = 0; i < CAppChattingSystem::LIST_COUNT; ++i)
    {
        const auto& kRows = pkChat->GetRows(CAppChattingSystem::ChatList(i));
        if (kRows.size() > CAppChattingSystem::MAX_ROWS)
            __builtin_trap();
        for (const CAppChattingSystem::Row& kRow : kRows)
            stSum += CAppChattingSystem::PlainText(kRow.m_kText).size() + kRow.m_ucKind;
    }
    if (pkChat->GetRows(CAppChattingSystem::LIST_ALL).size() > 512)
        pkChat->Reset();
    g_stSink = g_stSink + stSum + s_kChat.m_kSender.m_kSent.size() + s_kChat.m_kWorld.m_kSpeech.size();
    s_kChat.m_kSender.m_kSent.clear();
    s_kChat.m_kWorld.m_kBalloons.clear();
    s_kChat.m_kWorld.m_kSpeech.clear();
    s_kChat.m_kWorld.m_kCentre.clear();
    s_kChat.m_kWorld.m_kMenus.clear();
    return 0;
}
