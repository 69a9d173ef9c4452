// The object links give the current scene's shaders to an actor resource the factories load while the scene is
// shown: in a lit dungeon its skinned geometry takes the point-light material at once.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "AppObjectDefine.h"
#include "CAppActorAnimManager.h"
#include "CAppActorResourceData.h"
#include "CAppClientObjectLinks.h"
#include "CAppDataRegistry.h"
#include "CAppDevDataControlManager.h"
#include "CAppObjectResourceServices.h"
#include "CAppSceneDungeon.h"
#include "CAppSceneManager.h"
#include "CAppSceneTown.h"
#include "NiKfmDefinition.h"
#include "NiNode.h"
#include "NiSingleShaderMaterial.h"
#include "NiTriShape.h"

namespace
{
// A dungeon with its omni lights set up, so that its point-light skinning applies.
class LitDungeon : public CAppSceneDungeon
{
public:
    LitDungeon() { m_spOmniLightRoot = new NiNode; }
};

std::string ActiveName(const NiGeometry* pkGeometry)
{
    const NiMaterial* pkMaterial = pkGeometry->GetActiveMaterial();
    return pkMaterial && pkMaterial->GetName().GetString() ? pkMaterial->GetName().GetString() : "";
}

// A held monster resource of the record whose model is one skinned shape; the shape.
NiTriShape* HoldSkinnedResource(uint16_t usRecord)
{
    NiRefPtr<NiKfmDefinition> spKfm = new NiKfmDefinition;
    spKfm->SetModelRootName("root");
    auto spManager = std::make_unique<CAppActorAnimManager>(spKfm, false);
    NiRefPtr<NiNode> spRoot = new NiNode;
    spRoot->SetName("root");
    auto* pkShape = new NiTriShape;
    pkShape->SetActiveMaterial(NiSingleShaderMaterial::Create("FxSkinningBaseMap", false));
    spRoot->AddChildNode(pkShape);
    if (!spManager->ChangeModelRoot(spRoot))
        return nullptr;
    auto spData = std::make_unique<CAppActorResourceData>(usRecord, spManager.release(), nullptr);
    return CAppActorResourceDataManager::GetInstance()->Insert(spData, obj_tbl_monster, usRecord) ? pkShape : nullptr;
}

TEST(CAppClientResourceShadersTest, AResourceLoadedDuringAShownSceneTakesItsShaders)
{
    CreateDataRegistries();
    CAppClientObjectLinks::Install();
    CAppObjectResourceServices& kServices = CAppObjectResourceServices::Get();
    NiTriShape* pkFirst = HoldSkinnedResource(7);
    NiTriShape* pkOther = HoldSkinnedResource(9);
    ASSERT_NE(pkFirst, nullptr);
    ASSERT_NE(pkOther, nullptr);

    const struct
    {
        const char* pcScene;
        CAppSceneBase* (*pfnMake)();
        uint16_t usAsked;
        const char* pcFirst; // the first resource's material afterwards
    } akCases[] = {
        {"no scene", nullptr, 7, "FxSkinningBaseMap"},
        {"town", [] { return static_cast<CAppSceneBase*>(new CAppSceneTown); }, 7, "FxSkinningBaseMap"},
        {"dark dungeon", [] { return static_cast<CAppSceneBase*>(new CAppSceneDungeon); }, 7, "FxSkinningBaseMap"},
        {"lit dungeon, a record not held", [] { return static_cast<CAppSceneBase*>(new LitDungeon); }, 8,
         "FxSkinningBaseMap"},
        {"lit dungeon", [] { return static_cast<CAppSceneBase*>(new LitDungeon); }, 7, "FxSkinningBaseMap_PL"},
        // A second pass leaves the point-light material as it is.
        {"lit dungeon again", [] { return static_cast<CAppSceneBase*>(new LitDungeon); }, 7, "FxSkinningBaseMap_PL"},
    };
    for (const auto& kCase : akCases)
    {
        SCOPED_TRACE(kCase.pcScene);
        if (kCase.pfnMake)
            CAppSceneManager::GetInstance()->SetScene(kCase.pfnMake());
        kServices.ApplyModelShaders(obj_tbl_monster, kCase.usAsked);
        EXPECT_EQ(ActiveName(pkFirst), kCase.pcFirst);
        // Only the asked resource changes.
        EXPECT_EQ(ActiveName(pkOther), "FxSkinningBaseMap");
    }

    CAppSceneManager::DestroyInstance();
    CAppActorResourceDataManager::DestroyInstance();
    CAppDevDataControlManager::DestroyInstance();
    CAppClientObjectLinks::Uninstall();
    DestroyDataRegistries();
}
} // namespace
