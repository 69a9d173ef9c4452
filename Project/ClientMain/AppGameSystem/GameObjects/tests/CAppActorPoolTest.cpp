// The actor pool: player characters built ahead by record group and sex, pets and monsters kept one per row, what
// is deleted instead of kept, and removal with a reason. On the generated data tables (FactoryFixture).
#include "CAppActorPool.h"
#include "ActorTestDoubles.h"
#include "AppGameAccessors.h"
#include "CAppActorModelInstance.h"
#include "CAppAvatarActor.h"
#include "CAppDataRegistry.h"
#include "CAppEquipAppearance.h"
#include "CAppMonsterActor.h"
#include "CAppObjectEquipmentServices.h"
#include "CAppObjectResourceServices.h"
#include "CAppPetActor.h"
#include "CAppScalarData.h"
#include "CAppStructData.h"
#include "FactoryFixture.h"

#include <string>
#include <vector>

using ActorPoolTest = FactoryFixture;

TEST_F(ActorPoolTest, FillQueuesEightOfEachRecordAndSex)
{
    CAppActorPool* pkPool = CAppActorPool::GetInstance();
    pkPool->Fill();
    EXPECT_EQ(pkPool->GetKeptCount(), 64u);
    for (int32_t iGroup = 0; iGroup < CAppActorPool::RECORD_GROUPS; ++iGroup)
        for (int32_t iSex = 0; iSex < 2; ++iSex)
            EXPECT_EQ(pkPool->GetQueuedCount(iGroup, iSex), 8u) << iGroup << " " << iSex;

    // Record 5 belongs to group 0: its female queue gives one of the built record-0 actors.
    CAppUserActor* pkUser = pkPool->TakeUserActor(5, 1);
    ASSERT_NE(pkUser, nullptr);
    EXPECT_EQ(pkUser->GetTableRecord(), 0);
    EXPECT_EQ(pkUser->GetSex(), 1);
    EXPECT_EQ(pkPool->GetQueuedCount(0, 1), 7u);
    // Released, it goes to the back of its queue.
    pkPool->Release(pkUser);
    EXPECT_EQ(pkPool->GetQueuedCount(0, 1), 8u);

    pkPool->DeleteUserActors();
    EXPECT_EQ(pkPool->GetKeptCount(), 0u);
}

TEST_F(ActorPoolTest, TakingAUserNeedsAPooledRecordAndSexAndBuildsOnEmpty)
{
    CAppActorPool* pkPool = CAppActorPool::GetInstance();
    const struct
    {
        int32_t iRecord;
        int32_t iSex;
        bool bActor;
    } akCases[] = {{1, 0, false},  {13, 0, false}, {-1, 0, false}, {0, 2, false},
                   {0, -1, false}, {3, 0, true},   {10, 1, false}, {4, 1, true}};
    // Record 10 has a group but the generated tables hold only records 0-4: nothing can be built for it.
    for (const auto& kCase : akCases)
    {
        CAppUserActor* pkUser = pkPool->TakeUserActor(kCase.iRecord, kCase.iSex);
        EXPECT_EQ(pkUser != nullptr, kCase.bActor) << kCase.iRecord << " " << kCase.iSex;
        if (pkUser)
        {
            EXPECT_EQ(pkUser->GetTableRecord(), kCase.iRecord);
            EXPECT_EQ(pkUser->GetSex(), kCase.iSex);
        }
        delete pkUser;
    }
    EXPECT_EQ(pkPool->GetKeptCount(), 0u);
}

TEST_F(ActorPoolTest, ReleasedActorsAreKeptOnlyWhereTheyFit)
{
    CAppActorPool* pkPool = CAppActorPool::GetInstance();
    // A released avatar is not exactly a user actor: deleted (ASan would report it otherwise).
    pkPool->Release(new CAppAvatarActor(1));
    // A user actor of an unpooled record or a third sex is deleted.
    auto* pkOdd = new CAppUserActor(2);
    pkOdd->GetClassInfo().m_auiWords[3] = 1;
    pkPool->Release(pkOdd);
    EXPECT_EQ(pkPool->GetKeptCount(), 0u);

    auto* pkFirst = new CAppMonsterActor(3);
    pkFirst->SetTableRecord(7);
    auto* pkSecond = new CAppMonsterActor(4);
    pkSecond->SetTableRecord(7);
    pkPool->Release(pkFirst);
    pkPool->Release(pkSecond);
    EXPECT_EQ(pkPool->GetKeptCount(), 1u);
    EXPECT_EQ(pkPool->TakeMonster(7), pkFirst);
    EXPECT_EQ(pkPool->TakeMonster(7), nullptr);
    delete pkFirst;

    auto* pkPet = new CAppPetActor(5);
    pkPet->SetTableRecord(2);
    pkPool->Release(pkPet);
    EXPECT_EQ(pkPool->TakePet(3), nullptr);
    EXPECT_EQ(pkPool->TakeMonster(2), nullptr);
    EXPECT_EQ(pkPool->GetKeptCount(), 1u);
    pkPool->Clear();
    EXPECT_EQ(pkPool->GetKeptCount(), 0u);
}

