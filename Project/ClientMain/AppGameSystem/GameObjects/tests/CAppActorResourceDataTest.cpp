// The actor resource data manager on a generated installation: models written beside the data tables (the demo
// figure under each record's model name), loaded once, cloned for actors, their event tables generated or read,
// the player steps, the map monsters and the texture folder of a load.
#include "CAppActorResourceData.h"
#include "ActorModelFixtures.h"
#include "AppCharacterTables.h"
#include "CAppActorAnimManager.h"
#include "CAppDataTableManager.h"
#include "CAppObjectEffectServices.h"
#include "CAppSequenceEvent.h"
#include "DemoCharacter.h"
#include "FactoryFixture.h"
#include "NiNode.h"
#include "SceneFileWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

class ActorResourceDataTest : public FactoryFixture
{
protected:
    void TearDown() override
    {
        CAppActorResourceDataManager::DestroyInstance();
        CAppActorResourceDataManager::SetTextureQuality(1);
        CAppActorResourceDataManager::SetDeveloperLoad(false);
        FactoryFixture::TearDown();
    }

    static std::string Native(std::string kPath)
    {
        std::replace(kPath.begin(), kPath.end(), '\\', '/');
        return kPath;
    }
    static const CAppCharacterResRecord* Resource(int32_t iType, int32_t iRecord)
    {
        return ActorModelFixtures::Resource(iType, iRecord);
    }
    // The record's model folder, native.
    static std::string ModelFolder(int32_t iType, int32_t iRecord)
    {
        return ActorModelFixtures::ModelFolder(iType, iRecord);
    }
    // The demo figure as the record's model; extra children of the model root when given.
    static void WriteModel(int32_t iType, int32_t iRecord, const std::vector<const char*>& kExtraChildren = {})
    {
        ASSERT_TRUE(ActorModelFixtures::WriteActorModel(iType, iRecord, kExtraChildren));
    }
    static void WriteBytes(const std::string& kPath, const std::string& kBytes)
    {
        FILE* pkFile = std::fopen(kPath.c_str(), "wb");
        ASSERT_TRUE(pkFile) << kPath;
        std::fwrite(kBytes.data(), 1, kBytes.size(), pkFile);
        std::fclose(pkFile);
    }
    static std::string ReadBytes(const std::string& kPath)
    {
        std::string kBytes;
        if (FILE* pkFile = std::fopen(kPath.c_str(), "rb"))
        {
            char acBuffer[4096];
            size_t uiRead;
            while ((uiRead = std::fread(acBuffer, 1, sizeof(acBuffer), pkFile)) > 0)
                kBytes.append(acBuffer, uiRead);
            std::fclose(pkFile);
        }
        return kBytes;
    }
    static bool HasChild(NiNode* pkRoot, const char* pcName)
    {
        for (unsigned int i = 0; i < pkRoot->GetArrayCount(); i++)
        {
            if (pkRoot->GetAt(i) && pkRoot->GetAt(i)->GetName() == pcName)
                return true;
        }
        return false;
    }
};

