/*
 * Tests particle geometry in two forms: plain particles drawn as points, and mesh particles where
 * each particle has a node in a container. A template helper fills five particles with values
 * derived from their index, so a test can tell which particle ended up in which slot. The active
 * count runs through most tests: it is capped by the vertex count, removal fills the gap with the
 * last active particle, and comparison largely stops at it. Files of older versions are built byte
 * by byte to check how their radius and rotations are converted and how bad data is refused.
 */
#include "NiParticles.h"
#include "GeometryShapeTestObjects.h"
#include "GeometryTestObjects.h"
#include "Ni2DBuffer.h"
#include "NiEffectState.h"
#include "NiNode.h"
#include "NiObjectNETTestFiles.h"
#include "NiParticleMeshes.h"
#include "NiParticleMeshesData.h"
#include "NiParticlesData.h"
#include "NiPointLight.h"
#include "NiQuat.h"
#include "NiRecordingRenderer.h"
#include "NiRenderTargetGroup.h"
#include "NiTextureEffect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// The allocation size is in bytes, hence the multiplication by the element size. The raw block
// goes to one of the Replace calls of the particle data, and the tests do not free it.
float* NewParticleFloats(std::initializer_list<float> kValues)
{
    auto* pfArray = static_cast<float*>(NiEngineAlloc(kValues.size() * sizeof(float)));
    std::copy(kValues.begin(), kValues.end(), pfArray);
    return pfArray;
}

// The values are given in the order w, x, y, z, so {1, 0, 0, 0} is the identity.
NiQuat* NewParticleRotations(std::initializer_list<NiQuat> kValues)
{
    auto* pkArray = static_cast<NiQuat*>(NiEngineAlloc(kValues.size() * sizeof(NiQuat)));
    std::copy(kValues.begin(), kValues.end(), pkArray);
    return pkArray;
}

// Five particles with every per-particle array; particle i sits at (i, 0, 0) and has radius, size and angle i + 1.
template <class T> NiRefPtr<T> MakeFiveParticles()
{
    NiRefPtr<T> spData = new T;
    spData->ReplaceArrays(5, NewVectors({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}}), nullptr,
                          NewColors({{0, 0, 0, 1}, {1, 0, 0, 1}, {2, 0, 0, 1}, {3, 0, 0, 1}, {4, 0, 0, 1}}),
                          NewCoords({{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}}), 1, 0);
    spData->ReplaceRadii(NewParticleFloats({1, 2, 3, 4, 5}));
    spData->ReplaceSizes(NewParticleFloats({1, 2, 3, 4, 5}));
    // The last rotation is 90 degrees about z: w and z are the cosine and sine of half the angle,
    // 45 degrees, both about 0.7071068. The other four are the identity and half turns about x, y
    // and z.
    spData->ReplaceRotations(
        NewParticleRotations({{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}, {0.7071068f, 0, 0, 0.7071068f}}));
    spData->ReplaceRotationAngles(NewParticleFloats({1, 2, 3, 4, 5}));
    spData->ReplaceRotationAxes(NewVectors({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {0, 1, 1}}));
    // This has to follow ReplaceArrays, which sets the vertex count, because the active count is
    // capped at that value.
    spData->SetActiveVertexCount(5);
    return spData;
}

// The body of a particles data of an older file: three particles with positions, one stored radius, two active.
std::vector<std::uint8_t> OldParticlesBody(std::uint32_t uiVersion, bool bRotations, std::uint16_t usActive = 2)
{
    // Fields are written in the order the loader reads them, so one added, dropped or resized here
    // shifts everything after it. The rotations come last, which lets a test cut them short by
    // trimming the end of the body.
    SceneBytes kBody = SceneBody(uiVersion);
    WriteObjectPart(kBody, uiVersion);
    kBody.U16(3);
    kBody.U8(1);
    // Nine floats give the three positions (0, 0, 0), (1, 0, 0) and (2, 0, 0).
    for (float f : {0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 2.0f, 0.0f, 0.0f})
        kBody.F32(f);
    kBody.U16(0); // data flags
    kBody.U8(0);  // no normals
    for (float f : {1.0f, 0.0f, 0.0f, 1.0f})
        kBody.F32(f);
    kBody.U8(0);  // no colours
    kBody.U16(0); // dirty flags: MUTABLE as stored
    // One radius for the whole set; after loading, each of the three particles has it.
    kBody.F32(2.5f);
    kBody.U16(usActive);
    kBody.U8(0); // no sizes
    kBody.U8(bRotations ? 1 : 0);
    // The flag is part of the loop condition, so nothing is written when it is false. Otherwise
    // one quaternion goes out per vertex, not per active particle: 3 x 16 = 48 bytes. Each has w =
    // 0 and x = 1, which sets it apart from the identity.
    for (int i = 0; bRotations && i < 3; i++)
    {
        for (float f : {0.0f, 1.0f, 0.0f, 0.0f})
            kBody.F32(f);
    }
    return kBody.m_kBytes;
}

