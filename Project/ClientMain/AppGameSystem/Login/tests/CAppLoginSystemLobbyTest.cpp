// The lobby: the registered characters, their list rows and information items, selection and deletion, and the
// barracks actors made through a recording actor factory.
#include <cmath>

#include "CAppActorFactory.h"
#include "CAppActorManager.h"
#include "CAppLoginSystem.h"
#include "CAppMapInfo.h"
#include "CAppMapInfoTable.h"
#include "CAppTargetCamera.h"
#include "CAppUserActor.h"
#include "CmdLogin.h"
#include "LobbyActorSupport.h"
#include "LoginTestFixture.h"

using nettest::Bytes;
using nettest::Concat;
using nettest::PayloadBuilder;

namespace lobbytest
{
struct RecordSpec
{
    std::uint8_t m_ucSlot;
    const char* m_pcName;
    std::uint32_t m_uiID;
    std::uint32_t m_uiClass = 0;
    std::uint32_t m_uiSex = 0;
    const char* m_pcMap = "";
    std::vector<std::pair<std::uint8_t, std::uint16_t>> m_kEquip = {};
};

// A 339-byte record, field by field.
Bytes Record(const RecordSpec& kSpec)
{
    PayloadBuilder kRecord;
    kRecord.U8(kSpec.m_ucSlot).Name(kSpec.m_pcName).U32(kSpec.m_uiID).U8(31).U8(12).U8(0);
    kRecord.U32(kSpec.m_uiClass).U32(kSpec.m_uiSex).U32(0x01020304).U32(0x0A0B0C0D).Text(kSpec.m_pcMap, 13);
    for (std::uint32_t i = 0; i < 18; ++i)
    {
        const bool bUsed = i < kSpec.m_kEquip.size();
        kRecord.U8(bUsed ? kSpec.m_kEquip[i].first : 255).U8(0);
        kRecord.U16(bUsed ? kSpec.m_kEquip[i].second : 0).U16(bUsed ? 7 : 0).Fill(6);
    }
    kRecord.U32(4).Fill(24).U32(static_cast<std::uint32_t>(-2500));
    return kRecord.Get();
}

Bytes CharacterList(std::uint32_t uiLastID, std::initializer_list<RecordSpec> kRecords)
{
    Bytes kList = PayloadBuilder().U32(0).U32(uiLastID).U8(static_cast<std::uint8_t>(kRecords.size())).Get();
    for (const RecordSpec& kSpec : kRecords)
        kList = Concat({kList, Record(kSpec)});
    return kList;
}

// Records what the barracks asks the factory for; the actors are placed as the factory places them.
class RecordingFactory : public CAppActorFactory
{
public:
    RecordingFactory() { CAppActorFactory::SetFactory(this); }
    ~RecordingFactory() override { CAppActorFactory::SetFactory(nullptr); }
    CAppObjectBase* MakeActor(const CreateInfo& kInfo, bool) override
    {
        m_kInfos.push_back(kInfo);
        return PlaceLobbyActor(new CAppUserActor(kInfo.m_uiObjectID), kInfo);
    }
    std::vector<CreateInfo> m_kInfos;
};

CAppUserActor* Actor(std::uint32_t uiSlot)
{
    CAppActorBase* pkActor = CAppActorManager::GetInstance()->GetActor(uiSlot, false);
    return pkActor ? NiCastTo<CAppUserActor>(pkActor) : nullptr;
}
} // namespace lobbytest

using namespace lobbytest;