TEST_F(ActorResourceDataTest, LoadsOnceGeneratesTheEventTableAndClonesForActors)
{
    WriteModel(1, 0);
    CAppActorResourceDataManager* pkManager = CAppActorResourceDataManager::GetInstance();
    CAppActorResourceData* pkFirst = pkManager->Load(1, 0);
    ASSERT_TRUE(pkFirst);
    EXPECT_EQ(pkManager->Find(1, 0), pkFirst);
    EXPECT_STREQ(pkFirst->GetModelRoot()->GetName().GetString(), Resource(1, 0)->m_acModel);
    // The missing table was generated from the animations ("walk" carries "foot") and saved beside the model,
    // without the sequences whose names the reader cannot take ("idle", "walk", "wave" are no action names), so
    // the next load reads the file back instead of refusing the model (below).
    const std::string kTable = ReadBytes(ModelFolder(1, 0) + "TextKeyEvent.xml");
    EXPECT_NE(kTable.find("encoding=\"euc-kr\""), std::string::npos);
    EXPECT_EQ(kTable.find("name=\"walk\""), std::string::npos);

    // A second load of the record gives null and keeps the first.
    EXPECT_EQ(pkManager->Load(1, 0), nullptr);
    EXPECT_EQ(pkManager->Find(1, 0), pkFirst);
    EXPECT_EQ(pkManager->Find(6, 0), nullptr);
    EXPECT_EQ(pkManager->Find(10, 0), nullptr);

    // The clones play on their own models and share the event table, which outlives the entry; an actor's model
    // instance takes its share along.
    std::unique_ptr<CAppActorResourceData> spClone = pkFirst->CloneForActor();
    std::unique_ptr<CAppActorResourceData> spActorClone = pkFirst->CloneForActor();
    ASSERT_TRUE(spClone);
    ASSERT_TRUE(spActorClone);
    EXPECT_NE(spClone->GetModelRoot(), pkFirst->GetModelRoot());
    EXPECT_EQ(spClone->GetEventTable(), pkFirst->GetEventTable());
    EXPECT_TRUE(spClone->HasSequence(1));
    std::unique_ptr<CAppActorAnimManager> spActorManager(spActorClone->DetachAnimManager());
    ASSERT_TRUE(spActorManager);
    spActorClone.reset();
    pkManager->ClearMonsterResources();
    EXPECT_EQ(pkManager->Find(1, 0), nullptr);
    ASSERT_NE(spClone->GetEventTable(), nullptr);
    EXPECT_NE(spClone->GetEventTable()->FindTextKey(2, "foot"), nullptr);
    ASSERT_NE(spActorManager->GetSequenceEvents(), nullptr);
    EXPECT_NE(spActorManager->GetSequenceEvents()->FindTextKey(2, "foot"), nullptr);
    EXPECT_TRUE(spClone->SetTargetSequence(1));
    spClone->GetAnimManager()->Update(0.0f);
    EXPECT_EQ(spClone->GetAnimManager()->GetCurrentId(), 1);

    // Loaded again, the model takes the saved table.
    EXPECT_NE(pkManager->Load(1, 0), nullptr);
    EXPECT_TRUE(ms_kBoxes.empty());
}

TEST_F(ActorResourceDataTest, BrokenTableFailsTheLoadAndIsLeftAlone)
{
    WriteModel(1, 0);
    const std::string kPath = ModelFolder(1, 0) + "TextKeyEvent.xml";
    for (const char* pcBroken : {"<sequence name=\"idle\"", "<sequence name=\"no_such\"/>"})
    {
        WriteBytes(kPath, pcBroken);
        ms_kBoxes.clear();
        EXPECT_EQ(CAppActorResourceDataManager::GetInstance()->Load(1, 0), nullptr) << pcBroken;
        EXPECT_EQ(ReadBytes(kPath), pcBroken);
        ASSERT_EQ(ms_kBoxes.size(), 1u);
        EXPECT_EQ(ms_kBoxes[0].first, "CAppActorResourceDataManager::GameLoad");
        EXPECT_EQ(ms_kBoxes[0].second, std::string(Resource(1, 0)->m_acModel) + ".kfm .. TextKeyEvent.xml .. Error");
    }
    // A record without a resource row: the "ERROR" box and null.
    ms_kBoxes.clear();
    EXPECT_EQ(CAppActorResourceDataManager::GetInstance()->Load(1, 999), nullptr);
    ASSERT_EQ(ms_kBoxes.size(), 1u);
    EXPECT_EQ(ms_kBoxes[0].second, "ERROR");
}

TEST_F(ActorResourceDataTest, PlayersLoseTheirFaceNode)
{
    CAppActorResourceDataManager* pkManager = CAppActorResourceDataManager::GetInstance();
    WriteModel(0, 0, {"face", "hmm_face"});
    NiNode* pkRoot = pkManager->Load(0, 0)->GetModelRoot();
    EXPECT_FALSE(HasChild(pkRoot, "face"));
    EXPECT_TRUE(HasChild(pkRoot, "hmm_face"));
    if (std::string(Resource(0, 1)->m_acModel) != Resource(0, 0)->m_acModel)
    {
        WriteModel(0, 1, {"hmm_face"});
        EXPECT_FALSE(HasChild(pkManager->Load(0, 1)->GetModelRoot(), "hmm_face"));
    }
    // Other types keep theirs.
    WriteModel(1, 0, {"face"});
    EXPECT_TRUE(HasChild(pkManager->Load(1, 0)->GetModelRoot(), "face"));
}

