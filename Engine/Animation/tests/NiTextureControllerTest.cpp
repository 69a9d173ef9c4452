// The texture transform and texture-coordinate controllers: the member written, the transform made for a bare map,
// the coordinates rewritten once per draw, and a texture set the geometry lacks.
#include "NiEngineAlloc.h"
#include "NiFloatInterpolator.h"
#include "NiTexTransform.h"
#include "NiTextureTransformController.h"
#include "NiTriShape.h"
#include "NiTriShapeData.h"
#include "NiUVController.h"
#include "NiVector2.h"

#include <gtest/gtest.h>

namespace
{
// Copies a list into a block from NiEngineAlloc, for handing to geometry data; the tests never
// free it themselves. The elements are assigned into raw storage, so T should be a plain value
// type like the vectors and indices used here.
template <class T> T* EngineArray(std::initializer_list<T> kValues)
{
    auto* pkArray = static_cast<T*>(NiEngineAlloc(kValues.size() * sizeof(T)));
    std::copy(kValues.begin(), kValues.end(), pkArray);
    return pkArray;
}

// A triangle whose one texture set holds the u values 0.25, 0.75, 0.5 (v = u).
NiRefPtr<NiTriShape> TexturedTriangle()
{
    // The values lie evenly around 0.5, the centre that tiling works about, so a tiling of 2 gives
    // round results and leaves the third vertex in place.
    auto* pkData = new NiTriShapeData(3, EngineArray<NiVector3>({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), nullptr, nullptr,
                                      EngineArray<NiVector2>({{0.25f, 0.25f}, {0.75f, 0.75f}, {0.5f, 0.5f}}), 1, 0, 1,
                                      EngineArray<std::uint16_t>({0, 1, 2}));
    return new NiTriShape(pkData);
}

// Fills channel 2, the U tiling, with two linear keys of the same value at times 0 and 1. Whatever
// time is sampled between them, the result is fUTiling, which lets a test update at a new time
// without changing the value.
NiUVData* TilingData(float fUTiling)
{
    auto* pkData = new NiUVData;
    NiTimedKey* pkKeys = NiKeyRow(PAYLOAD_FLOAT, LINKEY)->AllocKeys(2);
    reinterpret_cast<NiTimedFloat*>(pkKeys)[0] = {0.0f, fUTiling};
    reinterpret_cast<NiTimedFloat*>(pkKeys)[1] = {1.0f, fUTiling};
    pkData->ReplaceKeyArray(2, pkKeys, 2, LINKEY);
    return pkData;
}
} // namespace

TEST(NiTextureControllerTest, TransformMemberIsWrittenOnAMapThatHadNone)
{
    NiRefPtr<NiTexturingProperty> spTexturing = new NiTexturingProperty;
    NiTexturingProperty::Map* pkMap = new NiTexturingProperty::Map;
    spTexturing->SetBaseMap(pkMap);
    // The property and map passed here are enough to bind the controller: no SetTarget call
    // follows, and the map is found as index 0, not as a shader map.
    NiRefPtr<NiTextureTransformController> spControl =
        new NiTextureTransformController(spTexturing, pkMap, NiTextureTransformController::TT_SCALE_V);
    EXPECT_FALSE(spControl->IsShaderMap());
    EXPECT_EQ(spControl->GetMapIndex(), 0u);
    EXPECT_STREQ(spControl->GetBindingId(), "0-0-TT_SCALE_V");
    spControl->SetInterpolator(new NiFloatInterpolator(3.0f));
    spControl->SetActive(true);
    spControl->SetBeginKeyTime(0.0f);
    spControl->SetEndKeyTime(1.0f);
    spControl->Update(0.5f);
    // Fetched only after Update, because the map has no transform before then.
    const NiTexTransform* pkTransform = spTexturing->GetBaseMap()->GetTextureTransform();
    ASSERT_NE(pkTransform, nullptr);
    EXPECT_EQ(pkTransform->GetScale().u, 1.0f) << "the U scale is kept";
    EXPECT_EQ(pkTransform->GetScale().v, 3.0f);
    // The centre and method are not what TT_SCALE_V writes; they are the starting values of the
    // transform made during the update.
    EXPECT_EQ(pkTransform->GetCenter().u, 0.5f);
    EXPECT_EQ(pkTransform->GetCenter().v, 0.5f);
    EXPECT_EQ(pkTransform->GetTransformMethod(), std::uint32_t(NiTexTransform::MAYA_TRANSFORM));
    float fRead = 0.0f;
    // Reads the member back through the controller, so reading and writing must agree on the same
    // one.
    spControl->ReadTargetValue(fRead);
    EXPECT_EQ(fRead, 3.0f);
}

TEST(NiTextureControllerTest, CoordinatesChangeOncePerDrawAboutTheCentre)
{
    NiRefPtr<NiTriShape> spShape = TexturedTriangle();
    NiRefPtr<NiUVController> spControl = new NiUVController;
    spControl->SetUVData(TilingData(2.0f));
    spControl->SetActive(true);
    spControl->SetTarget(spShape);
    // The test sets no range itself; 0 and 1 come from the first and last key of the tiling data.
    EXPECT_EQ(spControl->GetBeginKeyTime(), 0.0f);
    EXPECT_EQ(spControl->GetEndKeyTime(), 1.0f);
    NiGeometryData* pkData = spShape->GetModelData();
    // Cleared so that the texture flag found after the draw can only come from the rewrite.
    pkData->ClearChanged();
    const NiVector2* pkCoords = pkData->GetTextureSet(0);

    spControl->Update(0.5f);
    EXPECT_EQ(pkCoords[0].u, 0.25f) << "nothing changes before the draw";
    spControl->OnPreDraw();
    // u becomes (u - 0.5) * 2 + 0.5: 0.25 gives 0, 0.75 gives 1 and 0.5 stays. The pointer fetched
    // earlier sees this because the set is rewritten in place.
    EXPECT_FLOAT_EQ(pkCoords[0].u, 0.0f);
    EXPECT_FLOAT_EQ(pkCoords[1].u, 1.0f);
    EXPECT_FLOAT_EQ(pkCoords[2].u, 0.5f);
    EXPECT_FLOAT_EQ(pkCoords[0].v, 0.25f) << "no V channel: v stays";
    EXPECT_NE(pkData->GetDirtyFlags() & NiGeometryData::TEXTURE_MASK, 0);

    // A second draw, and a new update at the same value, change nothing more.
    spControl->OnPreDraw();
    spControl->Update(0.75f);
    spControl->OnPreDraw();
    // Were the tiling applied again to the rewritten values, 0 would become -0.5 and 1 would
    // become 1.5.
    EXPECT_FLOAT_EQ(pkCoords[0].u, 0.0f);
    EXPECT_FLOAT_EQ(pkCoords[1].u, 1.0f);
}

TEST(NiTextureControllerTest, AMissingTextureSetKeepsThePendingMark)
{
    NiRefPtr<NiTriShape> spShape = TexturedTriangle();
    NiRefPtr<NiUVController> spControl = new NiUVController;
    spControl->SetUVData(TilingData(2.0f));
    // The triangle has only set 0, so index 1 names a set that does not exist.
    spControl->SetTextureSet(1);
    spControl->SetActive(true);
    spControl->SetTarget(spShape);
    spControl->Update(0.5f);
    spControl->OnPreDraw();
    // The draw had nothing to write to, so the update still counts as undelivered, and set 0 is
    // not used in its place.
    EXPECT_TRUE(spControl->IsPending());
    EXPECT_EQ(spShape->GetModelData()->GetTextureSet(0)[0].u, 0.25f);
}
