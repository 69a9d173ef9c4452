/*
 * Pins down how lights behave by themselves, inside an effect state, in their links to nodes, and
 * across update, save, load and clone. Each light takes an index when it is created, and later
 * lights get higher ones, so creation order decides the order an effect state lists them in. Links
 * between a light and the nodes it affects exist on both sides, and either side can make or break
 * them. The tests build small scenes by hand, push them through one operation and check the
 * getters. The save and load tests go through the byte writers and SaveAndLoad of the shared scene
 * test helpers.
 */
#include "NiLight.h"

#include "NiAmbientLight.h"
#include "NiDirectionalLight.h"
#include "NiEffectState.h"
#include "NiNode.h"
#include "NiPointLight.h"
#include "NiSpotLight.h"
#include "SceneGraphTestObjects.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// A texture effect stand-in: kind 5 with a settable texture type.
class TestTextureEffect : public NiDynamicEffect
{
    NiDeclareTypeRecord(TestTextureEffect, NiDynamicEffect)

        public : explicit TestTextureEffect(int iTextureType)
        : NiDynamicEffect(TEXTURE_EFFECT), m_iTextureType(iTextureType)
    {
    }
    // The effect state files an effect by this value. A plain light answers -1 here, as the
    // defaults test checks, while the tests below pass 0 to 3.
    int GetTextureTypeForState() const override { return m_iTextureType; }

    int m_iTextureType;
};

// Turns the state's light list into a vector, so a test can compare content and order in one step.
// The vector holds plain pointers and takes no references, so the caller's own smart pointers must
// keep the lights alive.
std::vector<NiDynamicEffect*> Lights(const NiEffectState& kState)
{
    std::vector<NiDynamicEffect*> kLights;
    // The loop has no step of its own: GetNextLight returns the current light and moves the
    // iterator on, which becomes null after the last one. An empty list gives a null head and an
    // empty vector.
    for (NiEffectState::ListIter kIter = kState.GetLightHeadPos(); kIter;)
        kLights.push_back(kState.GetNextLight(kIter));
    return kLights;
}

