// The geometry morpher: weights, relative targets, the deferred morph once per draw, refused bindings, streams.
#include "NiGeomMorpherController.h"
#include "LegacyControllerFixtures.h"
#include "NiEngineAlloc.h"
#include "NiFloatInterpolator.h"
#include "NiNode.h"
#include "NiObjectStream.h"
#include "NiTriShape.h"
#include "NiTriShapeData.h"
#include "SceneFileWriter.h"

#include <gtest/gtest.h>

namespace
{
// The memory comes raw from the engine's allocator and is filled by assignment, with no
// constructor run. Use it only for plain types such as the vectors and indices below.
template <class T> T* EngineCopy(std::initializer_list<T> kValues)
{
    auto* pkArray = static_cast<T*>(NiEngineAlloc(kValues.size() * sizeof(T)));
    std::copy(kValues.begin(), kValues.end(), pkArray);
    return pkArray;
}

// All vertices start at the origin, so any other position seen later was put there by a morph.
NiRefPtr<NiTriShape> Triangle()
{
    return new NiTriShape(new NiTriShapeData(3, EngineCopy<NiVector3>({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}), nullptr,
                                             nullptr, nullptr, 0, 0, 1, EngineCopy<std::uint16_t>({0, 1, 2})));
}

// Three targets: a base shape (v, 1, 0) and the offsets (2, 0, 0) and (0, 0, 4), named "Base", "Smile", "Blink".
NiMorphData* Targets(bool bRelative, std::uint32_t uiVerts = 3)
{
    auto* pkData = new NiMorphData;
    pkData->SetTargets(3, uiVerts);
    pkData->SetRelativeTargets(bRelative);
    const char* apcNames[3] = {"Base", "Smile", "Blink"};
    for (std::uint32_t i = 0; i < 3; i++)
    {
        NiMorphData::NiMorphTarget* pkTarget = pkData->GetTarget(i);
        pkTarget->m_pcName = apcNames[i];
        for (std::uint32_t v = 0; v < uiVerts; v++)
            pkTarget->m_pkVertices[v] = i == 0   ? NiVector3(float(v), 1, 0)
                                        : i == 1 ? NiVector3(2, 0, 0)
                                                 : NiVector3(0, 0, 4);
    }
    return pkData;
}

// Holds the shape and its controller together, both by counted reference, so a test can update one
// and inspect the other.
struct Morpher
{
    NiRefPtr<NiTriShape> spShape = Triangle();
    NiRefPtr<NiGeomMorpherController> spMorph = new NiGeomMorpherController;

    // The morph data goes in first, so the three targets exist when their interpolators are
    // placed. The target is set last, when the vertex counts can be compared. fBase comes last
    // with a default because relative targets ignore it.
    Morpher(bool bRelative, float fSmile, float fBlink, float fBase = 0.0f)
    {
        spMorph->SetMorphData(Targets(bRelative), false);
        spMorph->PutInterpolatorAt(new NiFloatInterpolator(fBase), 0);
        spMorph->PutInterpolatorAt(new NiFloatInterpolator(fSmile), 1);
        spMorph->PutInterpolatorAt(new NiFloatInterpolator(fBlink), 2);
        spMorph->SetActive(true);
        spMorph->SetBeginKeyTime(0.0f);
        spMorph->SetEndKeyTime(10.0f);
        spMorph->SetTarget(spShape);
    }
    // Fetches the array anew at each call, so a test does not hold on to a pointer across a morph.
    const NiVector3* Vertices() const { return spShape->GetModelData()->GetVertices(); }
};
} // namespace