class CAppLoginSystemLobbyTest : public LoginTestFixture
{
protected:
    void TearDown() override
    {
        DestroyLobbyActors();
        CAppMapInfoTable::DestroyInstance();
        LoginTestFixture::TearDown();
    }
    std::string ItemText(const char* pcName) { return LoginItemText(CAppDataRegistry::GetInstance()->Find(pcName)); }
    std::uint32_t ItemUInt(const char* pcName)
    {
        return static_cast<CAppNumericData*>(CAppDataRegistry::GetInstance()->Find(pcName))->GetUInt();
    }
    void ListCharacters(const Bytes& kList)
    {
        m_pkLogin->SetState(13);
        ASSERT_TRUE(Dispatch(3, 12, kList));
        ASSERT_EQ(m_pkLogin->GetState(), 14);
    }
    // The front point's y of a slot of PlaceSpots: 200 units from (100 slot, 1000) toward (200, 0).
    static float FrontY(std::uint32_t uiSlot)
    {
        const float fDX = 200.0f - 100.0f * uiSlot;
        return 1000.0f - 1000.0f / std::sqrt(fDX * fDX + 1000.0f * 1000.0f) * 200.0f;
    }
    void PlaceSpots()
    {
        // Five spots on a line 1000 units before the centre.
        for (std::uint32_t i = 0; i < 5; ++i)
            m_pkLogin->SetSlotPosition(i, 100.0f * i, 1000.0f, 0.0f);
        m_pkLogin->SetSlotPosition(5, 200.0f, 0.0f, 0.0f);
    }

    RecordingFactory m_kFactory;
};

TEST_F(CAppLoginSystemLobbyTest, TheListFillsTheSlotsRowsAndInformation)
{
    CAppMapInfoTable::GetInstance()->AddRecord(new CAppMapInfo(3, 0, "sd1"));
    ListCharacters(CharacterList(202, {{0, "Ann", 100, 0, 0, "sd1"},
                                       {2, "Bob", 202, 2, 1, "nowhere"},
                                       {4, "Cy", 404, 4, 0, "sd1"},
                                       {255, "Nobody", 202}}));
    EXPECT_EQ(m_pkLogin->GetCharacterCount(), 3u);
    EXPECT_EQ(m_pkLogin->GetCurSelectCharacter(), 2);
    CAppStructListData* pkRows = List("DID_LOBBYCHARACTERLIST");
    ASSERT_EQ(pkRows->GetCount(), 5u);
    const char* apcRows[] = {"Ann", "EMPTY", "Bob", "EMPTY", "Cy"};
    for (std::uint32_t i = 0; i < 5; ++i)
    {
        EXPECT_EQ(UInt(pkRows->GetAt(i), 0), i);
        EXPECT_EQ(Text(pkRows->GetAt(i), 1), apcRows[i]);
    }
    EXPECT_EQ(ItemText("DID_LOBBYCHARNAME"), "Bob");
    EXPECT_EQ(ItemText("DID_LOBBYCHARAREA"), " "); // no map of that code
    EXPECT_EQ(ItemUInt("DID_LOBBYCHARWARRIORLEVEL"), 31u);
    EXPECT_EQ(ItemUInt("DID_LOBBYCHARSAILORLEVEL"), 12u);

    // The record is read field by field.
    const CAppLobbyCharacter* pkBob = m_pkLogin->FindCharacterBySlot(2);
    ASSERT_NE(pkBob, nullptr);
    EXPECT_EQ(pkBob->m_uiClass, 2u);
    EXPECT_EQ(pkBob->m_uiSex, 1u);
    EXPECT_EQ(pkBob->m_uiAppearanceA, 0x01020304u);
    EXPECT_EQ(pkBob->m_uiAppearanceB, 0x0A0B0C0Du);
    EXPECT_STREQ(pkBob->m_acMapCode, "nowhere");
    EXPECT_EQ(pkBob->m_uiAppearanceC, 4u);
    EXPECT_EQ(pkBob->m_iAlignment, -2500);

    // An empty slot and one past the five clear the information and keep the selection.
    for (std::uint8_t ucSlot : {std::uint8_t(1), std::uint8_t(7)})
    {
        m_pkLogin->SetCurSelecetCharacter(2);
        m_pkLogin->SetCurSelecetCharacter(ucSlot);
        EXPECT_EQ(m_pkLogin->GetCurSelectCharacter(), 2);
        EXPECT_EQ(ItemText("DID_LOBBYCHARNAME"), " ");
        EXPECT_EQ(ItemUInt("DID_LOBBYCHARSAILORLEVEL"), 0u);
    }
    std::uint8_t ucFree = 0;
    ASSERT_TRUE(m_pkLogin->FindFreeSlot(ucFree));
    EXPECT_EQ(ucFree, 1);

    // No last-played match: nothing selected, the items as the reset left them.
    ListCharacters(CharacterList(999, {{0, "Ann", 100}}));
    EXPECT_EQ(m_pkLogin->GetCurSelectCharacter(), CAppLoginSystem::NO_SLOT);
    EXPECT_EQ(ItemText("DID_LOBBYCHARNAME"), " ");
}

