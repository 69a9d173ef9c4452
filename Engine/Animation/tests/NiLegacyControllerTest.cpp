// The older roll, path and look-at controllers: their own updates, and their conversion after an old file loads.
#include "AnimationTestMath.h"
#include "LegacyControllerFixtures.h"
#include "NiFloatData.h"
#include "NiLookAtController.h"
#include "NiLookAtInterpolator.h"
#include "NiNode.h"
#include "NiObjectStream.h"
#include "NiPathController.h"
#include "NiPathInterpolator.h"
#include "NiRollController.h"
#include "NiTransformController.h"
#include "SceneFileWriter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Two linear keys with the same value at times 0 and 10 give that value at any time between them.
// The returned object has no owner yet, so the caller has to pass it on to something that holds a
// reference.
NiFloatData* ConstantFloatKeys(float fValue)
{
    NiTimedKey* pkKeys = NiKeyRow(PAYLOAD_FLOAT, LINKEY)->AllocKeys(2);
    reinterpret_cast<NiTimedFloat*>(pkKeys)[0] = {0.0f, fValue};
    reinterpret_cast<NiTimedFloat*>(pkKeys)[1] = {10.0f, fValue};
    auto* pkData = new NiFloatData;
    pkData->ReplaceKeyArray(pkKeys, 2, LINKEY);
    return pkData;
}

// Looks at direct children only and skips empty slots of the child array. The result belongs to
// the parent and is null when no child has the name.
NiAVObject* Child(NiNode* pkRoot, const char* pcName)
{
    for (unsigned int i = 0; i < pkRoot->GetArrayCount(); i++)
    {
        if (pkRoot->GetAt(i) && pkRoot->GetAt(i)->GetName() == pcName)
            return pkRoot->GetAt(i);
    }
    return nullptr;
}
} // namespace

TEST(NiLegacyControllerTest, RollTurnsOnlyWhenTimeMoves)
{
    NiRefPtr<NiNode> spNode = new NiNode;
    NiRefPtr<NiRollController> spRoll = new NiRollController;
    spRoll->SetFloatData(ConstantFloatKeys(0.1f));
    spRoll->SetTarget(spNode);
    spRoll->SetActive(true);
    spRoll->SetBeginKeyTime(0.0f);
    spRoll->SetEndKeyTime(10.0f);
    // For a turn about z, entry (1, 0) is the sine and entry (0, 0) the cosine, so atan2 gives
    // back the signed angle.
    const auto Angle = [&]()
    { return std::atan2(spNode->GetRotate().GetEntry(1, 0), spNode->GetRotate().GetEntry(0, 0)); };
    spRoll->Update(0.0f);
    EXPECT_NEAR(Angle(), 0.1f, 1e-6f);
    spRoll->Update(0.5f);
    // The controller adds its value to the rotation the node already has, once for each update at
    // a new time: 0.1 after time 0, 0.2 after 0.5 and 0.3 after 1. This second call at 0.5 must
    // add nothing.
    spRoll->Update(0.5f);
    EXPECT_NEAR(Angle(), 0.2f, 1e-6f) << "a repeated time turns nothing";
    spRoll->Update(1.0f);
    EXPECT_NEAR(Angle(), 0.3f, 1e-6f);
}