// A null array gives an empty vector, so a missing array shows up as a failed comparison instead
// of a crash.
std::vector<float> ParticleFloatsOf(const float* pfArray, std::uint16_t usCount)
{
    return pfArray ? std::vector<float>(pfArray, pfArray + usCount) : std::vector<float>();
}

TEST(NiParticlesDataTest, IsVolatileAndClampsTheActiveCount)
{
    NiRefPtr<NiParticlesData> spData = MakeFiveParticles<NiParticlesData>();
    EXPECT_EQ(spData->GetConsistency(), NiGeometryData::VOLATILE);
    // 9 is more than the five vertices, so the count stops at 5.
    spData->SetActiveVertexCount(9);
    EXPECT_EQ(spData->GetActiveVertexCount(), 5);
    spData->SetActiveVertexCount(2);
    EXPECT_EQ(spData->GetActiveVertexCount(), 2);

    NiRefPtr<NiParticles> spParticles = new NiParticles;
    spParticles->SetModelData(spData);
    spData->SetConsistency(NiGeometryData::STATIC);
    // The choice of consistency overrides the STATIC set just before and puts the data back to
    // VOLATILE.
    spParticles->ChooseDataConsistency(false);
    EXPECT_EQ(spData->GetConsistency(), NiGeometryData::VOLATILE);
}

TEST(NiParticlesDataTest, RemoveParticleMovesTheLastActiveOne)
{
    NiRefPtr<NiParticlesData> spData = MakeFiveParticles<NiParticlesData>();
    // Five are active, so the last active one is index 4. Its values are copied into slot 2 and
    // the count drops to 4, which means that removal does not keep the order of the particles.
    spData->RemoveParticle(2);
    EXPECT_EQ(spData->GetActiveVertexCount(), 4);
    EXPECT_EQ(spData->GetVertices()[2], NiVector3(4, 0, 0));
    EXPECT_EQ(spData->GetColors()[2], NiColorA(4, 0, 0, 1));
    EXPECT_EQ(spData->GetRadii()[2], 5.0f);
    EXPECT_EQ(spData->GetSizes()[2], 5.0f);
    EXPECT_EQ(spData->GetRotations()[2].z, 0.7071068f);
    EXPECT_EQ(spData->GetRotationAngles()[2], 5.0f);
    EXPECT_EQ(spData->GetRotationAxes()[2], NiVector3(0, 1, 1));
    EXPECT_EQ(spData->GetTextures()[2], NiVector2(2, 2)); // texture coordinates stay

    // The last active one only lowers the count; an index that is not active changes nothing.
    spData->RemoveParticle(3);
    EXPECT_EQ(spData->GetActiveVertexCount(), 3);
    EXPECT_EQ(spData->GetVertices()[3], NiVector3(3, 0, 0));
    // With three active, the valid indices are 0 to 2, so 3 is refused even though the array still
    // has a vertex there.
    spData->RemoveParticle(3);
    EXPECT_EQ(spData->GetActiveVertexCount(), 3);
    spData->SetActiveVertexCount(0);
    // With nothing active, even index 0 is refused; the unsigned count must not wrap below zero.
    spData->RemoveParticle(0);
    EXPECT_EQ(spData->GetActiveVertexCount(), 0);
}

