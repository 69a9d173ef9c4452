// The ship family: its sends against the scripted loopback peer, and its handlers on messages given straight to
// the handler table, with the fleet, dock and port windows real and the systems around them a recording fake.
#include <cstring>
#include <string>
#include <vector>

#include "AppGameAccessors.h"
#include "CAppAvatarShip.h"
#include "CAppDockShipInfo.h"
#include "CAppDockSystem.h"
#include "CAppFogManager.h"
#include "CAppFrameTimer.h"
#include "CAppPortShipDisplay.h"
#include "CAppPortStage.h"
#include "CAppShipGameServices.h"
#include "CAppShipMsgProtocolManager.h"
#include "CAppShipStatusWindow.h"
#include "CmdChangeStage.h"
#include "LoginExchangeFixture.h"

using nettest::Bytes;
using nettest::PayloadBuilder;

namespace shiptest
{
constexpr DWORD LOGIN_SERVER = 0;

struct RecordingShipServices : CAppShipGameServicesAbsent
{
    void ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs) override
    {
        std::string kShown = pcKey;
        for (const std::string& kArg : kArgs)
            kShown += "|" + kArg;
        m_kShown.push_back(kShown);
    }
    void ShowMessageBox(const char* pcTitle, const char* pcText) override
    {
        m_kShown.push_back(std::string("box ") + pcTitle + "|" + pcText);
    }
    void PlayEventSound(const char* pcName) override { m_kShown.push_back(std::string("sound ") + pcName); }
    void ShowNpcText(const char* pcKey, std::int32_t iStage) override
    {
        m_kShown.push_back(std::string("npc ") + pcKey + "|" + std::to_string(iStage));
    }
    void ResetAreaName() override { m_kShown.push_back("area name reset"); }
    bool IsCurrentMapKnown() override { return m_bMapKnown; }
    void OnCrewEmployed() override { m_kShown.push_back("crew employed"); }
    void StartSeaShake(std::uint32_t uiA, std::uint32_t uiB, std::uint32_t uiC) override
    {
        m_kShown.push_back("shake " + std::to_string(uiA) + " " + std::to_string(uiB) + " " + std::to_string(uiC));
    }
    void SetShipBattleMode(CAppObjectBase* pkShip, std::uint8_t ucMode) override
    {
        m_kShown.push_back("mode " + std::to_string(pkShip->GetObjectID()) + " " + std::to_string(ucMode));
    }

    std::vector<std::string> m_kShown;
    bool m_bMapKnown = true;
};

class ShipProtocolTest : public LoginExchangeFixture
{
protected:
    void SetUp() override
    {
        LoginExchangeFixture::SetUp();
        CAppShipGameServices::Set(&m_kServices);
        m_pkShips = CAppShipMsgProtocolManager::Get();
        ASSERT_NE(m_pkShips, nullptr);
        CAppShipMsgProtocolManager::ResetSessionValues();
    }
    void TearDown() override
    {
        CAppShipGameServices::Set(nullptr);
        CAppShipMsgProtocolManager::SetSuspended(false);
        CAppShipMsgProtocolManager::ResetSessionValues();
        CAppShipStatusWindow::DestroyInstance();
        CAppDockSystem::DestroyInstance();
        CAppDockShipInfo::DestroyInstance();
        CAppPortShipDisplay::DestroyInstance();
        CAppStageManager::DestroyInstance();
        LoginExchangeFixture::TearDown();
    }
    void Connect()
    {
        ASSERT_TRUE(m_pkLogin->ConnectLoginServer());
        WaitState(2);
    }
    // A ship in the slot with the part items (0xFFFF empty) and the part serials slot * 100 + part slot.
    static CAppShipData* AddShip(std::uint8_t ucSlot, std::uint16_t usBody, std::uint16_t usMast = 0xFFFF)
    {
        CAppShipStatusWindow* pkFleet = CAppShipStatusWindow::GetInstance();
        // The slot is owned, as the fleet download opens it.
        while (pkFleet->GetOpenSlotCount() <= ucSlot && pkFleet->GetOpenSlotCount() < CAppShipStatusWindow::SLOT_COUNT)
            pkFleet->OpenNextSlot();
        CAppShipData* pkShip = pkFleet->GetOrCreateShip(ucSlot);
        for (std::int32_t i = 0; i < CAppShipData::SLOT_CNT; ++i)
            pkShip->SetPartItem(i, 0xFFFF);
        pkShip->SetPartItem(0, usBody);
        pkShip->SetPartItem(3, usMast);
        for (std::int32_t i = 0; i < CAppShipData::SLOT_CNT; ++i)
            pkShip->SetPartKey(i, static_cast<std::uint16_t>(ucSlot * 100 + i));
        pkFleet->ShowShip(ucSlot);
        pkFleet->SelectShip(ucSlot);
        return pkShip;
    }
    static void EnterWorld(std::int32_t iWorld, CAppStageBase* pkStage)
    {
        CAppStageManager* pkStages = CAppStageManager::GetInstance();
        ASSERT_TRUE(pkStages->SetStage(pkStage));
        ASSERT_TRUE(pkStages->ChangeState(CAppStageBase::eIdle));
        pkStages->SetWorldType(iWorld);
        pkStages->SetEntryMode(0);
    }

