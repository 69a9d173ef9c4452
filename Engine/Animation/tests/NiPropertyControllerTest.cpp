// The material, light and visibility controllers: what each writes to its target for an evaluated value.
#include "NiAlphaController.h"
#include "NiAmbientLight.h"
#include "NiBoolInterpolator.h"
#include "NiFloatInterpolator.h"
#include "NiLightColorController.h"
#include "NiLightDimmerController.h"
#include "NiMaterialColorController.h"
#include "NiMaterialProperty.h"
#include "NiNode.h"
#include "NiObjectStream.h"
#include "NiPoint3Interpolator.h"
#include "NiVisController.h"
#include "SceneFileWriter.h"

#include <gtest/gtest.h>

namespace
{
void Prepare(NiTimeController* pkControl, NiObjectNET* pkTarget)
{
    pkControl->SetActive(true);
    pkControl->SetBeginKeyTime(0.0f);
    pkControl->SetEndKeyTime(1.0f);
    pkControl->SetTarget(pkTarget);
}

// The comparison is exact, with no tolerance: the expected channels are either copied unchanged or
// clamped to exactly 0 or 1, so no rounding comes in.
bool SameColor(const NiColor& kA, const NiColor& kB)
{
    return kA.r == kB.r && kA.g == kB.g && kA.b == kB.b;
}
} // namespace

TEST(NiPropertyControllerTest, LightColourClampsAndFillsTheOtherColoursWithBlack)
{
    // kClamped is the interpolator's (2, 0.5, -1) with each channel limited to 0..1: 2 becomes 1,
    // 0.5 stays and -1 becomes 0.
    const NiColor kBlack(0, 0, 0), kClamped(1, 0.5f, 0);
    for (bool bAmbient : {false, true})
    {
        NiRefPtr<NiAmbientLight> spLight = new NiAmbientLight;
        // Both colours start grey, so a black result below shows that the controller wrote black
        // and did not merely leave the colour alone.
        spLight->SetAmbientColor(NiColor(0.3f, 0.3f, 0.3f));
        spLight->SetDiffuseColor(NiColor(0.3f, 0.3f, 0.3f));
        NiRefPtr<NiLightColorController> spControl = new NiLightColorController;
        spControl->SetLightField(bAmbient ? NiLightColorController::AMBIENT_TARGET : 0);
        spControl->SetInterpolator(new NiPoint3Interpolator(NiVector3(2.0f, 0.5f, -1.0f)));
        Prepare(spControl, spLight);
        // Read after the setup, so that revision steps made by the colour setters above do not
        // count towards the expected rise.
        const std::uint32_t uiRevision = spLight->GetRevisionID();
        spControl->Update(0.5f);
        EXPECT_TRUE(SameColor(spLight->GetAmbientColor(), bAmbient ? kClamped : kBlack));
        EXPECT_TRUE(SameColor(spLight->GetDiffuseColor(), bAmbient ? kBlack : kClamped));
        // Specular follows diffuse: it takes the clamped value when the field is 0 and goes black
        // when ambient is the target.
        EXPECT_TRUE(SameColor(spLight->GetSpecularColor(), bAmbient ? kBlack : kClamped));
        // The rise is three for either field, matching one step for each of the ambient, diffuse
        // and specular colours.
        EXPECT_EQ(spLight->GetRevisionID(), uiRevision + 3);
        EXPECT_STREQ(spControl->GetBindingId(), bAmbient ? "Ambient" : "Diffuse");
    }
}

