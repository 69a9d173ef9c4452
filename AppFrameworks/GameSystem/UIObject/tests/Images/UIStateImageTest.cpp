/*
 * Checks UIStateImage, which shows one of several texture areas, and UIAniStateImage, which steps
 * through them over time. FourStates builds the common starting point: a texture file, four areas
 * side by side, a position and state 0. The tests then change the state directly, through a data
 * item or by passing time, and read the result from the first screen rectangle. The texture comes
 * from a cache shared by all images, so the fixture destroys it after each test.
 */
#include <cstdio>
#include <vector>

#include "CAppScalarData.h"
#include "NiScreenTexture.h"
#include "UIStateImage.h"
#include "UITestSupport.h"
#include "UITextureCache.h"

namespace
{
// A 2 x 2 24-bit BMP file under the name.
void WriteStateBmp(const char* pcPath)
{
    std::vector<unsigned char> kFile = {'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0,  0,
                                        2,   0,   0,  0, 2, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0,  0, 16, 0,
                                        0,   0,   0,  0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0,  0, 0,  0};
    // A row of two 24-bit pixels takes 6 bytes and is padded to 8, so two rows need 16. With the
    // 54 header bytes above that makes 70; resize adds the pixel bytes, all 0x80, a mid grey.
    kFile.resize(70, 0x80);
    FILE* pkFile = std::fopen(pcPath, "wb");
    // This leaves only the helper. A caller would go on and fail when it loads the image.
    ASSERT_NE(pkFile, nullptr);
    std::fwrite(kFile.data(), 1, kFile.size(), pkFile);
    std::fclose(pkFile);
}

// Four states of 20 x 10 side by side, the object at (100, 50).
template <class T> NiRefPtr<T> FourStates()
{
    // The areas added below reach to 80 x 10, far past the 2 x 2 picture. That does no harm, as
    // the tests compare coordinates and not pixels.
    WriteStateBmp("uistates.bmp");
    NiRefPtr<T> spImage = new T;
    EXPECT_TRUE(spImage->SetImageFile("uistates.bmp"));
    for (std::int16_t i = 0; i < 4; i++)
        spImage->AddStateRect(static_cast<std::int16_t>(20 * i), 0, static_cast<std::int16_t>(20 * i + 20), 10);
    UIRect kRect;
    kRect.Set(100, 50, 20, 10);
    spImage->SetRect(kRect);
    // The state comes last, because SetState fails without a texture or with an index that has no
    // area.
    EXPECT_TRUE(spImage->SetState(0));
    return spImage;
}

// A state image shows a single rectangle, so index 0 is the whole picture. GetScreenImage must not
// be null here.
const NiScreenTexture::ScreenRect& Shown(const UIStateImage* pkImage)
{
    return pkImage->GetScreenImage()->GetScreenRect(0);
}
} // namespace

class UIStateImageTest : public UITest
{
protected:
    void TearDown() override
    {
        // The cache is emptied before the base class takes down the rest, and the file goes last,
        // when no test needs it any more.
        UITextureCache::DestroyInstance();
        UITest::TearDown();
        std::remove("uistates.bmp");
    }
};