    RecordingShipServices m_kServices;
    CAppShipMsgProtocolManager* m_pkShips = nullptr;
};

TEST_F(ShipProtocolTest, SendsHaveTheirLengthsAndSailingNeedsAShipWithAHull)
{
    Connect();
    // Without a ship that has a body nothing is sent: the marker that follows is the next request.
    AddShip(1, 0xFFFF, 40);
    EXPECT_FALSE(m_pkShips->SendPortToSea());
    EXPECT_EQ(m_kServices.m_kShown, std::vector<std::string>{"SHIP_HAVENOT_MSG"});
    ASSERT_TRUE(m_pkShips->SendSelectShip(7));
    Expect(LOGIN_SERVER, 14, 30, {7});

    AddShip(2, 11);
    ASSERT_TRUE(m_pkShips->SendPortToSea());
    Expect(LOGIN_SERVER, 14, 40, {0});
    ASSERT_TRUE(m_pkShips->SendShipRepair(2, -1, -1));
    Expect(LOGIN_SERVER, 14, 80, PayloadBuilder().U8(2).U32(0xFFFFFFFF).U32(0xFFFFFFFF).Get());
    ASSERT_TRUE(m_pkShips->SendShipRepairInPort(2, 30, 4001));
    Expect(LOGIN_SERVER, 14, 82, PayloadBuilder().U8(2).U32(30).U32(4001).Get());
    ASSERT_TRUE(m_pkShips->SendShipPosition(1, 1.0f, 2.0f, -0.5f));
    Expect(LOGIN_SERVER, 14, 4, PayloadBuilder().U32(1).U32(0x3F800000).U32(0x40000000).U32(0xBF000000).Get());
    ASSERT_TRUE(m_pkShips->SendSeaToPort("ac1"));
    Expect(LOGIN_SERVER, 14, 60, PayloadBuilder().Text("ac1", 7).Get());
    // A code that does not fit its field with its terminator is not sent.
    EXPECT_FALSE(m_pkShips->SendSeaToPort("toolong"));
    EXPECT_FALSE(m_pkShips->SendSeaToPort(""));
    ASSERT_TRUE(m_pkShips->SendRegistDockShip(3, 17, 0x1234));
    Expect(LOGIN_SERVER, 14, 180, PayloadBuilder().U8(3).U8(17).U16(0x1234).Get());

    // Tuning: empty part slots go as 255 / 0xFFFF; the ship's own parts fill the removed-parts map first.
    CAppShipMsgProtocolManager::TuningRecord kTuning;
    kTuning.m_ucDockSlot = 2;
    kTuning.m_akParts[0] = {4, 0x0A0B};
    kTuning.m_akParts[12] = {9, 0x0C0D};
    ASSERT_TRUE(m_pkShips->SendShipTuning(kTuning));
    PayloadBuilder kExpected;
    kExpected.U8(2).U8(4).U16(0x0A0B);
    for (int i = 1; i < 12; ++i)
        kExpected.U8(255).U16(0xFFFF);
    kExpected.U8(9).U16(0x0C0D);
    ASSERT_EQ(kExpected.Get().size(), 40u);
    Expect(LOGIN_SERVER, 14, 186, kExpected.Get());
    ASSERT_EQ(m_pkShips->GetRemovedParts().size(), 1u);
    EXPECT_EQ(m_pkShips->GetRemovedParts().at(200).m_usPartSlot, 0);
    EXPECT_EQ(m_pkShips->GetRemovedParts().at(200).m_uiItem, 11u);

    // The crew requests need the crew's record in the data tables: without one nothing goes out.
    EXPECT_FALSE(m_pkShips->SendCrewEmploy(5, 2));
    EXPECT_FALSE(m_pkShips->SendCrewRecovery(9));
    ASSERT_TRUE(m_pkShips->SendLandToPort());
    Expect(LOGIN_SERVER, 14, 20, {0});
}

