/*
 * Checks the drawable geometry object: its material list, when it reuses or asks for a shader,
 * saving, loading, cloning, the choice of data consistency, drawing and transforms.
 * GetActiveShader works from the active material, the pushed property and effect states, the model
 * data and the skin. Materials that count their calls let the tests tell a remembered answer from
 * a fresh one, and recording renderers and shaders log what reaches them. The last test changes
 * these inputs one after another and compares each answer with one rebuilt from scratch.
 */
#include "NiGeometry.h"
#include "GeometryShapeTestObjects.h"
#include "GeometryTestObjects.h"
#include "Ni2DBuffer.h"
#include "NiActiveProperties.h"
#include "NiCloningProcess.h"
#include "NiEffectState.h"
#include "NiNode.h"
#include "NiObjectNETTestFiles.h"
#include "NiPointLight.h"
#include "NiRecordingRenderer.h"
#include "NiRenderTargetGroup.h"
#include "NiSkinData.h"
#include "NiSkinInstance.h"
#include "NiSkinPartition.h"
#include "NiSourceTexture.h"
#include "NiSpecularProperty.h"
#include "NiTextureEffect.h"
#include "NiTexturingProperty.h"
#include "NiTriShape.h"
#include "NiTriShapeData.h"
#include "NiWireframeProperty.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>

namespace
{
// One triangle with normals but no colours, texture coordinates or materials. The tests count on
// the empty material list and on the missing colours.
NiRefPtr<NiTriShape> MakeTriangleShape()
{
    auto* pkData = new NiTriShapeData(3, NewVectors({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}),
                                      NewVectors({{0, 0, 1}, {0, 0, 1}, {0, 0, 1}}), nullptr, nullptr, 0, 0, 1,
                                      NewIndices({0, 1, 2}));
    return new NiTriShape(pkData);
}

// Loading finds materials by name among those that exist, so the references held here keep A, B
// and C available across a save and load. Their names have to differ for the same reason.
class NiGeometryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_spShape = MakeTriangleShape();
        m_spA = new CountingMaterial("GeoTestMaterialA");
        m_spB = new CountingMaterial("GeoTestMaterialB");
        m_spC = new CountingMaterial("GeoTestMaterialC");
    }

    NiRefPtr<NiTriShape> m_spShape;
    NiRefPtr<CountingMaterial> m_spA;
    NiRefPtr<CountingMaterial> m_spB;
    NiRefPtr<CountingMaterial> m_spC;
};

TEST_F(NiGeometryTest, MaterialListAddSetAndRemove)
{
    EXPECT_EQ(m_spShape->GetActiveShader(), nullptr);
    // Null is a valid choice that means no active material, whereas AddMaterial refuses it.
    EXPECT_TRUE(m_spShape->SetActiveMaterial(nullptr));
    EXPECT_EQ(m_spShape->GetActiveMaterialIndex(), NiGeometry::NO_ACTIVE_MATERIAL);

    EXPECT_TRUE(m_spShape->AddMaterial(m_spA, 7));
    // A material can be listed once only; another extra data value does not make it a new entry.
    EXPECT_FALSE(m_spShape->AddMaterial(m_spA, 8));
    EXPECT_FALSE(m_spShape->AddMaterial(nullptr));
    // Adding alone does not make a material active.
    EXPECT_EQ(m_spShape->GetActiveMaterialIndex(), NiGeometry::NO_ACTIVE_MATERIAL);

    // Already listed: made active, extra data kept.
    m_spShape->SetActiveMaterial(m_spA, 99);
    EXPECT_EQ(m_spShape->GetActiveMaterialIndex(), 0u);
    EXPECT_EQ(m_spShape->GetMaterialInstance(0)->GetMaterialExtraData(), 7u);
    // B is not listed yet, so this call appends it and makes it active. With C added after it, the
    // list is A, B, C and the active index is 1.
    m_spShape->SetActiveMaterial(m_spB, 2);
    m_spShape->AddMaterial(m_spC, 3);
    ASSERT_EQ(m_spShape->GetMaterialCount(), 3u);
    EXPECT_EQ(m_spShape->GetActiveMaterial(), m_spB.Get());

    // Removing the active entry leaves none active.
    EXPECT_TRUE(m_spShape->RemoveMaterial(m_spB));
    EXPECT_EQ(m_spShape->GetActiveMaterialIndex(), NiGeometry::NO_ACTIVE_MATERIAL);
    // C, the last entry, has moved into the place that B left, so entries are not fixed to their
    // index.
    EXPECT_EQ(m_spShape->GetMaterialInstance(1)->GetMaterial(), m_spC.Get());
    EXPECT_FALSE(m_spShape->RemoveMaterial(m_spB));

    // The last entry active; removing another one moves it, and the active index follows.
    m_spShape->SetActiveMaterial(m_spC);
    EXPECT_EQ(m_spShape->GetActiveMaterialIndex(), 1u);
    EXPECT_TRUE(m_spShape->RemoveMaterialNamed(NiInternedString("GeoTestMaterialA")));
    // C moved from entry 1 to the freed entry 0. An active index left at 1 would point past the
    // end of the list.
    EXPECT_EQ(m_spShape->GetActiveMaterialIndex(), 0u);
    EXPECT_EQ(m_spShape->GetActiveMaterial(), m_spC.Get());
    EXPECT_EQ(m_spShape->GetMaterialCount(), 1u);
}