// The tool load (the developer and tool stages): every player not held is loaded from the same model and table
// files, keeping its face; a broken table fails without a box, while a missing resource row is still reported
// as in the game load.
TEST_F(ActorResourceDataTest, TheToolLoadKeepsFacesReportsAMissingRecordAndLoadsEveryPlayer)
{
    const int32_t iCount = CAppDataTableManager::GetInstance()->GetCharacterCount(0);
    ASSERT_GE(iCount, 2);
    for (int32_t i = 0; i < iCount; i++)
        WriteModel(0, i, {"face"});
    CAppActorResourceDataManager* pkManager = CAppActorResourceDataManager::GetInstance();
    // As the tool and developer states enter: tool loading on, then every player resource.
    pkManager->EnterToolLoad();
    for (int32_t i = 0; i < iCount; i++)
    {
        ASSERT_NE(pkManager->Find(0, i), nullptr) << i;
        EXPECT_TRUE(HasChild(pkManager->Find(0, i)->GetModelRoot(), "face")) << i;
    }
    EXPECT_TRUE(ms_kBoxes.empty());
    CAppActorResourceData* pkHeld = pkManager->Find(0, 1);
    pkManager->LoadAllPlayerResources();
    EXPECT_EQ(pkManager->Find(0, 1), pkHeld);

    WriteModel(1, 0);
    const std::string kPath = ModelFolder(1, 0) + "TextKeyEvent.xml";
    WriteBytes(kPath, "<sequence name=\"idle\"");
    EXPECT_EQ(pkManager->Load(1, 0), nullptr);
    EXPECT_EQ(ReadBytes(kPath), "<sequence name=\"idle\"");
    EXPECT_TRUE(ms_kBoxes.empty());
    EXPECT_EQ(pkManager->Load(1, 999), nullptr);
    ASSERT_EQ(ms_kBoxes.size(), 1u);
    EXPECT_EQ(ms_kBoxes[0].second, "ERROR");
}

TEST_F(ActorResourceDataTest, PlayerRecordsLoadInSteps)
{
    const int32_t iCount = CAppDataTableManager::GetInstance()->GetCharacterCount(0);
    ASSERT_GE(iCount, 3);
    for (int32_t i = 0; i < iCount; i++)
        WriteModel(0, i);
    CAppActorResourceDataManager* pkManager = CAppActorResourceDataManager::GetInstance();
    auto Held = [&]
    {
        int32_t iHeld = 0;
        for (int32_t i = 0; i < iCount; i++)
            iHeld += pkManager->Find(0, i) ? 1 : 0;
        return iHeld;
    };
    pkManager->LoadPlayerResourcesUpTo(2);
    EXPECT_TRUE(pkManager->Find(0, 0) && pkManager->Find(0, 1));
    EXPECT_EQ(Held(), 2);
    pkManager->LoadPlayerResourcesUpTo(-1);
    EXPECT_EQ(Held(), iCount);
    EXPECT_EQ(pkManager->GetPlayerProgress(), -1);
    CAppActorResourceData* pkFirst = pkManager->Find(0, 0);
    pkManager->LoadPlayerResourcesUpTo(iCount);
    EXPECT_EQ(pkManager->Find(0, 0), pkFirst);
}

