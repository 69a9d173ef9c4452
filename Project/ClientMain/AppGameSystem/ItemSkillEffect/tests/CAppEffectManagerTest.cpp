// The effect manager's cache, creators, effect data adjustments, lists, culling and removals.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "CAppCameraManager.h"
#include "CAppEffectBase.h"
#include "CAppEffectInstance.h"
#include "CAppEffectObject.h"
#include "CAppNodeEffect.h"
#include "EffectTestFixture.h"
#include "NiCamera.h"
#include "NiExtraData.h"
#include "NiFloatExtraData.h"
#include "NiMatrix3x3.h"
#include "NiNode.h"
#include "NiSpatialTransform.h"

namespace
{
// Degrees to radians, pi / 180.
constexpr float DEG = 0.017453292f;

// Compares with a tolerance, because rotations built from float sines and cosines need not match
// bit for bit.
bool SameMatrix(const NiMatrix3x3& kA, const NiMatrix3x3& kB)
{
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 3; c++)
            if (std::fabs(kA.GetEntry(r, c) - kB.GetEntry(r, c)) > 1e-5f)
                return false;
    return true;
}

// Takes degrees, the unit the effect data uses for its angles, while MakeZRotation expects
// radians.
NiMatrix3x3 ZRotation(float fDegrees)
{
    NiMatrix3x3 kRotate;
    kRotate.MakeZRotation(fDegrees * DEG);
    return kRotate;
}

// An effect of the tests' own: answers Update with a scripted result and counts what the manager does with it.
struct EffectLog
{
    // The counts are kept outside the effect because Destroy deletes it, and the tests read them
    // afterwards.
    int m_iUpdates = 0;
    int m_iDestroyed = 0;
    int m_iStarted = 0;
};

// The result of Update steers the manager: true keeps the effect in its list, false makes the
// manager take it out and call Destroy. With bEnds set it therefore lives for one update.
class ScriptedEffect : public CAppEffectBase
{
public:
    ScriptedEffect(EffectLog& kLog, bool bEnds) : m_kLog(kLog), m_bEnds(bEnds), m_spRoot(new NiNode) {}
    NiNode* GetRoot() override { return m_spRoot; }
    bool Update(float, float) override
    {
        m_kLog.m_iUpdates++;
        return !m_bEnds;
    }
    void Start() override { m_kLog.m_iStarted++; }
    // Deletes the object itself, so it has to be created with new and must not be used after this
    // call. The count is raised first, while the member is still there.
    void Destroy() override
    {
        m_kLog.m_iDestroyed++;
        delete this;
    }

private:
    // A reference to a local of the test: the effect must be destroyed before that log goes out of
    // scope, which is why tests call RemoveAllEffects at their end.
    EffectLog& m_kLog;
    bool m_bEnds;
    NiRefPtr<NiNode> m_spRoot;
};

class EffectManagerTest : public EffectTest
{
};

TEST_F(EffectManagerTest, OneCachedModelServesEveryLetterCaseAndIsReadOnce)
{
    ASSERT_NE(Manager().CreateEffectAtAlways("spark.nif", NiVector3(0, 0, 0), false), nullptr);
    ASSERT_TRUE(std::filesystem::remove(EffectPath("spark.nif")));
    // The file is gone: only the cache can answer the other spelling.
    EXPECT_NE(Manager().CreateEffectAtAlways("SPARK.NIF", NiVector3(0, 0, 0), false), nullptr);
    // One model serves two effects: the second spelling got no cache entry of its own.
    EXPECT_EQ(Manager().GetModelCount(), 1u);
    EXPECT_NE(Manager().FindModel("Spark.Nif"), nullptr);
    EXPECT_EQ(Manager().GetEffectCount(), 2u);
    // The cached model is never shown: the effects hold clones.
    EXPECT_EQ(Manager().FindModel("spark.nif")->GetParent(), nullptr);
}

