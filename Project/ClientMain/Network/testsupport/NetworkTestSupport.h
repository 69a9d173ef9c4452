// Helpers of the network manager's tests: a recording message-box sink, a loopback peer with a login and a world
// listening set, and a pump that runs the client's update and the peer's pass under the library's fake clock.
#pragma once

#include <winsock2.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "CAppNetMessageBox.h"
#include "CAppNetworkManager.h"
#include "CNetProcess.h"
#include "CNetWork.h"
#include "NetFakeClock.h"
#include "NetPayloadBuilder.h"
#include "NetUtil.h"

namespace nettest
{
struct ShownBox
{
    std::string m_kTitle;
    std::string m_kText;
    std::int32_t m_iKind;
    bool m_bModal;
    std::string m_kCommand;
    bool m_bBothButtons;
};

class RecordingBoxes : public CAppNetMessageBox
{
public:
    RecordingBoxes() { CAppNetMessageBox::Set(this); }
    ~RecordingBoxes() override { CAppNetMessageBox::Set(nullptr); }

    std::int32_t Show(const char* pcTitle, const char* pcText, std::int32_t iKind, bool bModal, const char* pcCommand,
                      bool bBothButtons) override
    {
        m_kShown.push_back({pcTitle, pcText, iKind, bModal, pcCommand ? pcCommand : "", bBothButtons});
        return m_iNextID++;
    }
    std::int32_t ShowLayout(const CAppNetBoxLayout& kLayout) override
    {
        m_kSpecs.push_back(kLayout);
        std::string kCommands;
        for (const auto& kLink : kLayout.m_kLeftLinks)
            kCommands += (kCommands.empty() ? "" : " ") + kLink.first;
        m_kShown.push_back({kLayout.m_kTitle, kLayout.m_kText, kLayout.m_iKind, kLayout.m_bModal, kCommands, false});
        return m_iNextID++;
    }
    void Close(std::int32_t iID) override { m_kClosed.push_back(iID); }
    // Shown and not closed since.
    bool IsOpen(std::int32_t iID) override
    {
        if (iID < 1 || iID >= m_iNextID)
            return false;
        for (std::int32_t iClosed : m_kClosed)
            if (iClosed == iID)
                return false;
        return true;
    }
    void ShowSystem(const char* pcCaption, const char* pcText) override
    {
        m_kSystem.push_back(std::string(pcCaption) + "|" + pcText);
    }

    // The texts of the boxes with buttons (wait boxes left out), in order.
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> kTexts;
        for (const ShownBox& kBox : m_kShown)
            if (kBox.m_iKind != 3)
                kTexts.push_back(kBox.m_kText);
        return kTexts;
    }

    std::vector<ShownBox> m_kShown;
    // The boxes shown through ShowLayout, also listed in m_kShown.
    std::vector<CAppNetBoxLayout> m_kSpecs;
    std::vector<std::int32_t> m_kClosed;
    std::vector<std::string> m_kSystem;
    std::int32_t m_iNextID = 1;
};

struct PeerMessage
{
    DWORD m_dwProcess;
    DWORD m_dwSlot;
    BYTE m_ucFamily;
    BYTE m_ucSubtype;
    Bytes m_kPayload;
};

// The servers: set 0 listens as the login server, set 1 as the world server, both on free loopback ports.
class LoopbackPeer : public CNetWork
{
public:
    bool Start(const char* pcFolder)
    {
        NetProcessConfig akConfigs[2];
        const char* apcLines[2] = {"LOGIN_Server", "WORLD_Server"};
        for (int i = 0; i < 2; ++i)
        {
            NetProcessConfig& kConfig = akConfigs[i];
            kConfig.m_bListen = 1;
            kConfig.m_wPort = 0;
            kConfig.m_wSocketMaxNum = 4;
            std::snprintf(kConfig.m_szLineName, sizeof kConfig.m_szLineName, "%s", apcLines[i]);
            kConfig.m_byRecvThreadNum = 1;
            kConfig.m_dwSendRingSize = 210000;
            kConfig.m_dwRecvRingSize = 210000;
            kConfig.m_nRecvCryptMode = kConfig.m_nSendCryptMode = 2;
        }
        if (!Open(2, akConfigs, "TestServer", pcFolder))
            return false;
        m_usLoginPort = GetProcess(0)->GetSocketTable().GetListenPort();
        m_usWorldPort = GetProcess(1)->GetSocketTable().GetListenPort();
        return m_usLoginPort != 0 && m_usWorldPort != 0;
    }

    bool OnReceive(DWORD processIndex, DWORD socketIndex, const BYTE* message, const BYTE* payload,
                   DWORD payloadLength) override
    {
        m_kReceived.push_back(
            {processIndex, socketIndex, message[2], message[3], Bytes(payload, payload + payloadLength)});
        return true;
    }
    void AcceptClientCheck(DWORD processIndex, DWORD socketIndex, DWORD) override
    {
        m_adwSlot[processIndex] = socketIndex;
    }
    void OnClose(DWORD processIndex, DWORD, DWORD) override { ++m_aiCloses[processIndex]; }

    bool Reply(DWORD processIndex, BYTE ucFamily, BYTE ucSubtype, const Bytes& kPayload)
    {
        const BYTE aucHeader[2] = {ucFamily, ucSubtype};
        return Send(processIndex, m_adwSlot[processIndex], aucHeader, kPayload.data(),
                    static_cast<WORD>(kPayload.size()));
    }

    std::vector<PeerMessage> m_kReceived;
    DWORD m_adwSlot[2] = {0, 0};
    int m_aiCloses[2] = {0, 0};
    WORD m_usLoginPort = 0;
    WORD m_usWorldPort = 0;
};

// Runs the client's update and the peer's pass, the clock 50 ms further each round, until done() holds.
inline bool Pump(LoopbackPeer& kPeer, const std::function<bool()>& done, int iTimeoutMs = 8000)
{
    const auto kDeadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(iTimeoutMs);
    while (std::chrono::steady_clock::now() < kDeadline)
    {
        g_ullFakeNow += 50;
        kPeer.OnLoop();
        if (CAppNetworkManager* pkNetwork = CAppNetworkManager::GetInstance())
            pkNetwork->Update(0.0f, 0.05f);
        if (done())
            return true;
        Sleep(1);
    }
    return false;
}

} // namespace nettest