TEST(NiGeomMorpherControllerTest, WeightsBlendTheTargets)
{
    struct Case
    {
        bool bRelative;
        float fBase, fSmile, fBlink;
        // Vertex 1 of the base is (1, 1, 0). The first row adds 0.5 * (2, 0, 0), giving (2, 1, 0).
        // The third subtracts 1 from x and adds 0.25 * 4 to z, giving (0, 1, 1). The last halves
        // the base before adding the whole smile: (2.5, 0.5, 0).
        NiVector3 kVertex1; // expected position of vertex 1
    } const akCases[] = {
        {true, 0.0f, 0.5f, 0.0f, {2, 1, 0}},        // base always at 1 with relative targets
        {true, 0.0f, 0.0005f, 0.0f, {1, 1, 0}},     // below 0.001: nothing added
        {true, 0.0f, -0.5f, 0.25f, {0, 1, 1}},      // a negative weight subtracts
        {false, 0.5f, 1.0f, 0.0f, {2.5f, 0.5f, 0}}, // absolute targets take every weight as it is
    };
    for (const Case& kCase : akCases)
    {
        Morpher kMorpher(kCase.bRelative, kCase.fSmile, kCase.fBlink, kCase.fBase);
        kMorpher.spMorph->Update(1.0f);
        // Update only evaluates the weights and marks the shape; the vertices move here. Leaving
        // this call out would compare the untouched origin.
        kMorpher.spMorph->OnPreDraw();
        EXPECT_EQ(kMorpher.Vertices()[1], kCase.kVertex1) << kCase.fSmile;
        if (kCase.bRelative)
        {
            // The base interpolator supplies 0 in these cases, so a weight of 1 shows that its
            // value is overridden.
            EXPECT_EQ(kMorpher.spMorph->GetWeight(0), 1.0f);
        }
    }
}

TEST(NiGeomMorpherControllerTest, MorphsOncePerChangeAndDraw)
{
    for (bool bAlways : {false, true})
    {
        Morpher kMorpher(true, 1.0f, 0.0f);
        kMorpher.spMorph->SetAlwaysUpdate(bAlways);
        kMorpher.spMorph->Update(1.0f);
        EXPECT_TRUE(kMorpher.spMorph->IsPending());
        kMorpher.spMorph->OnPreDraw();
        EXPECT_FALSE(kMorpher.spMorph->IsPending());
        // Repeats the time 1 on purpose: the weights cannot have changed, so only the
        // always-update setting can mark the shape again.
        kMorpher.spMorph->Update(1.0f);
        EXPECT_EQ(kMorpher.spMorph->IsPending(), bAlways) << "the same time marks the shape again only when asked";
        // A draw without a pending change leaves the vertices alone.
        kMorpher.spShape->GetModelData()->GetVertices()[0] = NiVector3(9, 9, 9);
        // The first morph and the write above concern the vertices too, so the flags are cleared
        // to let the check below see only what the second draw does.
        kMorpher.spShape->GetModelData()->ClearChanged();
        // With always-update on, a morph is still pending and would rightly overwrite the marker,
        // so this part applies to the other pass only.
        if (!bAlways)
        {
            kMorpher.spMorph->OnPreDraw();
            EXPECT_EQ(kMorpher.Vertices()[0], NiVector3(9, 9, 9));
            EXPECT_EQ(kMorpher.spShape->GetModelData()->GetDirtyFlags() & NiGeometryData::VERTEX_MASK, 0);
        }
    }
}

TEST(NiGeomMorpherControllerTest, RefusedTargetsNeverMorph)
{
    // Not a geometry.
    NiRefPtr<NiNode> spNode = new NiNode;
    NiRefPtr<NiGeomMorpherController> spMorph = new NiGeomMorpherController;
    spMorph->SetMorphData(Targets(true), false);
    spMorph->SetTarget(spNode);
    // The refusal happens while binding: a node has no vertices to morph, so the controller stays
    // without a target.
    EXPECT_EQ(spMorph->GetTarget(), nullptr);
    EXPECT_FALSE(spMorph->HasRequiredTarget());

    // Targets of another vertex count than the geometry's.
    NiRefPtr<NiTriShape> spShape = Triangle();
    NiRefPtr<NiGeomMorpherController> spWide = new NiGeomMorpherController;
    // Five vertices per target against the triangle's three; morphing would run past the end of
    // the shape's array.
    spWide->SetMorphData(Targets(true, 5), false);
    // Active and with a valid key range, so that idle timing cannot be the reason why nothing
    // moves.
    spWide->SetActive(true);
    spWide->SetEndKeyTime(1.0f);
    spWide->SetTarget(spShape);
    EXPECT_FALSE(spWide->HasRequiredTarget());
    spWide->Update(0.5f);
    spWide->OnPreDraw();
    // A morph would have put vertex 1 at the base position (1, 1, 0).
    EXPECT_EQ(spShape->GetModelData()->GetVertices()[1], NiVector3(0, 0, 0));
}