TEST_F(ActorPoolTest, RemovalReasonsShowTheHitEffectOrSinkMonsters)
{
    ASSERT_NE(CAppActorFactory::Create(Info(3, 1, 2), false), nullptr);
    ASSERT_NE(CAppActorFactory::Create(Info(4, 1, 2), false), nullptr);
    m_kServices.m_kEffects.clear();
    RemoveActorWithReason(20, 3);
    EXPECT_EQ(m_kServices.m_kEffects, std::vector<std::string>{"ES_Bhit000.nif"});
    EXPECT_EQ(Registry().GetObject(3), nullptr);

    // Reason 1 lets a monster sink first; it stays in the world until then.
    RemoveActorWithReason(1, 4);
    CAppObjectBase* pkSinking = Registry().GetObject(4);
    ASSERT_NE(pkSinking, nullptr);
    EXPECT_TRUE(m_kServices.m_kEffects.size() == 1);
    // An unknown id or a non-actor is no removal.
    EXPECT_FALSE(RemoveActor(99));
}

// Local moves: another actor walks from the start to the destination at the speed and stops there; the avatar,
// which walks by its own requests, is moved only while it cannot act.
TEST_F(ActorPoolTest, LocalMovesTakeOtherActorsAndTheAvatarOnlyWhileItCannotAct)
{
    CAppActorBase* apkActors[2] = {};
    RecordingAgent* apkAgents[2] = {};
    for (uint32_t i = 0; i < 2; ++i)
    {
        CAppObjectBase* pkObject = CAppActorFactory::Create(Info(3 + i, 1, 2), false);
        ASSERT_NE(pkObject, nullptr);
        apkActors[i] = static_cast<CAppActorBase*>(pkObject);
        apkAgents[i] = new RecordingAgent(apkActors[i]->GetNode());
        apkActors[i]->SetMoveAgent(apkAgents[i]);
    }
    const NiVector3 kFrom(10.0f, 20.0f, 0.0f);
    const NiVector3 kTo(300.0f, -40.0f, 0.0f);
    EXPECT_EQ(MoveActor(3, kFrom, kTo, 250.0f, 1), apkActors[0]);
    ASSERT_EQ(apkAgents[0]->m_kMoves.size(), 1u);
    EXPECT_EQ(apkAgents[0]->m_kMoves[0], kTo);
    EXPECT_FLOAT_EQ(apkAgents[0]->m_fSpeed, 250.0f);
    EXPECT_EQ(apkActors[0]->GetStopPoint(), kTo);
    EXPECT_EQ(MoveActor(99, kFrom, kTo, 250.0f, 1), nullptr);

    SetAvatar(apkActors[1]);
    SetAvatarObjectID(4);
    EXPECT_EQ(MoveActor(4, kFrom, kTo, 250.0f, 1), apkActors[1]);
    EXPECT_TRUE(apkAgents[1]->m_kMoves.empty());
    apkActors[1]->SetCannotAct(1, true);
    EXPECT_EQ(MoveActor(4, kFrom, kTo, 250.0f, 1), apkActors[1]);
    EXPECT_EQ(apkAgents[1]->m_kMoves.size(), 1u);
    SetAvatar(nullptr);
    SetAvatarObjectID(static_cast<uint32_t>(-1));
}

// A server stop: an actor with a model walks to the position, which becomes its stop point; one without a model
// (the avatar here) stands there at once; an unknown id is no stop.
TEST_F(ActorPoolTest, ServerStopsWalkActorsToThePositionOrPlaceThemThere)
{
    CAppObjectBase* pkObject = CAppActorFactory::Create(Info(3, 1, 2), false);
    ASSERT_NE(pkObject, nullptr);
    auto* pkMonster = static_cast<CAppActorBase*>(pkObject);
    ASSERT_TRUE(pkMonster->HasModel());
    auto* pkAgent = new RecordingAgent(pkMonster->GetNode());
    pkMonster->SetMoveAgent(pkAgent);
    const NiVector3 kStop(120.0f, -60.0f, 0.0f);
    EXPECT_EQ(BreakActor(3, kStop), 1);
    ASSERT_EQ(pkAgent->m_kMoves.size(), 1u);
    EXPECT_EQ(pkAgent->m_kMoves[0], kStop);
    EXPECT_EQ(pkMonster->GetStopPoint(), kStop);

    CAppAvatarActor* pkAvatar = new CAppAvatarActor(8);
    Registry().Register(8, pkAvatar);
    const NiVector3 kAt(15.0f, 25.0f, 0.0f);
    EXPECT_EQ(BreakActor(8, kAt), 1);
    EXPECT_EQ(pkAvatar->GetStopPoint(), kAt);
    ASSERT_NE(pkAvatar->GetNode(), nullptr);
    EXPECT_EQ(pkAvatar->GetNode()->GetTranslate(), kAt);
    Registry().Unregister(8);
    delete pkAvatar;

    EXPECT_EQ(BreakActor(99, kStop), 0);
}