TEST_F(EffectManagerTest, MissingFileGivesNothingAndIsTriedAgain)
{
    EXPECT_EQ(Manager().CreateEffectAtAlways("late.nif", NiVector3(0, 0, 0), false), nullptr);
    EXPECT_EQ(Manager().CreateEffectAt("", NiVector3(0, 0, 0), false), nullptr);
    EXPECT_EQ(Manager().CreateEffectAtAlways(nullptr, NiVector3(0, 0, 0), false), nullptr);
    // A missing file, an empty name and a null name leave no entry behind. Since the failure is
    // not remembered, the same name works as soon as the file is written.
    EXPECT_EQ(Manager().GetModelCount(), 0u);
    WriteModel("late.nif", EffectFixtures::MakeEffectModel(1.0f, NiColor(1, 1, 1)));
    EXPECT_NE(Manager().CreateEffectAtAlways("late.nif", NiVector3(0, 0, 0), false), nullptr);
}

TEST_F(EffectManagerTest, EmptyEffectIsRefusedWithoutReadingByTheFourNamedCreators)
{
    // A real model under the agreed name: reading it would put it into the cache.
    WriteModel("empty.nif", EffectFixtures::MakeEffectModel(1.0f, NiColor(1, 1, 1)));
    NiRefPtr<NiNode> spNode = new NiNode;
    NiSpatialTransform kAt;
    // Refusal shows in the return value: false from the transform creator, nullptr from the other
    // three.
    EXPECT_EQ(Manager().CreateEffectAt("empty.nif", NiVector3(0, 0, 0), false), nullptr);
    EXPECT_FALSE(Manager().CreateEffectAtTransform("empty.nif", &kAt, false));
    EXPECT_EQ(Manager().CreateEffectOnNode("empty.nif", spNode, false, 1, false, false, false), nullptr);
    EXPECT_EQ(Manager().CreateCountdownEffect("empty.nif", &kAt, 1.0f), nullptr);
    EXPECT_EQ(Manager().GetModelCount(), 0u);
    EXPECT_EQ(Manager().GetEffectCount(), 0u);
    // The comparison is exact, and the other creators take it as a file name.
    EXPECT_NE(Manager().CreateEffectAt("EMPTY.nif", NiVector3(0, 0, 0), false), nullptr);
    EXPECT_NE(Manager().CreateEffectAtAlways("empty.nif", NiVector3(0, 0, 0), false), nullptr);
}

TEST_F(EffectManagerTest, ViewTestRefusesBeforeAnyRead)
{
    // No camera: six zero planes pass every point.
    EXPECT_TRUE(CAppEffectManager::IsInView(NiVector3(-1e6f, 3e5f, 7.0f), 100.0f));

    // A camera at the origin looking along +x, near plane at 1.
    NiRefPtr<NiCamera> spCamera = new NiCamera;
    spCamera->SetViewFrustum(NiViewFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 5000.0f, false));
    // The view planes depend on the camera's world transform, so it is updated before it is handed
    // to the camera manager.
    spCamera->Update(0.0f);
    CAppCameraManager::GetInstance()->SetCurrentNiCamera(spCamera);
    struct Case
    {
        // The radius of 100 widens the view at both ends. The near plane at 1 moves to -99 and the
        // far plane at 5000 to 5100, and the limits themselves are outside: -98 and 5099 are
        // visible, -99 and 5100 are not.
        float fX;
        bool bVisible;
    } akCases[] = {{500.0f, true},   {-98.0f, true},  {-99.0f, false},
                   {-150.0f, false}, {5099.0f, true}, {5100.0f, false}};
    for (const Case& kCase : akCases)
        EXPECT_EQ(CAppEffectManager::IsInView(NiVector3(kCase.fX, 0, 0), 100.0f), kCase.bVisible) << kCase.fX;

    // At -150 even the margin of 100 only reaches -50, still short of the near plane at 1.
    EXPECT_EQ(Manager().CreateEffectAt("spark.nif", NiVector3(-150, 0, 0), false), nullptr);
    NiRefPtr<NiNode> spBehind = new NiNode;
    spBehind->SetTranslate(NiVector3(-400, 0, 0));
    spBehind->Update(0.0f);
    EXPECT_EQ(Manager().CreateEffectOnNode("fire.nif", spBehind, false, 1, false, false, false), nullptr);
    // Both files exist, so an empty cache shows that the view test came before the reading.
    EXPECT_EQ(Manager().GetModelCount(), 0u);
    EXPECT_NE(Manager().CreateEffectAt("spark.nif", NiVector3(40, 0, 0), false), nullptr);
    // Drops the camera with its manager, because other tests count on having no camera and
    // therefore no view limit.
    CAppCameraManager::DestroyInstance();
}

