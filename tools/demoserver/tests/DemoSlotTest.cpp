// The demo server's record of each connection: what the families keep of a slot is gone when it closes, a new
// connection in the slot starts fresh, and the login and world sets' slots of one number are separate clients.
// The server is not started: its handlers run through OnReceive and their answers go nowhere.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "DemoServer.h"
#include "NetPayloadBuilder.h"

namespace
{
using nettest::Bytes;
using nettest::PayloadBuilder;

constexpr DWORD SLOT = 2;
constexpr DWORD OTHER_SLOT = 5;

struct Request
{
    const char* m_pcWhat;
    std::uint8_t m_ucFamily;
    std::uint8_t m_ucSubtype;
    Bytes m_kPayload;
};

Bytes Floats(std::initializer_list<float> kValues, std::size_t stSize)
{
    PayloadBuilder kBuilder;
    for (float f : kValues)
        kBuilder.U32(std::bit_cast<std::uint32_t>(f));
    Bytes kBytes = kBuilder.Get();
    kBytes.resize(stSize, 0);
    return kBytes;
}

Bytes Cheat(const std::string& kText)
{
    return PayloadBuilder().U8(static_cast<std::uint8_t>(kText.size())).Text(kText.c_str(), kText.size()).U8(0).Get();
}

class DemoSlotTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AddDemoAccounts(m_kServer);
        RegisterDemoFamilies(m_kServer);
        RegisterCashFamily(m_kServer);
    }
    void TearDown() override { StopCashFamily(); }

    // A world connection entered with the account (the login and entry keys are the lobby tests' subject).
    DemoSlot& Enter(DWORD dwSlot, const char* pcAccount)
    {
        m_kServer.AcceptClientCheck(DemoServer::WORLD, dwSlot, 1);
        DemoSlot& kSlot = m_kServer.Slot(DemoServer::WORLD, dwSlot);
        kSlot.m_kAccount = pcAccount;
        return kSlot;
    }
    void Send(DWORD dwServer, DWORD dwSlot, const Request& kRequest)
    {
        const BYTE aucMessage[4] = {0, 0, kRequest.m_ucFamily, kRequest.m_ucSubtype};
        m_kServer.OnReceive(dwServer, dwSlot, aucMessage, kRequest.m_kPayload.data(),
                            static_cast<DWORD>(kRequest.m_kPayload.size()));
    }

    DemoServer m_kServer;
};

// What a town character's session asks of the families that keep state per connection.
const std::vector<Request>& TownSession()
{
    static const std::vector<Request> s_kRequests = {
        {"download start", 17, 1, Bytes(1)},
        {"world loaded (town, guild displays)", 3, 19, Bytes(1)},
        {"bank deposit", 35, 4, Bytes(12)},
        {"cash list", 7, 180, Bytes(1)},
        {"hunting quest", 13, 10, Bytes(10)},
        {"guild list page", 27, 5, Bytes(1)},
        {"upgrade", 15, 12, Bytes(30)},
        {"walk onto the square", 5, 60, Floats({0.0f, -600.0f, 0.0f, -450.0f, -800.0f, 0.0f}, 28)},
        {"fishing cast", 29, 1, Bytes(17)},
    };
    return s_kRequests;
}
constexpr std::size_t TOWN_FAMILIES = 7; // guild, bank, cash, quest, item services, area, fishing

