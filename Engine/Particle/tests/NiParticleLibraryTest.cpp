#include "NiParticleLibrary.h"
#include "NiDebugLines.h"
#include "NiEngineAlloc.h"
#include "NiObjectStream.h"
#include "NiPSysData.h"
#include "NiTArray.h"
#include "ParticleTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(NiParticleLibraryTest, ClassNamesCreateTheirClassesAndComeAndGoWithTheLibrary)
{
    std::uint32_t uiCount = 0;
    const NiParticleLibrary::ClassName* pkNames = NiParticleLibrary::GetClassNames(uiCount);
    ASSERT_EQ(uiCount, 51u);
    EXPECT_STREQ(pkNames[0].pcName, "NiMeshParticleSystem");
    EXPECT_STREQ(pkNames[50].pcName, "NiPSysVortexFieldModifier");
    const auto CheckRegistered = [&](bool bRegistered)
    {
        for (std::uint32_t i = 0; i < uiCount; i++)
        {
            NiRefPtr<NiObject> spObject = NiObjectStream::CreateObjectByName(pkNames[i].pcName);
            if (!pkNames[i].pfnCreate || !bRegistered)
            {
                EXPECT_EQ(spObject, nullptr) << pkNames[i].pcName;
                continue;
            }
            ASSERT_NE(spObject, nullptr) << pkNames[i].pcName;
            EXPECT_STREQ(spObject->GetTypeRecord()->GetName(), pkNames[i].pcName);
        }
    };
    ASSERT_TRUE(NiParticleLibrary::IsInitialized());
    CheckRegistered(true);
    NiParticleLibrary::Shutdown();
    NiParticleLibrary::Shutdown();
    CheckRegistered(false);
    NiParticleLibrary::Init();
    NiParticleLibrary::Init();
    CheckRegistered(true);
}

TEST(NiParticleLibraryTest, DebugStringsUseTheirLabels)
{
    NiRefPtr<NiParticleSystem> spSystem = MakeSystem(2);
    NiTArray<char*> kLines;
    spSystem->AddDebugStrings(&kLines);
    spSystem->GetPSysData()->AddDebugStrings(&kLines);
    std::string kAll;
    for (std::uint32_t i = 0; i < kLines.GetSize(); i++)
    {
        if (kLines.GetAt(static_cast<std::uint16_t>(i)))
            kAll += std::string(kLines.GetAt(static_cast<std::uint16_t>(i))) + "\n";
        NiEngineFree(kLines.GetAt(static_cast<std::uint16_t>(i)));
    }
    for (const char* pcLabel : {"--- NiParticleSystem ---", "World Space = true", "--- NiPSysData ---",
                                "NumAddedParticles = 0", "AddedParticlesBase = 0", "m_pkParticleInfo = "})
    {
        EXPECT_NE(kAll.find(pcLabel), std::string::npos) << pcLabel;
    }
}