TEST_F(EffectManagerTest, LoadedModelWaitsToBeStartedAndCarriesItsLongestKey)
{
    NiRefPtr<NiNode> spModel = EffectFixtures::MakeEffectModel(1.5f, NiColor(1, 1, 1));
    // A second animated model is nested in the first, so the length has to be the larger of 1.5
    // and 3.25 and not that of the top node.
    spModel->AddChildNode(EffectFixtures::MakeEffectModel(3.25f, NiColor(1, 1, 1)));
    WriteModel("two.nif", spModel);

    NiRefPtr<NiAVObject> spLoaded = CAppEffectManager::LoadEffectFile(EffectPath("two.nif").c_str(), true);
    ASSERT_NE(spLoaded, nullptr);
    auto* pkLength = NiCastTo<NiFloatExtraData>(spLoaded->FindExtraData("AnimLength"));
    ASSERT_NE(pkLength, nullptr);
    EXPECT_FLOAT_EQ(pkLength->GetValue(), 3.25f);
    CAppEffectInstance kInstance(spLoaded);
    ASSERT_EQ(kInstance.GetControllerCount(), 2u);
    for (unsigned int i = 0; i < 2; i++)
    {
        // With APP_INIT the animation counts from the moment it is started and not from the
        // application's clock, so a clone made later still plays from its beginning. Inactive
        // controllers wait for that start.
        EXPECT_EQ(kInstance.GetControllerAt(i)->GetAnimType(), NiTimeController::APP_INIT);
        EXPECT_FALSE(kInstance.GetControllerAt(i)->GetActive());
    }
    // Without the length the controllers stay as stored.
    NiRefPtr<NiAVObject> spPlain = CAppEffectManager::LoadEffectFile(EffectPath("two.nif").c_str(), false);
    ASSERT_NE(spPlain, nullptr);
    EXPECT_EQ(spPlain->FindExtraData("AnimLength"), nullptr);
    EXPECT_EQ(CAppEffectInstance(spPlain).GetControllerAt(0)->GetAnimType(), NiTimeController::APP_TIME);
}

TEST_F(EffectManagerTest, EffectDataAdjustsAFreshModelOnce)
{
    // aura.nif: all angles 0 (resets a stored rotation), scale -2, rotationuse "Yes".
    NiRefPtr<NiNode> spAura = EffectFixtures::MakeEffectModel(1.0f, NiColor(1, 1, 1));
    // Stores a turn of 30 degrees on purpose: without it the identity check below would pass even
    // if the record reset nothing.
    spAura->SetRotate(ZRotation(30.0f));
    WriteModel("aura.nif", spAura);

    ASSERT_NE(Manager().CreateEffectAtAlways("levelup_com.nif", NiVector3(0, 0, 0), false), nullptr);
    ASSERT_NE(Manager().CreateEffectAtAlways("aura.nif", NiVector3(0, 0, 0), false), nullptr);
    ASSERT_NE(Manager().CreateEffectAtAlways("fire.nif", NiVector3(0, 0, 0), false), nullptr);
    ASSERT_NE(Manager().CreateEffectAtAlways("spark.nif", NiVector3(0, 0, 0), false), nullptr);

    // x = 90 and z = 45: only the last non-zero angle turns the model.
    NiRefPtr<NiAVObject> spLevelUp = Manager().FindModel("levelup_com.nif");
    // The angles replace each other and are not combined: the 90 degrees about x leave no trace in
    // the result.
    EXPECT_TRUE(SameMatrix(spLevelUp->GetRotate(), ZRotation(45.0f)));
    EXPECT_EQ(spLevelUp->FindExtraData("AppEffectRotation"), nullptr);

    NiRefPtr<NiAVObject> spAuraModel = Manager().FindModel("aura.nif");
    EXPECT_TRUE(SameMatrix(spAuraModel->GetRotate(), NiMatrix3x3::IDENTITY));
    // The record says -2; the model gets the absolute value.
    EXPECT_FLOAT_EQ(spAuraModel->GetScale(), 2.0f);
    // This mark carries rotationuse "Yes" along with the model. The two models whose records are
    // checked around it do not get it.
    EXPECT_NE(spAuraModel->FindExtraData("AppEffectRotation"), nullptr);

    // "FIRE.nif" comes first in the file and serves "fire.nif": scale 1.5, no turn, no rotation mark.
    NiRefPtr<NiAVObject> spFire = Manager().FindModel("fire.nif");
    EXPECT_FLOAT_EQ(spFire->GetScale(), 1.5f);
    EXPECT_TRUE(SameMatrix(spFire->GetRotate(), NiMatrix3x3::IDENTITY));
    EXPECT_EQ(spFire->FindExtraData("AppEffectRotation"), nullptr);

    // No record: the model stays as the file has it.
    EXPECT_FLOAT_EQ(Manager().FindModel("spark.nif")->GetScale(), 1.0f);
}