TEST_F(NiGeometryTest, ActiveShaderBuildsOnceAndRechecksOnlyWhenAsked)
{
    m_spShape->SetActiveMaterial(m_spA, 5);
    // With the flag off, the state of the entry alone decides whether the cached shader may be
    // used.
    m_spShape->MarkDefaultMaterialForUpdate(false);

    EXPECT_EQ(m_spShape->GetActiveShaderIfCurrent(), nullptr); // never builds
    EXPECT_EQ(m_spA->m_uiGetShaderCalls, 0u);

    // The first call asks the material for a shader, passes on its extra data, sets the geometry
    // up with the shader and marks the entry current.
    EXPECT_EQ(m_spShape->GetActiveShader(), m_spA->m_spShader.Get());
    EXPECT_EQ(m_spA->m_uiGetShaderCalls, 1u);
    EXPECT_EQ(m_spA->m_uiLastExtra, 5u);
    EXPECT_EQ(m_spA->m_spShader->CountCalls("SetupGeometry"), 1u);
    EXPECT_EQ(m_spShape->GetMaterialInstance(0)->GetState(), NiMaterialInstance::CURRENT);

    // Flag false, entry current: the material is not asked.
    EXPECT_EQ(m_spShape->GetActiveShader(), m_spA->m_spShader.Get());
    // The sum is still the one request from the first call, so neither method was called again.
    EXPECT_EQ(m_spA->m_uiIsCurrentCalls + m_spA->m_uiGetShaderCalls, 1u);

    // A push-down marks the entry: the material re-checks once, then the entry is current again.
    NiRefPtr<NiActiveProperties> spState = new NiActiveProperties;
    m_spShape->PushPropertiesDown(spState);
    EXPECT_EQ(m_spShape->GetActiveShaderIfCurrent(), nullptr);
    EXPECT_EQ(m_spShape->GetActiveShader(), m_spA->m_spShader.Get());
    // The check answered true, so the cached shader stays and no new one is requested.
    EXPECT_EQ(m_spA->m_uiIsCurrentCalls, 1u);
    EXPECT_EQ(m_spShape->GetActiveShaderIfCurrent(), m_spA->m_spShader.Get());

    // The check answers false: a new shader is asked for.
    m_spA->m_bCurrent = false;
    // Needed for the new answer to be noticed: an entry still marked current would return the
    // cached shader without asking.
    m_spShape->MarkMaterialsForUpdate(true);
    EXPECT_EQ(m_spShape->GetActiveShader(), m_spA->m_spShader.Get());
    EXPECT_EQ(m_spA->m_uiGetShaderCalls, 2u);

    // No shader from the material: null, the cached one stays.
    m_spA->m_bHasShader = false;
    m_spShape->MarkMaterialsForUpdate(true);
    EXPECT_EQ(m_spShape->GetActiveShader(), nullptr);
    EXPECT_EQ(m_spShape->GetMaterialInstance(0)->GetCachedShader(), m_spA->m_spShader.Get());
}

TEST_F(NiGeometryTest, DefaultMaterialFlagRechecksOnlyWhenItsInputsChange)
{
    m_spShape->SetActiveMaterial(m_spA);
    // A new shape starts with the flag on. Then an entry marked current is not enough, and
    // GetActiveShader compares the inputs with those of the last check.
    ASSERT_TRUE(m_spShape->GetDefaultMaterialNeedsUpdateFlag());
    ASSERT_EQ(m_spShape->GetActiveShader(), m_spA->m_spShader.Get());
    EXPECT_EQ(m_spShape->GetActiveShaderIfCurrent(), nullptr); // flag set: never current without a check

    // Unchanged inputs: the answer of the last check stands.
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(m_spShape->GetActiveShader(), m_spA->m_spShader.Get());
    // Getting the first shader counts as the check, so the material has not been asked even once
    // whether it is current.
    EXPECT_EQ(m_spA->m_uiIsCurrentCalls, 0u);

    // Each changed input asks the material again.
    NiRefPtr<NiActiveProperties> spState = new NiActiveProperties;
    m_spShape->PushPropertiesDown(spState);
    m_spShape->GetActiveShader();
    EXPECT_EQ(m_spA->m_uiIsCurrentCalls, 1u);
    // A static call with no shape given: it makes the remembered checks out of date without
    // touching any input of this shape.
    NiGeometry::InvalidateMaterialChecks();
    m_spShape->GetActiveShader();
    EXPECT_EQ(m_spA->m_uiIsCurrentCalls, 2u);
    // Keeps the vertices and drops the normals. The same data object stays attached, so the change
    // has to be noticed inside it and not by its pointer.
    m_spShape->GetModelData()->ReplaceArrays(3, m_spShape->GetModelData()->GetVertices(), nullptr, nullptr, nullptr, 0,
                                             0);
    m_spShape->GetActiveShader();
    EXPECT_EQ(m_spA->m_uiIsCurrentCalls, 3u);
    m_spShape->GetActiveShader();
    EXPECT_EQ(m_spA->m_uiIsCurrentCalls, 3u);
}