// Values past 1 step down by one; 0 and 1 read the trade state, and while trading the cancel goes out.
TEST_F(ActorPoolTest, TradeStatesResolveAndATradeUnderWayIsCancelled)
{
    const struct
    {
        int32_t m_iValue;
        int32_t m_iTradeState;
        bool m_bSent;
        int32_t m_iResult;
        int m_iCancels;
    } akCases[] = {
        {5, 3, true, 4, 0}, {-1, 3, true, -2, 0}, {0, 0, true, 0, 0},  {1, 1, true, 1, 0},
        {0, 4, true, 4, 0}, {0, 3, true, 1, 1},   {1, 3, false, 0, 1},
    };
    for (const auto& kCase : akCases)
    {
        m_kServices.m_iTradeState = kCase.m_iTradeState;
        m_kServices.m_bTradeCancelSent = kCase.m_bSent;
        m_kServices.m_iTradeCancels = 0;
        EXPECT_EQ(ResolveTradeState(kCase.m_iValue), kCase.m_iResult) << kCase.m_iValue << " " << kCase.m_iTradeState;
        EXPECT_EQ(m_kServices.m_iTradeCancels, kCase.m_iCancels) << kCase.m_iValue << " " << kCase.m_iTradeState;
    }
}

namespace
{
// An animation set of the ids 5, 7 and 9 whose manager knows sequences 5 and 9 only.
class NamedAnimation : public RecordingAnimation
{
public:
    std::vector<int32_t> GetSequenceIds() const override { return {5, 7, 9}; }
    const char* GetSequenceName(int32_t iSequence) const override
    {
        return iSequence == 5 ? "Walk" : iSequence == 9 ? "Run" : nullptr;
    }
};
} // namespace

TEST_F(ActorPoolTest, TheMainActorCarriesTheListenerPivotAndPublishesItsAnimations)
{
    CAppActorPool* pkPool = CAppActorPool::GetInstance();
    pkPool->SetMainActor(nullptr);
    CAppMonsterActor kBare(3);
    kBare.SetupAt(NiVector3(0.0f, 0.0f, 0.0f));
    pkPool->SetMainActor(&kBare); // no head, no "top": nothing changes
    EXPECT_EQ(pkPool->GetListenerPivot(), nullptr);

    CAppMonsterActor kMonster(4);
    kMonster.SetupAt(NiVector3(0.0f, 0.0f, 0.0f));
    NiNode* pkRoot = new NiNode(0);
    NiNode* pkHead = new NiNode(0);
    pkHead->SetName("head");
    pkRoot->AddChildNode(pkHead);
    kMonster.CreateModel(new CAppActorModelInstance(pkRoot, new NamedAnimation), nullptr);
    SetAvatar(&kMonster);
    pkPool->SetMainActor(&kMonster);
    NiRefPtr<NiNode> spPivot = pkPool->GetListenerPivot();
    NiNode* pkPivot = spPivot;
    ASSERT_NE(pkPivot, nullptr);
    EXPECT_EQ(pkPivot->GetParent(), pkHead);
    // Half a turn about the vertical: x and y point backwards, z stays.
    const NiMatrix3x3& kTurn = pkPivot->GetRotate();
    EXPECT_NEAR(kTurn.GetEntry(0, 0), -1.0f, 1e-6f);
    EXPECT_NEAR(kTurn.GetEntry(1, 1), -1.0f, 1e-6f);
    EXPECT_NEAR(kTurn.GetEntry(2, 2), 1.0f, 1e-6f);
    EXPECT_NEAR(kTurn.GetEntry(0, 1), 0.0f, 1e-6f);

    auto* pkList = static_cast<CAppStructListData*>(CAppDataRegistry::GetInstance()->Find("DID_MAINACTORANILIST"));
    ASSERT_NE(pkList, nullptr);
    ASSERT_EQ(pkList->GetCount(), 2u);
    const struct
    {
        uint32_t m_uiIndex;
        const char* m_pcName;
        uint32_t m_uiID;
    } akRows[] = {{0, "Walk", 5}, {2, "Run", 9}};
    for (uint32_t i = 0; i < 2; ++i)
    {
        const CAppStructData* pkRow = pkList->GetAt(i);
        ASSERT_NE(pkRow, nullptr);
        EXPECT_EQ(static_cast<CAppNumericData*>(pkRow->GetMember(0))->GetUInt(), akRows[i].m_uiIndex);
        EXPECT_STREQ(static_cast<CAppStringData*>(pkRow->GetMember(1))->GetText(), akRows[i].m_pcName);
        EXPECT_EQ(static_cast<CAppNumericData*>(pkRow->GetMember(2))->GetUInt(), akRows[i].m_uiID);
    }

    // A new main actor replaces the pivot; without an avatar the list empties when the world is cleared.
    pkPool->SetMainActor(&kMonster);
    EXPECT_NE(pkPool->GetListenerPivot(), pkPivot);
    EXPECT_EQ(pkHead->GetArrayCount(), 1u); // the old pivot left the head
    SetAvatar(nullptr);
    pkPool->Clear();
    EXPECT_EQ(pkList->GetCount(), 0u);
}