TEST_F(EffectManagerTest, ReloadedEffectDataChangesOnlyModelsLoadedAfterwards)
{
    ASSERT_NE(Manager().CreateEffectAtAlways("levelup_com.nif", NiVector3(0, 0, 0), false), nullptr);
    const std::string kNew = "<EffectInfo name=\"levelup_com.nif\" scale=\"4\" />"
                             "<EffectInfo name=\"spark.nif\" scale=\"5\" />";
    EffectFixtures::WriteText(EffectPath("EffectDataTable.xml"), kNew);
    // Load replaces the records but does not touch the models in the cache.
    ASSERT_TRUE(CAppEffectDataTable::GetInstance()->Load());
    ASSERT_NE(Manager().CreateEffectAtAlways("spark.nif", NiVector3(0, 0, 0), false), nullptr);

    // This model was cached under the old record, so it keeps scale 1 and its turn of 45 degrees
    // and ignores the new 4. spark.nif is first read after the reload and takes 5.
    EXPECT_FLOAT_EQ(Manager().FindModel("levelup_com.nif")->GetScale(), 1.0f);
    EXPECT_TRUE(SameMatrix(Manager().FindModel("levelup_com.nif")->GetRotate(), ZRotation(45.0f)));
    EXPECT_FLOAT_EQ(Manager().FindModel("spark.nif")->GetScale(), 5.0f);
}

TEST_F(EffectManagerTest, EveryEffectIsUpdatedOnceAlsoAfterOneThatEnded)
{
    // Without an avatar the manager would end nothing and the counts below would not change.
    PlaceAvatar(NiVector3(0, 0, 0));
    EffectLog kEnding, kNext, kLast;
    // The order matters: one effect ends right before a surviving one and another ends in last
    // place. Removing entries during the pass must neither skip the neighbour nor run past the end
    // of the list.
    Manager().AddEffect(new ScriptedEffect(kEnding, true));
    Manager().AddEffect(new ScriptedEffect(kNext, false));
    Manager().AddEffect(new ScriptedEffect(kLast, true));
    // AddEffect starts the effect itself; the caller does not.
    EXPECT_EQ(kNext.m_iStarted, 1);
    Manager().Update(1.0f, 0.1f);
    EXPECT_EQ(kEnding.m_iUpdates, 1);
    EXPECT_EQ(kNext.m_iUpdates, 1);
    EXPECT_EQ(kLast.m_iUpdates, 1);
    EXPECT_EQ(kEnding.m_iDestroyed + kLast.m_iDestroyed, 2);
    EXPECT_EQ(kNext.m_iDestroyed, 0);
    ASSERT_EQ(Manager().GetEffectCount(), 1u);
    // The ended effects also left the scene: only the root of the surviving one still hangs under
    // the effect root.
    EXPECT_EQ(Manager().GetEffectRoot()->GetChildCount(), 1u);
    // Node effects have a list and a count of their own, but the same Update serves them. The log
    // of the last effect is used again, so its destroy count goes from 1 to 2.
    Manager().AddNodeEffect(new ScriptedEffect(kLast, true));
    Manager().Update(1.1f, 0.1f);
    EXPECT_EQ(Manager().GetNodeEffectCount(), 0u);
    EXPECT_EQ(kLast.m_iDestroyed, 2);
    Manager().RemoveAllEffects(); // before the logs go
    // The effect that never ended is destroyed by the removal, exactly once.
    EXPECT_EQ(kNext.m_iDestroyed, 1);
}

