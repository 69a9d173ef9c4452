// The client links answer the actors' fishing steps with the fishing system: one line per actor that the rod moves,
// the line and float gone when asked, the local flag, and everything cleared with the scene's fishing reset.
#include <cstring>
#include <filesystem>

#include <gtest/gtest.h>

#include "CAppClientObjectFishingLinks.h"
#include "CAppClientSceneLinks.h"
#include "CAppDataRegistry.h"
#include "CAppFishingLine.h"
#include "CAppFishingSystem.h"
#include "CAppPathManager.h"
#include "CAppSceneBase.h"
#include "CAppSceneManager.h"
#include "CAppWorldLight.h"
#include "EffectFixtures.h"
#include "NiGeometryData.h"
#include "NiLines.h"
#include "NiNode.h"
#include "TestFolder.h"

namespace
{
class FishingRootScene : public CAppSceneBase
{
public:
    FishingRootScene()
    {
        NiRefPtr<NiNode> spEffects = new NiNode;
        m_spRoot = new NiNode;
        m_spRoot->SetName("FishingRoot");
        spEffects->AddChildNode(m_spRoot);
        AddGroupNode(GROUP_EFFECT, spEffects);
    }
    NiRefPtr<NiNode> m_spRoot;
};

TEST(ClientFishingLinksTest, TheRodMovesOneLinePerActorUntilItIsRemovedOrTheSceneResetsFishing)
{
    CreateDataRegistries();
    auto* pkScene = new FishingRootScene;
    CAppSceneManager::GetInstance()->SetScene(pkScene);
    CAppClientSceneLinks kLinks;
    CAppClientObjectFishingLinks kFishing;
    EXPECT_FALSE(kFishing.IsFishingActive());

    kFishing.SetFishingLine(5, NiVector3(0, 0, 100), NiVector3(300, 0, 0));
    kFishing.SetFishingLine(5, NiVector3(0, 0, 100), NiVector3(300, 0, -100));
    kFishing.SetFishingLine(6, NiVector3(0, 0, 0), NiVector3(1, 0, 0));
    CAppFishingSystem* pkFishing = CAppFishingSystem::GetInstancePointer();
    ASSERT_NE(pkFishing, nullptr);
    CAppFishingLine* pkLine = pkFishing->FindLine(5);
    ASSERT_NE(pkLine, nullptr);
    EXPECT_EQ(pkLine->GetGeometry()->GetModelData()->GetVertices()[1].z, -100.0f);
    EXPECT_EQ(pkScene->m_spRoot->GetChildCount(), 2u);
    // Without the fishing models there is no float and no catch to show.
    EXPECT_EQ(kFishing.CreateFishingFloat(0, 5, NiVector3(300, 0, 0)), nullptr);
    EXPECT_EQ(kFishing.LoadFishingCatch(0).Get(), nullptr);

    kFishing.RemoveFishingLine(5);
    EXPECT_EQ(pkFishing->FindLine(5), nullptr);
    EXPECT_EQ(pkScene->m_spRoot->GetChildCount(), 1u);
    pkFishing->SetFishing(true);
    EXPECT_TRUE(kFishing.IsFishingActive());
    kLinks.ResetFishing();
    EXPECT_FALSE(kFishing.IsFishingActive());
    EXPECT_EQ(pkScene->m_spRoot->GetChildCount(), 0u);

    CAppFishingSystem::DestroyInstance();
    CAppSceneManager::DestroyInstance();
    CAppWorldLight::DestroyInstance();
    DestroyDataRegistries();
}

// The installation's generator writes the five fishing models, the fishing splashes and the player's gun shot, so
// the floats, the hauled line's hook and the catches show in the demo.
TEST(ClientFishingLinksTest, TheGeneratedDataGivesFloatsWithTheirHookAndEveryCatch)
{
    TestFolder kFolder;
    ASSERT_TRUE(EffectFixtures::WriteEffectFolder(kFolder.Path("Data")));
    for (const char* pcEffect : {"fishing_start.nif", "fishing_end.nif", "Proj_Cariad_Fly.nif", "Proj_Cariad_Cast.nif",
                                 "Proj_Cariad_Damage.nif"})
        EXPECT_TRUE(std::filesystem::exists(kFolder.Path(std::string("Data/Effect/") + pcEffect))) << pcEffect;

    CreateDataRegistries();
    CAppPathManager::Create();
    std::strcpy(g_pkAppPathManager->m_szItemPath, (kFolder.ProgramPath("Data/Actor/User/Item") + "\\").c_str());
    auto* pkScene = new FishingRootScene;
    CAppSceneManager::GetInstance()->SetScene(pkScene);
    CAppClientObjectFishingLinks kFishing;
    for (int32_t iKind : {0, 1})
    {
        NiNode* pkFloat = kFishing.CreateFishingFloat(iKind, 5, NiVector3(300.0f, 0.0f, -5.0f));
        ASSERT_NE(pkFloat, nullptr) << iKind;
        EXPECT_EQ(pkFloat->GetParent(), pkScene->m_spRoot.Get());
        EXPECT_EQ(pkFloat->GetTranslate(), NiVector3(300.0f, 0.0f, -5.0f));
        EXPECT_NE(pkFloat->FindObjectNamed("Dummy01"), nullptr) << iKind;
    }
    EXPECT_EQ(pkScene->m_spRoot->GetChildCount(), 1u); // the pulled float replaced the first
    for (int32_t iModel : {0, 1, 2})
        EXPECT_NE(kFishing.LoadFishingCatch(iModel).Get(), nullptr) << iModel;

    CAppFishingSystem::DestroyInstance();
    CAppSceneManager::DestroyInstance();
    CAppWorldLight::DestroyInstance();
    CAppPathManager::Destroy();
    DestroyDataRegistries();
}
} // namespace