TEST(NiPropertyControllerTest, MaterialFieldSelectsTheColourOrNothing)
{
    struct Case
    {
        std::uint16_t usField;
        const char* pcId;
        int iWritten; // 0 ambient .. 3 emissive, -1 none
    } const akCases[] = {{0, "AMB", 0}, {1, "DIFF", 1}, {2, "SPEC", 2}, {3, "SELF_ILLUM", 3}, {5, nullptr, -1}};
    for (const Case& kCase : akCases)
    {
        NiRefPtr<NiMaterialProperty> spMaterial = new NiMaterialProperty;
        // Copies taken before the update, in the order that iWritten counts in, so the loop below
        // can index both arrays and the case with the same number.
        const NiColor kBefore[4] = {spMaterial->GetAmbientColor(), spMaterial->GetDiffuseColor(),
                                    spMaterial->GetSpecularColor(), spMaterial->GetEmittance()};
        NiRefPtr<NiMaterialColorController> spControl = new NiMaterialColorController;
        spControl->SetMaterialField(kCase.usField);
        NiRefPtr<NiPoint3Interpolator> spInterp = new NiPoint3Interpolator(NiVector3(0.25f, 1.5f, 0.75f));
        spControl->SetInterpolator(spInterp);
        Prepare(spControl, spMaterial);
        const std::uint32_t uiRevision = spMaterial->GetRevision();
        spControl->Update(0.5f);
        // The cached time moves to 0.5 even for field 5, which has no colour to write, so
        // evaluation does not depend on the field being valid.
        EXPECT_EQ(spInterp->GetCachedTime(), 0.5f) << "the interpolator is evaluated for every field";
        const NiColor kAfter[4] = {spMaterial->GetAmbientColor(), spMaterial->GetDiffuseColor(),
                                   spMaterial->GetSpecularColor(), spMaterial->GetEmittance()};
        // For field 1 only index 1 may change, to (0.25, 1, 0.75) with the 1.5 clamped to 1; the
        // other three must equal their copies. With iWritten at -1 no index matches, so all four
        // must be unchanged.
        for (int i = 0; i < 4; i++)
            EXPECT_TRUE(SameColor(kAfter[i], i == kCase.iWritten ? NiColor(0.25f, 1.0f, 0.75f) : kBefore[i]))
                << kCase.usField << " colour " << i;
        // One write raises the revision by one; an unknown field leaves it as it was.
        EXPECT_EQ(spMaterial->GetRevision(), uiRevision + (kCase.iWritten >= 0 ? 1u : 0u));
        if (kCase.pcId)
            EXPECT_STREQ(spControl->GetBindingId(), kCase.pcId);
        else
            EXPECT_EQ(spControl->GetBindingId(), nullptr);
    }
}

TEST(NiPropertyControllerTest, AlphaDimmerAndVisibilityWriteTheirMember)
{
    NiRefPtr<NiMaterialProperty> spMaterial = new NiMaterialProperty;
    NiRefPtr<NiAlphaController> spAlpha = new NiAlphaController;
    spAlpha->SetInterpolator(new NiFloatInterpolator(1.5f));
    Prepare(spAlpha, spMaterial);
    spAlpha->Update(0.5f);
    // Unlike the colours, alpha is not clamped: 1.5 arrives as 1.5. The dimmer below likewise
    // keeps its negative value.
    EXPECT_EQ(spMaterial->GetAlpha(), 1.5f);

    NiRefPtr<NiAmbientLight> spLight = new NiAmbientLight;
    NiRefPtr<NiLightDimmerController> spDimmer = new NiLightDimmerController;
    spDimmer->SetInterpolator(new NiFloatInterpolator(-0.5f));
    Prepare(spDimmer, spLight);
    spDimmer->Update(0.5f);
    EXPECT_EQ(spLight->GetDimmer(), -0.5f);

    NiRefPtr<NiNode> spNode = new NiNode;
    NiRefPtr<NiVisController> spVis = new NiVisController;
    NiRefPtr<NiBoolInterpolator> spHidden = new NiBoolInterpolator(false);
    spVis->SetInterpolator(spHidden);
    Prepare(spVis, spNode);
    spVis->Update(0.5f);
    // The value means visible, so it is stored inverted: false sets the culled flag, and true, in
    // the second update, clears it.
    EXPECT_TRUE(spNode->GetAppCulled());
    spVis->SetInterpolator(new NiBoolInterpolator(true));
    spVis->Update(0.75f);
    EXPECT_FALSE(spNode->GetAppCulled());

    // A controller of the wrong target kind changes nothing.
    EXPECT_FALSE(spAlpha->TargetFits(spLight));
    EXPECT_FALSE(spDimmer->TargetFits(spMaterial));
}

TEST(NiPropertyControllerTest, FieldsSurviveTheStream)
{
    NiRefPtr<NiMaterialColorController> spMaterial = new NiMaterialColorController;
    spMaterial->SetMaterialField(3);
    spMaterial->SetInterpolator(new NiPoint3Interpolator(NiVector3(1, 2, 3)));
    NiRefPtr<NiLightColorController> spLight = new NiLightColorController;
    spLight->SetLightField(1);
    for (NiObject* pkObject : {static_cast<NiObject*>(spMaterial), static_cast<NiObject*>(spLight)})
    {
        NiObjectStream kStream;
        // Each controller is saved alone and loaded through its own stream, then compared with the
        // object it came from.
        NiRefPtr<NiObject> spLoaded = LoadSceneBytes(kStream, SaveSceneObjects({pkObject}));
        ASSERT_NE(spLoaded, nullptr) << kStream.GetMessage();
        EXPECT_TRUE(spLoaded->EqualsObject(pkObject)) << pkObject->GetTypeRecord()->GetName();
        // Comparing with the other controller as well shows that EqualsObject can tell objects
        // apart and does not simply accept whatever it is given.
        EXPECT_FALSE(spLoaded->EqualsObject(pkObject == spMaterial.Get() ? static_cast<NiObject*>(spLight)
                                                                         : static_cast<NiObject*>(spMaterial)));
    }
}
