// The flip controller: texture index selection, the map it writes, blending by the highest weight, old files.
#include "NiFlipController.h"
#include "NiBlendValueInterpolators.h"
#include "NiFloatInterpolator.h"
#include "NiObjectStream.h"
#include "NiSourceTexture.h"
#include "NiTexturingProperty.h"

#include <gtest/gtest.h>

TEST(NiFlipControllerTest, ValueSelectsATextureOfTheList)
{
    NiRefPtr<NiTexturingProperty> spTexturing = new NiTexturingProperty;
    // The flip replaces the texture of an existing map, so the base map has to be there first. It
    // starts with a texture outside the list, which makes the first write visible.
    spTexturing->SetBaseMap(new NiTexturingProperty::Map(new NiSourceTexture, 0));
    NiRefPtr<NiFlipController> spFlip = new NiFlipController;
    NiRefPtr<NiTexture> aspTextures[4];
    for (std::uint32_t i = 0; i < 4; i++)
    {
        aspTextures[i] = new NiSourceTexture;
        spFlip->SetTextureAt(i, aspTextures[i]);
    }
    spFlip->SetActive(true);
    spFlip->SetBeginKeyTime(0.0f);
    spFlip->SetEndKeyTime(100.0f);
    spFlip->SetTarget(spTexturing);
    struct Case
    {
        float fValue;
        std::uint32_t uiTexture;
    } const akCases[] = {{2.995f, 3}, {7.0f, 3}, {0.989f, 0}, {-2.0f, 3}, {1.5f, 1}, {0.0f, 0}};
    float fTime = 1.0f;
    for (const Case& kCase : akCases)
    {
        spFlip->SetInterpolator(new NiFloatInterpolator(kCase.fValue));
        // The time moves on with each case, from 2 to 7, so no update is skipped as a repeat.
        spFlip->Update(fTime += 1.0f);
        EXPECT_EQ(spFlip->GetCurrentTexture(), kCase.uiTexture) << kCase.fValue;
        EXPECT_EQ(spTexturing->GetBaseMap()->GetTexture(), aspTextures[kCase.uiTexture].Get()) << kCase.fValue;
    }
    EXPECT_STREQ(spFlip->GetBindingId(), "0");

    // A map index naming no map changes nothing.
    spFlip->SetMapIndex(7);
    spFlip->SetInterpolator(new NiFloatInterpolator(2.0f));
    spFlip->Update(fTime += 1.0f);
    // The last case left texture 0 in place and the value 2 would have chosen texture 2, so an
    // unchanged map shows that nothing was written.
    EXPECT_EQ(spTexturing->GetBaseMap()->GetTexture(), aspTextures[0].Get());
    EXPECT_STREQ(spFlip->GetBindingId(), "7");
}

TEST(NiFlipControllerTest, BlendsPickOneSequencesIndex)
{
    NiRefPtr<NiFlipController> spFlip = new NiFlipController;
    NiRefPtr<NiBlendInterpolator> spBlend = spFlip->MakeBlendInterpolator(0, false, false, 0.0f, 2);
    ASSERT_NE(spBlend, nullptr);
    EXPECT_TRUE(spBlend->GetOnlyUseHighestWeight());
    const std::uint8_t ucLow = spBlend->InsertEntry(new NiFloatInterpolator(1.0f), 0.4f, 0, 1.0f);
    // Averaging would give 0.4 * 1 + 0.6 * 3 = 2.2, which selects texture 2, an index neither
    // source asked for. The heavier entry's 3 has to come through whole.
    const std::uint8_t ucHigh = spBlend->InsertEntry(new NiFloatInterpolator(3.0f), 0.6f, 0, 1.0f);
    ASSERT_NE(ucLow, NiBlendInterpolator::INVALID_INDEX);
    ASSERT_NE(ucHigh, NiBlendInterpolator::INVALID_INDEX);
    float fValue = 0.0f;
    ASSERT_TRUE(spBlend->EvaluateFloat(0.5f, nullptr, fValue));
    EXPECT_EQ(fValue, 3.0f) << "never the mean 2.2";
}
