// The bone level-of-detail controller: bone update bits, shown and hidden shapes, skins, and the level kept through
// a load and a clone.
#include "NiBoneLODController.h"
#include "NiCloningProcess.h"
#include "NiNode.h"
#include "NiObjectStream.h"
#include "NiSkinData.h"
#include "NiSkinInstance.h"
#include "NiTriShape.h"
#include "NiTriShapeData.h"
#include "SceneFileWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// A root with three bones (one group each), two switching shapes and a skin per level for the shape of that level
// (shape 0 at level 0, shape 1 at levels 1 and 2).
struct LodCharacter
{
    NiRefPtr<NiNode> spRoot = new NiNode;
    NiNode* apkBones[3] = {};
    NiTriShape* apkShapes[2] = {};
    NiRefPtr<NiSkinInstance> aspSkins[3];
    NiRefPtr<NiBoneLODController> spLod = new NiBoneLODController;

    LodCharacter()
    {
        spRoot->SetName("root");
        spLod->SetNumberOfLODs(3);
        for (std::uint32_t i = 0; i < 3; i++)
        {
            apkBones[i] = new NiNode;
            apkBones[i]->SetName(("bone" + std::to_string(i)).c_str());
            spRoot->AddChildNode(apkBones[i]);
            spLod->AddBone(i, apkBones[i]);
        }
        for (std::uint32_t i = 0; i < 2; i++)
        {
            apkShapes[i] = new NiTriShape(new NiTriShapeData);
            apkShapes[i]->SetName(("shape" + std::to_string(i)).c_str());
            spRoot->AddChildNode(apkShapes[i]);
            spLod->AddSwitchingShape(apkShapes[i]);
        }
        for (std::uint32_t i = 0; i < 3; i++)
        {
            aspSkins[i] = new NiSkinInstance(new NiSkinData, nullptr, nullptr, 0);
            spLod->AddSkin(i, apkShapes[i == 0 ? 0 : 1], aspSkins[i]);
        }
        spLod->SetTarget(spRoot);
    }
};

bool Updated(const NiAVObject* pkObject)
{
    return (pkObject->GetFlags() & 0x0002) != 0;
}

NiAVObject* Named(NiNode* pkRoot, const char* pcName)
{
    return pkRoot->FindObjectNamed(pcName);
}
} // namespace

TEST(NiBoneLODControllerTest, LevelSwitchesBonesShapesAndSkins)
{
    LodCharacter kCharacter;
    ASSERT_TRUE(kCharacter.spLod->SetLOD(1));
    EXPECT_FALSE(Updated(kCharacter.apkBones[0]));
    EXPECT_TRUE(Updated(kCharacter.apkBones[1]));
    EXPECT_TRUE(Updated(kCharacter.apkBones[2]));
    EXPECT_TRUE(kCharacter.apkShapes[0]->GetAppCulled());
    EXPECT_FALSE(kCharacter.apkShapes[1]->GetAppCulled());
    EXPECT_EQ(kCharacter.apkShapes[1]->GetSkinInstance(), kCharacter.aspSkins[1].Get());

    // The same level again, and levels out of range, are refused and change nothing.
    kCharacter.apkBones[0]->SetFlags(kCharacter.apkBones[0]->GetFlags() | 0x0002);
    for (std::int32_t iLOD : {1, 3, -2})
        EXPECT_FALSE(kCharacter.spLod->SetLOD(iLOD)) << iLOD;
    EXPECT_TRUE(Updated(kCharacter.apkBones[0]));
    EXPECT_EQ(kCharacter.spLod->GetLOD(), 1);

    ASSERT_TRUE(kCharacter.spLod->SetLOD(-1));
    for (NiNode* pkBone : kCharacter.apkBones)
        EXPECT_FALSE(Updated(pkBone));
    for (NiTriShape* pkShape : kCharacter.apkShapes)
        EXPECT_TRUE(pkShape->GetAppCulled());

    NiRefPtr<NiBoneLODController> spEmpty = new NiBoneLODController;
    EXPECT_FALSE(spEmpty->SetLOD(0)) << "a controller without levels refuses every level";
}

TEST(NiBoneLODControllerTest, StoredLevelShowsAfterLoadAndClone)
{
    LodCharacter kCharacter;
    ASSERT_TRUE(kCharacter.spLod->SetLOD(2));
    // Saved flags that contradict the level: the load itself must apply it.
    kCharacter.apkBones[0]->SetFlags(kCharacter.apkBones[0]->GetFlags() | 0x0002);
    kCharacter.apkShapes[1]->SetAppCulled(true);
    NiObjectStream kStream;
    NiRefPtr<NiObject> spLoaded = LoadSceneBytes(kStream, SaveSceneObjects({kCharacter.spRoot}));
    auto* pkRoot = NiCastTo<NiNode>(spLoaded.Get());
    ASSERT_NE(pkRoot, nullptr) << kStream.GetMessage();

    const auto ExpectLevelTwo = [](NiNode* pkScene)
    {
        auto* pkLod = static_cast<NiBoneLODController*>(pkScene->GetController(NiBoneLODController::ms_kTypeRecord));
        ASSERT_NE(pkLod, nullptr);
        EXPECT_EQ(pkLod->GetLOD(), 2);
        EXPECT_FALSE(Updated(Named(pkScene, "bone0")));
        EXPECT_FALSE(Updated(Named(pkScene, "bone1")));
        EXPECT_TRUE(Updated(Named(pkScene, "bone2")));
        EXPECT_TRUE(Named(pkScene, "shape0")->GetAppCulled());
        EXPECT_FALSE(Named(pkScene, "shape1")->GetAppCulled());
        // Every bone the controller switches is one of this scene's own objects.
        for (std::uint32_t i = 0; i < pkLod->GetBoneGroupCount(); i++)
        {
            for (NiNode* pkBone : pkLod->GetBoneGroup(i))
                EXPECT_EQ(pkBone->GetParent(), pkScene);
        }
    };
    ExpectLevelTwo(pkRoot);
    EXPECT_TRUE(pkRoot->GetController(NiBoneLODController::ms_kTypeRecord)->EqualsObject(kCharacter.spLod));

    NiCloningProcess kCloning;
    kCloning.SetCopyType(NiCloningProcess::eCopySameName);
    NiRefPtr<NiObject> spClone = pkRoot->CloneUsing(kCloning);
    ExpectLevelTwo(NiCastTo<NiNode>(spClone.Get()));
}