TEST(NiParticlesDataTest, RoundTripKeepsEveryArray)
{
    NiRefPtr<NiParticlesData> spData = MakeFiveParticles<NiParticlesData>();
    // Fewer active than stored: slot 4 lies beyond the count, yet its radius and rotation axis
    // must survive the round trip.
    spData->SetActiveVertexCount(4);
    NiRefPtr<NiObject> spLoaded = SaveAndLoad(spData);
    auto* pkLoaded = NiCastTo<NiParticlesData>(spLoaded.Get());
    ASSERT_NE(pkLoaded, nullptr);
    EXPECT_TRUE(pkLoaded->EqualsObject(spData));
    EXPECT_EQ(pkLoaded->GetActiveVertexCount(), 4);
    EXPECT_EQ(ParticleFloatsOf(pkLoaded->GetRadii(), 5), (std::vector<float>{1, 2, 3, 4, 5}));
    EXPECT_EQ(pkLoaded->GetRotationAxes()[4], NiVector3(0, 1, 1));
    EXPECT_EQ(pkLoaded->GetConsistency(), NiGeometryData::VOLATILE);

    // Beyond the active count only the radii are compared.
    pkLoaded->GetSizes()[4] = 9;
    EXPECT_TRUE(pkLoaded->EqualsObject(spData));
    pkLoaded->GetRotations()[1].y = 0.5f;
    EXPECT_FALSE(pkLoaded->EqualsObject(spData));

    // Data without the optional arrays saves and loads with them absent (radii and sizes become 1.0).
    NiRefPtr<NiParticlesData> spBare = new NiParticlesData;
    // The vertex count is 2 with positions only: normals, colours and texture coordinates are
    // null, and no particle array is supplied.
    spBare->ReplaceArrays(2, NewVectors({{0, 0, 0}, {1, 1, 1}}), nullptr, nullptr, nullptr, 0, 0);
    spBare->SetActiveVertexCount(2);
    NiRefPtr<NiObject> spBareLoaded = SaveAndLoad(spBare);
    auto* pkBare = NiCastTo<NiParticlesData>(spBareLoaded.Get());
    ASSERT_NE(pkBare, nullptr);
    EXPECT_EQ(ParticleFloatsOf(pkBare->GetRadii(), 2), (std::vector<float>{1, 1}));
    EXPECT_EQ(ParticleFloatsOf(pkBare->GetSizes(), 2), (std::vector<float>{1, 1}));
    EXPECT_EQ(pkBare->GetRotations(), nullptr);
    EXPECT_EQ(pkBare->GetRotationAxes(), nullptr);

    const std::vector<std::string> kLines = ViewerLines(spData);
    EXPECT_TRUE(HasViewerLine(spData, "--- NiParticlesData ---"));
    EXPECT_TRUE(HasViewerLine(spData, "m_usActive = 4"));
    EXPECT_EQ(kLines.back().rfind("m_pkRotationAxes = ", 0), 0u);
}

// Each case loads one old data object by its stored class name. Whether rotations exist afterwards
// depends on both the class and the version, not just on what was stored.
TEST(NiParticlesDataTest, OlderFilesGetTheStoredRadiusAndTheirRotationRules)
{
    struct OldCase
    {
        const char* pcClass;
        std::uint32_t uiVersion;
        // Whether the file holds rotations and whether the loaded data has them are separate: the
        // third case stores none but still ends up with an array.
        bool bStoredRotations;
        bool bRotationsKept;
        float fFirstW; // of rotation 0 when kept
    };
    const OldCase akCases[] = {
        {"NiParticlesData", 0x0A00010C, true, true, 0.0f},          // 10.0.1.12 keeps stored rotations
        {"NiAutoNormalParticlesData", 0x0A000100, true, false, 0},  // 10.0.1.0 drops them for plain particles
        {"NiRotatingParticlesData", 0x0A00010C, false, true, 1.0f}, // none stored: identity
        {"NiRotatingParticlesData", 0x0A000100, true, true, 0.0f},  // rotating data always keeps them
    };
    for (const OldCase& kCase : akCases)
    {
        NiObjectStream kStream;
        NiRefPtr<NiObject> spObject = LoadSceneBytes(
            kStream,
            BuildSceneFile(kCase.uiVersion,
                           {{kCase.pcClass, OldParticlesBody(kCase.uiVersion, kCase.bStoredRotations)}}, {}, {0}));
        ASSERT_TRUE(spObject) << kCase.pcClass << " " << std::hex << kCase.uiVersion << " " << kStream.GetMessage();
        auto* pkData = NiCastTo<NiParticlesData>(spObject.Get());
        ASSERT_NE(pkData, nullptr);
        // The older class names do not survive as types of their own; each case must load as
        // exactly NiParticlesData.
        EXPECT_TRUE(NiIsExactKindOf(NiParticlesData::ms_kTypeRecord, pkData));
        // The single stored radius 2.5 is spread over all three vertices, including the one beyond
        // the active count of 2. The file has no sizes, so those become 1.
        EXPECT_EQ(ParticleFloatsOf(pkData->GetRadii(), 3), (std::vector<float>{2.5f, 2.5f, 2.5f})) << kCase.pcClass;
        EXPECT_EQ(ParticleFloatsOf(pkData->GetSizes(), 3), (std::vector<float>{1, 1, 1}));
        EXPECT_EQ(pkData->GetActiveVertexCount(), 2);
        // The body stores MUTABLE, but particle data must come out as VOLATILE.
        EXPECT_EQ(pkData->GetConsistency(), NiGeometryData::VOLATILE);
        ASSERT_EQ(pkData->GetRotations() != nullptr, kCase.bRotationsKept) << kCase.pcClass;
        if (kCase.bRotationsKept)
        {
            // All rotations of a case are alike, so checking one is enough. Index 2 also lies
            // beyond the two active particles, which shows that the whole array was filled.
            EXPECT_EQ(pkData->GetRotations()[2].w, kCase.fFirstW);
        }
    }
}