TEST_F(UIStateImageTest, StatesPickTextureAreas)
{
    NiRefPtr<UIStateImage> spImage = FourStates<UIStateImage>();
    ASSERT_TRUE(spImage->SetState(2));
    // Areas are 20 wide, so state 2 starts at 2 * 20 = 40. The position on the screen does not
    // depend on the state.
    EXPECT_EQ(Shown(spImage).m_sTexLeft, 40);
    EXPECT_EQ(Shown(spImage).m_sPixLeft, 100);
    EXPECT_EQ(Shown(spImage).m_sPixTop, 50);
    EXPECT_EQ(Shown(spImage).m_sPixWidth, 20);
    // Valid states are 0 to 3. A refused index leaves the current state as it was.
    EXPECT_FALSE(spImage->SetState(4));
    EXPECT_EQ(spImage->GetState(), 2u);

    // Next and previous stop at the ends.
    spImage->NextState();
    spImage->NextState();
    EXPECT_EQ(spImage->GetState(), 3u);
    for (int i = 0; i < 5; i++)
        spImage->PrevState();
    EXPECT_EQ(spImage->GetState(), 0u);

    // A state change after an alpha shows the state opaque; the stored alpha stays.
    spImage->SetAlpha(0.5f);
    EXPECT_FLOAT_EQ(Shown(spImage).m_kColor.a, 0.5f);
    EXPECT_FLOAT_EQ(spImage->GetAlpha(), 0.5f);
    spImage->SetState(1);
    EXPECT_FLOAT_EQ(Shown(spImage).m_kColor.a, 1.0f);
    EXPECT_FLOAT_EQ(spImage->GetAlpha(), 0.5f);

    // Clipped like a static image: 10 off the left shows the state's area from 10 texels further on.
    spImage->SetPos(-10, 50);
    // State 1 covers texels 20 to 40. With 10 pixels off the left, 20 + 10 = 30 is the first texel
    // shown and 20 - 10 = 10 pixels remain.
    EXPECT_EQ(Shown(spImage).m_sPixLeft, 0);
    EXPECT_EQ(Shown(spImage).m_sTexLeft, 30);
    EXPECT_EQ(Shown(spImage).m_sPixWidth, 10);

    // Resized states keep their corners.
    spImage->SetStateSize(8, 6);
    // UIRect's constructor takes edges, not sizes: left stays at 60, and right becomes 60 + 8 =
    // 68. The object itself takes on the new size too.
    EXPECT_EQ(*spImage->GetStateRect(3), UIRect(60, 0, 68, 6));
    EXPECT_EQ(spImage->GetRect().GetWidth(), 8);

    // Without a texture nothing shows; a missing file keeps the old picture.
    NiRefPtr<UIStateImage> spBare = new UIStateImage;
    spBare->AddStateRect(0, 0, 4, 4);
    // The area exists, so it is the missing texture that makes this fail.
    EXPECT_FALSE(spBare->SetState(0));
    EXPECT_FALSE(spImage->SetImageFile(nullptr));
    EXPECT_NE(spImage->GetScreenImage(), nullptr);

    // The cache keeps the texture while the image shows it, and only then.
    UITextureCache::GetInstance()->PurgeUnused();
    EXPECT_EQ(UITextureCache::GetInstance()->GetCount(), 1u);
    // Dropping the last reference to the image also releases its texture, and the next purge can
    // remove it.
    spImage = nullptr;
    UITextureCache::GetInstance()->PurgeUnused();
    EXPECT_EQ(UITextureCache::GetInstance()->GetCount(), 0u);
}

TEST_F(UIStateImageTest, UnsignedItemsPickTheState)
{
    NiRefPtr<UIStateImage> spImage = FourStates<UIStateImage>();
    CAppUIntData kState(1);
    CAppIntData kSigned(2);
    kSigned.SetIntValue(2);
    EXPECT_TRUE(spImage->IsDataTypeSupported(eUINT));
    EXPECT_FALSE(spImage->IsDataTypeSupported(eINT));
    // The signed item holds 2, which would be a valid state, but its type is refused before the
    // value counts, so state 0 stays.
    EXPECT_FALSE(spImage->OnDataChanged(&kSigned));
    EXPECT_EQ(spImage->GetState(), 0u);

    UIStateImageDataLink* pkLink = new UIStateImageDataLink;
    // The link is needed on both sides: as an observer it hears about changes of the item, and as
    // the image's data link it passes them on to the image.
    kState.AddObserver(pkLink);
    spImage->SetDataLink(pkLink);
    kState.SetIntValue(3);
    EXPECT_EQ(spImage->GetState(), 3u);
    kState.SetIntValue(9); // past the states: unchanged
    EXPECT_EQ(spImage->GetState(), 3u);
    // A null item is answered with false like an unsupported one, but it also puts the image back
    // to state 0.
    EXPECT_FALSE(spImage->OnDataChanged(nullptr));
    EXPECT_EQ(spImage->GetState(), 0u);

    // A copy has its own states and picture.
    spImage->SetState(2);
    NiRefPtr<UIObjectBase> spCopy;
    spImage->Clone(spCopy);
    ASSERT_TRUE(spCopy);
    UIStateImage* pkCopy = NiCastTo<UIStateImage>(spCopy.Get());
    ASSERT_NE(pkCopy, nullptr);
    EXPECT_EQ(pkCopy->GetStateCount(), 4u);
    EXPECT_EQ(pkCopy->GetState(), 2u);
    EXPECT_NE(pkCopy->GetStateRect(0), spImage->GetStateRect(0));
    EXPECT_NE(pkCopy->GetScreenImage(), spImage->GetScreenImage());
    // The link is not copied, so the copy does not follow the item until it gets a link of its
    // own.
    EXPECT_EQ(pkCopy->GetDataLink(), nullptr);
}