TEST_F(CAppLoginSystemLobbyTest, DeletionAsksFirstAndTheOpenBoxHoldsTheSelection)
{
    ListCharacters(CharacterList(100, {{0, "Ann", 100}, {3, "Dee", 303}}));
    CmdDeleteCharacter kDelete;
    kDelete.SetArgument("3");
    kDelete.Execute();
    EXPECT_EQ(m_pkLogin->GetCurSelectCharacter(), 3);
    ASSERT_EQ(m_kBoxes.m_kShown.size(), 1u);
    EXPECT_EQ(m_kBoxes.m_kShown[0].m_kText, "MSG_CHECKDELCHAR");
    EXPECT_EQ(m_kBoxes.m_kShown[0].m_kCommand, "CID_SENDDELETECHARACTER");
    EXPECT_EQ(m_pkLogin->GetDeleteBoxID(), 1);
    // While the box is open another character cannot be chosen.
    m_pkLogin->SetCurSelecetCharacter(0);
    EXPECT_EQ(m_pkLogin->GetCurSelectCharacter(), 3);
    m_kBoxes.Close(1);
    m_pkLogin->SetCurSelecetCharacter(0);
    EXPECT_EQ(m_pkLogin->GetCurSelectCharacter(), 0);

    // The deletion answer empties the row and the information.
    EXPECT_TRUE(Dispatch(3, 16, PayloadBuilder().U32(0).U32(100).Get()));
    EXPECT_EQ(m_pkLogin->FindCharacterBySlot(0), nullptr);
    EXPECT_EQ(Text(List("DID_LOBBYCHARACTERLIST")->GetAt(0), 1), "EMPTY");
    EXPECT_EQ(ItemText("DID_LOBBYCHARNAME"), " ");
    // Outside state 14 the commands do nothing.
    m_pkLogin->SetState(15);
    m_kBoxes.m_kShown.clear();
    CmdDeleteCharacter().Execute();
    CmdGotoCreateCharacterState().Execute();
    EXPECT_TRUE(m_kBoxes.m_kShown.empty());
    EXPECT_EQ(m_pkLogin->GetState(), 15);
}

TEST_F(CAppLoginSystemLobbyTest, CreationNeedsAFreeSlotAndEntryASelection)
{
    ListCharacters(CharacterList(999, {{0, "A", 1}, {1, "B", 2}, {2, "C", 3}, {3, "D", 4}, {4, "E", 5}}));
    CmdGotoCreateCharacterState().Execute();
    EXPECT_EQ(m_kBoxes.Texts(), std::vector<std::string>{"ERR_NOEMPTYCHARSLOT"});
    EXPECT_EQ(m_pkLogin->GetState(), 14);
    EXPECT_TRUE(Dispatch(3, 16, PayloadBuilder().U32(0).U32(3).Get()));
    CmdGotoCreateCharacterState().Execute();
    EXPECT_EQ(m_pkLogin->GetState(), 16);
    CmdGotoSelectCharacterState().Execute();
    EXPECT_EQ(m_pkLogin->GetState(), 14);

    // No selection with characters left; none at all is another message.
    m_kBoxes.m_kShown.clear();
    EXPECT_FALSE(m_pkLogin->SelectCharacter());
    ListCharacters(CharacterList(1, {}));
    EXPECT_FALSE(m_pkLogin->SelectCharacter());
    EXPECT_EQ(m_kBoxes.Texts(), (std::vector<std::string>{"ERR_NOSELECTCHARACTER", "ERR_NOCHARACTER"}));
    EXPECT_EQ(m_pkLogin->GetState(), 14);
}