TEST(NiParticlesDataTest, BadCountsAndShortArraysFailTheLoad)
{
    // Starts as true so that a false afterwards can only have been set by the load.
    bool bLoaded = true;
    // More active particles than vertices.
    auto pkTooMany = LoadFromBytes(
        BuildSceneFile(0x0A00010C, {{"NiParticlesData", OldParticlesBody(0x0A00010C, false, 4)}}, {}, {0}), bLoaded);
    EXPECT_FALSE(bLoaded);

    // Stored rotations that the file cannot hold.
    std::vector<std::uint8_t> kBody = OldParticlesBody(0x0A00010C, true);
    // Taking 20 of the 48 rotation bytes leaves 28: one whole quaternion and 12 bytes of the
    // second.
    kBody.erase(kBody.end() - 20, kBody.end());
    std::vector<std::uint8_t> kFile = BuildSceneFile(0x0A00010C, {{"NiParticlesData", kBody}}, {}, {});
    // Also drops the four bytes that follow the object, so the file ends in the middle of the
    // rotations.
    kFile.erase(kFile.end() - 4, kFile.end());
    bLoaded = true;
    auto pkShort = LoadFromBytes(kFile, bLoaded);
    EXPECT_FALSE(bLoaded);
}

TEST(NiParticlesTest, DrawsPointsWithTheLightsOnly)
{
    NiRefPtr<NiParticles> spParticles = new NiParticles;
    spParticles->SetModelData(MakeFiveParticles<NiParticlesData>());

    NiRefPtr<NiPointLight> spLight = new NiPointLight;
    NiRefPtr<NiTextureEffect> spEnvironment = new NiTextureEffect;
    spEnvironment->SetTextureType(NiTextureEffect::ENVIRONMENT_MAP);
    NiRefPtr<NiEffectState> spState = new NiEffectState;
    spState->AddEffect(spLight);
    spState->AddEffect(spEnvironment);
    // The push stores a filtered state in the particles. It must happen before drawing, since the
    // draw hands that stored state to the renderer.
    spParticles->PushEffectsDown(spState);

    NiRefPtr<NiRecordingRenderer> spRenderer = new NiRecordingRenderer;
    NiRefPtr<NiRenderTargetGroup> spGroup =
        NiRenderTargetGroup::Create(Ni2DBuffer::Create(64, 64), spRenderer, nullptr);
    spRenderer->SetDefaultRenderTargetGroup(spGroup);
    // Outside a frame the draw is ignored. The later count of 1 therefore belongs to the second
    // call alone.
    spParticles->DrawNow(spRenderer);
    EXPECT_EQ(spRenderer->CountCalls("Do_RenderPoints"), 0u);
    ASSERT_TRUE(spRenderer->BeginFrame());
    ASSERT_TRUE(spRenderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL));
    spParticles->DrawNow(spRenderer);
    EXPECT_EQ(spRenderer->CountCalls("Do_RenderPoints"), 1u);
    NiEffectState* pkDrawn = spRenderer->GetEffectState();
    // The renderer must receive the very state object that the particles hold, so the checks on it
    // below also cover what was pushed.
    EXPECT_EQ(pkDrawn, spParticles->GetEffectState());
    spRenderer->EndUsingRenderTargetGroup();
    spRenderer->EndFrame();

    ASSERT_NE(pkDrawn, nullptr);
    EXPECT_EQ(pkDrawn->GetEnvironmentMap(), nullptr);
    NiEffectState::ListIter kIter = pkDrawn->GetLightHeadPos();
    ASSERT_NE(kIter, nullptr);
    EXPECT_EQ(pkDrawn->GetNextLight(kIter), spLight.Get());
    EXPECT_EQ(spState->GetEnvironmentMap(), spEnvironment.Get()); // the incoming state is untouched

    NiRefPtr<NiObject> spLoaded = SaveAndLoad(spParticles);
    ASSERT_NE(NiCastTo<NiParticles>(spLoaded.Get()), nullptr);
    EXPECT_TRUE(spLoaded->EqualsObject(spParticles));
    EXPECT_EQ(ViewerLines(spParticles).back(), "--- NiParticles ---");
}
} // namespace

