// The requests of the lobby, resurrection, portal and save-point commands, byte for byte at a loopback peer, and
// the service pages the web-page commands open for each region.
#include "CAppServiceRegion.h"
#include "CAppShipStatusWindow.h"
#include "CmdLobby.h"
#include "CmdResurrect.h"
#include "CmdSystemSwitches.h"
#include "LoginExchangeFixture.h"
#include "MapCommandTarget.h"
#include "QuestCommandTargetDouble.h"
#include "WebDetail.h"

#include <string>
#include <vector>

using nettest::Bytes;
using nettest::PayloadBuilder;

namespace
{
using TalkingNpc = QuestCommandTargetDouble;

class CurrentArea : public MapCommandTarget
{
public:
    const char* GetAreaText() override { return m_kArea.c_str(); }
    std::string m_kArea;
};

class CmdRequestsTest : public LoginExchangeFixture
{
protected:
    static constexpr DWORD SERVER = 0;

    void SetUp() override
    {
        LoginExchangeFixture::SetUp();
        ASSERT_TRUE(m_pkLogin->ConnectLoginServer());
        WaitState(2);
        QuestCommandTarget::Set(&m_kNpc);
        MapCommandTarget::Set(&m_kArea);
    }
    void TearDown() override
    {
        MapCommandTarget::Set(nullptr);
        QuestCommandTarget::Set(nullptr);
        CAppShipStatusWindow::DestroyInstance();
        LoginExchangeFixture::TearDown();
    }
    template <class T> static void Run(const char* pcArgument = nullptr)
    {
        T kCommand;
        if (pcArgument)
            kCommand.SetArgument(pcArgument);
        kCommand.Execute();
    }
    // A lobby cancel as the marker that nothing was sent before it that the test did not expect.
    void ExpectNothingBefore()
    {
        Run<CmdCancelLobby>();
        Expect(SERVER, 3, 25, {0});
    }
    static Bytes Resurrect(std::uint8_t ucSlot, std::uint32_t uiMode)
    {
        return PayloadBuilder().U8(ucSlot).U32(uiMode).Get();
    }

