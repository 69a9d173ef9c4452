// The fishing system's shared visuals: models cloned from the item folder, one line and one float per actor under
// the scene's "FishingRoot", and everything gone when it is cleared; without a scene nothing is shown.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "CAppDataRegistry.h"
#include "CAppFishingLine.h"
#include "CAppFishingSystem.h"
#include "CAppPathManager.h"
#include "CAppSceneBase.h"
#include "CAppSceneManager.h"
#include "CAppWorldLight.h"
#include "NiGeometryData.h"
#include "NiLines.h"
#include "NiNode.h"
#include "NiObjectStream.h"
#include "TestFolder.h"

namespace
{
// A scene whose effect group holds "FishingRoot", as a loaded scene has it.
class FishingScene : public CAppSceneBase
{
public:
    FishingScene()
    {
        NiRefPtr<NiNode> spEffects = new NiNode;
        m_spRoot = new NiNode;
        m_spRoot->SetName("FishingRoot");
        spEffects->AddChildNode(m_spRoot);
        AddGroupNode(GROUP_EFFECT, spEffects);
    }
    NiRefPtr<NiNode> m_spRoot;
};

class CAppFishingSystemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CreateDataRegistries();
        CAppPathManager::Create();
        std::strcpy(g_pkAppPathManager->m_szItemPath, (m_kFolder.ProgramPath() + "\\").c_str());
    }
    void TearDown() override
    {
        CAppFishingSystem::DestroyInstance();
        CAppSceneManager::DestroyInstance();
        CAppWorldLight::DestroyInstance();
        CAppPathManager::Destroy();
        DestroyDataRegistries();
    }
    void WriteModel(const char* pcFile, const char* pcName)
    {
        NiRefPtr<NiNode> spModel = new NiNode;
        spModel->SetName(pcName);
        NiNode* pkHook = new NiNode;
        pkHook->SetName("Dummy01");
        spModel->AddChildNode(pkHook);
        NiObjectStream kStream;
        kStream.InsertTopObject(spModel);
        m_kFolder.WriteFile(std::string("item_not/") + pcFile, "");
        ASSERT_TRUE(kStream.Save(m_kFolder.Path(std::string("item_not/") + pcFile).c_str()));
    }
    FishingScene* MakeScene()
    {
        auto* pkScene = new FishingScene;
        CAppSceneManager::GetInstance()->SetScene(pkScene);
        return pkScene;
    }
    static NiVector3 End(CAppFishingLine* pkLine, int i)
    {
        return pkLine->GetGeometry()->GetModelData()->GetVertices()[i];
    }

    TestFolder m_kFolder;
};

TEST_F(CAppFishingSystemTest, ModelsThatLoadAreClonedFreshAndMissingOnesGiveNothing)
{
    WriteModel("fishing_float.nif", "float");
    WriteModel("fishing_fish.nif", "fish");
    CAppFishingSystem* pkFishing = CAppFishingSystem::GetInstance();
    NiRefPtr<NiAVObject> spFirst = pkFishing->CloneFloatModel();
    NiRefPtr<NiAVObject> spSecond = pkFishing->CloneFloatModel();
    ASSERT_NE(spFirst.Get(), nullptr);
    ASSERT_NE(spSecond.Get(), nullptr);
    EXPECT_NE(spFirst.Get(), spSecond.Get());
    EXPECT_STREQ(spFirst->GetName(), "float");
    EXPECT_NE(NiCastTo<NiNode>(spFirst.Get())->FindObjectNamed("Dummy01"), nullptr);
    EXPECT_NE(pkFishing->CloneFishModel().Get(), nullptr);
    EXPECT_EQ(pkFishing->CloneFloatPullModel().Get(), nullptr);
    EXPECT_EQ(pkFishing->CloneBoxModel().Get(), nullptr);
    EXPECT_EQ(pkFishing->CloneModel(CAppFishingSystem::MODEL_COUNT).Get(), nullptr);
}

TEST_F(CAppFishingSystemTest, EachActorHasOneLineAndOneFloatUnderTheFishingRootUntilCleared)
{
    CAppFishingSystem* pkFishing = CAppFishingSystem::GetInstance();
    NiRefPtr<NiNode> spFloat = new NiNode;
    // Without a scene nothing is shown.
    EXPECT_EQ(pkFishing->CreateLine(7, NiVector3(0, 0, 0), NiVector3(1, 0, 0)), nullptr);
    EXPECT_EQ(pkFishing->AttachFloat(7, spFloat, 1.0f, 2.0f, 3.0f), nullptr);
    EXPECT_EQ(spFloat->GetParent(), nullptr);

    FishingScene* pkScene = MakeScene();
    NiNode* pkRoot = pkScene->m_spRoot;
    CAppFishingLine* pkLine = pkFishing->CreateLine(7, NiVector3(0, 0, 100), NiVector3(500, 0, 0));
    ASSERT_NE(pkLine, nullptr);
    EXPECT_EQ(pkLine->GetGeometry()->GetParent(), pkRoot);
    // The same actor's line is the one it has; moving it replaces both ends.
    EXPECT_EQ(pkFishing->CreateLine(7, NiVector3(9, 9, 9), NiVector3(9, 9, 9)), pkLine);
    pkLine->SetEnds(NiVector3(0, 0, 120), NiVector3(500, 10, -100));
    EXPECT_EQ(End(pkLine, 0).z, 120.0f);
    EXPECT_EQ(End(pkLine, 1).y, 10.0f);
    CAppFishingLine* pkOther = pkFishing->CreateLine(8, NiVector3(0, 0, 0), NiVector3(1, 0, 0));
    ASSERT_NE(pkOther, pkLine);

    // A new float of an actor replaces its old one.
    ASSERT_EQ(pkFishing->AttachFloat(7, spFloat, 1.0f, 2.0f, 3.0f), spFloat.Get());
    EXPECT_EQ(spFloat->GetParent(), pkRoot);
    EXPECT_EQ(spFloat->GetTranslate().y, 2.0f);
    NiRefPtr<NiNode> spPulled = new NiNode;
    pkFishing->AttachFloat(7, spPulled, 4.0f, 5.0f, 6.0f);
    EXPECT_EQ(spFloat->GetParent(), nullptr);
    EXPECT_EQ(pkFishing->FindFloat(7), spPulled.Get());
    // Without water the floats stay where they are.
    pkFishing->UpdateFloats(1.0f);
    EXPECT_EQ(spPulled->GetTranslate().z, 6.0f);

    NiRefPtr<NiLines> spGeometry = pkLine->GetGeometry();
    pkFishing->DeleteLine(7);
    EXPECT_EQ(spGeometry->GetParent(), nullptr);
    EXPECT_EQ(pkFishing->FindLine(7), nullptr);
    pkFishing->RemoveFloat(7);
    EXPECT_EQ(spPulled->GetParent(), nullptr);

    pkFishing->SetFishing(true);
    NiRefPtr<NiLines> spOther = pkOther->GetGeometry();
    pkFishing->AttachFloat(8, spFloat, 0.0f, 0.0f, 0.0f);
    pkFishing->Clear();
    EXPECT_FALSE(pkFishing->IsFishing());
    EXPECT_EQ(spOther->GetParent(), nullptr);
    EXPECT_EQ(spFloat->GetParent(), nullptr);
    EXPECT_EQ(pkRoot->GetChildCount(), 0u);
}
} // namespace