TEST_F(NiGeometryTest, SetActiveShaderUsesASingleShaderMaterial)
{
    NiRefPtr<NiRecordingShader> spShader = new NiRecordingShader("GeoTestShader");
    // The shader is wrapped in a material that carries its name, and that material becomes entry 0
    // and active.
    m_spShape->SetActiveShader(spShader);
    ASSERT_NE(m_spShape->GetActiveMaterial(), nullptr);
    EXPECT_EQ(m_spShape->GetMaterialInstance(0)->GetMaterialExtraData(), NiGeometry::DEFAULT_EXTRA_DATA);
    EXPECT_EQ(m_spShape->GetActiveMaterial()->GetName(), spShader->GetName());
}

TEST_F(NiGeometryTest, RoundTripKeepsDataMaterialsAndFlag)
{
    // A is listed but not active and B is active at index 1, so the round trip has to keep the
    // order, the index and each entry's extra data. The flag is turned off because on is the
    // default and would prove nothing.
    m_spShape->AddMaterial(m_spA, 11);
    m_spShape->SetActiveMaterial(m_spB, 12);
    m_spShape->MarkDefaultMaterialForUpdate(false);
    m_spShape->SetTranslate(NiVector3(1, 2, 3));

    NiRefPtr<NiObject> spLoaded = SaveAndLoad(m_spShape);
    auto* pkLoaded = NiCastTo<NiTriShape>(spLoaded.Get());
    ASSERT_NE(pkLoaded, nullptr);
    EXPECT_TRUE(pkLoaded->EqualsObject(m_spShape));
    EXPECT_FALSE(pkLoaded->GetDefaultMaterialNeedsUpdateFlag());
    ASSERT_EQ(pkLoaded->GetMaterialCount(), 2u);
    // The loaded shape points at the same material object, found by its name, and not at a copy.
    EXPECT_EQ(pkLoaded->GetMaterialInstance(0)->GetMaterial(), m_spA.Get());
    EXPECT_EQ(pkLoaded->GetMaterialInstance(0)->GetMaterialExtraData(), 11u);
    EXPECT_EQ(pkLoaded->GetActiveMaterial(), m_spB.Get());

    // Different model data, different flag: not equal.
    pkLoaded->GetModelData()->GetVertices()[1].x = 4.0f;
    // Each shape has its own model data here, so the comparison has to look into the vertices.
    EXPECT_FALSE(pkLoaded->EqualsObject(m_spShape));
}

TEST_F(NiGeometryTest, MaterialsMissingAtLoadAreSkipped)
{
    {
        // Leaving this block drops the local reference, after which only the shape's list keeps
        // the material alive. The list is now this material at 0 and A, active, at 1.
        NiRefPtr<CountingMaterial> spGone = new CountingMaterial("GeoTestMaterialGone");
        m_spShape->AddMaterial(spGone);
        m_spShape->SetActiveMaterial(m_spA);
    }
    // Saved while both materials are listed, so the file names both.
    std::vector<std::uint8_t> kBytes = SaveToBytes(m_spShape);
    // Drops the last reference after saving, so the name in the file can no longer be found at
    // load.
    m_spShape->RemoveMaterialNamed(NiInternedString("GeoTestMaterialGone"));

    bool bLoaded = false;
    auto pkStream = LoadFromBytes(kBytes, bLoaded);
    ASSERT_TRUE(bLoaded) << pkStream->GetMessage();
    auto* pkLoaded = NiCastTo<NiTriShape>(pkStream->GetObjectAt(0));
    ASSERT_NE(pkLoaded, nullptr);
    // Only A was found, and it now stands at entry 0.
    ASSERT_EQ(pkLoaded->GetMaterialCount(), 1u);
    // The stored active index (1) is kept; it names no entry, so there is no active shader.
    EXPECT_EQ(pkLoaded->GetActiveMaterialIndex(), 1u);
    EXPECT_EQ(pkLoaded->GetActiveShader(), nullptr);
}