TEST_F(EffectManagerTest, WithoutAvatarNothingEndsOrCulls)
{
    // 50000 lies far beyond the culling distance of 10000, so the first update with an avatar
    // hides the effect.
    CAppEffectObject* pkSpark = Manager().CreateEffectAtAlways("spark.nif", NiVector3(50000, 0, 0), false);
    ASSERT_NE(pkSpark, nullptr);
    PlaceAvatar(NiVector3(0, 0, 0));
    Manager().Update(1.0f, 0.1f); // the first update starts its clock
    EXPECT_TRUE(pkSpark->GetRoot()->GetAppCulled());
    SetAvatar(nullptr);
    // Cleared by hand so that a culling pass would show: if one ran without an avatar, the flag
    // would be set again.
    pkSpark->GetRoot()->SetAppCulled(false);
    // These times lie far past the end of the animation, yet the effect must stay until an avatar
    // is back.
    for (float fTime : {5.0f, 50.0f, 5000.0f})
        Manager().Update(fTime, 0.1f);
    EXPECT_EQ(Manager().GetEffectCount(), 1u);
    EXPECT_FALSE(pkSpark->GetRoot()->GetAppCulled());
    SetAvatar(m_spAvatar.get());
    // The clock started at 1.0 has run on in the meantime, so the first update with the avatar
    // ends the effect at once.
    Manager().Update(5001.0f, 0.1f);
    EXPECT_EQ(Manager().GetEffectCount(), 0u);
}

TEST_F(EffectManagerTest, EffectsBeyondTheCullingDistanceAreHiddenButKeepPlaying)
{
    PlaceAvatar(NiVector3(100, 0, 0));
    // The two effects stand 9999 and 10001 units from the avatar, one on each side of the culling
    // distance of 10000.
    CAppEffectObject* pkNear = Manager().CreateEffectAtAlways("fire.nif", NiVector3(100, 9999, 0), true);
    CAppEffectObject* pkFar = Manager().CreateEffectAtAlways("fire.nif", NiVector3(100, 10001, 0), true);
    Manager().Update(1.0f, 0.1f);
    EXPECT_FALSE(pkNear->GetRoot()->GetAppCulled());
    EXPECT_TRUE(pkFar->GetRoot()->GetAppCulled());
    // Moves the avatar to within 1 unit of both effects. The next update clears the flag again, so
    // hiding is decided anew from the current distance.
    m_spAvatar->SetupAt(NiVector3(100, 10000, 0));
    Manager().Update(2.0f, 0.1f);
    EXPECT_FALSE(pkFar->GetRoot()->GetAppCulled());
    // Culling only sets a flag on the root; the hidden effect never left the list.
    EXPECT_EQ(Manager().GetEffectCount(), 2u);
}

