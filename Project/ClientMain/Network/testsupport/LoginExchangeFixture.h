// The fixture of the login flow's exchange tests: the network manager's fixture with a scripted loopback peer (a
// login and a world server built from the network library in listening mode) under the library's fake clock.
// Requests are compared byte for byte.
#pragma once

#include <filesystem>

#include "NetworkTestFixture.h"

namespace nettest
{
struct ScratchFolder
{
    ScratchFolder()
    {
        m_kPath = std::filesystem::temp_directory_path() / ("net_exchange_" + std::to_string(GetCurrentProcessId()));
        std::filesystem::create_directories(m_kPath);
    }
    ~ScratchFolder()
    {
        std::error_code kIgnored;
        std::filesystem::remove_all(m_kPath, kIgnored);
    }
    std::filesystem::path m_kPath;
};
} // namespace nettest

class LoginExchangeFixture : public NetworkFixture
{
protected:
    void SetUp() override
    {
        NetworkFixture::SetUp();
        m_usPreviousPort = GetNetLoginPort();
        ASSERT_TRUE(m_kPeer.Start(m_kFolder.m_kPath.string().c_str()));
        SetNetLoginPort(m_kPeer.m_usLoginPort);
    }
    void TearDown() override
    {
        SetNetLoginPort(m_usPreviousPort);
        m_kPeer.Shutdown();
        NetworkFixture::TearDown();
    }

    // Waits for the next request and checks it byte for byte.
    void Expect(DWORD dwServer, std::uint8_t ucFamily, std::uint8_t ucSubtype, const nettest::Bytes& kPayload)
    {
        const std::size_t stIndex = m_stNextRequest++;
        ASSERT_TRUE(nettest::Pump(m_kPeer, [&] { return m_kPeer.m_kReceived.size() > stIndex; }))
            << "no request " << int(ucFamily) << "," << int(ucSubtype);
        const nettest::PeerMessage& kGot = m_kPeer.m_kReceived[stIndex];
        EXPECT_EQ(kGot.m_dwProcess, dwServer);
        EXPECT_EQ(kGot.m_ucFamily, ucFamily);
        EXPECT_EQ(kGot.m_ucSubtype, ucSubtype);
        EXPECT_EQ(kGot.m_kPayload, kPayload) << int(ucFamily) << "," << int(ucSubtype);
    }
    void Reply(DWORD dwServer, std::uint8_t ucFamily, std::uint8_t ucSubtype, const nettest::Bytes& kPayload)
    {
        ASSERT_TRUE(m_kPeer.Reply(dwServer, ucFamily, ucSubtype, kPayload));
    }
    void WaitState(std::int32_t iState)
    {
        ASSERT_TRUE(nettest::Pump(m_kPeer, [&] { return m_pkLogin->IsState(iState); }))
            << "state " << m_pkLogin->GetState() << " instead of " << iState;
    }

    nettest::ScopedFakeClock m_kClock;
    nettest::ScratchFolder m_kFolder;
    nettest::LoopbackPeer m_kPeer;
    WORD m_usPreviousPort = 0;
    std::size_t m_stNextRequest = 0;
};