    TalkingNpc m_kNpc;
    CurrentArea m_kArea;
};

TEST_F(CmdRequestsTest, LobbyCommandsSendTheirRequests)
{
    Run<CmdReserveLobby>();
    Expect(SERVER, 3, 21, {0});
    Run<CmdStartLobby>();
    Expect(SERVER, 3, 23, {0});
    Run<CmdCancelLobby>();
    Expect(SERVER, 3, 25, {0});
}

TEST_F(CmdRequestsTest, ResurrectionSendsTheSlotOfTheWorldAndTheMode)
{
    CAppStageManager* pkStages = CAppStageManager::GetInstance();
    CAppShipStatusWindow* pkFleet = CAppShipStatusWindow::GetInstance();
    pkFleet->GetOrCreateShip(3);
    pkFleet->SelectShip(3);

    // On land: slot 0 and the mode; the exact bytes of mode 1.
    pkStages->SetWorldType(eWorldLand);
    Run<CmdSendResurrect>("1");
    Expect(SERVER, 6, 0, Bytes{0x00, 0x01, 0x00, 0x00, 0x00});
    // At sea (and in the sea tutorial): the selected ship's slot.
    pkStages->SetWorldType(eWorldSea);
    Run<CmdSendResurrect>("2");
    Expect(SERVER, 6, 0, Resurrect(3, 2));
    pkStages->SetWorldType(eWorldSeaTutorial);
    Run<CmdSendResurrect>("0");
    Expect(SERVER, 6, 0, Resurrect(3, 0));
    // In a port or a dock nothing; a null argument is refused.
    for (std::int32_t iWorld : {std::int32_t(eWorldPort), std::int32_t(eWorldDock)})
    {
        pkStages->SetWorldType(iWorld);
        Run<CmdSendResurrect>("1");
    }
    EXPECT_FALSE(CmdSendResurrect().SetArgument(nullptr));
    ExpectNothingBefore();

    // The three ship forms: port mode 0, death spot mode 2, rebirth point mode 1.
    Run<CmdSendShipResurrectInPort>();
    Expect(SERVER, 6, 0, Resurrect(3, 0));
    Run<CmdSendShipResurrectInDiePos>();
    Expect(SERVER, 6, 0, Resurrect(3, 2));
    Run<CmdSendShipResurrectInRebirthPos>();
    Expect(SERVER, 6, 0, Resurrect(3, 1));

    // Without a selected ship nothing goes out.
    CAppShipStatusWindow::DestroyInstance();
    Run<CmdSendShipResurrectInPort>();
    pkStages->SetWorldType(eWorldSea);
    Run<CmdSendResurrect>("1");
    ExpectNothingBefore();
}

TEST_F(CmdRequestsTest, ThePortalRequestCarriesItsThreeFields)
{
    Run<CmdUsePortal>("12,3,1");
    Expect(SERVER, 5, 110, Bytes{0x0C, 0x00, 0x00, 0x00, 0x03, 0x00, 0x01});
    // A missing or bad field stores nothing: the request carries zeros.
    for (const char* pcBad : {"12,3", "12,x,1", "", "a,b,c"})
    {
        CmdUsePortal kPortal;
        EXPECT_FALSE(kPortal.SetArgument(pcBad)) << pcBad;
        kPortal.Execute();
        Expect(SERVER, 5, 110, Bytes(7, 0));
    }
}

TEST_F(CmdRequestsTest, TheSavePointNeedsATalkingNpcAndCutsTheAreaText)
{
    Run<CmdSendSavePoint>();
    Run<CmdSendUseSavePoint>();
    ExpectNothingBefore();

    m_kNpc.m_bTalking = true;
    m_kNpc.m_kNpc.m_iSecondID = 0x0102;
    m_kNpc.m_kNpc.m_iObjectID = 77;
    Run<CmdSendSavePoint>(); // no area shown yet: an empty text
    Expect(SERVER, 5, 180, PayloadBuilder().U32(0x0102).U32(77).Text("", 10).Get());

    m_kArea.m_kArea = "area_harbour01";
    Run<CmdSendSavePoint>();
    Bytes kExpected = PayloadBuilder().U32(0x0102).U32(77).Get();
    for (char c : std::string("area_harb"))
        kExpected.push_back(static_cast<std::uint8_t>(c));
    kExpected.push_back(0);
    Expect(SERVER, 5, 180, kExpected);
}

TEST_F(CmdRequestsTest, ServicePagesOpenByRegion)
{
    struct Case
    {
        std::int32_t m_iRegion;
        bool m_bOpens;
    };
    CAppServiceRegion* pkRegion = CAppServiceRegion::GetInstance();
    const std::int32_t iPrevious = pkRegion->GetRegion();
    for (const Case& kCase : {Case{0, false}, Case{1, true}, Case{2, true}, Case{8, true}, Case{9, false}})
    {
        pkRegion->SetRegion(kCase.m_iRegion);
        detail::ClearWebRecords();
        Run<CmdHomepage>();
        Run<CmdHomepageJoin>();
        const std::vector<detail::WebShellOpen> kOpened = detail::GetWebShellOpens();
        if (!kCase.m_bOpens)
        {
            EXPECT_TRUE(kOpened.empty()) << kCase.m_iRegion;
            continue;
        }
        ASSERT_EQ(kOpened.size(), 2u) << kCase.m_iRegion;
        EXPECT_EQ(kOpened[0].kAddress, CmdHomepage::GetAddress(kCase.m_iRegion));
        EXPECT_EQ(kOpened[1].kAddress, CmdHomepageJoin::GetAddress(kCase.m_iRegion));
    }
    EXPECT_STRNE(CmdHomepage::GetAddress(1), CmdHomepage::GetAddress(2));
    EXPECT_STREQ(CmdHomepage::GetAddress(2), CmdHomepage::GetAddress(8));
    EXPECT_STRNE(CmdHomepageJoin::GetAddress(1), CmdHomepageJoin::GetAddress(5));
    pkRegion->SetRegion(iPrevious);
    detail::ClearWebRecords();
}
} // namespace