TEST_F(ShipProtocolTest, EnteringThePortOrTheSeaTutorialWaitsInTheExitStateByWorld)
{
    struct Case
    {
        const char* m_pcName;
        std::int32_t m_iSubtype;
        Bytes m_kPayload;
        std::int32_t m_iWorld;
        bool m_bInPort;
        bool m_bMapKnown;
        bool m_bResult;
        std::int32_t m_iStageType; // -1: no stage change
        const char* m_pcMap;
    };
    const Case akCases[] = {
        {"go flag 0", 100, {0, 0}, eWorldLand, false, true, false, -1, ""},
        {"short message", 100, {0}, eWorldLand, false, true, false, -1, ""},
        {"already in the port", 100, {0, 1}, eWorldPort, true, true, true, -1, ""},
        {"from land", 100, {0, 1}, eWorldLand, false, true, true, eStagePort, "map_port"},
        {"from the sea", 100, {0, 1}, eWorldSea, false, true, true, eStagePort, "map_port"},
        {"from the sea, map unknown", 100, {0, 1}, eWorldSea, false, false, false, -1, ""},
        {"from the dock: nothing", 100, {0, 1}, eWorldDock, false, true, true, -1, ""},
        {"sea tutorial from land", 204, {}, eWorldLand, false, true, true, eStageOceanTutorial, "map_as1"},
    };
    for (const Case& kCase : akCases)
    {
        SCOPED_TRACE(kCase.m_pcName);
        EnterWorld(kCase.m_iWorld, kCase.m_bInPort ? new CAppPortStage("map_xc0") : nettest::MakeWorldStage());
        m_kServices.m_bMapKnown = kCase.m_bMapKnown;
        EXPECT_EQ(Dispatch(14, kCase.m_iSubtype, kCase.m_kPayload), kCase.m_bResult);
        CAppStageManager* pkStages = CAppStageManager::GetInstance();
        CAppStageBase* pkStage = pkStages->GetCurrentStage();
        auto* pkExit = NiCastTo<CAppExitState>(pkStage->FindState(CAppStageBase::eExit));
        ASSERT_NE(pkExit, nullptr);
        auto* pkCommand = NiCastTo<CmdChangeStage>(pkExit->GetPendingCommand());
        if (kCase.m_iStageType < 0)
        {
            EXPECT_EQ(pkCommand, nullptr);
            EXPECT_EQ(pkStage->GetCurrentState()->GetUpdateState(), eIdleState);
            EXPECT_EQ(pkStages->GetEntryMode(), 0);
            continue;
        }
        ASSERT_NE(pkCommand, nullptr);
        EXPECT_EQ(pkCommand->GetStageType(), kCase.m_iStageType);
        EXPECT_STREQ(pkCommand->GetArgument(), kCase.m_pcMap);
        EXPECT_EQ(pkStage->GetCurrentState()->GetNextStateID(), CAppStageBase::eExit);
        EXPECT_EQ(pkStage->GetCurrentState()->GetUpdateState(), eChangeState);
        EXPECT_EQ(pkStages->GetEntryMode(), 2);
    }
}

