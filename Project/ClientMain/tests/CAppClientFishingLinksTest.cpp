// The client links answer the actors' fishing steps with the fishing system: one line per actor that the rod moves,
// the line and float gone when asked, the local flag, and everything cleared with the scene's fishing reset.
#include <gtest/gtest.h>

#include "CAppClientEffectLinks.h"
#include "CAppDataRegistry.h"
#include "CAppFishingLine.h"
#include "CAppFishingSystem.h"
#include "CAppSceneBase.h"
#include "CAppSceneManager.h"
#include "CAppWorldLight.h"
#include "NiGeometryData.h"
#include "NiLines.h"
#include "NiNode.h"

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
    CAppClientEffectLinks kLinks;
    EXPECT_FALSE(kLinks.IsFishingActive());

    kLinks.SetFishingLine(5, NiVector3(0, 0, 100), NiVector3(300, 0, 0));
    kLinks.SetFishingLine(5, NiVector3(0, 0, 100), NiVector3(300, 0, -100));
    kLinks.SetFishingLine(6, NiVector3(0, 0, 0), NiVector3(1, 0, 0));
    CAppFishingSystem* pkFishing = CAppFishingSystem::GetInstancePointer();
    ASSERT_NE(pkFishing, nullptr);
    CAppFishingLine* pkLine = pkFishing->FindLine(5);
    ASSERT_NE(pkLine, nullptr);
    EXPECT_EQ(pkLine->GetGeometry()->GetModelData()->GetVertices()[1].z, -100.0f);
    EXPECT_EQ(pkScene->m_spRoot->GetChildCount(), 2u);
    // Without the fishing models there is no float and no catch to show.
    EXPECT_EQ(kLinks.CreateFishingFloat(0, 5, NiVector3(300, 0, 0)), nullptr);
    EXPECT_EQ(kLinks.LoadFishingCatch(0).Get(), nullptr);

    kLinks.RemoveFishingLine(5);
    EXPECT_EQ(pkFishing->FindLine(5), nullptr);
    EXPECT_EQ(pkScene->m_spRoot->GetChildCount(), 1u);
    pkFishing->SetFishing(true);
    EXPECT_TRUE(kLinks.IsFishingActive());
    kLinks.ResetFishing();
    EXPECT_FALSE(kLinks.IsFishingActive());
    EXPECT_EQ(pkScene->m_spRoot->GetChildCount(), 0u);

    CAppFishingSystem::DestroyInstance();
    CAppSceneManager::DestroyInstance();
    CAppWorldLight::DestroyInstance();
    DestroyDataRegistries();
}
} // namespace
