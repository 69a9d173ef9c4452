/*
 * Checks two things about the particle library: that its table of class names matches what the
 * object stream can create while the library is started, and that objects describe themselves with
 * the expected debug labels. The registration test changes state shared by the whole process, so
 * it ends with the library started again. The debug tests gather lines from several objects into
 * one array, join them into one string and search that string for each label.
 */
#include "NiParticleLibrary.h"
#include "NiDebugLines.h"
#include "NiEngineAlloc.h"
#include "NiObjectStream.h"
#include "NiPSysColliders.h"
#include "NiPSysData.h"
#include "NiPSysEmitterCtlr.h"
#include "NiPSysFieldModifiers.h"
#include "NiTArray.h"
#include "ParticleTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>

TEST(NiParticleLibraryTest, ClassNamesCreateTheirClassesAndComeAndGoWithTheLibrary)
{
    std::uint32_t uiCount = 0;
    // The table is still read after Shutdown below, so the names and create functions in it have
    // to outlive the registration.
    const NiParticleLibrary::ClassName* pkNames = NiParticleLibrary::GetClassNames(uiCount);
    ASSERT_EQ(uiCount, 51u);
    EXPECT_STREQ(pkNames[0].pcName, "NiMeshParticleSystem");
    EXPECT_STREQ(pkNames[50].pcName, "NiPSysVortexFieldModifier");
    // Runs the same pass in both states. An ASSERT in this lambda returns from the lambda only, so
    // a failed pass doesn't stop the Shutdown and Init steps after it.
    const auto CheckRegistered = [&](bool bRegistered)
    {
        for (std::uint32_t i = 0; i < uiCount; i++)
        {
            NiRefPtr<NiObject> spObject = NiObjectStream::CreateObjectByName(pkNames[i].pcName);
            // An entry without a create function must give null even while the library is started;
            // the other entries give null only once it is shut down.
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
    // Each call is made twice to show that the second changes nothing: one Init is enough to undo
    // two Shutdowns.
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
        // The text is copied into kAll before its buffer is freed. The array holds plain char
        // pointers, so the caller has to free every line itself.
        if (kLines.GetAt(static_cast<std::uint16_t>(i)))
            kAll += std::string(kLines.GetAt(static_cast<std::uint16_t>(i))) + "\n";
        NiEngineFree(kLines.GetAt(static_cast<std::uint16_t>(i)));
    }
    // The search is for substrings, so neither the order of lines nor text after a label is
    // checked; "m_pkParticleInfo = " passes with whatever value follows.
    for (const char* pcLabel : {"--- NiParticleSystem ---", "World Space = true", "--- NiPSysData ---",
                                "NumAddedParticles = 0", "AddedParticlesBase = 0", "m_pkParticleInfo = "})
    {
        EXPECT_NE(kAll.find(pcLabel), std::string::npos) << pcLabel;
    }
}

TEST(NiParticleLibraryTest, FieldColliderAndControllerDebugStringsUseTheirLabels)
{
    NiRefPtr<NiPSysAirFieldModifier> spAir = new NiPSysAirFieldModifier("Air", 1);
    // Setting a distance doesn't switch its use on: the labels below expect "Max Distance = 2"
    // together with "Use Max Distance = false".
    spAir->SetMaxDistance(2.0f);
    NiRefPtr<NiPSysColliderManager> spManager = new NiPSysColliderManager("Colliders", 2);
    spManager->AddCollider(new NiPSysSphericalCollider);
    spManager->AddCollider(new NiPSysPlanarCollider);
    NiRefPtr<NiPSysEmitterCtlr> spEmit = new NiPSysEmitterCtlr("Emitter");
    NiRefPtr<NiPSysEmitterCtlrData> spData = new NiPSysEmitterCtlrData;
    NiTArray<char*> kLines;
    // The two colliders aren't listed here, yet their labels are expected, so the manager has to
    // pass the call on to them.
    for (NiObject* pkObject : std::initializer_list<NiObject*>{spAir, spManager, spEmit, spData})
        pkObject->AddDebugStrings(&kLines);
    std::string kAll;
    for (std::uint32_t i = 0; i < kLines.GetSize(); i++)
    {
        if (kLines.GetAt(static_cast<std::uint16_t>(i)))
            kAll += std::string(kLines.GetAt(static_cast<std::uint16_t>(i))) + "\n";
        NiEngineFree(kLines.GetAt(static_cast<std::uint16_t>(i)));
    }
    for (const char* pcLabel : {"--- NiPSysFieldModifier ---",
                                "Field Object = None",
                                "Use Max Distance = false",
                                "Max Distance = 2",
                                "--- NiPSysAirFieldModifier ---",
                                "Unit Direction",
                                "AirFriction = 0",
                                "Component Only = false",
                                "Enable Spread = false",
                                "--- NiPSysColliderManager ---",
                                "Bounce = 1",
                                "Spawn on Collide = false",
                                "Die on Collide = false",
                                "Spawn Modifier = None",
                                "Manager = ",
                                "--- NiPSysSphericalCollider ---",
                                "Collider Object = None",
                                "Radius = 1",
                                "--- NiPSysPlanarCollider ---",
                                "Width = 1",
                                "X-Axis",
                                "Y-Axis",
                                "--- NiPSysEmitterCtlr ---",
                                "Modifier Name = Emitter",
                                "Num Birth Rate Keys = 0",
                                "Birth Rate Key Type = Unknown",
                                "Num Emitter Active Keys = 0"})
    {
        EXPECT_NE(kAll.find(pcLabel), std::string::npos) << pcLabel;
    }
}