TEST_F(ShipProtocolTest, ResultsShowTheirKeys)
{
    struct Case
    {
        std::int32_t m_iSubtype;
        std::uint32_t m_uiResult;
        bool m_bAnswer;
        std::vector<std::string> m_kShown;
    };
    AddShip(0, 11);
    const Case akCases[] = {
        {41, 0, true, {"sound sailfrom"}},
        {41, 4, false, {"ERR_SHIPDURZERO"}},
        {41, 31, false, {"CREW_NOEMPLOY"}},
        {41, 33, false, {"ERR_NOTENOUGHSHIPLEVELTOSELECT"}},
        {41, 42, false, {"ERR_NOTENOUGHSHIPPARTS"}},
        {41, 7, false, {}},
        {81, 28, true, {}},
        {83, 28, true, {}},
        {81, 3, true, {"box FAILURE|CANT_REPAIRE_YOUR_SHIP"}},
        {81, 0, false, {}}, // repaired, but no avatar to show it on
        {21, 12, false, {"npc SHIP_HAVENOT_MSG|-1"}},
        {201, 12, false, {"npc SHIP_HAVENOT_MSG|-1"}},
        {21, 0, true, {}},
        {192, 38, true, {"INVENFULL_COMMON_MSG1"}},
        {51, 0, true, {}},
        {61, 2, false, {}},
    };
    for (const Case& kCase : akCases)
    {
        SCOPED_TRACE(std::to_string(kCase.m_iSubtype) + " result " + std::to_string(kCase.m_uiResult));
        m_kServices.m_kShown.clear();
        EXPECT_EQ(Dispatch(14, kCase.m_iSubtype, PayloadBuilder().U32(kCase.m_uiResult).Get()), kCase.m_bAnswer);
        EXPECT_EQ(m_kServices.m_kShown, kCase.m_kShown);
    }
    // Short results are refused.
    EXPECT_FALSE(Dispatch(14, 41, {0, 0}));
}

TEST_F(ShipProtocolTest, ShipInfoFillsTheSlotAndCutsAnUnterminatedName)
{
    PayloadBuilder kInfo;
    kInfo.U32(0).U8(3).U32(1000).U32(50).U32(900).U32(200).U32(150);
    kInfo.Text("ABCDEFGHIJ", 7); // seven letters, no terminator
    kInfo.U16(11);
    for (int i = 1; i < 13; ++i)
        kInfo.U16(0xFFFF);
    ASSERT_EQ(kInfo.Get().size(), CAppShipMsgProtocolManager::SHIP_INFO_LENGTH);
    ASSERT_TRUE(Dispatch(14, 10, kInfo.Get()));
    CAppShipStatusWindow* pkFleet = CAppShipStatusWindow::GetInstance();
    const CAppShipData* pkShip = pkFleet->GetShip(3);
    ASSERT_NE(pkShip, nullptr);
    EXPECT_STREQ(pkShip->GetName(), "ABCDEFG");
    EXPECT_EQ(pkShip->GetMaxDurability(), 1000);
    EXPECT_EQ(pkShip->GetRPDurability(), 50);
    EXPECT_EQ(pkShip->GetCurDurability(), 900);
    EXPECT_EQ(pkShip->GetCurEnergy(), 150);
    EXPECT_EQ(pkShip->GetPartItem(0), 11);
    EXPECT_EQ(pkFleet->GetSelectedSlot(), 3);
    EXPECT_TRUE(pkFleet->HasShipWithHull());

    // One byte short, or a slot past the ten: refused, nothing changes.
    Bytes kShort = kInfo.Get();
    kShort.pop_back();
    kShort[4] = 4;
    EXPECT_FALSE(Dispatch(14, 10, kShort));
    EXPECT_EQ(pkFleet->GetShip(4), nullptr);
    Bytes kFarSlot = kInfo.Get();
    kFarSlot[4] = 10;
    EXPECT_FALSE(Dispatch(14, 10, kFarSlot));

    // Removed and destroyed ships leave the window.
    ASSERT_TRUE(Dispatch(14, 194, {3}));
    EXPECT_EQ(pkFleet->GetShip(3), nullptr);
    EXPECT_EQ(pkFleet->GetSelectedSlot(), CAppShipStatusWindow::NO_SLOT);
}