TEST_F(CAppLoginSystemLobbyTest, FrontPointsLieTwoHundredUnitsTowardTheCentre)
{
    PlaceSpots();
    NiVector3 kPoint;
    m_pkLogin->GetBarrackPosition(kPoint, 2, 5);
    EXPECT_FLOAT_EQ(kPoint.x, 200.0f);
    EXPECT_FLOAT_EQ(kPoint.y, 800.0f);
    m_pkLogin->GetBarrackPosition(kPoint, 4, 4);
    EXPECT_FLOAT_EQ(kPoint.x, 400.0f);
    EXPECT_FLOAT_EQ(kPoint.y, 1000.0f);
    // A spot on the centre stays where it is.
    m_pkLogin->SetSlotPosition(1, 200.0f, 0.0f, 0.0f);
    m_pkLogin->GetBarrackPosition(kPoint, 1, 5);
    EXPECT_FLOAT_EQ(kPoint.x, 200.0f);
    EXPECT_FLOAT_EQ(kPoint.y, 0.0f);
}

TEST_F(CAppLoginSystemLobbyTest, BarracksActorsStandWalkAndGreet)
{
    PlaceSpots();
    ListCharacters(
        CharacterList(100, {{0, "Ann", 100, 0, 1, "", {{0, 11}, {9, 19}, {10, 20}, {35, 21}, {36, 22}, {37, 23}}},
                            {3, "Dee", 303, 2, 1}}));
    m_pkLogin->PlaceBarrackCharacters();
    ASSERT_EQ(m_kFactory.m_kInfos.size(), 2u);
    const CAppObjectFactoryBase::CreateInfo& kAnn = m_kFactory.m_kInfos[0];
    EXPECT_EQ(kAnn.m_uiObjectID, 0u);
    EXPECT_EQ(kAnn.m_iTableType, 0);
    EXPECT_FLOAT_EQ(kAnn.m_fHeading, 180.0f);
    EXPECT_EQ(kAnn.m_iSex, 1);
    EXPECT_FLOAT_EQ(kAnn.m_afPosition[1], FrontY(0)); // the selected one stands at its front point
    EXPECT_FLOAT_EQ(m_kFactory.m_kInfos[1].m_afPosition[1], 1000.0f);

    CAppUserActor* pkAnn = Actor(0);
    ASSERT_NE(pkAnn, nullptr);
    EXPECT_EQ(pkAnn->GetAlignmentPoints(), -2500);
    EXPECT_EQ(pkAnn->GetBodySize(), 50);
    EXPECT_EQ(pkAnn->GetName(), "Ann");
    // Equipment slots 0-9 and 36 are shown; 10-35 and above 36 are not.
    std::vector<std::uint32_t> kSlots;
    for (const CAppUserActor::EquipModel& kModel : pkAnn->GetEquipModels())
        kSlots.push_back(kModel.m_uiSlot);
    EXPECT_EQ(kSlots, (std::vector<std::uint32_t>{0, 9, 36}));

    // Class 0, sex 1 greets with action 13, once.
    m_pkLogin->UpdateBarrack(0.0f, 0.1f);
    EXPECT_EQ(pkAnn->GetSocialAction(), 13u);
    EXPECT_TRUE(m_pkLogin->IsActionPlayed());
    EXPECT_EQ(Actor(3)->GetSocialAction(), 0u);

    // Choosing Dee: Ann walks back to her spot and Dee forward, both at 200.
    m_pkLogin->SetCurSelecetCharacter(3);
    EXPECT_FLOAT_EQ(pkAnn->GetMoveTarget().y, 1000.0f);
    EXPECT_FLOAT_EQ(pkAnn->GetMoveSpeed(), 200.0f);
    EXPECT_FLOAT_EQ(Actor(3)->GetMoveTarget().y, FrontY(3));
    EXPECT_FALSE(m_pkLogin->IsActionPlayed());
    for (int i = 0; i < 20; ++i)
        m_pkLogin->UpdateBarrack(0.0f, 0.1f);
    EXPECT_FLOAT_EQ(Actor(3)->GetPosition().y, FrontY(3));
    EXPECT_TRUE(m_pkLogin->IsActionPlayed()); // class 2, sex 1 has no action: nothing is played

    // The deletion takes the actor away.
    EXPECT_TRUE(Dispatch(3, 16, PayloadBuilder().U32(0).U32(303).Get()));
    EXPECT_EQ(Actor(3), nullptr);
    EXPECT_NE(Actor(0), nullptr);
}