TEST_F(UIStateImageTest, AnimationStepsThroughTheStates)
{
    // Four states over 2.0 s: 0.5 s each.
    for (std::int32_t iLoop : {1, 0})
    {
        // Both kinds run from the first update; no Play call is needed on a new image.
        NiRefPtr<UIAniStateImage> spImage = FourStates<UIAniStateImage>();
        spImage->SetLoopType(iLoop);
        spImage->SetAniTime(2.0f);
        std::vector<std::uint32_t> kShown;
        for (int i = 0; i < 3; i++)
        {
            spImage->Update(0.0f, 0.3f);
            kShown.push_back(spImage->GetState());
        }
        // Elapsed times of 0.3, 0.6 and 0.9 divided by 0.5 per state give states 0, 1 and 1.
        EXPECT_EQ(kShown, (std::vector<std::uint32_t>{0, 1, 1})) << iLoop;
        // This takes the time to 0.9 + 1.2 = 2.1, past the end. A looping image keeps the excess,
        // 2.1 - 2.0 = 0.1, and is back in state 0; a single run stops on the last state.
        spImage->Update(0.0f, 1.2f);
        if (iLoop == 1)
        {
            EXPECT_NEAR(spImage->GetElapsedTime(), 0.1f, 1e-5f);
            EXPECT_EQ(spImage->GetState(), 0u);
            EXPECT_EQ(spImage->GetPlayState(), UIAniStateImage::PLAYING);
        }
        else
        {
            EXPECT_EQ(spImage->GetState(), 3u);
            EXPECT_EQ(spImage->GetPlayState(), UIAniStateImage::FINISHED);
            spImage->Update(0.0f, 0.6f);
            EXPECT_EQ(spImage->GetState(), 3u);
            // Play takes the time to start from: 0.6 + 0.1 = 0.7 lies in state 1. It also brings a
            // finished image back to running.
            spImage->Play(0.6f);
            spImage->Update(0.0f, 0.1f);
            EXPECT_EQ(spImage->GetState(), 1u);
        }
        // No time passes on a delta that is not positive, nor while stopped.
        const float fElapsed = spImage->GetElapsedTime();
        spImage->Update(0.0f, 0.0f);
        spImage->Update(0.0f, -1.0f);
        spImage->Stop();
        spImage->Update(0.0f, 0.4f);
        // An exact comparison is right here, because nothing may have been added to the time at
        // all.
        EXPECT_EQ(spImage->GetElapsedTime(), fElapsed);
    }

    // A copy does not run until played; an image without time or states never divides by zero.
    NiRefPtr<UIAniStateImage> spImage = FourStates<UIAniStateImage>();
    spImage->SetLoopType(1);
    spImage->SetAniTime(2.0f);
    NiRefPtr<UIObjectBase> spCopy;
    spImage->Clone(spCopy);
    UIAniStateImage* pkCopy = NiCastTo<UIAniStateImage>(spCopy.Get());
    ASSERT_NE(pkCopy, nullptr);
    EXPECT_EQ(pkCopy->GetPlayState(), UIAniStateImage::FINISHED);
    EXPECT_FLOAT_EQ(pkCopy->GetAniTime(), 2.0f);
    pkCopy->Update(0.0f, 0.7f);
    // If the copy were running, 0.7 seconds would have taken it to state 1.
    EXPECT_EQ(pkCopy->GetState(), 0u);

    NiRefPtr<UIAniStateImage> spEmpty = new UIAniStateImage;
    spEmpty->SetLoopType(1);
    spEmpty->SetAniTime(1.0f);
    spEmpty->Update(0.0f, 0.5f);
    EXPECT_EQ(spEmpty->GetState(), 0u);
    // With no states there is no time per state to divide by, so the answer is state 0 and time 0.
    EXPECT_EQ(spEmpty->TimeToState(1.0f), 0.0f);
    NiRefPtr<UIAniStateImage> spUntimed = FourStates<UIAniStateImage>();
    spUntimed->SetLoopType(0);
    spUntimed->Update(0.0f, 0.1f);
    // Without an animation time, the first positive step goes straight to the last state and ends
    // the run.
    EXPECT_EQ(spUntimed->GetState(), 3u);
    EXPECT_EQ(spUntimed->GetPlayState(), UIAniStateImage::FINISHED);
}