// Two ships carry the same mark on their own nodes: removing it from one node leaves the other's, and the name
// must match too.
TEST_F(EffectManagerTest, RemovalOnANodeLeavesTheSameEffectOnAnotherNode)
{
    NiRefPtr<NiNode> spFirst = new NiNode(0);
    NiRefPtr<NiNode> spSecond = new NiNode(0);
    ASSERT_NE(Manager().CreateEffectOnNode("fire.nif", spFirst, false, 1, true, false, false), nullptr);
    ASSERT_NE(Manager().CreateEffectOnNode("fire.nif", spSecond, false, 2, true, false, false), nullptr);
    ASSERT_NE(Manager().CreateEffectOnNode("spark.nif", spFirst, false, 1, true, false, false), nullptr);
    ASSERT_NE(Manager().CreateEffectAtAlways("fire.nif", NiVector3(0, 0, 0), true), nullptr);

    Manager().RemoveEffectsOnNode("fire.nif", spFirst);
    // A null name or a null node is no wildcard: these two calls remove nothing.
    Manager().RemoveEffectsOnNode(nullptr, spSecond);
    Manager().RemoveEffectsOnNode("fire.nif", nullptr);
    // Of four effects only fire.nif on the first node is gone. spark.nif on that node, fire.nif on
    // the second one and the free fire.nif stay.
    ASSERT_EQ(Manager().GetEffectCount(), 3u);
    int iOnSecond = 0;
    for (std::size_t i = 0; i < Manager().GetEffectCount(); i++)
    {
        const CAppEffectBase* pkEffect = Manager().GetEffectAt(i);
        EXPECT_FALSE(pkEffect->GetFollowedNode() == spFirst && std::string(pkEffect->GetName()) == "fire.nif");
        iOnSecond += pkEffect->GetFollowedNode() == spSecond ? 1 : 0;
    }
    EXPECT_EQ(iOnSecond, 1);
    Manager().RemoveAllEffects();
}

// A ship hidden with its mark: only that name on that node is hidden, the distance culling keeps it hidden near
// the avatar over frames, and showing it lets the culling decide again.
TEST_F(EffectManagerTest, AHiddenEffectStaysHiddenNearTheAvatarUntilShown)
{
    PlaceAvatar(NiVector3(0, 0, 0));
    NiRefPtr<NiNode> spFirst = new NiNode(0);
    NiRefPtr<NiNode> spSecond = new NiNode(0);
    CAppNodeEffect* pkMark = Manager().CreateEffectOnNodeUnowned("fire.nif", spFirst, true);
    CAppNodeEffect* pkOther = Manager().CreateEffectOnNodeUnowned("fire.nif", spSecond, true);
    CAppNodeEffect* pkSpark = Manager().CreateEffectOnNodeUnowned("spark.nif", spFirst, true);
    ASSERT_TRUE(pkMark && pkOther && pkSpark);

    Manager().SetEffectsOnNodeHidden("fire.nif", spFirst, true);
    // As with the removal, a null name or node matches nothing, so the mark on the second node
    // stays visible.
    Manager().SetEffectsOnNodeHidden(nullptr, spSecond, true);
    Manager().SetEffectsOnNodeHidden("fire.nif", nullptr, true);
    // The avatar and both nodes are at the origin, so distance alone would show the effects. The
    // update proves that the culling does not undo the hiding.
    Manager().Update(1.0f, 0.1f);
    EXPECT_TRUE(pkMark->GetRoot()->GetAppCulled());
    EXPECT_FALSE(pkOther->GetRoot()->GetAppCulled());
    EXPECT_FALSE(pkSpark->GetRoot()->GetAppCulled());
    EXPECT_EQ(Manager().GetEffectCount(), 3u);

    Manager().SetEffectsOnNodeHidden("fire.nif", spFirst, false);
    // Showing takes effect at once, before the next update runs.
    EXPECT_FALSE(pkMark->GetRoot()->GetAppCulled());
    Manager().Update(2.0f, 0.1f);
    EXPECT_FALSE(pkMark->GetRoot()->GetAppCulled());
    Manager().RemoveAllEffects();
}

