/*
 * Checks the developer panels that place actors by table type and record, write placed NPCs to a
 * text file, list a type's records and scale the avatar's items. A factory installed by the
 * fixture takes the place of the real one, notes each creation request and builds simple NPCs and
 * monsters that it adds to the actor manager. The panel is then checked from both ends: by the
 * requests it made and by the actors, text, list rows and scroll range that result. Tests that use
 * data items create the registries themselves and destroy the panel before the registries.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "AppCharacterTables.h"
#include "AppGameAccessors.h"
#include "AppObjectDefine.h"
#include "CAppActorFactory.h"
#include "CAppActorManager.h"
#include "CAppAvatarActor.h"
#include "CAppDataRegistry.h"
#include "CAppDataTableManager.h"
#include "CAppDevActorPanel.h"
#include "CAppDevActorSpawner.h"
#include "CAppDevItemPanel.h"
#include "CAppEquipAppearance.h"
#include "CAppMonsterActor.h"
#include "CAppNPCActor.h"
#include "CAppPathManager.h"
#include "CAppScalarData.h"
#include "CAppStructData.h"
#include "DevTestFiles.h"
#include "ItemTableTree.h"
#include "NiNode.h"
#include "UIListControl.h"
#include "UIScrollBar.h"

namespace
{
// Builds NPCs and monsters as the creation record says, with a resource record naming the model "npc<record>",
// and keeps every record it was asked for; players are recorded and refused.
class DevRecordingFactory : public CAppActorFactory
{
public:
    // Installs itself as the factory in use. As a fixture member it is in place before the test
    // body runs and is taken out only after TearDown, when the panel and the actor manager are
    // gone.
    DevRecordingFactory() { CAppActorFactory::SetFactory(this); }
    ~DevRecordingFactory() override { CAppActorFactory::SetFactory(nullptr); }

    CAppObjectBase* MakeActor(const CreateInfo& kInfo, bool) override
    {
        // Noted before the type is looked at, so refused requests can be checked too.
        m_kInfos.push_back(kInfo);
        CAppObjectBase* pkObject = nullptr;
        if (CAppDevActorPanel::IsNPCType(kInfo.m_iTableType))
        {
            auto* pkNpc = new CAppNPCActor(kInfo.m_uiObjectID, kInfo.m_iTableType);
            // The NPC gets a plain pointer to this record. Holding it by unique_ptr keeps its
            // address fixed while the vector grows, and the factory outlives the actor manager.
            m_kResources.push_back(std::make_unique<CAppCharacterResRecord>());
            std::snprintf(m_kResources.back()->m_acModel, sizeof(m_kResources.back()->m_acModel), "npc%u",
                          static_cast<unsigned>(kInfo.m_usTableRecord));
            pkNpc->SetCharacterResRecord(m_kResources.back().get());
            pkObject = pkNpc;
        }
        else if (kInfo.m_iTableType == obj_tbl_monster)
            pkObject = new CAppMonsterActor(kInfo.m_uiObjectID);
        // Players and other types that are neither NPC nor monster end here, after their request
        // was noted.
        if (!pkObject)
            return nullptr;
        // The record and position are set before the manager gets the actor, so it is complete
        // from the moment it can be found there.
        pkObject->SetTableRecord(kInfo.m_usTableRecord);
        pkObject->SetupAt(PositionOf(kInfo));
        CAppActorManager* pkManager = CAppActorManager::GetInstance();
        const bool bAdded = pkObject->GetObjectTableType() == obj_tbl_monster ? pkManager->AddMonster(pkObject)
                                                                              : pkManager->AddNpc(pkObject);
        // An actor the manager did not take still belongs to this method and would leak without
        // the delete.
        if (!bAdded)
        {
            delete pkObject;
            return nullptr;
        }
        return pkObject;
    }

    // Copies of the requests in call order, refused ones included.
    std::vector<CreateInfo> m_kInfos;
    std::vector<std::unique_ptr<CAppCharacterResRecord>> m_kResources;
};

class CAppDevActorPanelTest : public DevFileTest
{
protected:
    // The panel goes before the manager whose actors it placed. Both go while the factory member
    // still holds the resource records its NPCs point to.
    void TearDown() override
    {
        CAppDevActorPanel::DestroyInstance();
        CAppActorManager::DestroyInstance();
        DevFileTest::TearDown();
    }
    // SpawnAt works on the panel's current type and record, so both are set first and stay
    // selected afterwards. Only x varies; y and z are fixed at 2 and 3, which the NPC file test
    // expects in its text. Returns null when the factory refuses.
    static CAppObjectBase* Spawn(int32_t iType, int32_t iRecord, float fX)
    {
        CAppDevActorPanel* pkPanel = CAppDevActorPanel::GetInstance();
        pkPanel->SetObjectType(iType);
        pkPanel->SelectRecord(iRecord);
        return pkPanel->SpawnAt(fX, 2.0f, 3.0f);
    }

    DevRecordingFactory m_kFactory;
};
} // namespace

// Ids count down through negative numbers and are compared as unsigned: -2 is 4294967294, then
// come -3 and -4. Player record 7 is requested as record 2 with sex 1, while record 3 passes
// unchanged with sex 0.
TEST_F(CAppDevActorPanelTest, SpawnsUnderFallingIdsAndMapsHighPlayerRecordsToTheSecondAppearance)
{
    CAppDevActorPanel* pkPanel = CAppDevActorPanel::GetInstance();
    EXPECT_EQ(pkPanel->SpawnAt(0.0f, 0.0f, 0.0f), nullptr) << "no record selected";
    EXPECT_TRUE(m_kFactory.m_kInfos.empty());

    Spawn(obj_tbl_player, 7, 1.0f);
    Spawn(obj_tbl_player, 3, 1.0f);
    ASSERT_EQ(m_kFactory.m_kInfos.size(), 2u);
    EXPECT_EQ(m_kFactory.m_kInfos[0].m_uiObjectID, static_cast<uint32_t>(-2));
    EXPECT_EQ(m_kFactory.m_kInfos[0].m_usTableRecord, 2);
    EXPECT_EQ(m_kFactory.m_kInfos[0].m_iSex, 1) << "record 7 is record 2's second appearance";
    EXPECT_EQ(m_kFactory.m_kInfos[1].m_uiObjectID, static_cast<uint32_t>(-3));
    EXPECT_EQ(m_kFactory.m_kInfos[1].m_usTableRecord, 3);
    EXPECT_EQ(m_kFactory.m_kInfos[1].m_iSex, 0);
    EXPECT_EQ(pkPanel->GetRecord(), 3) << "the selection itself is kept";

    // A monster record is taken as it stands; the refused creation still used up its id.
    CAppObjectBase* pkMonster = Spawn(obj_tbl_monster, 7, 5.0f);
    ASSERT_NE(pkMonster, nullptr);
    // The two refused players took -2 and -3, so the monster gets -4.
    EXPECT_EQ(pkMonster->GetObjectID(), static_cast<uint32_t>(-4));
    EXPECT_EQ(pkMonster->GetTableRecord(), 7);
    EXPECT_EQ(pkPanel->GetLastObjectID(), -4);

    // A refused type must leave the current one in place, here still the monster type from the
    // last spawn.
    EXPECT_FALSE(pkPanel->SetObjectType(10));
    EXPECT_FALSE(pkPanel->SetObjectType(-1));
    EXPECT_EQ(pkPanel->GetObjectType(), obj_tbl_monster);
}

TEST_F(CAppDevActorPanelTest, NPCFileListsThePlacedNPCsNewestFirstWithCRLF)
{
    CAppDevActorPanel* pkPanel = CAppDevActorPanel::GetInstance();
    const std::string kEmpty = PathOf("empty.txt");
    ASSERT_TRUE(pkPanel->WriteNPCBatchFile(kEmpty.c_str()));
    EXPECT_TRUE(std::filesystem::exists(kEmpty));
    EXPECT_EQ(Read(kEmpty), "") << "a panel that placed nothing writes an empty file";

    // Four actors are placed with records 1, 4, 2 and 3. The monster is there to be left out of
    // the file, so the NPC sections are expected in the order npc3, npc2, npc1.
    ASSERT_NE(Spawn(obj_tbl_merchant, 1, 10.0f), nullptr);
    ASSERT_NE(Spawn(obj_tbl_monster, 4, 11.0f), nullptr);
    CAppObjectBase* pkGuard = Spawn(obj_tbl_guard, 2, 12.0f);
    ASSERT_NE(pkGuard, nullptr);
    CAppObjectBase* pkCitizen = Spawn(obj_tbl_citizen, 3, 13.5f);
    ASSERT_NE(pkCitizen, nullptr);
    EXPECT_TRUE(pkPanel->IsNPCTable());
    EXPECT_TRUE(pkPanel->IsSpawned());
    // IsSpawned answers for the selected record: the citizen's record 3 has been placed, 9 has
    // not.
    pkPanel->SelectRecord(9);
    EXPECT_FALSE(pkPanel->IsSpawned());

    // A quarter turn about the vertical axis.
    NiMatrix3x3 kTurn;
    // Pi/2 in radians here should appear as about 90 in the file, which holds degrees.
    kTurn.MakeZRotation(static_cast<float>(M_PI / 2.0));
    pkCitizen->GetNode()->SetRotate(kTurn);

    const std::string kPath = PathOf("npc.txt");
    ASSERT_TRUE(pkPanel->WriteNPCBatchFile(kPath.c_str()));
    const std::string kText = Read(kPath);
    // "npc3" is the model name the factory made from record 3. The text stops before the angle,
    // because that value has been through a float matrix and is compared with a tolerance instead
    // of as text.
    const std::string kCitizenSection = "[npc3]\r\nkind = CITIZEN\r\ncontents = npc3\r\nwidth = 50\r\nheight = 50\r\n"
                                        "length = 50\r\npos.x = 13.500000\r\npos.y = 2.000000\r\npos.z = 3.000000\r\n"
                                        "rot.z = ";
    // Must be an ASSERT: the next line reads the angle at this offset, which is only valid when
    // the text really starts this way.
    ASSERT_EQ(kText.compare(0, kCitizenSection.size(), kCitizenSection), 0) << kText;
    EXPECT_NEAR(std::strtod(kText.c_str() + kCitizenSection.size(), nullptr), 90.0, 1e-3);
    const size_t uiGuard = kText.find("[npc2]\r\nkind = GUARD\r\n");
    const size_t uiMerchant = kText.find("[npc1]\r\nkind = MERCHANT\r\n");
    ASSERT_NE(uiGuard, std::string::npos);
    ASSERT_NE(uiMerchant, std::string::npos);
    EXPECT_LT(uiGuard, uiMerchant) << "newest first";
    // "[npc1]" and its line end take 8 characters, so a search from 10 on begins inside the
    // merchant's own "kind" and can only meet a later one.
    EXPECT_EQ(kText.find("kind = ", uiMerchant + 10), std::string::npos) << "the monster has no section";
    EXPECT_TRUE(
        kText.ends_with("[npc1]\r\nkind = MERCHANT\r\ncontents = npc1\r\nwidth = 50\r\nheight = 50\r\nlength = 50\r\n"
                        "pos.x = 10.000000\r\npos.y = 2.000000\r\npos.z = 3.000000\r\nrot.z = 0.000000\r\n\r\n"))
        << "the first one last; sections end in a blank line";
    // Every line feed has its carriage return.
    for (size_t i = 0; i < kText.size(); ++i)
    {
        if (kText[i] == '\n')
        {
            ASSERT_TRUE(i > 0 && kText[i - 1] == '\r') << "at " << i;
        }
    }

    // A removed NPC is skipped; its id is not handed out again.
    CAppActorManager::GetInstance()->RemoveActor(pkGuard);
    EXPECT_EQ(pkPanel->FormatNPCBatch().find("[npc2]"), std::string::npos);
    // The folder "missing" does not exist, and the panel must fail instead of creating it.
    EXPECT_FALSE(pkPanel->WriteNPCBatchFile(PathOf("missing/npc.txt").c_str()));

    // A second save replaces the file whole and leaves no temporary; one that cannot take the file's place (a
    // folder of that name) fails and leaves the folder and no temporary either.
    ASSERT_TRUE(pkPanel->WriteNPCBatchFile(kPath.c_str()));
    EXPECT_EQ(Read(kPath), pkPanel->FormatNPCBatch());
    EXPECT_FALSE(std::filesystem::exists(kPath + ".new"));
    const std::string kFolder = PathOf("taken");
    // The inner folder gives "taken" some content, so the check after the failed save also shows
    // that nothing inside was lost.
    std::filesystem::create_directories(kFolder + "/inside");
    EXPECT_FALSE(pkPanel->WriteNPCBatchFile(kFolder.c_str()));
    EXPECT_TRUE(std::filesystem::is_directory(kFolder + "/inside"));
    EXPECT_FALSE(std::filesystem::exists(kFolder + ".new"));
}

TEST_F(CAppDevActorPanelTest, ItemScaleScalesTheAvatarsAttachedItems)
{
    CreateDataRegistries();
    auto* pkAvatar = new CAppAvatarActor(1);
    // Makes this actor the current avatar, which is how the item panel reaches it; the panel is
    // never handed the actor itself.
    SetAvatar(pkAvatar);
    pkAvatar->SetupAt(NiVector3(0.0f, 0.0f, 0.0f));
    ASSERT_TRUE(CAppDevActorSpawner::GiveDemoModel(pkAvatar));
    CAppEquipAppearance* pkLook = pkAvatar->GetEquipAppearance();
    ASSERT_NE(pkLook, nullptr);
    ASSERT_NE(pkLook->GetPartNode(CAppEquipAppearance::NODE_R_HAND), nullptr);

    CAppFloatData* pkScale = CAppDevItemPanel::GetInstance()->GetItemScaleItem();
    ASSERT_NE(pkScale, nullptr);
    EXPECT_FLOAT_EQ(pkScale->GetFloat(), 1.0f);
    // The item is set through its integer form, so the float goes in as its bit pattern: 0.5f is
    // 0x3F000000. Passing a plain number would store a quite different float.
    pkScale->SetIntValue(CAppNumericData::FloatBits(0.5f));
    // The three attached item nodes follow the scale as soon as the value is set, with no further
    // call; the upper body node must keep 1.0.
    for (int32_t iNode :
         {CAppEquipAppearance::NODE_R_HAND, CAppEquipAppearance::NODE_SHIELD, CAppEquipAppearance::NODE_CARIAD})
        EXPECT_FLOAT_EQ(pkLook->GetPartNode(iNode)->GetScale(), 0.5f) << iNode;
    EXPECT_FLOAT_EQ(pkLook->GetPartNode(CAppEquipAppearance::NODE_UPPER)->GetScale(), 1.0f) << "armour is not scaled";

    CAppDevItemPanel::DestroyInstance();
    EXPECT_EQ(CAppDataRegistry::GetInstance()->Find(CAppDevItemPanel::ITEM_SCALE_NAME), nullptr);
    // The global avatar pointer is cleared before the delete so that it never points to a freed
    // actor.
    SetAvatar(nullptr);
    delete pkAvatar;
    DestroyDataRegistries();
}

TEST_F(CAppDevActorPanelTest, TheListShowsTheTypesRecordsRedWithoutTheirModel)
{
    CreateDataRegistries();
    {
        // The inner block ends the table tree's life before the registries are destroyed; the
        // panel is destroyed inside it, while the tables are still loaded.
        ItemTableTree kTables(m_kFolder.string());
        ASSERT_TRUE(kTables.IsLoaded());
        CAppDataTableManager* pkTables = CAppDataTableManager::GetInstance();
        ASSERT_TRUE(pkTables->LoadCharacterResTables());
        const int32_t iCount = pkTables->GetCharacterResCount(obj_tbl_guard);
        // At least three records, so that row 1 has a red neighbour on both sides.
        ASSERT_GT(iCount, 2);
        // Record 1's model "<guard folder><model>\<model>.kfm" exists.
        const CAppCharacterResRecord* pkRes = pkTables->GetCharacterResRecord(obj_tbl_guard, 1);
        ASSERT_NE(pkRes, nullptr);
        // The fixed array may be filled to its last character with no terminator, so the length is
        // bounded by its size.
        const std::string kModel(pkRes->m_acModel, strnlen(pkRes->m_acModel, sizeof(pkRes->m_acModel)));
        std::string kFolder = g_pkAppPathManager->GetResourcePath(obj_tbl_guard);
        // The path may come with backslashes, which std::filesystem treats as ordinary characters
        // on systems other than Windows.
        std::replace(kFolder.begin(), kFolder.end(), '\\', '/');
        std::filesystem::create_directories(std::filesystem::path(kFolder) / kModel);
        // The content is no real model; the row turns white because a file of this name exists.
        std::ofstream(std::filesystem::path(kFolder) / kModel / (kModel + ".kfm")) << "kfm";

        CAppDevActorPanel* pkPanel = CAppDevActorPanel::GetInstance();
        // Without a finder there are no controls, and the list item must still be made and filled.
        pkPanel->SetUIFinder(nullptr);
        ASSERT_NE(pkPanel->GetList(), nullptr);
        EXPECT_EQ(CAppDataRegistry::GetInstance()->Find(CAppDevActorPanel::LIST_NAME), pkPanel->GetList());
        ASSERT_TRUE(pkPanel->SetObjectType(obj_tbl_guard));
        const CAppStructListData* pkList = pkPanel->GetList();
        ASSERT_EQ(pkList->GetCount(), iCount);
        for (int32_t i = 0; i < iCount; ++i)
        {
            // A row holds the record index, then two texts. Both texts carry the colour: white for
            // row 1, whose model file was made above, red for the rest.
            const CAppStructData* pkRow = pkList->GetAt(static_cast<uint32_t>(i));
            EXPECT_EQ(static_cast<const CAppUIntData*>(pkRow->GetMember(0))->GetUInt(), static_cast<uint32_t>(i));
            const auto* pkCode = static_cast<const CAppStringData*>(pkRow->GetMember(1));
            const CAppCharacterResRecord* pkRecord = pkTables->GetCharacterResRecord(obj_tbl_guard, uint16_t(i));
            EXPECT_EQ(std::string(pkCode->GetText()),
                      std::string(pkRecord->m_kHead.m_acCode,
                                  strnlen(pkRecord->m_kHead.m_acCode, sizeof(pkRecord->m_kHead.m_acCode))));
            const NiColorA kExpected = i == 1 ? NiColorA(1, 1, 1, 1) : NiColorA(1, 0, 0, 1);
            EXPECT_EQ(pkCode->m_kColor, kExpected) << i;
            EXPECT_EQ(static_cast<const CAppStringData*>(pkRow->GetMember(2))->m_kColor, kExpected) << i;
        }
        EXPECT_FALSE(pkPanel->SetObjectType(10));
        EXPECT_EQ(pkPanel->GetList()->GetCount(), iCount) << "a refused type keeps the list";
        CAppDevActorPanel::DestroyInstance();
        EXPECT_EQ(CAppDataRegistry::GetInstance()->Find(CAppDevActorPanel::LIST_NAME), nullptr);
        EXPECT_EQ(CAppDataRegistry::GetInstance()->Find(CAppDevActorPanel::RANGE_NAME), nullptr);
    }
    DestroyDataRegistries();
}

// The panel's scroll bar, bound to the range item, takes the record count less the list control's visible rows
// whenever the list is refreshed: it never scrolls past the last row, and a list shorter than the control does not
// scroll at all.
TEST_F(CAppDevActorPanelTest, TheScrollBarTakesTheRangeLessTheVisibleRows)
{
    CreateDataRegistries();
    {
        ItemTableTree kTables(m_kFolder.string());
        ASSERT_TRUE(kTables.IsLoaded());
        CAppDataTableManager* pkTables = CAppDataTableManager::GetInstance();
        ASSERT_TRUE(pkTables->LoadCharacterResTables());
        const int32_t iCount = pkTables->GetCharacterResCount(obj_tbl_guard);
        ASSERT_GT(iCount, 2);

        CAppDevActorPanel* pkPanel = CAppDevActorPanel::GetInstance();
        NiRefPtr<UIListControl> spList = new UIListControl;
        // The references are held here for the whole test, and the finder below captures them by
        // reference, so it gives whatever they hold at the time of the call.
        NiRefPtr<UIScrollBar> spBar = new UIScrollBar;
        ASSERT_TRUE(spBar->SetScrollDataLink(CAppDevActorPanel::RANGE_NAME, eUINT));
        pkPanel->SetUIFinder(
            [&](const char* pcName) -> UIObjectBase*
            {
                if (std::strcmp(pcName, CAppDevActorPanel::LIST_CONTROL_NAME) == 0)
                    return spList;
                if (std::strcmp(pcName, CAppDevActorPanel::SCROLL_BAR_NAME) == 0)
                    return spBar;
                return nullptr;
            });
        // With 5 records the cases expect maximums of 3, 0 and 4. The second would be 5 - 8 = -3
        // and must stop at 0; the third shows that the bar recovers from that.
        const struct
        {
            int32_t iRows;
            double dMax;
        } akCases[] = {{2, double(iCount - 2)}, {iCount + 3, 0.0}, {1, double(iCount - 1)}};
        for (const auto& kCase : akCases)
        {
            // The row count is set first because SetObjectType is what refreshes the list.
            // Choosing the same type again must refresh it too, or the second case would keep the
            // first one's maximum.
            spList->SetRowCount(kCase.iRows);
            ASSERT_TRUE(pkPanel->SetObjectType(obj_tbl_guard));
            EXPECT_EQ(spBar->GetMin(), 0.0) << kCase.iRows;
            EXPECT_EQ(spBar->GetMax(), kCase.dMax) << kCase.iRows;
            EXPECT_EQ(spBar->GetStep(), 1.0) << kCase.iRows;
        }
        // The bar is linked to the panel's range item, so the test lets go of both controls before
        // the panel and its items are destroyed.
        spBar = nullptr;
        spList = nullptr;
        CAppDevActorPanel::DestroyInstance();
    }
    DestroyDataRegistries();
}