// Mesh particles: five particles, each with a node of its own in the container.
class NiParticleMeshesTest : public ::testing::Test
{
protected:
    // Slot i of the container belongs to particle i. The tests rely on this pairing to follow a
    // mesh when its particle is moved or removed.
    void SetUp() override
    {
        m_spData = MakeFiveParticles<NiParticleMeshesData>();
        for (int i = 0; i < 5; i++)
        {
            m_aspMeshes[i] = new NiNode;
            m_spData->GetContainerNode()->SetAt(i, m_aspMeshes[i]);
        }
    }

    NiRefPtr<NiParticleMeshesData> m_spData;
    // These references keep the nodes alive after the container lets go of them, so a test can
    // still ask a detached mesh for its parent.
    NiRefPtr<NiNode> m_aspMeshes[5];
};

TEST_F(NiParticleMeshesTest, ActiveCountAndRemovalDetachAndMoveMeshes)
{
    NiNode* pkContainer = m_spData->GetContainerNode();
    EXPECT_TRUE(m_spData->GetRotationsExpected());
    // Going from five to three active particles empties slots 3 and 4 and leaves their meshes
    // without a parent.
    m_spData->SetActiveVertexCount(3);
    EXPECT_EQ(m_spData->GetActiveVertexCount(), 3);
    EXPECT_EQ(pkContainer->GetAt(3), nullptr);
    EXPECT_EQ(pkContainer->GetAt(4), nullptr);
    EXPECT_EQ(m_aspMeshes[4]->GetParent(), nullptr);
    EXPECT_EQ(pkContainer->GetAt(2), m_aspMeshes[2].Get());

    // Three are active, so index 2 is the last. Its mesh and its position (2, 0, 0) move to slot
    // 0, slot 2 becomes empty, and the mesh that was in slot 0 is detached.
    m_spData->RemoveParticle(0);
    EXPECT_EQ(m_spData->GetActiveVertexCount(), 2);
    EXPECT_EQ(pkContainer->GetAt(0), m_aspMeshes[2].Get());
    EXPECT_EQ(pkContainer->GetAt(2), nullptr);
    EXPECT_EQ(m_aspMeshes[0]->GetParent(), nullptr);
    EXPECT_EQ(m_aspMeshes[2]->GetParent(), pkContainer);
    EXPECT_EQ(m_spData->GetVertices()[0], NiVector3(2, 0, 0));

    // Particle 1 is now the last active one: its mesh is detached and slot 0 is left alone.
    m_spData->RemoveParticle(1);
    EXPECT_EQ(pkContainer->GetAt(1), nullptr);
    EXPECT_EQ(pkContainer->GetAt(0), m_aspMeshes[2].Get());
}

