/*
 * Builds grass strips and small triangles in code and checks how lists of shapes become draws,
 * either merged into one dynamic shape or grouped into runs by texture. Two tests fill a visible
 * array by hand, call a merging method and then read the merge statistics, the merged vertex data
 * and the draw calls kept by the recording renderer. The third sends one visible set through
 * Begin, Add and End, first into a recorder that stores the runs and then into the plain
 * accumulator, whose batch calls are counted. Recorded calls add up within a test, so later counts
 * include the draws of earlier steps.
 */
#include "CAppSceneBatchRenderer.h"
#include "NiActiveProperties.h"
#include "NiColorA.h"
#include "NiMaterialProperty.h"
#include "NiSingleShaderMaterial.h"
#include "NiTexturingProperty.h"
#include "NiTimeController.h"
#include "NiTriShapeDynamicData.h"
#include "NiVector2.h"
#include "SceneTestSupport.h"

namespace
{
// A strip of uiVertices vertices along +y at x = fX (one triangle per three vertices), red vertex colours and two
// texture sets whose second set's v is 1 at every third vertex and 0 elsewhere.
NiTriShape* MakeGrass(std::uint32_t uiVertices, float fX)
{
    auto* pkVertices = static_cast<NiVector3*>(NiEngineAlloc(sizeof(NiVector3) * uiVertices));
    auto* pkColors = static_cast<NiColorA*>(NiEngineAlloc(sizeof(NiColorA) * uiVertices));
    // One block holds both texture sets back to back, so the second set starts at index
    // uiVertices. The set count passed to the constructor below has to agree with this size.
    auto* pkUV = static_cast<NiVector2*>(NiEngineAlloc(sizeof(NiVector2) * uiVertices * 2));
    for (std::uint32_t i = 0; i < uiVertices; i++)
    {
        pkVertices[i] = NiVector3(0.0f, static_cast<float>(i), 0.0f);
        pkColors[i] = NiColorA(1.0f, 0.5f, 0.0f, 0.25f);
        pkUV[i] = NiVector2(0.5f, 0.5f);
        pkUV[uiVertices + i] = NiVector2(0.0f, i % 3 == 0 ? 1.0f : 0.0f);
    }
    // Integer division leaves surplus vertices without a triangle: 10000 vertices give 3333
    // triangles and 9999 indices, while the shape still carries all 10000 vertices.
    const std::uint32_t uiTriangles = uiVertices / 3;
    auto* pusList = static_cast<std::uint16_t*>(NiEngineAlloc(sizeof(std::uint16_t) * 3 * uiTriangles));
    for (std::uint32_t i = 0; i < 3 * uiTriangles; i++)
        pusList[i] = static_cast<std::uint16_t>(i);
    // Vertex count, triangle count and indices are cut to 16 bits, so uiVertices must not exceed
    // 65535. The arrays are handed over here and not freed by this function.
    auto* pkShape = new NiTriShape(static_cast<std::uint16_t>(uiVertices), pkVertices, nullptr, pkColors, pkUV, 2, 0,
                                   static_cast<std::uint16_t>(uiTriangles), pusList);
    pkShape->SetTranslate(NiVector3(fX, 0.0f, 0.0f));
    NiRefPtr<NiMaterialProperty> spMaterial = new NiMaterialProperty;
    // Multiplied by the vertex colour (1, 0.5, 0) this gives (0.5, 0.5, 0), which differs from
    // both factors, so a merged colour that lacks either one is noticed.
    spMaterial->SetDiffuseColor(NiColor(0.5f, 1.0f, 1.0f));
    pkShape->AddRenderProperty(spMaterial);
    // Both calls come after the translation and the material are set: Update carries the
    // translation into the world transform, and RebuildPropertyState puts the material into the
    // property state that the first test reads back.
    pkShape->Update(0.0f);
    pkShape->RebuildPropertyState();
    return pkShape;
}

// Records the runs the texture-run drawing forms.
class RunRecorder : public CAppBatchAlphaAccumulator
{
public:
    // Copies the pointers instead of drawing, so the runs stay readable after the caller reuses
    // kList. The recorder does not own the shapes; they must outlive the comparisons.
    void RenderList(NiRenderer* pkRenderer, NiVisibleArray& kList) override
    {
        std::vector<const NiGeometry*> kRun;
        for (std::uint32_t i = 0; i < kList.GetCount(); i++)
            kRun.push_back(kList.GetAt(i));
        m_kRuns.push_back(kRun);
    }
    std::vector<std::vector<const NiGeometry*>> m_kRuns;
};

// Only the type record makes this a morph controller: it carries that name and has
// NiTimeController as its base. Update does nothing, so attaching it changes how a shape is sorted
// into runs but not its vertices.
class FakeMorphController : public NiTimeController
{
public:
    static constexpr NiTypeRecord ms_kTypeRecord{"NiGeomMorpherController", &NiTimeController::ms_kTypeRecord};
    const NiTypeRecord* GetTypeRecord() const override { return &ms_kTypeRecord; }
    void Update(float) override {}
    NiObject* MakeCloneCopy(NiCloningProcess&) override { return nullptr; }
};
} // namespace

