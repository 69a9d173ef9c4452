// Model loads from two loader threads at once: each load holds the texture lock with its own texture folder as the
// only search folder, so every texture resolves below the folder of the model that names it. The models name one
// texture file that exists in both folders; a load that saw the other thread's folder resolves it there. Built
// into the sanitised test program like every test, and run under the ThreadSanitizer preset as well.
#include "AppModelFile.h"

#include "NiNode.h"
#include "NiSourceTexture.h"
#include "NiTexturingProperty.h"
#include "SceneFileWriter.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>

namespace
{
// A node whose texturing property names "<root>/Art/skin.png" (a file the test removes, so that only the search
// folder finds the texture).
std::string ModelNamingTheSkin(const TestFolder& kFolder)
{
    kFolder.WriteFile("Art/skin.png", "x");
    NiRefPtr<NiNode> spRoot = new NiNode;
    auto* pkTexturing = new NiTexturingProperty;
    pkTexturing->SetBaseMap(
        new NiTexturingProperty::Map(NiSourceTexture::Create(kFolder.ProgramPath("Art/skin.png").c_str()), 0));
    spRoot->AddRenderProperty(pkTexturing);
    const std::vector<std::uint8_t> kBytes = SaveSceneObjects({spRoot});
    std::filesystem::remove(kFolder.Path("Art/skin.png"));
    return std::string(kBytes.begin(), kBytes.end());
}

// The resolved file of the loaded model's base texture, empty when anything is missing.
std::string ResolvedSkin(NiAVObject* pkModel)
{
    auto* pkTexturing = pkModel ? NiCastTo<NiTexturingProperty>(pkModel->FindProperty(NiProperty::TEXTURING)) : nullptr;
    NiTexturingProperty::Map* pkMap = pkTexturing ? pkTexturing->GetBaseMap() : nullptr;
    auto* pkTexture = pkMap ? NiCastTo<NiSourceTexture>(pkMap->GetTexture()) : nullptr;
    return pkTexture ? pkTexture->GetPlatformFileName().GetString() : std::string();
}
} // namespace

TEST(AppModelFileTest, TwoLoaderThreadsEachResolveTexturesInTheirOwnModelsFolder)
{
    TestFolder kFolder;
    const std::string kModel = ModelNamingTheSkin(kFolder);
    // The monster at quality 1 reads "Textures", the pet at quality 0 "Textures_Low".
    for (const char* pcFile : {"Monster/m.nif", "Pet/m.nif"})
        kFolder.WriteFile(pcFile, kModel);
    for (const char* pcSkin : {"Monster/Textures/skin.png", "Monster/Textures_Low/skin.png", "Pet/Textures/skin.png",
                               "Pet/Textures_Low/skin.png"})
        kFolder.WriteFile(pcSkin, "x");

    constexpr int LOADS = 60;
    std::atomic<int> iStarted{0};
    auto Load = [&](const std::string& kPath, int32_t iQuality, const std::string& kExpected, int& iWrong)
    {
        ++iStarted;
        while (iStarted.load() < 2)
            std::this_thread::yield();
        for (int i = 0; i < LOADS; ++i)
        {
            NiRefPtr<NiAVObject> spModel = AppLoadModelFile(kPath, iQuality);
            if (ResolvedSkin(spModel) != kExpected)
                ++iWrong;
        }
    };
    int iMonsterWrong = 0, iPetWrong = 0;
    std::thread kMonster(Load, kFolder.ProgramPath("Monster/m.nif"), 1,
                         kFolder.ProgramPath("Monster/Textures/skin.png"), std::ref(iMonsterWrong));
    std::thread kPet(Load, kFolder.ProgramPath("Pet/m.nif"), 0, kFolder.ProgramPath("Pet/Textures_Low/skin.png"),
                     std::ref(iPetWrong));
    kMonster.join();
    kPet.join();
    EXPECT_EQ(iMonsterWrong, 0);
    EXPECT_EQ(iPetWrong, 0);

    // The search list is empty again once the loads are over: a later load without a folder finds nothing.
    NiInternedString kResolved;
    NiSourceTexture::ResolvePlatformFileName(kFolder.ProgramPath("Art/skin.png").c_str(), kResolved);
    EXPECT_EQ(std::string(kResolved.GetString()), kFolder.ProgramPath("Art/skin.png"));
}