TEST_F(NiParticleMeshesTest, WorldPassPlacesMeshesUnderTheContainer)
{
    m_spData->GetSizes()[4] = -2.0f; // a negative size still gives a positive scale
    NiRefPtr<NiParticleMeshes> spParticles = new NiParticleMeshes;
    spParticles->SetModelData(m_spData);
    NiRefPtr<NiNode> spRoot = new NiNode;
    spRoot->AddChildNode(spParticles);
    spRoot->SetTranslate(NiVector3(10, 0, 0));
    // Sets the flag by hand so that the check after the update proves the pass cleared it.
    m_spData->SetNeedsStateUpdate(true);
    spRoot->Update(1.5f);

    EXPECT_EQ(spParticles->GetUpdateTime(), 1.5f);
    EXPECT_FALSE(m_spData->GetNeedsStateUpdate());
    NiAVObject* pkMesh = m_aspMeshes[4];
    EXPECT_EQ(pkMesh->GetTranslate(), NiVector3(4, 0, 0));
    // The scale is radius times size without the sign: 5 x -2 = -10 gives 10.
    EXPECT_FLOAT_EQ(pkMesh->GetScale(), 10.0f);
    // 90 degrees about z: x goes to y.
    const NiVector3 kTurned = pkMesh->GetRotate() * NiVector3(1, 0, 0);
    // The turn matches the quaternion of particle 4. Its separate angle, 5, and axis, (0, 1, 1),
    // would give a different result.
    EXPECT_NEAR(kTurned.y, 1.0f, 1e-5f);
    EXPECT_NEAR(kTurned.x, 0.0f, 1e-5f);
    // The container sits at the particles' world place; the meshes' world transforms follow.
    EXPECT_EQ(m_spData->GetContainerNode()->GetWorldTranslate(), NiVector3(10, 0, 0));
    // The root's offset of 10 and the particle's own x of 4 add up to 14.
    EXPECT_EQ(pkMesh->GetWorldTranslate(), NiVector3(14, 0, 0));
    // Particle 1 has radius 2 and size 2, hence 4; no node above it changes the scale.
    EXPECT_EQ(m_aspMeshes[1]->GetWorldScale(), 4.0f);

    // Effects pushed to the particles reach the container without texture effects.
    NiRefPtr<NiTextureEffect> spEnvironment = new NiTextureEffect;
    spEnvironment->SetTextureType(NiTextureEffect::ENVIRONMENT_MAP);
    NiRefPtr<NiEffectState> spState = new NiEffectState;
    spState->AddEffect(spEnvironment);
    spParticles->PushEffectsDown(spState);
    EXPECT_NE(spParticles->GetEffectState(), nullptr);
    // The environment map was the only effect, yet the particles still hold a state; it just has
    // no map in it.
    EXPECT_EQ(spParticles->GetEffectState()->GetEnvironmentMap(), nullptr);

    bool bSelective = false;
    bool bRigid = true;
    // Both variables start with the opposite of the expected value, so the call has to write them.
    // Mesh particles ask for selective updates and refuse to be treated as rigid, and the
    // container gets the same rigid setting.
    spParticles->SetUpdateSelectionFlags(bSelective, false, bRigid);
    EXPECT_TRUE(bSelective);
    EXPECT_FALSE(bRigid);
    EXPECT_FALSE(m_spData->GetContainerNode()->GetSelectiveUpdateRigid());

    const std::vector<std::string> kLines = ViewerLines(spParticles);
    // The mesh class adds a heading with the same text as its base class, so the last two lines
    // are equal.
    EXPECT_EQ(kLines[kLines.size() - 2], "--- NiParticles ---");
    EXPECT_EQ(kLines.back(), "--- NiParticles ---");
}

TEST_F(NiParticleMeshesTest, DataRoundTripKeepsTheContainerAndItsMeshes)
{
    // A translation that only mesh 3 has, so the loaded container can be checked for the right
    // node in the right slot.
    m_aspMeshes[3]->SetTranslate(NiVector3(0, 7, 0));
    NiRefPtr<NiObject> spLoaded = SaveAndLoad(m_spData);
    auto* pkLoaded = NiCastTo<NiParticleMeshesData>(spLoaded.Get());
    ASSERT_NE(pkLoaded, nullptr);
    EXPECT_TRUE(pkLoaded->EqualsObject(m_spData));
    // The loaded data must own a separate container; otherwise the change made to its mesh below
    // would alter the original as well.
    ASSERT_NE(pkLoaded->GetContainerNode(), m_spData->GetContainerNode());
    ASSERT_EQ(pkLoaded->GetContainerNode()->GetArrayCount(), 5u);
    EXPECT_EQ(pkLoaded->GetContainerNode()->GetAt(3)->GetTranslate(), NiVector3(0, 7, 0));
    EXPECT_EQ(pkLoaded->GetRotations()[4].z, 0.7071068f);

    // Only a node inside the container changes, so the comparison of the data has to reach down to
    // the meshes to see it.
    pkLoaded->GetContainerNode()->GetAt(3)->SetTranslate(NiVector3(0, 8, 0));
    EXPECT_FALSE(pkLoaded->EqualsObject(m_spData));
    EXPECT_EQ(ViewerLines(m_spData).back(), "--- NiParticleMeshesData ---");
}