TEST(NiLightTest, NewLightsHaveTheirDefaults)
{
    NiRefPtr<NiAmbientLight> spAmbient = new NiAmbientLight;
    EXPECT_EQ(spAmbient->GetEffectType(), NiDynamicEffect::AMBIENT_LIGHT);
    EXPECT_FLOAT_EQ(spAmbient->GetDimmer(), 1.0f);
    EXPECT_EQ(spAmbient->GetAmbientColor(), NiColor(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(spAmbient->GetDiffuseColor(), NiColor(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(spAmbient->GetSpecularColor(), NiColor(1.0f, 1.0f, 1.0f));
    EXPECT_TRUE(spAmbient->GetSwitch());
    // Revisions start at 1, which is the base that the world update test adds its steps to.
    EXPECT_EQ(spAmbient->GetRevisionID(), 1u);
    EXPECT_EQ(spAmbient->GetRendererWord(), 0u);
    EXPECT_EQ(spAmbient->GetTextureTypeForState(), -1);
    // Just a lower bound, because the exact index depends on how many lights the same process has
    // created before.
    EXPECT_GE(spAmbient->GetIndex(), 2u);

    NiRefPtr<NiPointLight> spPoint = new NiPointLight;
    EXPECT_EQ(spPoint->GetEffectType(), NiDynamicEffect::POINT_LIGHT);
    // The two lights are of different kinds and still compare in creation order, so the index is
    // counted across kinds.
    EXPECT_GT(spPoint->GetIndex(), spAmbient->GetIndex());
    EXPECT_EQ(spPoint->GetConstantAttenuation(), 0.0f);
    EXPECT_EQ(spPoint->GetLinearAttenuation(), 1.0f);
    EXPECT_EQ(spPoint->GetQuadraticAttenuation(), 0.0f);

    NiRefPtr<NiSpotLight> spSpot = new NiSpotLight;
    EXPECT_EQ(spSpot->GetEffectType(), NiDynamicEffect::SPOT_LIGHT);
    // A light that has had no update points along +x, the same direction that an identity rotation
    // gives through its first column.
    EXPECT_EQ(spSpot->GetWorldDirection(), NiVector3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(spSpot->GetSpotAngle(), 0.0f);
    EXPECT_EQ(spSpot->GetInnerSpotAngle(), 0.0f);
    EXPECT_EQ(spSpot->GetSpotExponent(), 1.0f);

    NiRefPtr<NiDirectionalLight> spDirectional = new NiDirectionalLight;
    EXPECT_EQ(spDirectional->GetEffectType(), NiDynamicEffect::DIR_LIGHT);
    EXPECT_EQ(spDirectional->GetWorldDirection(), NiVector3(1.0f, 0.0f, 0.0f));
}

TEST(NiLightTest, EffectStateKeepsLightsOrderedWithoutDuplicates)
{
    // Creation order fixes the indices: spLow gets the smallest, spHigh the largest. The names
    // refer to that order and not to the light type.
    NiRefPtr<NiPointLight> spLow = new NiPointLight;
    NiRefPtr<NiAmbientLight> spMiddle = new NiAmbientLight;
    NiRefPtr<NiSpotLight> spHigh = new NiSpotLight;
    NiRefPtr<NiEffectState> spState = new NiEffectState;
    // Added as middle, low, high, then middle again and null. The expected list is low, middle,
    // high: sorted whatever the order of calls, with the repeat and the null ignored.
    spState->AddEffect(spMiddle);
    spState->AddEffect(spLow);
    spState->AddEffect(spHigh);
    spState->AddEffect(spMiddle);
    spState->AddEffect(nullptr);
    EXPECT_EQ(Lights(*spState), (std::vector<NiDynamicEffect*>{spLow, spMiddle, spHigh}));
    EXPECT_FALSE(spState->HasTextureEffects());

    // The copy needs a list of its own. After spMiddle leaves the original, the copy must still
    // show all three lights.
    NiRefPtr<NiEffectState> spCopy = spState->Copy();
    spState->RemoveEffect(spMiddle);
    // Removing a light that is already gone must do nothing.
    spState->RemoveEffect(spMiddle);
    EXPECT_EQ(Lights(*spState), (std::vector<NiDynamicEffect*>{spLow, spHigh}));
    EXPECT_EQ(Lights(*spCopy), (std::vector<NiDynamicEffect*>{spLow, spMiddle, spHigh}));
    // Takes off the tail first and then the last remaining entry, so the list must end up properly
    // empty and still be walkable.
    spState->RemoveEffect(spHigh);
    spState->RemoveEffect(spLow);
    EXPECT_TRUE(Lights(*spState).empty());
}

TEST(NiLightTest, EffectStateFilesTextureEffectsByType)
{
    NiRefPtr<TestTextureEffect> spProjected = new TestTextureEffect(0);
    NiRefPtr<TestTextureEffect> spShadow = new TestTextureEffect(1);
    NiRefPtr<TestTextureEffect> spEnvironment = new TestTextureEffect(2);
    NiRefPtr<TestTextureEffect> spFog = new TestTextureEffect(3);
    NiRefPtr<NiEffectState> spState = new NiEffectState;

    // One effect in and out again: the answer of HasTextureEffects has to fall back to false, not
    // stay set after the first addition.
    spState->AddEffect(spProjected);
    EXPECT_TRUE(spState->HasTextureEffects());
    spState->RemoveEffect(spProjected);
    EXPECT_FALSE(spState->HasTextureEffects());

    spState->AddEffect(spProjected);
    spState->AddEffect(spShadow);
    spState->AddEffect(spEnvironment);
    spState->AddEffect(spFog);
    // The head is the type 1 effect, although the type 0 effect was added before it.
    NiEffectState::ListIter kIter = spState->GetProjShadowHeadPos();
    EXPECT_EQ(spState->GetNextProjShadow(kIter), spShadow.Get());
    EXPECT_EQ(spState->GetEnvironmentMap(), spEnvironment.Get());
    EXPECT_EQ(spState->GetFogMap(), spFog.Get());
    // Texture effects must stay out of the light list, or code walking the lights would be handed
    // something that is no light.
    EXPECT_TRUE(Lights(*spState).empty());

    NiRefPtr<NiEffectState> spCopy = spState->Copy();
    EXPECT_TRUE(spCopy->HasTextureEffects());
    EXPECT_EQ(spCopy->GetFogMap(), spFog.Get());

    spState->RemoveEffect(spProjected);
    spState->RemoveEffect(spShadow);
    spState->RemoveEffect(spEnvironment);
    // Three of the four effects are gone, yet the fog map remains, so the state must still report
    // texture effects. The answer turns false with the last removal.
    EXPECT_TRUE(spState->HasTextureEffects());
    spState->RemoveEffect(spFog);
    EXPECT_FALSE(spState->HasTextureEffects());
    EXPECT_EQ(spState->GetFogMap(), nullptr);
}

TEST(NiLightTest, AttachingTwiceChangesNothing)
{
    NiRefPtr<NiNode> spNode = new NiNode;
    NiRefPtr<NiPointLight> spLight = new NiPointLight;
    spLight->AttachAffectedNode(spNode);
    spLight->AttachAffectedNode(spNode);
    // The same link requested a third time, now from the node's side. Both lists must still hold
    // one entry, or a single detach would leave a stale one behind.
    spNode->AddEffect(spLight);
    EXPECT_EQ(spLight->GetAffectedNodeList().GetCount(), 1u);
    EXPECT_EQ(spNode->GetEffectList().GetCount(), 1u);

    // Detaching through the light also clears the node's list. The second call finds nothing to
    // remove and has to be harmless.
    spLight->DetachAffectedNode(spNode);
    spLight->DetachAffectedNode(spNode);
    EXPECT_TRUE(spNode->GetEffectList().IsEmpty());

    spLight->AttachUnaffectedNode(spNode);
    spLight->AttachUnaffectedNode(spNode);
    EXPECT_EQ(spLight->GetUnaffectedNodeList().GetCount(), 1u);
    EXPECT_TRUE(spLight->IsUnaffectedNode(spNode));
    spLight->DetachAllUnaffectedNodes();
    EXPECT_FALSE(spLight->IsUnaffectedNode(spNode));
}

TEST(NiLightTest, WorldUpdatesDeriveDirectionAndCountRevisions)
{
    NiMatrix3x3 kRotate;
    kRotate.MakeZRotation(0.7f);
    // Each case pairs a light with the number of revisions one Update adds. The smart pointer
    // member owns the light for the whole test, and the checks after the loop rely on the
    // directional light being case 2 and the spot light case 3.
    const struct
    {
        NiRefPtr<NiLight> spLight;
        std::uint32_t uiRevisionStep;
    } akCases[] = {{new NiAmbientLight, 0}, {new NiPointLight, 1}, {new NiDirectionalLight, 1}, {new NiSpotLight, 2}};
    for (const auto& kCase : akCases)
    {
        SCOPED_TRACE(kCase.spLight->GetTypeRecord()->GetName());
        kCase.spLight->SetRotate(kRotate);
        kCase.spLight->Update(0.0f);
        // An ambient light stays at 1, point and directional lights reach 2, and a spot light
        // reaches 1 + 2 = 3.
        EXPECT_EQ(kCase.spLight->GetRevisionID(), 1u + kCase.uiRevisionStep);
    }
    // These lights have no parent, so their world rotation is the local one, and the direction is
    // its first column.
    EXPECT_EQ(NiCastTo<NiDirectionalLight>(akCases[2].spLight.Get())->GetWorldDirection(), kRotate.GetColumn(0));
    EXPECT_EQ(NiCastTo<NiSpotLight>(akCases[3].spLight.Get())->GetWorldDirection(), kRotate.GetColumn(0));
}

TEST(NiLightTest, RoundTripOfEveryLightWithUnaffectedNodes)
{
    NiRefPtr<NiNode> spRoot = new NiNode;
    NiNode* pkFirst = new NiNode;
    NiNode* pkSecond = new NiNode;
    pkFirst->SetName("first");
    pkSecond->SetName("second");
    spRoot->AddChildNode(pkFirst);
    spRoot->AddChildNode(pkSecond);

    NiSpotLight* pkSpot = new NiSpotLight;
    pkSpot->SetSwitch(false);
    pkSpot->SetDimmer(0.5f);
    pkSpot->SetDiffuseColor(NiColor(0.1f, 0.2f, 0.3f));
    pkSpot->SetQuadraticAttenuation(0.25f);
    pkSpot->SetSpotAngle(0.8f);
    pkSpot->SetInnerSpotAngle(0.4f);
    pkSpot->SetSpotExponent(3.0f);
    // Attached as second, then first, yet the loaded list is expected to start with "first": the
    // latest attachment sits at the head, and saving must keep that order.
    pkSpot->AttachUnaffectedNode(pkSecond);
    pkSpot->AttachUnaffectedNode(pkFirst);
    NiAmbientLight* pkAmbient = new NiAmbientLight;
    pkAmbient->SetAmbientColor(NiColor(0.0f, 0.5f, 1.0f));
    NiDirectionalLight* pkDirectional = new NiDirectionalLight;
    NiPointLight* pkPoint = new NiPointLight;
    pkPoint->SetConstantAttenuation(2.0f);
    // The element type is spelled out because the four pointers have different types and a bare
    // brace list could not be deduced. The order matters too: after the two nodes, the lights land
    // in child slots 2 to 5.
    for (NiLight* pkLight : std::initializer_list<NiLight*>{pkSpot, pkAmbient, pkDirectional, pkPoint})
    {
        // Being a child is what keeps the light alive, since the effect list made by AddEffect
        // does not own it.
        spRoot->AddChildNode(pkLight);
        spRoot->AddEffect(pkLight);
    }

    NiRefPtr<NiObject> spLoaded = SaveAndLoad(spRoot);
    auto* pkRoot = NiCastTo<NiNode>(spLoaded.Get());
    ASSERT_NE(pkRoot, nullptr);
    EXPECT_TRUE(spRoot->EqualsObject(pkRoot));
    auto* pkLoadedSpot = NiCastTo<NiSpotLight>(pkRoot->GetAt(2));
    ASSERT_NE(pkLoadedSpot, nullptr);
    EXPECT_FALSE(pkLoadedSpot->GetSwitch());
    EXPECT_FLOAT_EQ(pkLoadedSpot->GetInnerSpotAngle(), 0.4f);
    EXPECT_FLOAT_EQ(pkLoadedSpot->GetQuadraticAttenuation(), 0.25f);
    EXPECT_EQ(pkLoadedSpot->GetDiffuseColor(), NiColor(0.1f, 0.2f, 0.3f));
    ASSERT_EQ(pkLoadedSpot->GetUnaffectedNodeList().GetCount(), 2u);
    // The loaded list must point at the loaded nodes, here the one in slot 0, and not at the nodes
    // of the source scene.
    EXPECT_EQ(pkLoadedSpot->GetUnaffectedNodeList().GetHeadPos()->m_element, pkRoot->GetAt(0));
    EXPECT_TRUE(pkLoadedSpot->IsUnaffectedNode(NiCastTo<NiNode>(pkRoot->GetAt(1))));
    EXPECT_TRUE(NiIsExactKindOf(NiAmbientLight::ms_kTypeRecord, pkRoot->GetAt(3)));
    EXPECT_TRUE(NiIsExactKindOf(NiDirectionalLight::ms_kTypeRecord, pkRoot->GetAt(4)));
    EXPECT_FLOAT_EQ(NiCastTo<NiPointLight>(pkRoot->GetAt(5))->GetConstantAttenuation(), 2.0f);
}

TEST(NiLightTest, OlderSpotLightFilesHaveNoInnerAngle)
{
    // The two versions lie on either side of the point where the inner angle enters the format.
    for (std::uint32_t uiVersion : {0x14020004u, 0x14020005u})
    {
        SCOPED_TRACE(uiVersion);
        SceneBytes kBody = SceneBody(uiVersion);
        WriteSceneObjectPart(kBody, uiVersion, "", 0x0010);
        kBody.U8(1);
        kBody.U32(0);
        kBody.F32(1.0f);
        for (int i = 0; i < 9; i++)
            kBody.F32(1.0f);
        for (float fValue : {0.0f, 1.0f, 0.0f})
            kBody.F32(fValue);
        kBody.F32(0.9f);
        // The newer body holds 0.9, 0.3, 2.0 at its end, the older one 0.9, 2.0. A reader that
        // expected the inner angle in both would take 2.0 for it and find nothing left in the body
        // for the exponent.
        if (uiVersion >= 0x14020005)
            kBody.F32(0.3f);
        kBody.F32(2.0f);
        NiObjectStream kStream;
        NiRefPtr<NiObject> spLoaded =
            LoadSceneBytes(kStream, BuildSceneFile(uiVersion, {{"NiSpotLight", kBody.m_kBytes}}, {}, {0}));
        auto* pkSpot = NiCastTo<NiSpotLight>(spLoaded.Get());
        ASSERT_NE(pkSpot, nullptr) << kStream.GetMessage();
        EXPECT_FLOAT_EQ(pkSpot->GetSpotAngle(), 0.9f);
        // With no stored value the inner angle keeps its constructor default of 0.
        EXPECT_FLOAT_EQ(pkSpot->GetInnerSpotAngle(), uiVersion >= 0x14020005 ? 0.3f : 0.0f);
        EXPECT_FLOAT_EQ(pkSpot->GetSpotExponent(), 2.0f);
    }
}

TEST(NiLightTest, EqualityComparesNodeListShapesNotIdentity)
{
    NiRefPtr<NiNode> spA = new NiNode;
    NiRefPtr<NiNode> spB = new NiNode;
    NiRefPtr<NiPointLight> spFirst = new NiPointLight;
    NiRefPtr<NiPointLight> spSecond = new NiPointLight;
    spFirst->AttachAffectedNode(spA);
    spSecond->AttachAffectedNode(spB);
    // The lights affect two different nodes, and still compare equal because each list has one
    // entry.
    EXPECT_TRUE(spFirst->EqualsObject(spSecond));
    spSecond->AttachUnaffectedNode(spA);
    EXPECT_FALSE(spFirst->EqualsObject(spSecond));
    // Now both lights have one affected and one unaffected node, though with the roles of spA and
    // spB swapped, and equality returns.
    spFirst->AttachUnaffectedNode(spB);
    EXPECT_TRUE(spFirst->EqualsObject(spSecond));
    spSecond->SetDimmer(0.5f);
    EXPECT_FALSE(spFirst->EqualsObject(spSecond));
}

TEST(NiLightTest, CloneCopiesValuesButNotNodeLists)
{
    NiRefPtr<NiNode> spNode = new NiNode;
    NiRefPtr<NiSpotLight> spSpot = new NiSpotLight;
    spSpot->SetSwitch(false);
    spSpot->SetRendererWord(7);
    spSpot->SetSpotAngle(0.6f);
    spSpot->SetLinearAttenuation(0.5f);
    spSpot->SetSpecularColor(NiColor(0.2f, 0.2f, 0.2f));
    spSpot->Update(0.0f);
    spSpot->AttachAffectedNode(spNode);
    spSpot->AttachUnaffectedNode(spNode);

    NiRefPtr<NiObject> spCloneObject = spSpot->Clone();
    auto* pkClone = NiCastTo<NiSpotLight>(spCloneObject.Get());
    ASSERT_NE(pkClone, nullptr);
    EXPECT_FALSE(pkClone->GetSwitch());
    EXPECT_EQ(pkClone->GetRendererWord(), 7u);
    // The clone takes over the revision its source has reached, but gets an index of its own, as
    // any newly created light does.
    EXPECT_EQ(pkClone->GetRevisionID(), spSpot->GetRevisionID());
    EXPECT_NE(pkClone->GetIndex(), spSpot->GetIndex());
    EXPECT_FLOAT_EQ(pkClone->GetSpotAngle(), 0.6f);
    EXPECT_FLOAT_EQ(pkClone->GetLinearAttenuation(), 0.5f);
    EXPECT_EQ(pkClone->GetSpecularColor(), NiColor(0.2f, 0.2f, 0.2f));
    // A light cloned by itself lights nothing yet. Linking copies to nodes is the work of the
    // node's clone, which the node tests cover.
    EXPECT_TRUE(pkClone->GetAffectedNodeList().IsEmpty());
    EXPECT_TRUE(pkClone->GetUnaffectedNodeList().IsEmpty());
}

TEST(NiLightTest, ViewerStringsNumberBothNodeLists)
{
    NiRefPtr<NiNode> spAffected = new NiNode;
    NiRefPtr<NiNode> spUnaffected = new NiNode;
    spAffected->SetName("deck");
    spUnaffected->SetName("hold");
    NiRefPtr<NiSpotLight> spSpot = new NiSpotLight;
    spSpot->AttachAffectedNode(spAffected);
    spSpot->AttachUnaffectedNode(spUnaffected);
    // The numbering runs on from one list into the other, so the single unaffected node is number
    // 1, not 0. The section titles show that a spot light also prints the fields of its base
    // classes; m_fAtten1 = 1 is the linear attenuation default.
    for (const char* pcLine :
         {"--- NiDynamicEffect ---", "affected node[0] = deck", "unaffected node[1] = hold", "--- NiLight ---",
          "m_fDimmer = 1", "--- NiPointLight ---", "m_fAtten1 = 1", "--- NiSpotLight ---", "m_fSpotExponent = 1"})
        EXPECT_TRUE(HasViewerLine(spSpot, pcLine)) << pcLine;
}
} // namespace