TEST(NiGeometryTextTest, MissingMaterialTextIsBounded)
{
    char acText[NiGeometry::MISSING_MATERIAL_TEXT_SIZE];
    NiGeometry::FormatMissingMaterial(acText, "Short");
    EXPECT_STREQ(acText, "Material Short not found during file loading.\n");
    std::string kLong(300, 'x');
    NiGeometry::FormatMissingMaterial(acText, kLong.c_str());
    // The 300-character name does not fit, so the text is cut to fill the buffer up to the
    // terminating null.
    EXPECT_EQ(std::strlen(acText), NiGeometry::MISSING_MATERIAL_TEXT_SIZE - 1);
}

TEST_F(NiGeometryTest, CloneSharesDataAndSkinClonedOncePerProcess)
{
    NiRefPtr<NiSkinData> spSkinData = new NiSkinData;
    NiRefPtr<NiNode> spRoot = new NiNode;
    // The root is the skin's only bone, so cloning the root clones all that the skin refers to,
    // while cloning a shape alone does not.
    NiAVObject* apkBones[] = {spRoot.Get()};
    NiRefPtr<NiSkinInstance> spSkin = new NiSkinInstance(spSkinData, spRoot, apkBones, 1);
    NiRefPtr<NiTriShape> spSecond = MakeTriangleShape();
    m_spShape->SetSkinInstance(spSkin);
    spSecond->SetSkinInstance(spSkin);
    m_spShape->AddMaterial(m_spA, 1);
    m_spShape->SetActiveMaterial(m_spB, 2);
    m_spShape->MarkDefaultMaterialForUpdate(false);
    spRoot->AddChildNode(m_spShape);
    spRoot->AddChildNode(spSecond);

    // The bones are cloned with the tree: both geometry clones share one new skin instance.
    NiRefPtr<NiObject> spRootClone = spRoot->Clone();
    auto* pkNode = NiCastTo<NiNode>(spRootClone.Get());
    ASSERT_NE(pkNode, nullptr);
    auto* pkFirst = NiCastTo<NiTriShape>(pkNode->GetAt(0));
    auto* pkSecond = NiCastTo<NiTriShape>(pkNode->GetAt(1));
    ASSERT_TRUE(pkFirst && pkSecond);
    EXPECT_NE(pkFirst->GetSkinInstance(), spSkin.Get());
    ASSERT_NE(pkFirst->GetSkinInstance(), nullptr);
    // Both shapes named one skin instance, and the clones must do so too; cloning it once for each
    // shape would split them.
    EXPECT_EQ(pkFirst->GetSkinInstance(), pkSecond->GetSkinInstance());
    // Model data is shared with the original and not copied, so a change to its vertices shows in
    // both shapes.
    EXPECT_EQ(pkFirst->GetModelData(), m_spShape->GetModelData());
    EXPECT_FALSE(pkFirst->GetDefaultMaterialNeedsUpdateFlag());
    ASSERT_EQ(pkFirst->GetMaterialCount(), 2u);
    EXPECT_EQ(pkFirst->GetActiveMaterial(), m_spB.Get());
    EXPECT_EQ(pkFirst->GetMaterialInstance(0)->GetMaterialExtraData(), 1u);
    EXPECT_EQ(pkFirst->GetMaterialInstance(0)->GetCachedShader(), nullptr);

    // A geometry cloned without its bones keeps the skin instance it had.
    NiRefPtr<NiObject> spA = m_spShape->Clone();
    // The root is not part of this clone, so there is no new bone for the skin to refer to.
    EXPECT_EQ(static_cast<NiTriShape*>(spA.Get())->GetSkinInstance(), spSkin.Get());
    spRoot->RemoveChildNode(m_spShape);
    spRoot->RemoveChildNode(spSecond);
}

struct ConsistencyCase
{
    const char* pcName;
    bool bController;
    bool bSkin;
    bool bPartition;
    int iRenderer; // 0 none, 1 without hardware skinning, 2 with
    // Passed to ChooseDataConsistency. With a partition it outweighs a renderer that reports no
    // hardware skinning, as the last case shows.
    bool bAssumeHardware;
    std::uint16_t usExpected;
};