TEST(NiLegacyControllerTest, PathMovesAndFollowsOnlyWithTheFlag)
{
    NiRefPtr<NiNode> spNode = new NiNode;
    NiRefPtr<NiPathController> spPath = new NiPathController;
    NiTimedKey* pkKeys = NiKeyRow(PAYLOAD_POINT3, LINKEY)->AllocKeys(2);
    reinterpret_cast<NiTimedPoint3*>(pkKeys)[0] = {0.0f, {0, 0, 0}};
    reinterpret_cast<NiTimedPoint3*>(pkKeys)[1] = {1.0f, {0, 4, 0}};
    NiRefPtr<NiPosData> spRoute = new NiPosData;
    spRoute->ReplaceKeyArray(pkKeys, 2, LINKEY);
    NiTimedKey* pkProgress = NiKeyRow(PAYLOAD_FLOAT, LINKEY)->AllocKeys(2);
    // The progress equals the time, so the place on the route can be read off directly: at 0.25 a
    // quarter of the 4 units gives y = 1, at 0.5 it gives y = 2.
    reinterpret_cast<NiTimedFloat*>(pkProgress)[0] = {0.0f, 0.0f};
    reinterpret_cast<NiTimedFloat*>(pkProgress)[1] = {1.0f, 1.0f};
    NiRefPtr<NiFloatData> spProgress = new NiFloatData;
    spProgress->ReplaceKeyArray(pkProgress, 2, LINKEY);
    spPath->GetRoute()->SetRouteData(spRoute);
    spPath->GetRoute()->SetProgressData(spProgress);
    spPath->SetTarget(spNode);
    spPath->SetActive(true);
    spPath->SetBeginKeyTime(0.0f);
    spPath->SetEndKeyTime(1.0f);

    spPath->Update(0.25f);
    ExpectVectorNear(spNode->GetTranslate(), {0, 1, 0});
    // Without the follow flag the rotation must not be touched at all, hence the exact comparison.
    EXPECT_EQ(spNode->GetRotate(), NiMatrix3x3::IDENTITY);
    spPath->GetRoute()->SetFlag(NiPathInterpolator::ROUTE_FOLLOW, true);
    spPath->Update(0.5f);
    ExpectVectorNear(spNode->GetTranslate(), {0, 2, 0});
    ExpectVectorNear(spNode->GetRotate().GetColumn(0), {0, 1, 0});
}

TEST(NiLegacyControllerTest, LookAtPointsTheAxisEvenStraightUpOrDown)
{
    NiRefPtr<NiNode> spRoot = new NiNode;
    NiNode* pkLooker = new NiNode;
    NiNode* pkTarget = new NiNode;
    spRoot->AddChildNode(pkLooker);
    spRoot->AddChildNode(pkTarget);
    NiRefPtr<NiLookAtController> spLook = new NiLookAtController;
    spLook->SetLookAt(pkTarget);
    spLook->SetActive(true);
    spLook->SetTarget(pkLooker);
    // The last two targets lie straight above and below the looker. There the direction is
    // parallel to a vertical up vector, and a side axis taken from their cross product would have
    // length zero.
    const NiVector3 akTargets[] = {{3, 4, 0}, {0, 0, 5}, {0, 0, -5}};
    for (const NiVector3& kTarget : akTargets)
    {
        for (bool bFlip : {false, true})
        {
            spLook->SetLookAtFlags(bFlip ? 0x0001 : 0x0000);
            pkTarget->SetTranslate(kTarget);
            // The scene is updated first so that the target's new place has reached its world
            // position before the controller reads it.
            spRoot->Update(0.0f, false);
            spLook->Update(0.0f);
            const NiMatrix3x3& kM = pkLooker->GetRotate();
            NiVector3 kDir = kTarget * (1.0f / kTarget.Length());
            // For the target (3, 4, 0) the length is 5 and the direction (0.6, 0.8, 0). Column 0
            // points along it with the flip bit set and away from it without.
            ExpectVectorNear(kM.GetColumn(0), bFlip ? kDir : -kDir);
            // Unit length and a right angle to column 0 show that the result is still a rotation,
            // which matters most for the two vertical targets.
            EXPECT_NEAR(kM.GetColumn(1).SqrLength(), 1.0f, 1e-5f);
            EXPECT_NEAR(NiVector3::Dot(kM.GetColumn(0), kM.GetColumn(1)), 0.0f, 1e-5f);
        }
    }
}