TEST_F(EffectManagerTest, RemovalByNameSkipsUnnamedRoots)
{
    NiSpatialTransform kAt;
    ASSERT_NE(Manager().CreateEffectAtAlways("fire.nif", NiVector3(0, 0, 0), true), nullptr);
    ASSERT_NE(Manager().CreateEffectAtAlways("spark.nif", NiVector3(0, 0, 0), true), nullptr);
    ASSERT_NE(Manager().CreateEffectAtAlways("fire.nif", NiVector3(0, 0, 0), true), nullptr);
    // Also made from fire.nif, but its root carries no name, so a removal by name cannot reach it.
    ASSERT_TRUE(Manager().CreateEffectAtTransform("fire.nif", &kAt, true));
    EffectLog kLog;
    // Tracer effects go into the main list, unlike node effects; that makes five entries here.
    Manager().AddTracerEffect(new ScriptedEffect(kLog, false));

    // Unlike the model cache, which ignores letter case, the removal compares names exactly.
    Manager().RemoveEffectsByName("FIRE.NIF"); // byte-exact
    EXPECT_EQ(Manager().GetEffectCount(), 5u);
    Manager().RemoveEffectsByName(nullptr);
    Manager().RemoveEffectsByName("fire.nif");
    // The two named fire.nif effects are gone. spark.nif, the unnamed effect and the tracer remain
    // in their old order.
    ASSERT_EQ(Manager().GetEffectCount(), 3u);
    EXPECT_STREQ(Manager().GetEffectAt(0)->GetName(), "spark.nif");
    EXPECT_EQ(Manager().GetEffectAt(1)->GetName(), nullptr);
    EXPECT_EQ(Manager().GetEffectRoot()->GetChildCount(), 3u);
    EXPECT_EQ(kLog.m_iDestroyed, 0);

    Manager().RemoveEffect(Manager().GetEffectAt(0));
    // Null is ignored, so only the spark.nif effect goes and the count drops from 3 to 2.
    Manager().RemoveEffect(nullptr);
    EXPECT_EQ(Manager().GetEffectCount(), 2u);
    Manager().RemoveAllEffects(); // before the log goes
    EXPECT_EQ(kLog.m_iDestroyed, 1);
}

TEST_F(EffectManagerTest, RemoveAllKeepsGroundEffectsAndCacheAndActorEffectsStayTheCallers)
{
    NiRefPtr<NiNode> spActor = new NiNode;
    const NiVector3 kAt(5, 5, 0);
    // Ground effects hang under a root of their own, which RemoveAllEffects leaves alone.
    ASSERT_TRUE(Manager().AddGroundEffectAt("candle.nif", &kAt, 0.0f, 1.0f));
    ASSERT_NE(Manager().CreateEffectAtAlways("fire.nif", NiVector3(0, 0, 0), true), nullptr);
    // The caller owns what CreateActorEffect returns: it appears in no list of the manager and has
    // to be ended with RemoveActorEffect.
    CAppNodeEffect* pkActorEffect = Manager().CreateActorEffect("aura.nif", spActor, 0, true, 2.0f);
    ASSERT_NE(pkActorEffect, nullptr);
    EffectLog kLog;
    Manager().AddNodeEffect(new ScriptedEffect(kLog, false));
    // Taken before the removal to show that the cache survives it and later effects need not read
    // their files again.
    const std::size_t uiModels = Manager().GetModelCount();

    Manager().RemoveAllEffects();
    EXPECT_EQ(Manager().GetEffectCount(), 0u);
    EXPECT_EQ(Manager().GetNodeEffectCount(), 0u);
    EXPECT_EQ(kLog.m_iDestroyed, 1);
    EXPECT_EQ(Manager().GetEffectRoot()->GetChildCount(), 0u);
    EXPECT_EQ(Manager().GetActorEffectRoot()->GetChildCount(), 0u);
    EXPECT_EQ(Manager().GetGroundEffectRoot()->GetChildCount(), 1u);
    EXPECT_EQ(Manager().GetModelCount(), uiModels);
    // The actor's own effect was only detached; its owner still ends it (the sanitizer sees a leak otherwise).
    EXPECT_EQ(pkActorEffect->GetRoot()->GetParent(), nullptr);
    Manager().RemoveActorEffect(pkActorEffect);
}