TEST_F(NiGeometryTest, ChooseDataConsistency)
{
    // A vertex controller makes the data volatile whatever else is set. So does a skin without a
    // partition, even with hardware skinning. With a partition the data stays static unless a
    // renderer without hardware skinning is present and hardware is not assumed.
    const ConsistencyCase akCases[] = {
        {"rigid", false, false, false, 0, false, NiGeometryData::STATIC},
        {"vertex controller", true, false, false, 0, false, NiGeometryData::VOLATILE},
        {"skin without partition", false, true, false, 2, true, NiGeometryData::VOLATILE},
        {"partition, no renderer", false, true, true, 0, false, NiGeometryData::STATIC},
        {"partition, no renderer, controller", true, true, true, 0, false, NiGeometryData::VOLATILE},
        {"partition, software renderer", false, true, true, 1, false, NiGeometryData::VOLATILE},
        {"partition, hardware renderer", false, true, true, 2, false, NiGeometryData::STATIC},
        {"partition, assumed hardware", false, true, true, 1, true, NiGeometryData::STATIC},
    };
    for (const ConsistencyCase& kCase : akCases)
    {
        NiRefPtr<NiTriShape> spShape = MakeTriangleShape();
        // Starts from a consistency that no case expects, plus two low bits that the choice has to
        // leave alone.
        spShape->GetModelData()->SetDirtyFlags(NiGeometryData::MUTABLE | 0x0003);
        NiRefPtr<VertexDataController> spControl;
        if (kCase.bController)
        {
            spControl = new VertexDataController;
            spControl->SetTarget(spShape);
        }
        if (kCase.bSkin)
        {
            NiRefPtr<NiSkinInstance> spSkin = new NiSkinInstance(new NiSkinData, nullptr, nullptr, 0);
            if (kCase.bPartition)
                spSkin->SetSkinPartition(new NiSkinPartition);
            spShape->SetSkinInstance(spSkin);
        }
        NiRefPtr<NiRecordingRenderer> spRenderer;
        // The renderer is not passed to the shape; that it exists is enough for
        // ChooseDataConsistency to find it. The reference ends with each pass of the loop, so the
        // next case starts without one.
        if (kCase.iRenderer)
        {
            spRenderer = new NiRecordingRenderer;
            spRenderer->SetAnswer("GetFlags", kCase.iRenderer == 2 ? NiRenderer::CAPS_HARDWARESKINNING : 0u);
        }
        spShape->ChooseDataConsistency(kCase.bAssumeHardware);
        // Compares the whole word: the new consistency together with the low bits set at the
        // start.
        EXPECT_EQ(spShape->GetModelData()->GetDirtyFlags(), kCase.usExpected | 0x0003) << kCase.pcName;
        if (spControl)
            spControl->SetTarget(nullptr);
    }
}

TEST_F(NiGeometryTest, VertexControllerMarksTargetDataVolatile)
{
    // Set first, so that the volatile value can come only from attaching the controller.
    m_spShape->GetModelData()->SetConsistency(NiGeometryData::STATIC);
    NiRefPtr<VertexDataController> spControl = new VertexDataController;
    spControl->SetTarget(m_spShape);
    EXPECT_EQ(m_spShape->GetModelData()->GetConsistency(), NiGeometryData::VOLATILE);
    spControl->SetTarget(nullptr);
}

TEST_F(NiGeometryTest, DrawNowSetsStatesRunsPreDrawAndDrawsOnlyInAFrame)
{
    NiRefPtr<NiRecordingRenderer> spRenderer = new NiRecordingRenderer;
    NiRefPtr<NiRenderTargetGroup> spGroup =
        NiRenderTargetGroup::Create(Ni2DBuffer::Create(64, 64), spRenderer, nullptr);
    // Has to be set before BeginUsingDefaultRenderTargetGroup is called below.
    spRenderer->SetDefaultRenderTargetGroup(spGroup);
    NiRefPtr<VertexDataController> spControl = new VertexDataController;
    spControl->SetTarget(m_spShape);
    NiRefPtr<NiActiveProperties> spState = new NiActiveProperties;
    m_spShape->PushPropertiesDown(spState);

    // Clears the calls logged during setup, so that the counts below come from DrawNow.
    spRenderer->ClearLog();
    // Outside a frame the property state is still handed to the renderer and the controller's
    // pre-draw step still runs; only the render call is left out.
    m_spShape->DrawNow(spRenderer);
    EXPECT_EQ(spRenderer->CountCalls("Do_RenderShape"), 0u);
    EXPECT_EQ(spRenderer->GetPropertyState(), m_spShape->GetPropertyState());
    EXPECT_EQ(spControl->m_uiPreDraws, 1u);

    // Both calls are needed before drawing: the first opens the frame, the second selects where it
    // is drawn.
    ASSERT_TRUE(spRenderer->BeginFrame());
    ASSERT_TRUE(spRenderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL));
    m_spShape->DrawNow(spRenderer);
    EXPECT_EQ(spRenderer->CountCalls("Do_RenderShape"), 1u);
    // The earlier call outside the frame counted too, hence 2.
    EXPECT_EQ(spControl->m_uiPreDraws, 2u);
    spRenderer->EndUsingRenderTargetGroup();
    spRenderer->EndFrame();
    spControl->SetTarget(nullptr);
}