TEST(NiLegacyControllerTest, OldFilesConvertIntoTransformControllers)
{
    // uiControllers is the length of the mover's controller chain after the conversion, and bRoll
    // tells whether the look-at interpolator received a roll source. The order in the old chain
    // decides: a roll after the look-at is taken into it, a roll before it is dropped, and a roll
    // alone leaves no controller.
    struct Case
    {
        LegacyChain eChain;
        std::uint32_t uiControllers;
        bool bRoll;
    } const akCases[] = {{LegacyChain::LOOKAT_ROLL, 1, true},
                         {LegacyChain::ROLL_LOOKAT, 1, false},
                         {LegacyChain::LOOKAT_PATH, 2, false},
                         {LegacyChain::ROLL_ONLY, 0, false}};
    for (const Case& kCase : akCases)
    {
        SCOPED_TRACE(static_cast<int>(kCase.eChain));
        NiObjectStream kStream;
        NiRefPtr<NiObject> spLoaded = LoadSceneBytes(kStream, LegacyControllerFile(kCase.eChain));
        auto* pkRoot = NiCastTo<NiNode>(spLoaded.Get());
        ASSERT_NE(pkRoot, nullptr) << kStream.GetMessage();
        NiAVObject* pkMover = Child(pkRoot, "mover");
        NiAVObject* pkTarget = Child(pkRoot, "target");
        ASSERT_NE(pkMover, nullptr);
        ASSERT_EQ(NiTimeController::CountChain(pkMover->GetControllers()), kCase.uiControllers);
        // With an empty chain there is no interpolator to look into.
        if (kCase.uiControllers == 0)
            continue;
        auto* pkFirst = NiCastTo<NiTransformController>(pkMover->GetControllers());
        ASSERT_NE(pkFirst, nullptr);
        auto* pkLook = NiCastTo<NiLookAtInterpolator>(pkFirst->GetInterpolator());
        ASSERT_NE(pkLook, nullptr);
        EXPECT_EQ(pkLook->GetLookAt(), pkTarget);
        EXPECT_EQ(pkLook->GetAxis(), 1);
        EXPECT_TRUE(pkLook->GetFlip());
        EXPECT_EQ(pkLook->GetRollSource() != nullptr, kCase.bRoll);
        if (kCase.uiControllers == 2)
        {
            // The converted controllers keep the order of the old chain, so the path comes second,
            // behind the look-at.
            auto* pkSecond = NiCastTo<NiTransformController>(pkFirst->GetNext());
            ASSERT_NE(pkSecond, nullptr);
            auto* pkPath = NiCastTo<NiPathInterpolator>(pkSecond->GetInterpolator());
            ASSERT_NE(pkPath, nullptr);
            EXPECT_TRUE(pkPath->GetFlag(NiPathInterpolator::ROUTE_FOLLOW));
            EXPECT_TRUE(pkPath->GetFlag(NiPathInterpolator::ROUTE_CONSTANT_SPEED));
            EXPECT_FLOAT_EQ(pkPath->RouteLength(), 3.0f);
            EXPECT_TRUE(pkSecond->GetActive());
        }

        // The converted scene aims the mover's Y axis at the target, rolled by 0.1 about its Z axis.
        // (The target comes after the mover: the first update gives it its world position.)
        pkRoot->Update(0.25f);
        pkRoot->Update(0.5f);
        if (kCase.uiControllers == 1)
        {
            const NiMatrix3x3& kM = pkMover->GetRotate();
            const NiVector3 kToward(0.6f, 0.8f, 0.0f);
            const NiVector3 kSide(0.8f, -0.6f, 0.0f);
            const float fRoll = kCase.bRoll ? 0.1f : 0.0f;
            // kToward and kSide are unit vectors at right angles, so the sum is kToward turned by
            // fRoll. With 0.1 that is about (0.677, 0.736, 0); without a roll it is kToward
            // itself.
            ExpectVectorNear(kM.GetColumn(1), kToward * std::cos(fRoll) + kSide * std::sin(fRoll), 1e-4f);
        }
    }
}