// The barracks is seen through the scene's camera "cha_main-Camera"; the target camera is pinned on the centre
// at the fixed distance and angles; standing characters face that camera, not the centre.
TEST_F(CAppLoginSystemLobbyTest, TheBarracksCameraIsCurrentAndTheCharactersFaceIt)
{
    NiRefPtr<NiNode> spRoot;
    CAppCameraManager* pkCameras = MakeSceneCameras(spRoot, {{"other-Camera", NiVector3(0.0f, 0.0f, 0.0f)},
                                                             {"cha_main-Camera", NiVector3(200.0f, -300.0f, 50.0f)}});
    PlaceSpots();
    ListCharacters(CharacterList(0, {{1, "Bob", 101}}));
    m_pkLogin->PlaceBarrackCharacters();
    ASSERT_NE(pkCameras->GetCurrentCamera(), nullptr);
    EXPECT_STREQ(pkCameras->GetCurrentCamera()->GetName(), "cha_main-Camera");
    CAppTargetCamera* pkTarget = pkCameras->GetTargetCamera();
    ASSERT_NE(pkTarget, nullptr);
    EXPECT_FLOAT_EQ(pkTarget->GetMinDistance(), 295.0f);
    EXPECT_FLOAT_EQ(pkTarget->GetMaxDistance(), 295.0f);
    // The orbit step cannot move the pinned angles.
    EXPECT_FLOAT_EQ(pkTarget->m_fPitch, 0.145f);
    EXPECT_FLOAT_EQ(pkTarget->m_fYaw, 1.55f);
    NiVector3 kPoint;
    pkTarget->GetTargetPoint(kPoint);
    EXPECT_FLOAT_EQ(kPoint.x, 200.0f);
    EXPECT_FLOAT_EQ(kPoint.y, 0.0f);

    // Bob stands at (100, 1000): toward the camera, not toward the centre (200, 0).
    m_pkLogin->UpdateBarrack(0.0f, 0.1f);
    ASSERT_NE(Actor(1), nullptr);
    // Its front, the negated Y column of its rotation, points along (100, -1300).
    const NiVector3 kColumn = Actor(1)->GetNode()->GetRotate().GetColumn(1);
    const float fLength = std::sqrt(100.0f * 100.0f + 1300.0f * 1300.0f);
    EXPECT_NEAR(-kColumn.x, 100.0f / fLength, 1e-4f);
    EXPECT_NEAR(-kColumn.y, -1300.0f / fLength, 1e-4f);
    CAppCameraManager::DestroyInstance();
}

TEST_F(CAppLoginSystemLobbyTest, EnteringTheGameSendsTheSelection)
{
    ASSERT_TRUE(m_pkLogin->ConnectLoginServer());
    WaitState(2);
    ASSERT_TRUE(m_pkLogin->Login("player", "secret", 0));
    Expect(0, 2, 1, PayloadBuilder().U32(0).Text("player", 17).Text("secret", 17).Get());
    // The world server's lobby directly: the list, the selection, the deletion request.
    ListCharacters(CharacterList(100, {{1, "Ann", 100}}));
    CmdSelectCharacter().Execute();
    EXPECT_EQ(m_pkLogin->GetState(), 15);
    EXPECT_EQ(m_kBoxes.m_kShown.back().m_kText, "ENTERGAME");
}