TEST_F(ShipProtocolTest, DockPartsFollowTheRemovedPartsMapAndCountsStayInsideThePayload)
{
    Connect();
    CAppShipData* pkShip = AddShip(2, 11, 40);
    CAppDockSystem* pkDock = CAppDockSystem::GetInstance();
    // Without a current dock slot both answers are refused.
    EXPECT_FALSE(Dispatch(14, 187, {0}));
    EXPECT_FALSE(Dispatch(14, 189, {0}));
    pkDock->SetCurrentSlot(2);
    CAppStageManager::GetInstance()->SetWorldType(eWorldDock);

    CAppShipMsgProtocolManager::TuningRecord kTuning;
    kTuning.m_ucDockSlot = 2;
    ASSERT_TRUE(m_pkShips->SendShipTuning(kTuning));
    PayloadBuilder kEmpty;
    kEmpty.U8(2);
    for (int i = 0; i < 13; ++i)
        kEmpty.U8(255).U16(0xFFFF);
    Expect(LOGIN_SERVER, 14, 186, kEmpty.Get());
    ASSERT_EQ(m_pkShips->GetRemovedParts().size(), 2u); // the body (serial 200) and the mast (serial 203)

    // A count past the payload is refused before anything is taken off.
    EXPECT_FALSE(Dispatch(14, 189, PayloadBuilder().U8(3).U16(5).U16(203).Get()));
    EXPECT_EQ(pkShip->GetPartItem(3), 40);
    // A serial outside the map is skipped; the mast comes off into inventory position 5.
    const std::int32_t iRefreshes = pkDock->GetPartListRefreshes();
    ASSERT_TRUE(Dispatch(14, 189, PayloadBuilder().U8(2).U16(4).U16(999).U16(5).U16(203).Get()));
    EXPECT_EQ(pkShip->GetPartItem(3), 0xFFFF);
    EXPECT_EQ(pkShip->GetPartItem(0), 11);
    EXPECT_EQ(pkDock->GetPartListRefreshes(), iRefreshes + 1);
    EXPECT_EQ(CAppDockShipInfo::GetInstance()->GetShownSlot(), 2);

    // Tuning results: the count is checked the same way; the fitted serials reach the window.
    EXPECT_FALSE(Dispatch(14, 187, PayloadBuilder().U8(2).U16(7).Get()));
    EXPECT_TRUE(CAppShipStatusWindow::GetInstance()->GetFittedSerials().empty());
    ASSERT_TRUE(Dispatch(14, 187, PayloadBuilder().U8(2).U16(7).U16(8).Get()));
    EXPECT_EQ(CAppShipStatusWindow::GetInstance()->GetFittedSerials(), (std::vector<std::uint16_t>{7, 8}));
    EXPECT_EQ(m_kServices.m_kShown.back(), "SHIP_TUNING_SUCCESS_MSG");
}

TEST_F(ShipProtocolTest, ACrewHiredInTheDockWaitsForTheShipsSelection)
{
    CAppShipData* pkShip = AddShip(4, 11);
    pkShip->SetCrew(CAppShipData::NO_CREW);
    CAppStageManager::GetInstance()->SetWorldType(eWorldDock);
    ASSERT_TRUE(Dispatch(14, 121, PayloadBuilder().U32(0).U16(77).U8(4).Get()));
    EXPECT_EQ(pkShip->GetCrewID(), CAppShipData::NO_CREW);
    EXPECT_TRUE(m_kServices.m_kShown.empty());
    EXPECT_EQ(CAppShipMsgProtocolManager::GetPendingCrew(), 77);
    // Another slot's selection leaves it pending; the slot's own selection hires it (the answer is always false).
    AddShip(5, 12);
    EXPECT_FALSE(Dispatch(14, 31, PayloadBuilder().U32(0).U8(5).Get()));
    EXPECT_EQ(pkShip->GetCrewID(), CAppShipData::NO_CREW);
    EXPECT_FALSE(Dispatch(14, 31, PayloadBuilder().U32(0).U8(4).Get()));
    EXPECT_EQ(pkShip->GetCrewID(), 77);
    EXPECT_EQ(CAppDockShipInfo::GetInstance()->GetShownSlot(), 4);
    // A refused employment changes nothing.
    EXPECT_FALSE(Dispatch(14, 121, PayloadBuilder().U32(3).U16(78).U8(4).Get()));
    EXPECT_EQ(CAppShipMsgProtocolManager::GetPendingCrew(), 77);
}