TEST(NiGeomMorpherControllerTest, IdsIgnoreCaseAndWeightsSurviveTheStream)
{
    // 0.75 and 0.25 are exact in binary, which allows the plain equality checks on the weights
    // further down.
    Morpher kMorpher(true, 0.75f, 0.25f);
    EXPECT_EQ(kMorpher.spMorph->IndexOfInterpolatorId("sMILE"), 1);
    EXPECT_EQ(kMorpher.spMorph->IndexOfInterpolatorId("Frown"), NiInterpController::INVALID_INDEX);
    EXPECT_EQ(kMorpher.spMorph->IndexOfInterpolatorId(nullptr), NiInterpController::INVALID_INDEX);
    EXPECT_STREQ(kMorpher.spMorph->InterpolatorIdAt(2), "Blink");
    // Evaluates the weights before saving, so that the stream carries 0.75 and 0.25 and not the
    // starting values.
    kMorpher.spMorph->Update(1.0f);
    kMorpher.spMorph->OnPreDraw();

    NiObjectStream kStream;
    // Only the shape is handed to the writer; the controller and its morph data are saved because
    // the shape leads to them.
    NiRefPtr<NiObject> spLoaded = LoadSceneBytes(kStream, SaveSceneObjects({kMorpher.spShape}));
    auto* pkShape = NiCastTo<NiTriShape>(spLoaded.Get());
    ASSERT_NE(pkShape, nullptr) << kStream.GetMessage();
    auto* pkMorph = NiCastTo<NiGeomMorpherController>(pkShape->GetControllers());
    ASSERT_NE(pkMorph, nullptr);
    EXPECT_TRUE(pkMorph->EqualsObject(kMorpher.spMorph));
    // Read without updating the loaded controller, so the weight comes from the stream and not
    // from a new evaluation.
    EXPECT_EQ(pkMorph->GetWeight(1), 0.75f);
    EXPECT_TRUE(pkMorph->HasRequiredTarget());

    NiRefPtr<NiObject> spClone = kMorpher.spShape->Clone();
    auto* pkCloneMorph = NiCastTo<NiGeomMorpherController>(static_cast<NiTriShape*>(spClone.Get())->GetControllers());
    ASSERT_NE(pkCloneMorph, nullptr);
    EXPECT_EQ(pkCloneMorph->GetMorphData(), kMorpher.spMorph->GetMorphData()) << "clones share the morph data";
    EXPECT_EQ(pkCloneMorph->GetWeight(2), 0.25f);
}

TEST(NiGeomMorpherControllerTest, EveryStreamLayoutLoadsItsWeightsAndInterpolators)
{
    struct Case
    {
        std::uint32_t uiVersion;
        // Expected right after loading, with no update in between, so these are the weights as the
        // loader left them.
        float afWeights[2];
        float afPoses[2]; // poses of the linked interpolators; 0 where the target's own keys give the interpolator
    } const akCases[] = {
        {0x0A000100, {0.0f, 0.0f}, {0.0f, 0.0f}}, // legacy values absent: 0; interpolators from the targets' keys
        {0x0A01006A, {7.0f, 8.0f}, {2.0f, 3.0f}}, // legacy weights, linked interpolators (the third link dropped)
        {0x14000005, {7.0f, 8.0f}, {2.0f, 3.0f}},
        {0x14020007, {0.25f, 0.5f}, {2.0f, 3.0f}}, // weights stored beside the links
    };
    for (const Case& kCase : akCases)
    {
        SCOPED_TRACE(kCase.uiVersion);
        NiObjectStream kStream;
        NiRefPtr<NiObject> spLoaded = LoadSceneBytes(kStream, MorpherFile(kCase.uiVersion));
        auto* pkMorph = NiCastTo<NiGeomMorpherController>(spLoaded.Get());
        ASSERT_NE(pkMorph, nullptr) << kStream.GetMessage();
        // Two in every layout, including those whose file holds a third link.
        ASSERT_EQ(pkMorph->CountInterpolators(), 2u);
        for (std::uint16_t i = 0; i < 2; i++)
        {
            EXPECT_EQ(pkMorph->GetWeight(i), kCase.afWeights[i]) << i;
            NiInterpolator* pkInterp = pkMorph->InterpolatorAt(i);
            ASSERT_NE(pkInterp, nullptr) << i;
            float fValue = 0.0f;
            // A zero marks the layout built from the targets' keys. There only the presence of an
            // interpolator is checked, not its value.
            if (kCase.afPoses[i] != 0.0f)
            {
                ASSERT_TRUE(pkInterp->EvaluateFloat(0.0f, nullptr, fValue));
                EXPECT_EQ(fValue, kCase.afPoses[i]) << i;
            }
        }
    }
}