TEST_F(NiGeometryTest, TransformByMovesVerticesNormalsAndBound)
{
    // Stretches x by 2 and leaves y and z alone, which makes a normal transformed by the wrong
    // matrix easy to spot.
    NiMatrix3x3 kScale2(2, 0, 0, 0, 1, 0, 0, 0, 1);
    m_spShape->GetModelData()->GetNormals()[0] = NiVector3(1, 1, 0);
    m_spShape->TransformBy(kScale2, NiVector3(0, 0, 5), false);
    const NiGeometryData* pkData = m_spShape->GetModelData();
    // (1, 0, 0) is stretched to (2, 0, 0) and then moved by 5 along z, so the matrix is applied
    // before the translation.
    EXPECT_EQ(pkData->GetVertices()[1], NiVector3(2, 0, 5));
    EXPECT_EQ(pkData->GetVertices()[2], NiVector3(0, 1, 5));
    // The inverse transpose halves x, turning (1, 1, 0) into (0.5, 1, 0). The matrix itself would
    // give 2 and tilt the normal away from its surface.
    EXPECT_FLOAT_EQ(pkData->GetNormals()[0].x, 0.5f); // inverse transpose, not renormalised
    EXPECT_FLOAT_EQ(pkData->GetNormals()[0].y, 1.0f);
    EXPECT_FLOAT_EQ(pkData->GetBound().m_kCenter.z, 5.0f);

    // Relative to a local translation: the placed object moves as in the parent's space.
    NiRefPtr<NiTriShape> spShape = MakeTriangleShape();
    spShape->SetTranslate(NiVector3(10, 0, 0));
    // Vertex 0 sits at (10, 0, 0) in the parent's space and moves to (11, 2, 3). Taking the local
    // translation off again leaves (1, 2, 3) in the vertex array.
    spShape->TransformBy(NiMatrix3x3::IDENTITY, NiVector3(1, 2, 3), true);
    EXPECT_EQ(spShape->GetModelData()->GetVertices()[0], NiVector3(1, 2, 3));
}

TEST_F(NiGeometryTest, WorldBoundAndPurge)
{
    m_spShape->SetWorldTransform(NiSpatialTransform(NiMatrix3x3::IDENTITY, NiVector3(5, 0, 0), 2.0f));
    m_spShape->RecomputeWorldBound();
    const NiBoundSphere& kModel = m_spShape->GetModelData()->GetBound();
    EXPECT_FLOAT_EQ(m_spShape->GetWorldBound().m_fRadius, kModel.m_fRadius * 2.0f);
    // The scale is applied before the translation: a centre at x = 0.5 would go to 0.5 * 2 + 5 =
    // 6.
    EXPECT_FLOAT_EQ(m_spShape->GetWorldBound().m_kCenter.x, kModel.m_kCenter.x * 2.0f + 5.0f);

    m_spShape->SetActiveMaterial(m_spA);
    // Fills the cache, so that the purge has a shader to drop.
    m_spShape->GetActiveShader();
    NiRefPtr<NiRecordingRenderer> spRenderer = new NiRecordingRenderer;
    m_spShape->PurgeRendererData(spRenderer);
    EXPECT_EQ(spRenderer->CountCalls("PurgeGeometryData"), 1u);
    EXPECT_EQ(m_spShape->GetMaterialInstance(0)->GetCachedShader(), nullptr);
}
// A material whose shader follows what a generated material reads: the description below picks one shader per
// distinct value, and every check rebuilds the description.
class GeoTestLayoutMaterial : public NiMaterial
{
public:
    GeoTestLayoutMaterial() : NiMaterial(NiInternedString("GeoTestLayoutMaterial")) {}

    // Gives each input a fixed place in the text: specular, wireframe, base map, number of lights,
    // environment map, normals, colours, skin partition. The shape of the test below starts as
    // "--BL0-N--". The property state must not be null, while the skin and the effect state may
    // be.
    static std::string DescribeInputs(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                                      const NiActiveProperties* pkState, const NiEffectState* pkEffects)
    {
        std::string kText;
        const auto* pkSpecular = NiCastTo<NiSpecularProperty>(pkState->GetProperty(NiProperty::SPECULAR));
        const auto* pkWireframe = NiCastTo<NiWireframeProperty>(pkState->GetProperty(NiProperty::WIREFRAME));
        const auto* pkTexturing = NiCastTo<NiTexturingProperty>(pkState->GetProperty(NiProperty::TEXTURING));
        kText += pkSpecular && pkSpecular->GetSpecular() ? "S" : "-";
        kText += pkWireframe && pkWireframe->GetWireframe() ? "W" : "-";
        kText += pkTexturing && pkTexturing->GetBaseMap() && pkTexturing->GetBaseMap()->GetTexture() ? "B" : "-";
        std::uint32_t uiLights = 0;
        // GetNextLight advances the iterator it is given. Without an effect state the iterator
        // starts null and the count stays 0.
        for (NiEffectState::ListIter kIter = pkEffects ? pkEffects->GetLightHeadPos() : nullptr; kIter;
             pkEffects->GetNextLight(kIter))
            uiLights++;
        kText += "L" + std::to_string(uiLights);
        // The effect counts only while it is switched on and has the environment map type, so
        // either change alters the text although the effect stays in the state.
        const auto* pkEnvironment = pkEffects ? NiCastTo<NiTextureEffect>(pkEffects->GetEnvironmentMap()) : nullptr;
        kText += pkEnvironment && pkEnvironment->GetSwitch() &&
                         pkEnvironment->GetTextureType() == NiTextureEffect::ENVIRONMENT_MAP
                     ? "E"
                     : "-";
        const NiGeometryData* pkData = pkGeometry->GetModelData();
        kText += pkData->HasVertexData(NiGeometryData::NORMAL) ? "N" : "-";
        kText += pkData->HasVertexData(NiGeometryData::COLOR) ? "C" : "-";
        kText += pkSkin && pkSkin->GetSkinPartition() ? "P" : "-";
        return kText;
    }