TEST_F(EffectManagerTest, ActorEffectPlaysAtItsSpeedUnderTheActorRoot)
{
    NiRefPtr<NiNode> spActor = new NiNode;
    spActor->SetTranslate(NiVector3(7, 8, 9));
    spActor->Update(0.0f);
    CAppNodeEffect* pkEffect = Manager().CreateActorEffect("fire.nif", spActor, 0, true, 2.0f);
    ASSERT_NE(pkEffect, nullptr);
    // The effect is not listed, so the manager's effect count says nothing about actor effects.
    EXPECT_EQ(Manager().GetEffectCount(), 0u);
    EXPECT_EQ(pkEffect->GetRoot()->GetParent(), Manager().GetActorEffectRoot());
    EXPECT_EQ(pkEffect->GetRoot()->GetTranslate(), NiVector3(7, 8, 9));
    CAppEffectInstance kShown(pkEffect->GetRoot());
    ASSERT_GT(kShown.GetControllerCount(), 0u);
    // The speed argument becomes the controller's frequency: with 2 the animation runs twice as
    // fast.
    EXPECT_FLOAT_EQ(kShown.GetControllerAt(0)->GetFrequency(), 2.0f);
    EXPECT_TRUE(kShown.GetControllerAt(0)->GetActive()); // started when attached
    // Loaded the first time with loop set: the cached model's controllers loop.
    EXPECT_EQ(CAppEffectInstance(Manager().FindModel("fire.nif")).GetControllerAt(0)->GetCycleType(),
              NiTimeController::LOOP);
    Manager().RemoveActorEffect(pkEffect);
    EXPECT_EQ(Manager().GetActorEffectRoot()->GetChildCount(), 0u);
}

TEST_F(EffectManagerTest, NodeEffectTakesRotationFromTheRecordOrTheCaller)
{
    NiRefPtr<NiNode> spNode = new NiNode;
    // A turn of 60 degrees and a scale of 3 differ from the defaults, so the checks can tell a
    // copied value from an untouched one.
    spNode->SetRotate(ZRotation(60.0f));
    spNode->SetScale(3.0f);
    spNode->Update(0.0f);
    // aura.nif has rotationuse "Yes": the record wins over the caller's false; the caller's copyScale is kept.
    CAppNodeEffect* pkAura = Manager().CreateEffectOnNode("aura.nif", spNode, false, 1, true, false, false);
    ASSERT_NE(pkAura, nullptr);
    EXPECT_TRUE(SameMatrix(pkAura->GetRoot()->GetRotate(), ZRotation(60.0f)));
    // The node's scale of 3 is not copied because the caller passes false and the model has a
    // record.
    EXPECT_FLOAT_EQ(pkAura->GetRoot()->GetScale(), 1.0f);
    // spark.nif has no record: the caller's rotation flag, and the scale always.
    CAppNodeEffect* pkSpark = Manager().CreateEffectOnNode("spark.nif", spNode, false, 1, true, false, false);
    ASSERT_NE(pkSpark, nullptr);
    EXPECT_TRUE(SameMatrix(pkSpark->GetRoot()->GetRotate(), NiMatrix3x3::IDENTITY));
    // The same flags as for aura.nif give another result: without a record the scale of 3 is
    // copied although the caller passes false, while the rotation follows the caller and stays
    // untouched.
    EXPECT_FLOAT_EQ(pkSpark->GetRoot()->GetScale(), 3.0f);
}

TEST_F(EffectManagerTest, TracerTemplatesAreFoundByExactName)
{
    NiRefPtr<NiNode> spFirst = new NiNode, spSecond = new NiNode;
    Manager().AddTracerTemplate("Sword", spFirst);
    // A second template under the same name replaces the first, so the lookup returns spSecond.
    Manager().AddTracerTemplate("Sword", spSecond);
    // An entry without a name or without a node is not stored, which is why "Axe" is not found
    // below.
    Manager().AddTracerTemplate(nullptr, spFirst);
    Manager().AddTracerTemplate("Axe", nullptr);
    EXPECT_EQ(Manager().FindTracerTemplate("Sword"), spSecond.Get());
    // Letter case counts here, unlike in the model cache.
    EXPECT_EQ(Manager().FindTracerTemplate("sword"), nullptr);
    EXPECT_EQ(Manager().FindTracerTemplate("Axe"), nullptr);
}
} // namespace