TEST_F(ShipProtocolTest, SeaEventsAreSilencedByTheSuspensionFlag)
{
    const Bytes kShake = PayloadBuilder().U32(9).U32(1).U32(2).U32(3).Get();
    CAppShipMsgProtocolManager::SetSuspended(true);
    EXPECT_TRUE(Dispatch(14, 205, kShake));
    EXPECT_TRUE(m_kServices.m_kShown.empty());
    EXPECT_EQ(CAppShipMsgProtocolManager::GetFirstShakeValue(), 0u);
    CAppShipMsgProtocolManager::SetSuspended(false);
    EXPECT_TRUE(Dispatch(14, 205, kShake));
    EXPECT_TRUE(Dispatch(14, 205, PayloadBuilder().U32(5).U32(4).U32(5).U32(6).Get()));
    EXPECT_EQ(m_kServices.m_kShown, (std::vector<std::string>{"shake 1 2 3", "shake 4 5 6"}));
    EXPECT_EQ(CAppShipMsgProtocolManager::GetFirstShakeValue(), 9u);
    EXPECT_FALSE(Dispatch(14, 205, PayloadBuilder().U32(1).Get()));
}
// The sea fog message closes the fog in by 5 % of its far and near distances a frame, down to 3000 and 1000, for
// the message's seconds; then the distances set last come back. Silenced by the suspension flag.
TEST_F(ShipProtocolTest, TheSeaFogClosesTheFogInForItsDuration)
{
    CAppFogManager* pkFog = CAppFogManager::GetInstance();
    pkFog->SetFogFar(20000.0f);
    pkFog->SetFogNear(2000.0f);
    const Bytes kFog = PayloadBuilder().U32(0).U32(10).Get();
    CAppShipMsgProtocolManager::SetSuspended(true);
    EXPECT_TRUE(Dispatch(14, 206, kFog));
    EXPECT_FALSE(pkFog->IsServerFogActive());
    CAppShipMsgProtocolManager::SetSuspended(false);
    EXPECT_TRUE(Dispatch(14, 206, kFog));
    EXPECT_TRUE(pkFog->IsServerFogActive());

    const float fStart = CAppFrameTimer::GetGlobal().GetAccumTime();
    pkFog->UpdateFade(fStart + 0.1f, 0.1f);
    EXPECT_FLOAT_EQ(pkFog->GetFogFar(), 19000.0f);
    EXPECT_FLOAT_EQ(pkFog->GetFogNear(), 1900.0f);
    for (int i = 0; i < 40; i++)
        pkFog->UpdateFade(fStart + 0.2f, 0.1f);
    EXPECT_FLOAT_EQ(pkFog->GetFogFar(), CAppShipGameServices::SEA_FOG_FAR);
    EXPECT_FLOAT_EQ(pkFog->GetFogNear(), CAppShipGameServices::SEA_FOG_NEAR);
    // Past the ten seconds the fog lifts.
    pkFog->UpdateFade(fStart + 10.5f, 0.1f);
    EXPECT_FALSE(pkFog->IsServerFogActive());
    EXPECT_FLOAT_EQ(pkFog->GetFogFar(), 20000.0f);
    EXPECT_FLOAT_EQ(pkFog->GetFogNear(), 2000.0f);
    EXPECT_FALSE(Dispatch(14, 206, PayloadBuilder().U32(0).Get()));
    CAppFogManager::DestroyInstance();
}
// The battle mode answer (14, 2: u32 ship, u8 mode) reaches the player ship of that id: the avatar ship, which the
// ship groups do not hold, as well; an id that names no player ship, or a cut record, is refused.
TEST_F(ShipProtocolTest, TheBattleModeAnswerReachesTheAvatarShip)
{
    CAppAvatarShip kShip(1004);
    SetAvatar(&kShip);
    EXPECT_TRUE(Dispatch(14, 2, PayloadBuilder().U32(1004).U8(1).Get()));
    EXPECT_FALSE(Dispatch(14, 2, PayloadBuilder().U32(1005).U8(1).Get()));
    EXPECT_FALSE(Dispatch(14, 2, PayloadBuilder().U32(1004).Get()));
    SetAvatar(nullptr);
    EXPECT_FALSE(Dispatch(14, 2, PayloadBuilder().U32(1004).U8(2).Get()));
    EXPECT_EQ(m_kServices.m_kShown, (std::vector<std::string>{"mode 1004 1"}));
}
} // namespace shiptest