namespace
{
// The equipment answers of a test: what is known of every player, and the requests and put-ons it was asked for.
class RecordingEquipment : public CAppObjectEquipmentServicesAbsent
{
public:
    int32_t GetEquipmentKnowledge(uint32_t, int16_t) override { return m_iKnowledge; }
    void RequestEquipment(uint32_t uiSecondID, uint32_t uiObjectID) override
    {
        m_kCalls.push_back("request " + std::to_string(uiSecondID) + " " + std::to_string(uiObjectID));
    }
    void RequestWeaponSet(uint32_t, uint32_t uiObjectID, int16_t sSet) override
    {
        m_kCalls.push_back("set " + std::to_string(uiObjectID) + " " + std::to_string(sSet));
    }
    void PutOnStoredEquipment(uint32_t uiObjectID, int16_t) override
    {
        m_kCalls.push_back("put on " + std::to_string(uiObjectID));
    }
    int32_t m_iKnowledge = 0;
    std::vector<std::string> m_kCalls;
};

// Player bodies of a bare node for every record.
class PlayerBodies : public CAppObjectResourceServicesAbsent
{
public:
    NiRefPtr<NiNode> CloneActorModel(int32_t iType, uint16_t) override
    {
        return iType == obj_tbl_player ? NiRefPtr<NiNode>(new NiNode(0)) : NiRefPtr<NiNode>();
    }
};
} // namespace

// A pooled body taken for a player keeps its model when the player's look names the same class and sex, and is
// dressed as a new body is: its equipment asked for, or put on again when the manager holds it; the look's weapon
// set is shown.
TEST_F(ActorPoolTest, APooledBodyKeptForAPlayersLookIsDressedAsANewOne)
{
    RecordingEquipment kEquipment;
    CAppObjectEquipmentServices::Set(&kEquipment);
    PlayerBodies kBodies;
    CAppObjectResourceServices::Set(&kBodies);
    CAppUserActor* pkUser = CAppActorPool::GetInstance()->TakeUserActor(0, 0);
    ASSERT_NE(pkUser, nullptr);
    ASSERT_TRUE(pkUser->HasModel());
    pkUser->SetObjectID(6001);
    pkUser->SetSecondID(77);
    const struct
    {
        int32_t m_iKnowledge;
        int32_t m_iRequest;
        const char* m_pcCall;
    } akCases[] = {{0, 1, "request 77 6001"}, {1, 1, "set 6001 4"}, {2, 1, "put on 6001"}, {2, 0, nullptr}};
    for (const auto& kCase : akCases)
    {
        kEquipment.m_kCalls.clear();
        kEquipment.m_iKnowledge = kCase.m_iKnowledge;
        NiNode* pkBody = pkUser->GetModelRoot();
        ASSERT_TRUE(pkUser->ApplyClass(4, 0, 0, 0, kCase.m_iRequest));
        EXPECT_EQ(pkUser->GetModelRoot(), pkBody) << "the same body";
        EXPECT_EQ(kEquipment.m_kCalls,
                  kCase.m_pcCall ? std::vector<std::string>{kCase.m_pcCall} : std::vector<std::string>{})
            << kCase.m_iKnowledge;
        EXPECT_EQ(pkUser->GetWeaponSet(), 4);
        ASSERT_NE(pkUser->GetEquipAppearance(), nullptr);
        EXPECT_EQ(pkUser->GetEquipAppearance()->GetActiveWeaponSet(), 4);
    }
    delete pkUser;
    CAppObjectEquipmentServices::Set(nullptr);
    CAppObjectResourceServices::Set(nullptr);
}