TEST_F(DemoSlotTest, AClosedSlotKeepsNothingOfAnyFamily)
{
    DemoSlot& kTown = Enter(SLOT, "demo");
    for (const Request& kRequest : TownSession())
        Send(DemoServer::WORLD, SLOT, kRequest);
    ASSERT_EQ(kTown.GetFamilyStateCount(), TOWN_FAMILIES);
    ASSERT_TRUE(kTown.m_oTownStep.has_value());
    ASSERT_TRUE(kTown.m_bLootOnGround);
    ASSERT_TRUE(kTown.m_oDownloadRequests.has_value());

    // A game master at sea, warped to the port-war field: the sea's and the field's state.
    DemoSlot& kSea = Enter(OTHER_SLOT, "gm");
    Send(DemoServer::WORLD, OTHER_SLOT, {"world loaded (sea)", 3, 19, Bytes(1)});
    Send(DemoServer::WORLD, OTHER_SLOT, {"ship speed", 14, 3, Floats({20.0f}, 4)});
    ASSERT_TRUE(kSea.m_oMonsterShipHP.has_value());
    ASSERT_TRUE(kSea.m_oBroadside.has_value());
    ASSERT_FLOAT_EQ(kSea.m_kSailing.m_fSpeed, 20.0f);
    Send(DemoServer::WORLD, OTHER_SLOT, {"warp to the field", 9, 30, Cheat("warp pw1")});
    EXPECT_FALSE(kSea.m_oMonsterShipHP.has_value()) << "the sea's ships stay behind";
    EXPECT_EQ(kSea.GetFamilyStateCount(), 1u) << "the field arrival";

    m_kServer.AcceptClientCheck(DemoServer::LOGIN, SLOT, 1);
    m_kServer.Slot(DemoServer::LOGIN, SLOT).m_kAccount = "demo";

    m_kServer.OnClose(DemoServer::WORLD, SLOT, 1);
    m_kServer.OnClose(DemoServer::WORLD, OTHER_SLOT, 1);
    EXPECT_EQ(m_kServer.FindSlot(DemoServer::WORLD, SLOT), nullptr);
    EXPECT_EQ(m_kServer.FindSlot(DemoServer::WORLD, OTHER_SLOT), nullptr);
    EXPECT_EQ(m_kServer.GetSlotCount(DemoServer::WORLD), 0u);
    // The login set's slot of the same number is another connection.
    ASSERT_NE(m_kServer.FindSlot(DemoServer::LOGIN, SLOT), nullptr);
    EXPECT_EQ(m_kServer.FindSlot(DemoServer::LOGIN, SLOT)->m_kAccount, "demo");

    // The next client in the slot starts with nothing, and before its entry nothing is answered or kept.
    m_kServer.AcceptClientCheck(DemoServer::WORLD, SLOT, 2);
    DemoSlot* pkFresh = m_kServer.FindSlot(DemoServer::WORLD, SLOT);
    ASSERT_NE(pkFresh, nullptr);
    for (const Request& kRequest : TownSession())
        Send(DemoServer::WORLD, SLOT, kRequest);
    EXPECT_FALSE(pkFresh->IsEntered());
    EXPECT_EQ(pkFresh->GetFamilyStateCount(), 0u);
    EXPECT_FALSE(pkFresh->m_oTownStep.has_value());
    EXPECT_FALSE(pkFresh->m_oDownloadRequests.has_value());
}

TEST_F(DemoSlotTest, AnAcceptedSlotStartsFreshEvenWithoutAClose)
{
    // A slot accepted again (its close never reported) does not hand the old connection's state on.
    DemoSlot& kOld = Enter(SLOT, "demo");
    for (const Request& kRequest : TownSession())
        Send(DemoServer::WORLD, SLOT, kRequest);
    ASSERT_EQ(kOld.GetFamilyStateCount(), TOWN_FAMILIES);
    DemoSlot& kNew = Enter(SLOT, "demo");
    EXPECT_EQ(kNew.GetFamilyStateCount(), 0u);
    EXPECT_FALSE(kNew.m_oTownStep.has_value());
}

TEST_F(DemoSlotTest, AWorldRequestOnTheLoginSetIsNotTheWorldSlotsCharacter)
{
    Enter(SLOT, "demo");
    m_kServer.AcceptClientCheck(DemoServer::LOGIN, SLOT, 1);
    for (const Request& kRequest : TownSession())
        Send(DemoServer::LOGIN, SLOT, kRequest);
    EXPECT_EQ(m_kServer.FindSlot(DemoServer::WORLD, SLOT)->GetFamilyStateCount(), 0u);
    EXPECT_EQ(m_kServer.FindSlot(DemoServer::LOGIN, SLOT)->GetFamilyStateCount(), 0u);
    EXPECT_FALSE(m_kServer.FindSlot(DemoServer::WORLD, SLOT)->m_oTownStep.has_value());

    // Nor does a login sent on the world set enter its slot without the entry keys.
    m_kServer.AcceptClientCheck(DemoServer::WORLD, OTHER_SLOT, 1);
    PayloadBuilder kLogin;
    kLogin.U32(0).Text("demo", 17).Text("demo", 17);
    Send(DemoServer::WORLD, OTHER_SLOT, {"login", 2, 1, kLogin.Get()});
    EXPECT_FALSE(m_kServer.FindSlot(DemoServer::WORLD, OTHER_SLOT)->IsEntered());
    m_kServer.AcceptClientCheck(DemoServer::LOGIN, OTHER_SLOT, 1);
    Send(DemoServer::LOGIN, OTHER_SLOT, {"login", 2, 1, kLogin.Get()});
    EXPECT_EQ(m_kServer.FindSlot(DemoServer::LOGIN, OTHER_SLOT)->m_kAccount, "demo");
}
} // namespace