class CAppSceneBatchRendererTest : public SceneTestBase
{
};

TEST_F(CAppSceneBatchRendererTest, GrassBeyondOneBufferIsDrawnInTwoMergedDrawsWithItsAlphaFromTheSecondSet)
{
    NiRefPtr<CAppSceneBatchRenderer> spBatch = new CAppSceneBatchRenderer;
    std::vector<NiRefPtr<NiTriShape>> kGrass;
    NiVisibleArray kList(8, 8);
    // Seven shapes of 10000 vertices make 70000, more than the 65535 allowed in one draw. Six
    // shapes fill the first draw with 60000 and the seventh goes alone into the second. The x
    // offsets 100 to 106 tell the shapes apart in the merged data.
    for (int i = 0; i < 7; i++)
    {
        kGrass.emplace_back(MakeGrass(10000, 100.0f + i));
        kList.Add(kGrass.back());
    }
    NiRefPtr<NiMaterial> spMaterial = NiSingleShaderMaterial::Create("FxGrass", false);
    spBatch->MergeWithMaterial(m_spRenderer, kList, spMaterial);

    const CAppSceneBatchRenderer::MergeStats& kStats = spBatch->GetMergeStats();
    EXPECT_EQ(kStats.uiDraws, 2u);
    EXPECT_EQ(kStats.uiVertices, 70000u);
    EXPECT_LE(kStats.uiMaxDrawVertices, 65535u);
    EXPECT_EQ(m_spRenderer->CountCalls("Do_RenderShape"), 2u);
    EXPECT_EQ(spBatch->GetMergedShape()->GetActiveMaterial(), spMaterial.Get());

    // The last draw holds the seventh shape: world positions, colour times the diffuse colour, alpha 1 - v.
    NiTriShapeDynamicData* pkData = spBatch->GetMergedData();
    ASSERT_EQ(pkData->GetActiveVertexCount(), 10000u);
    // Vertex 4 of a strip is (0, 4, 0) locally, and the seventh shape is moved by x = 100 + 6.
    EXPECT_EQ(pkData->GetVertices()[4], NiVector3(106.0f, 4.0f, 0.0f));
    const NiColorA* pkColors = pkData->GetColors();
    // In the second set v is 1 at vertex 0 and 0 at vertex 1, which gives the alphas 0 and 1. The
    // vertex colours' own alpha of 0.25 appears in neither.
    EXPECT_EQ(pkColors[0], NiColorA(0.5f, 0.5f, 0.0f, 0.0f));
    EXPECT_EQ(pkColors[1], NiColorA(0.5f, 0.5f, 0.0f, 1.0f));
    // Indices are relative to the start of the draw. The seventh shape opens a new draw, so its
    // index 3 stays 3; behind the other six shapes it would have been 60003.
    EXPECT_EQ(pkData->GetTriList()[3], 3u);
    // The sources keep their own material colour for the next frame.
    const auto* pkOwn =
        static_cast<const NiMaterialProperty*>(kGrass[0]->GetPropertyState()->GetProperty(NiProperty::MATERIAL));
    EXPECT_EQ(pkOwn->GetDiffuseColor(), NiColor(0.5f, 1.0f, 1.0f));
}