    // Equal descriptions give the same shader pointer, so comparing pointers amounts to comparing
    // texts. The map keeps each shader alive, so an address cannot come back for another
    // description.
    NiShader* ShaderFor(const std::string& kDescription)
    {
        // The lookup inserts a null entry for a new description, and assigning through the
        // reference stores the new shader in the map.
        NiRefPtr<NiShader>& spShader = m_kShaders[kDescription];
        if (!spShader)
            spShader = new NiRecordingShader(kDescription.c_str());
        return spShader;
    }

    // Rebuilds the description from the present inputs and keeps nothing from earlier calls, so
    // its answer cannot be out of date.
    bool IsShaderCurrent(NiShader* pkShader, NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                         const NiActiveProperties* pkState, const NiEffectState* pkEffects, std::uint32_t) override
    {
        m_uiBuilds++;
        return pkShader == ShaderFor(Describe(pkGeometry, pkSkin, pkState, pkEffects));
    }
    NiShader* GetCurrentShader(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin, const NiActiveProperties* pkState,
                               const NiEffectState* pkEffects, std::uint32_t) override
    {
        m_uiBuilds++;
        return ShaderFor(Describe(pkGeometry, pkSkin, pkState, pkEffects));
    }
    // Keeps the map as it is, so shader pointers held by the test stay valid.
    void ReleaseCachedShaders() override {}

    // A setting of the material's own that its answer reads (as the standard material's per-pixel lighting).
    void SetPerPixel(bool bPerPixel)
    {
        m_bPerPixel = bPerPixel;
        // The setting lives in the material, where no input of the geometry reflects it. Without
        // this call the shape would go on using its remembered check and return the old shader.
        MarkSettingsChanged();
    }
    // Adds the material's own setting as the last letter, P or V, so the starting text becomes
    // "--BL0-N--V".
    std::string Describe(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin, const NiActiveProperties* pkState,
                         const NiEffectState* pkEffects) const
    {
        return DescribeInputs(pkGeometry, pkSkin, pkState, pkEffects) + (m_bPerPixel ? "P" : "V");
    }
    bool m_bPerPixel = false;

    std::map<std::string, NiRefPtr<NiShader>> m_kShaders;
    // Counts checks and requests together: a check that fails and the request after it add 2, a
    // remembered answer adds 0.
    std::uint32_t m_uiBuilds = 0;
};