TEST_F(ActorResourceDataTest, MapMonstersReplaceTheHeldOnes)
{
    WriteModel(1, 0);
    CAppActorResourceDataManager* pkManager = CAppActorResourceDataManager::GetInstance();
    ASSERT_TRUE(pkManager->Load(1, 0));
    const std::string kMap = m_kFolder.Path("Data/Map/Field/");
    std::filesystem::create_directories(kMap);
    const CAppCharacterRecord* pkMonster = CAppDataTableManager::GetInstance()->GetCharacterRecord(1, 1);
    ASSERT_TRUE(pkMonster);
    // The monster loads under the number its record starts with.
    const int32_t iLoaded = static_cast<uint16_t>(pkMonster->m_kHead.m_iNumber);
    WriteModel(1, iLoaded);
    WriteBytes(kMap + "MapMonData.xml", std::string("<?xml version=\"1.0\" ?><MapMonInfo MonCode=\"") +
                                            pkMonster->m_kHead.m_acCode +
                                            "\" /><Other MonCode=\"x\"/><MapMonInfo MonCode=\"nobody\" />");
    // The map's monster hands its resource record to the effect preloading; the unknown code hands nothing.
    struct PreloadServices : CAppObjectEffectServicesAbsent
    {
        void PreloadRecordEffects(const CAppCharacterResRecord* pkRecord) override { m_kRecords.push_back(pkRecord); }
        std::vector<const CAppCharacterResRecord*> m_kRecords;
    } kServices;
    CAppObjectEffectServices::Set(&kServices);
    pkManager->LoadMapMonsters(m_kFolder.ProgramPath("Data/Map/Field/").c_str());
    CAppObjectEffectServices::Set(nullptr);
    EXPECT_EQ(pkManager->Find(1, 0), nullptr);
    EXPECT_NE(pkManager->Find(1, iLoaded), nullptr);
    const CAppCharacterResRecord* pkResource =
        CAppDataTableManager::GetInstance()->FindCharacterResRecord(1, pkMonster->m_kHead.m_acCode);
    ASSERT_NE(pkResource, nullptr);
    EXPECT_EQ(kServices.m_kRecords, (std::vector<const CAppCharacterResRecord*>{pkResource}));

    // A map without the file still drops the monsters.
    pkManager->LoadMapMonsters(m_kFolder.ProgramPath("Data/Map/").c_str());
    EXPECT_EQ(pkManager->Find(1, iLoaded), nullptr);
}

TEST_F(ActorResourceDataTest, TextureFolderFollowsTheTypeAndQuality)
{
    const std::string kActor = g_pkAppPathManager->m_szActorPath;
    CAppActorResourceDataManager::SetTextureQuality(0);
    EXPECT_EQ(CAppActorResourceDataManager::TextureFolder(1), kActor + "Monster\\Textures_Low\\");
    CAppActorResourceDataManager::SetTextureQuality(1);
    EXPECT_EQ(CAppActorResourceDataManager::TextureFolder(3), kActor + "Pet\\Textures\\");
    for (int32_t iType : {2, 4, 5, 9})
        EXPECT_EQ(CAppActorResourceDataManager::TextureFolder(iType), kActor + "NPC\\Textures\\") << iType;
    for (int32_t iType : {0, 6, 7, 8, 10})
        EXPECT_EQ(CAppActorResourceDataManager::TextureFolder(iType), "") << iType;
}

TEST_F(ActorResourceDataTest, TheActorAnimationSetPlaysEveryClipUnderItsParsedIdWithItsEvents)
{
    ASSERT_TRUE(ActorModelFixtures::WriteActorAnimationSet(1, 0));
    const std::string kTable = ReadBytes(ModelFolder(1, 0) + "TextKeyEvent.xml");
    CAppActorResourceData* pkData = CAppActorResourceDataManager::GetInstance()->Load(1, 0);
    ASSERT_TRUE(pkData);
    for (const ActorModelFixtures::ActorActionClip& kClip : ActorModelFixtures::ActorActionClips())
    {
        SCOPED_TRACE(kClip.m_pcName);
        EXPECT_TRUE(pkData->HasSequence(kClip.m_iId));
        for (const auto& [pcKey, fTime] : kClip.m_kKeys)
        {
            const CAppTextKeyEventList* pkKey = pkData->GetEventTable()->FindTextKey(kClip.m_iId, pcKey);
            ASSERT_NE(pkKey, nullptr) << pcKey;
            EXPECT_FLOAT_EQ(pkKey->GetTime(), fTime) << pcKey;
        }
    }
    // The file ids are gone, the two keys at one time both kept, the event on the first attack's impact read.
    EXPECT_FALSE(pkData->HasSequence(5));
    EXPECT_EQ(pkData->GetEventTable()->FindTextKey(110, "impact01")->GetEventCount(), 1);
    EXPECT_EQ(pkData->GetEventTable()->FindTextKey(112, "impact01")->GetEventCount(), 0);
    for (const char* pcDummy : ActorModelFixtures::ActorDummyNames())
        EXPECT_NE(pkData->GetModelRoot()->FindObjectNamed(NiInternedString(pcDummy)), nullptr) << pcDummy;
    // A complete authored table is read, not rewritten.
    EXPECT_EQ(ReadBytes(ModelFolder(1, 0) + "TextKeyEvent.xml"), kTable);
}