TEST_F(CAppSceneBatchRendererTest, ListsOfOneDrawThemselvesAndShapesAreMerged)
{
    NiRefPtr<CAppSceneBatchRenderer> spBatch = new CAppSceneBatchRenderer;
    NiRefPtr<NiTriShape> spOne = MakeGrass(30, 1.0f);
    NiRefPtr<NiTriShape> spTwo = MakeGrass(30, 2.0f);
    NiVisibleArray kList(4, 4);
    kList.Add(spOne);
    spBatch->RenderList(m_spRenderer, kList);
    ASSERT_EQ(m_spRenderer->CountCalls("Do_RenderShape"), 1u);
    EXPECT_EQ(m_spRenderer->GetCalls("Do_RenderShape")[0].m_kArgs[0], NiRecordingRenderer::FormatPointer(spOne));
    EXPECT_EQ(spBatch->GetMergeStats().uiDraws, 0u);

    kList.Add(spTwo);
    // The second call adds one draw, not two, so the total becomes 2 and entry 1 is the merged
    // shape with 30 + 30 vertices.
    spBatch->RenderList(m_spRenderer, kList);
    ASSERT_EQ(m_spRenderer->CountCalls("Do_RenderShape"), 2u);
    EXPECT_EQ(m_spRenderer->GetCalls("Do_RenderShape")[1].m_kArgs[0],
              NiRecordingRenderer::FormatPointer(spBatch->GetMergedShape()));
    EXPECT_EQ(spBatch->GetMergeStats().uiVertices, 60u);

    // Blob shadows: the template at each disc's translation and scale.
    NiRefPtr<NiTriShape> spTemplate = MakeGrass(3, 0.0f);
    NiRefPtr<NiTriShape> spDisc = MakeTriangle(NiVector3(10.0f, 20.0f, 30.0f));
    spDisc->SetScale(2.0f);
    spDisc->Update(0.0f);
    NiVisibleArray kDiscs(2, 2);
    kDiscs.Add(spDisc);
    spBatch->MergeInstances(m_spRenderer, kDiscs, spTemplate);
    // Vertex 2 of the template is (0, 2, 0); the disc's scale of 2 makes it (0, 4, 0), and its
    // translation moves it to (10, 24, 30).
    EXPECT_EQ(spBatch->GetMergedData()->GetVertices()[2], NiVector3(10.0f, 24.0f, 30.0f));
    EXPECT_EQ(m_spRenderer->CountCalls("Do_RenderShape"), 3u);
}

TEST_F(CAppSceneBatchRendererTest, SortedGeometryIsDrawnInRunsOfOneTextureAndMorphedGeometryAlone)
{
    NiRefPtr<NiTexturingProperty> spA = new NiTexturingProperty;
    NiRefPtr<NiTexturingProperty> spB = new NiTexturingProperty;
    std::vector<NiRefPtr<NiTriShape>> kShapes;
    NiVisibleArray kSet(8, 8);
    // A, B, A, B along the view, then a morphed A.
    for (int i = 0; i < 5; i++)
    {
        NiTriShape* pkShape = MakeTriangle(NiVector3(100.0f + 10.0f * i, 0.0f, 0.0f), 1.0f, true);
        pkShape->AddRenderProperty(i % 2 == 0 ? spA.Get() : spB.Get());
        // The controller goes on a shape that shares its texturing property with shapes 0 and 2,
        // so only the controller can keep it out of their run.
        if (i == 4)
            pkShape->SetControllers(new FakeMorphController);
        pkShape->RebuildPropertyState();
        kShapes.emplace_back(pkShape);
        kSet.Add(pkShape);
    }
    NiRefPtr<RunRecorder> spRuns = new RunRecorder;
    spRuns->BeginAccumulation(m_spCamera);
    spRuns->AddVisibleSet(&kSet);
    spRuns->EndAccumulation();

    // Farthest first: the morphed A alone, then (B, B) from the farther B, then (A, A).
    ASSERT_EQ(spRuns->m_kRuns.size(), 3u);
    EXPECT_EQ(spRuns->m_kRuns[0], (std::vector<const NiGeometry*>{kShapes[4]}));
    // Pure depth order would be 3, 2, 1, 0 with a texture change at every step. Shape 1 is instead
    // pulled forward to join shape 3, which leaves 2 and 0 as the last run.
    EXPECT_EQ(spRuns->m_kRuns[1], (std::vector<const NiGeometry*>{kShapes[3], kShapes[1]}));
    EXPECT_EQ(spRuns->m_kRuns[2], (std::vector<const NiGeometry*>{kShapes[2], kShapes[0]}));

    // The plain accumulator draws each run as one batch.
    NiRefPtr<CAppBatchAlphaAccumulator> spBatches = new CAppBatchAlphaAccumulator;
    spBatches->BeginAccumulation(m_spCamera);
    spBatches->AddVisibleSet(&kSet);
    spBatches->EndAccumulation();
    // Three runs give three begin and end pairs, and 1 + 2 + 2 shapes give five draws. The
    // recorder's overridden RenderList sent nothing to the renderer, so it adds nothing to these
    // counts.
    EXPECT_EQ(m_spRenderer->CountCalls("Do_BeginBatch"), 3u);
    EXPECT_EQ(m_spRenderer->CountCalls("Do_BatchRenderShape"), 5u);
    EXPECT_EQ(m_spRenderer->CountCalls("Do_EndBatch"), 3u);
}