TEST_F(NiGeometryTest, RememberedCheckAlwaysAnswersWhatARebuildAnswers)
{
    NiRefPtr<GeoTestLayoutMaterial> spMaterial = new GeoTestLayoutMaterial;
    NiRefPtr<NiSpecularProperty> spSpecular = new NiSpecularProperty;
    NiRefPtr<NiWireframeProperty> spWireframe = new NiWireframeProperty;
    NiRefPtr<NiTexturingProperty> spTexturing = new NiTexturingProperty;
    spTexturing->SetBaseMap(new NiTexturingProperty::Map(new NiSourceTexture, 0));
    NiRefPtr<NiActiveProperties> spState = new NiActiveProperties;
    spState->SetProperty(spSpecular);
    spState->SetProperty(spWireframe);
    spState->SetProperty(spTexturing);
    NiRefPtr<NiEffectState> spEffects = new NiEffectState;
    NiRefPtr<NiPointLight> spLight = new NiPointLight;
    NiRefPtr<NiTextureEffect> spEnvironment = new NiTextureEffect;
    spEnvironment->SetTextureType(NiTextureEffect::ENVIRONMENT_MAP);
    // Never put into the state, so changing it must not cost a call to the material.
    NiRefPtr<NiWireframeProperty> spElsewhere = new NiWireframeProperty;
    // Has a partition from the start but is attached to the shape only in a later step, so that
    // attaching it and taking the partition away each change the text.
    NiRefPtr<NiSkinInstance> spSkin = new NiSkinInstance(new NiSkinData, nullptr, nullptr, 0);
    spSkin->SetSkinPartition(new NiSkinPartition);

    // The states have to be pushed before the first GetActiveShader, because DescribeInputs reads
    // the property state without a null check.
    m_spShape->PushPropertiesDown(spState);
    m_spShape->PushEffectsDown(spEffects);
    m_spShape->SetActiveMaterial(spMaterial);
    // The remembered check belongs to shapes with this flag set, so the test would prove nothing
    // with it off.
    ASSERT_TRUE(m_spShape->GetDefaultMaterialNeedsUpdateFlag());

    // Works out the right shader without IsShaderCurrent or GetCurrentShader, so using it does not
    // disturb m_uiBuilds.
    auto Expected = [&]()
    {
        return spMaterial->ShaderFor(spMaterial->Describe(m_spShape, m_spShape->GetSkinInstance(),
                                                          m_spShape->GetPropertyState(), m_spShape->GetEffectState()));
    };
    NiShader* pkLast = m_spShape->GetActiveShader();
    ASSERT_EQ(pkLast, Expected());

    // The change is a function so that it runs in its turn inside the loop. Each step starts from
    // what the steps before it left behind, so moving one can alter what the others test.
    struct Step
    {
        const char* pcInput;
        std::function<void()> kChange;
        bool bChangesShader;
    };
    const Step akSteps[] = {
        {"property changed in place", [&] { spSpecular->SetSpecular(true); }, true},
        {"another property of the state changed in place", [&] { spWireframe->SetWireframe(true); }, true},
        {"property replaced in the state",
         [&]
         {
             // The property being replaced was switched on by the first step, so putting in one
             // that is off turns the S back into a dash.
             NiRefPtr<NiSpecularProperty> spOff = new NiSpecularProperty;
             spOff->SetSpecular(false);
             spState->SetProperty(spOff);
         },
         true},
        {"texturing map changed in place", [&] { spTexturing->GetBaseMap()->SetTexture(nullptr); }, true},
        {"effect added", [&] { spEffects->AddEffect(spLight); }, true},
        {"effect removed", [&] { spEffects->RemoveEffect(spLight); }, true},
        {"environment map added", [&] { spEffects->AddEffect(spEnvironment); }, true},
        {"environment map switched off in the state", [&] { spEnvironment->SetSwitch(false); }, true},
        {"environment map switched on again", [&] { spEnvironment->SetSwitch(true); }, true},
        {"environment map's type changed in the state",
         [&] { spEnvironment->SetTextureType(NiTextureEffect::PROJECTED_LIGHT); }, true},
        {"geometry data replaced",
         [&]
         {
             // Matches the old data except for the added colours, so C is the one letter that
             // changes.
             m_spShape->SetModelData(new NiTriShapeData(
                 3, NewVectors({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), NewVectors({{0, 0, 1}, {0, 0, 1}, {0, 0, 1}}),
                 NewColors({{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}}), nullptr, 0, 0, 1, NewIndices({0, 1, 2})));
         },
         true},
        {"geometry data changed in place",
         [&]
         {
             NiGeometryData* pkData = m_spShape->GetModelData();
             // Keeps vertices and colours and drops the normals: the N goes while the data object
             // stays the same.
             pkData->ReplaceArrays(3, pkData->GetVertices(), nullptr, pkData->GetColors(), nullptr, 0, 0);
         },
         true},
        {"skin set", [&] { m_spShape->SetSkinInstance(spSkin); }, true},
        {"skin partition taken away", [&] { spSkin->SetSkinPartition(nullptr); }, true},
        {"the material's own setting changed", [&] { spMaterial->SetPerPixel(true); }, true},
        {"the material's own setting changed back", [&] { spMaterial->SetPerPixel(false); }, true},
        {"property held by no state changed", [&] { spElsewhere->SetWireframe(true); }, false},
        {"nothing changed", [] {}, false},
    };
    for (const Step& kStep : akSteps)
    {
        SCOPED_TRACE(kStep.pcInput);
        // Read before the change, so that calls to the material made by the change itself would be
        // counted as well.
        const std::uint32_t uiBuildsBefore = spMaterial->m_uiBuilds;
        kStep.kChange();
        NiShader* pkShader = m_spShape->GetActiveShader();
        EXPECT_EQ(pkShader, Expected());
        // Also guards the table itself: a step meant to matter fails here if it leaves the
        // description as it was.
        EXPECT_EQ(pkShader != pkLast, kStep.bChangesShader);
        // An input that reaches no description costs no call to the material; a changed one (the material's own
        // settings included) the check that fails and the request for the new shader, which is used.
        EXPECT_EQ(spMaterial->m_uiBuilds - uiBuildsBefore, kStep.bChangesShader ? 2u : 0u);
        // The next call with nothing changed is answered from the remembered check.
        const std::uint32_t uiBuilds = spMaterial->m_uiBuilds;
        EXPECT_EQ(m_spShape->GetActiveShader(), pkShader);
        EXPECT_EQ(spMaterial->m_uiBuilds, uiBuilds);
        // Each step is compared with the one just before it, not with the start. Removing the
        // light, for example, returns to the shader used before it was added, which still counts
        // as a change.
        pkLast = pkShader;
    }
}
} // namespace
