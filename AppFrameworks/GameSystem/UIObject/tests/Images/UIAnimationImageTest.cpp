/*
 * Checks keyframe animation from single keys up to whole images. A track keeps its keys in frame
 * order, steps its current frame as time passes and yields an interpolated key, which is applied
 * to the pieces it targets; the image then rebuilds the screen rectangles of its textures from
 * those pieces. Some tests use a track alone, passing a null image to AddKey, while others play an
 * image through Update and read the resulting rectangles. Frames and positions are 16-bit, so
 * several cases probe the ends of that range.
 */
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "NiScreenTexture.h"
#include "NiTexturingProperty.h"
#include "UIAnimationImage.h"
#include "UIAnimationKey.h"
#include "UIAnimationTrack.h"
#include "UIStateImage.h"
#include "UIStaticImage.h"
#include "UIWidgetTestSupport.h"

class UIAnimationImageTest : public UIWidgetTest
{
protected:
    // A key of the kind at the frame with the value text.
    static UIAnimationKey* Key(std::int32_t iKind, std::int16_t sFrame, const char* pcValue)
    {
        // The key is returned as a raw pointer. The tests either pass it on to a track through
        // AddKey or apply it directly, and do not delete it themselves.
        UIAnimationKey* pkKey = UIAnimationKey::Create(iKind);
        EXPECT_NE(pkKey, nullptr);
        pkKey->SetFrame(sFrame);
        EXPECT_TRUE(pkKey->ReadValue(pcValue)) << pcValue;
        return pkKey;
    }

    // An image at (100, 50) with one 10 x 10 texture piece per entry of xs, drawn from a solid picture.
    NiRefPtr<UIAnimationImage> Image(std::initializer_list<std::int16_t> kXs)
    {
        NiRefPtr<UIAnimationImage> spImage = new UIAnimationImage;
        UIRect kRect;
        // Set takes left, top, width and height, unlike the UIRect constructor, which takes the
        // four edges. The image therefore reaches to (300, 150).
        kRect.Set(100, 50, 200, 100);
        spImage->SetRect(kRect);
        m_spSolid = new UIStaticImage;
        m_spSolid->CreateSolid(4, 4, 1.0f, 1.0f, 1.0f, 1.0f);
        NiTexture* pkTexture = m_spSolid->GetScreenImage()->GetTexturingProperty()->GetBaseMap()->GetTexture();
        // The first texture registered gets number 0. The pieces added below and the later
        // GetScreenTexture(0) calls rely on that number.
        EXPECT_EQ(spImage->GetTextureNumber(pkTexture), 0);
        for (std::int16_t sX : kXs)
        {
            UIRect kPiece;
            kPiece.Set(sX, 0, 10, 10);
            spImage->AddPiece(0, UIAnimationPiece::KIND_TEXTURE, 0, 0, kPiece, NiColorA(1.0f, 1.0f, 1.0f, 1.0f));
        }
        return spImage;
    }

    // Builds a track of two keys and attaches it to the image. The frequency is the number of
    // seconds per frame, not frames per second. The target is a piece index, or -1 for the whole
    // set of pieces.
    static UIAnimationTrack* Track(UIAnimationImage* pkImage, std::int32_t iCycle, float fFrequency,
                                   std::int16_t sTarget, UIAnimationKey* pkFirst, UIAnimationKey* pkSecond)
    {
        UIAnimationTrack* pkTrack = new UIAnimationTrack;
        pkTrack->SetCycleType(iCycle);
        pkTrack->SetFrequency(fFrequency);
        pkTrack->SetTarget(0, sTarget);
        pkTrack->AddKey(pkFirst, pkImage);
        pkTrack->AddKey(pkSecond, pkImage);
        pkImage->AddTrack(pkTrack);
        return pkTrack;
    }

    // Holds the picture whose texture the pieces draw from; each call to Image replaces it.
    NiRefPtr<UIStaticImage> m_spSolid;
};

TEST_F(UIAnimationImageTest, PositionTrackStepsOncePerFrequencyAndStopsAtTheEnd)
{
    NiRefPtr<UIAnimationImage> spImage = Image({0});
    Track(spImage, UIAnimationTrack::eCycleOnce, 0.1f, 0, Key(UIAnimationKey::ePOSITION, 0, "0,0"),
          Key(UIAnimationKey::ePOSITION, 10, "100,0"));
    spImage->Play(0);
    EXPECT_EQ(spImage->GetPlayState(), UIAnimationImage::PLAYING);
    NiScreenTexture* pkScreen = spImage->GetScreenTexture(0);
    for (int iFrame = 1; iFrame <= 10; iFrame++)
    {
        // Each 0.15 s update passes the 0.1 s frame length once and moves one frame. The spare
        // 0.05 s is dropped: if it were carried over, the second update would already have reached
        // frame 3 instead of 2.
        spImage->Update(0.0f, 0.15f);
        EXPECT_EQ(spImage->GetPiece(0)->m_kRect.m_sLeft, 10 * iFrame) << iFrame;
        ASSERT_EQ(pkScreen->GetRectCount(), 1u);
        // Piece rectangles are relative to the image, so the image's left edge of 100 is added:
        // frame 3 gives 100 + 30 = 130.
        EXPECT_EQ(pkScreen->GetScreenRect(0).m_sPixLeft, 100 + 10 * iFrame);
        EXPECT_EQ(pkScreen->GetScreenRect(0).m_sPixTop, 50);
    }
    // The track is already on its last frame, 10, so this update ends it. The piece stays at the
    // end value rather than going back to the first key.
    spImage->Update(0.0f, 0.15f);
    EXPECT_EQ(spImage->GetPlayState(), UIAnimationImage::STOPPED);
    EXPECT_FALSE(spImage->GetTrack(0)->IsActive());
    EXPECT_EQ(spImage->GetPiece(0)->m_kRect.m_sLeft, 100);
    // A stopped image keeps its pictures where they were last placed.
    spImage->SetPos(0, 0);
    // While stopped, Update does not place the pictures again, so the left edge remains 100 + 100
    // = 200 although the image itself is now at 0.
    spImage->Update(0.0f, 0.15f);
    EXPECT_EQ(pkScreen->GetScreenRect(0).m_sPixLeft, 200);
}

TEST_F(UIAnimationImageTest, BiasEasesTheInterpolationAndSixteenBitValuesRound)
{
    // With t as the fraction of the way between the keys, the rows fit t + bias x t x (1 - t).
    // Bias 1 at frame 5 gives 0.5 + 0.25 = 0.75, hence 75. Bias 0.5 at frame 1 gives 0.1 + 0.045 =
    // 0.145, hence 14.5, which must round to 15 where truncation would give 14.
    struct Case
    {
        float m_fBias;
        std::int16_t m_sFrame;
        std::int16_t m_sX;
    } const akCases[] = {
        {0.0f, 5, 50}, {1.0f, 5, 75}, {-1.0f, 5, 25}, {0.0f, 3, 30}, {0.5f, 1, 15}, {0.0f, 0, 0}, {0.0f, 10, 100},
    };
    for (const Case& kCase : akCases)
    {
        UIAnimationTrack kTrack;
        kTrack.SetBias(kCase.m_fBias);
        kTrack.AddKey(Key(UIAnimationKey::ePOSITION, 0, "0,7"), nullptr);
        kTrack.AddKey(Key(UIAnimationKey::ePOSITION, 10, "100,7"), nullptr);
        // KeyAt returns a newly made key that the caller has to delete, hence the unique_ptr.
        std::unique_ptr<UIAnimationKey> spKey(kTrack.KeyAt(kCase.m_sFrame));
        ASSERT_NE(spKey, nullptr);
        UIAnimationPiece kPiece;
        // A position key moves the rectangle without resizing it, so the width of 10 has to
        // survive the change of left and top.
        kPiece.m_kRect.Set(3, 3, 10, 10);
        spKey->Apply(kPiece);
        EXPECT_EQ(kPiece.m_kRect.m_sLeft, kCase.m_sX) << kCase.m_fBias << " at " << kCase.m_sFrame;
        EXPECT_EQ(kPiece.m_kRect.m_sTop, 7);
        EXPECT_EQ(kPiece.m_kRect.GetWidth(), 10);
    }
    // 0.1 x 0.5 frames of a 0..1 colour: no rounding for colours; the frame before the start has no key.
    UIAnimationTrack kColors;
    kColors.AddKey(Key(UIAnimationKey::eCOLOR, 2, "0,0,0,1"), nullptr);
    kColors.AddKey(Key(UIAnimationKey::eCOLOR, 4, "1,0.5,0,0"), nullptr);
    EXPECT_EQ(kColors.KeyAt(1), nullptr);
    // Frame 3 is halfway between frames 2 and 4, so each channel is the mean of its two keys;
    // green is (0 + 0.5) / 2 = 0.25.
    std::unique_ptr<UIAnimationKey> spColor(kColors.KeyAt(3));
    UIAnimationPiece kPiece;
    spColor->Apply(kPiece);
    EXPECT_EQ(kPiece.m_kColor, NiColorA(0.5f, 0.25f, 0.0f, 0.5f));
}

TEST_F(UIAnimationImageTest, CycleTypesAtTheEnds)
{
    // The lists hold the frame before each advance, so they begin with the start frame. Reverse
    // spends one extra step at each end, which is why 3 and 0 appear twice in a row. Clamp goes
    // back to frame 0 after the last frame and stays there; it does not hold the end.
    struct Case
    {
        std::int32_t m_iCycle;
        std::vector<std::int16_t> m_kFrames;
    } const akCases[] = {
        {UIAnimationTrack::eCycleReverse, {0, 1, 2, 3, 3, 2, 1, 0, 0, 1}},
        {UIAnimationTrack::eCycleLoop, {0, 1, 2, 3, 0, 1, 2, 3, 0, 1}},
        {UIAnimationTrack::eCycleClamp, {0, 1, 2, 3, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& kCase : akCases)
    {
        UIAnimationTrack kTrack;
        kTrack.SetCycleType(kCase.m_iCycle);
        kTrack.SetFrequency(0.1f);
        kTrack.AddKey(Key(UIAnimationKey::eALPHA, 0, "0"), nullptr);
        kTrack.AddKey(Key(UIAnimationKey::eALPHA, 3, "1"), nullptr);
        kTrack.Start(0);
        std::vector<std::int16_t> kFrames;
        for (int i = 0; i < 10; i++)
        {
            kFrames.push_back(kTrack.GetCurrentFrame());
            // Advance hands over the key for the new frame, which has to be deleted here; deleting
            // a null result does nothing.
            delete kTrack.Advance(0.15f);
        }
        EXPECT_EQ(kFrames, kCase.m_kFrames) << kCase.m_iCycle;
    }
}

TEST_F(UIAnimationImageTest, KeysAreKeptInFrameOrder)
{
    UIAnimationTrack kTrack;
    kTrack.AddKey(Key(UIAnimationKey::eSIZE, 10, "40,40"), nullptr);
    // A single key is both start and end. Adding the earlier frame afterwards must move the start
    // to 0 and leave the end at 10, so insertion order does not matter.
    EXPECT_EQ(kTrack.GetStartFrame(), 10);
    EXPECT_EQ(kTrack.GetEndFrame(), 10);
    kTrack.AddKey(Key(UIAnimationKey::eSIZE, 0, "20,20"), nullptr);
    EXPECT_EQ(kTrack.GetStartFrame(), 0);
    EXPECT_EQ(kTrack.GetEndFrame(), 10);
    EXPECT_EQ(kTrack.GetStartKey()->GetFrame(), 0);
    EXPECT_EQ(kTrack.GetEndKey()->GetFrame(), 10);
    EXPECT_EQ(kTrack.GetKeyKind(), UIAnimationKey::eSIZE);
    EXPECT_EQ(kTrack.GetEndKey()->WriteValue(), "40,40");
}

TEST_F(UIAnimationImageTest, FrameTrackShowsOnePieceOfFourAtATime)
{
    NiRefPtr<UIAnimationImage> spImage = Image({0, 20, 40, 60});
    // Target -1 gives the track all four pieces, and each frame key value is the index of the
    // piece to show. The pieces lie 20 apart, so the left edge of the one visible rectangle tells
    // which piece it is.
    Track(spImage, UIAnimationTrack::eCycleLoop, 0.1f, -1, Key(UIAnimationKey::eFRAME, 0, "0"),
          Key(UIAnimationKey::eFRAME, 3, "3"));
    EXPECT_EQ(spImage->GetTrack(0)->GetPieces().size(), 4u);
    spImage->Play(0);
    // Nine updates on a loop of four frames wrap around twice, so the hand-over from piece 3 back
    // to piece 0 is covered.
    for (int i = 0; i < 9; i++)
    {
        spImage->Update(0.0f, 0.15f);
        const std::int16_t sFrame = spImage->GetTrack(0)->GetCurrentFrame();
        ASSERT_EQ(spImage->GetScreenTexture(0)->GetRectCount(), 1u) << i;
        EXPECT_EQ(spImage->GetScreenTexture(0)->GetScreenRect(0).m_sPixLeft, 100 + 20 * sFrame);
        for (std::uint32_t uiPiece = 0; uiPiece < 4; uiPiece++)
            EXPECT_EQ(spImage->GetPiece(uiPiece)->m_bShown, uiPiece == static_cast<std::uint32_t>(sFrame));
    }
}

TEST_F(UIAnimationImageTest, PlayPauseResumeStopAndTheSpaceKey)
{
    NiRefPtr<UIAnimationImage> spImage = Image({0});
    UIAnimationTrack* pkTrack =
        Track(spImage, UIAnimationTrack::eCycleLoop, 0.5f, 0, Key(UIAnimationKey::ePOSITION, 0, "0,0"),
              Key(UIAnimationKey::ePOSITION, 4, "40,0"));
    EXPECT_EQ(spImage->GetPlayState(), UIAnimationImage::STOPPED);
    // Space starts a stopped image and stops a playing one; it does not pause. Other keys also
    // return true but leave the play state alone.
    EXPECT_TRUE(spImage->OnKeyDown(VK_SPACE));
    EXPECT_EQ(spImage->GetPlayState(), UIAnimationImage::PLAYING);
    EXPECT_TRUE(spImage->OnKeyDown('A'));
    EXPECT_EQ(spImage->GetPlayState(), UIAnimationImage::PLAYING);
    EXPECT_TRUE(spImage->OnKeyDown(VK_SPACE));
    EXPECT_EQ(spImage->GetPlayState(), UIAnimationImage::STOPPED);

    // 1.2 s at 0.5 s per frame is 2.4 frames, cut to frame 2.
    spImage->PlayFromTime(1.2f);
    EXPECT_EQ(pkTrack->GetCurrentFrame(), 2);
    spImage->Pause();
    EXPECT_EQ(spImage->GetPlayState(), UIAnimationImage::PAUSED);
    spImage->Update(0.0f, 5.0f);
    EXPECT_EQ(pkTrack->GetCurrentFrame(), 2);
    spImage->Resume();
    // 0.6 s passes one frame length, so the track moves from 2 to 3 and the piece to 40 x 3 / 4 =
    // 30. The 5 s spent paused must not count here.
    spImage->Update(0.0f, 0.6f);
    EXPECT_EQ(pkTrack->GetCurrentFrame(), 3);
    EXPECT_EQ(spImage->GetPiece(0)->m_kRect.m_sLeft, 30);

    // A duration of 1 s at 0.5 s per frame is two frames. The last key itself is moved from frame
    // 4 to frame 2, so the track ends sooner but keeps its end value.
    spImage->SetDuration(1.0f);
    EXPECT_EQ(pkTrack->GetEndFrame(), 2);
    EXPECT_EQ(pkTrack->GetEndKey()->GetFrame(), 2);
    spImage->Stop();
    EXPECT_EQ(pkTrack->GetCurrentFrame(), 0);
    EXPECT_FALSE(pkTrack->IsActive());

    // A click gives the image the focus.
    EXPECT_TRUE(spImage->OnLButtonDown(nullptr, WM_LBUTTONDOWN, 0, At(110, 55)));
    EXPECT_TRUE(UIFocusManager::GetInstance()->IsFocus(spImage));
}

TEST_F(UIAnimationImageTest, NoNonFiniteValueReachesAFrameOrAPixel)
{
    UIAnimationTrack kTrack;
    // A frequency that is zero, negative or not a number cannot be a frame length, and the value
    // reads as 1 after each of them.
    kTrack.SetFrequency(0.0f);
    EXPECT_FLOAT_EQ(kTrack.GetFrequency(), 1.0f);
    kTrack.SetFrequency(-2.0f);
    kTrack.SetFrequency(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(kTrack.GetFrequency(), 1.0f);
    kTrack.SetBias(std::numeric_limits<float>::infinity());
    EXPECT_FLOAT_EQ(kTrack.GetBias(), 0.0f);
    // An infinite time gives frame 0, while a finite one that is too large is held at the highest
    // 16-bit frame.
    kTrack.StartAtTime(std::numeric_limits<float>::infinity());
    EXPECT_EQ(kTrack.GetCurrentFrame(), 0);
    kTrack.StartAtTime(1.0e9f);
    EXPECT_EQ(kTrack.GetCurrentFrame(), 32767);

    std::unique_ptr<UIAnimationKey> spKey(UIAnimationKey::Create(UIAnimationKey::ePOSITION));
    // Refused texts hold a non-finite number, too few or too many values, no number, or nothing. A
    // finite value outside the 16-bit range is accepted below and cut to its limits.
    for (const char* pcBad : {"inf,0", "nan,1", "1", "1,2,3", "x,y", ""})
        EXPECT_FALSE(spKey->ReadValue(pcBad)) << pcBad;
    EXPECT_TRUE(spKey->ReadValue("1e9,-1e9"));
    EXPECT_EQ(spKey->WriteValue(), "32767,-32768");
    EXPECT_EQ(UIAnimationKey::Create(5), nullptr);
    // -1 is also what KindFromName returns for an unknown name, so a failed lookup passed on to
    // Create ends in null.
    EXPECT_EQ(UIAnimationKey::Create(-1), nullptr);
    EXPECT_EQ(UIAnimationKey::KindFromName("ePOSITION"), UIAnimationKey::ePOSITION);
    EXPECT_EQ(UIAnimationKey::KindFromName("eSPIN"), -1);

    // Keys at the two ends of the 16-bit frame range, played past the end.
    NiRefPtr<UIAnimationImage> spImage = Image({0});
    Track(spImage, UIAnimationTrack::eCycleReverse, 0.01f, 0, Key(UIAnimationKey::ePOSITION, -32768, "-32768,0"),
          Key(UIAnimationKey::ePOSITION, 32767, "32767,0"));
    // Play starts on the last frame, where one more 16-bit step up would wrap to -32768. The track
    // has to turn back instead, and five updates of one frame each can take it no lower than
    // 32762.
    spImage->Play(32767);
    for (int i = 0; i < 5; i++)
        spImage->Update(0.0f, 0.02f);
    EXPECT_LE(spImage->GetTrack(0)->GetCurrentFrame(), 32767);
    EXPECT_GE(spImage->GetTrack(0)->GetCurrentFrame(), 32762);
}

TEST_F(UIAnimationImageTest, PiecesFromAStateImageAndControls)
{
    NiRefPtr<UIStateImage> spStates = ButtonPictures(10, 8, 4);
    NiRefPtr<UIAnimationImage> spImage = new UIAnimationImage;
    spImage->TakePiecesFromStateImage(spStates);
    ASSERT_EQ(spImage->GetPieceCount(), 4u);
    for (std::uint32_t i = 0; i < 4; i++)
    {
        // The four states lie side by side in the texture, 10 pixels apart, but share one place on
        // screen, so the bounds are those of a single state.
        EXPECT_EQ(spImage->GetPiece(i)->m_sTexLeft, static_cast<std::int16_t>(10 * i));
        EXPECT_EQ(spImage->GetPiece(i)->m_kRect, UIRect(0, 0, 10, 8));
    }
    EXPECT_EQ(spImage->GetBounds(), UIRect(0, 0, 10, 8));
    EXPECT_EQ(spImage->GetRect(), spStates->GetRect());

    // A control piece is placed and shown by the rebuild; a missing one is skipped.
    NiRefPtr<UIForm> spForm = Form(0, 0, 300, 300, "UID_ANIM_FORM");
    UITestControl* pkControl = Control(spForm, 0, 0, 5, 5, "UID_ANIM_PART");
    CAppUIManager::GetInstance()->AddForm(2, spForm);
    UIRect kPlace;
    kPlace.Set(30, 40, 12, 12);
    spImage->AddPiece(ID("UID_ANIM_PART"), UIAnimationPiece::KIND_CONTROL, 0, 0, kPlace,
                      NiColorA(1.0f, 1.0f, 1.0f, 1.0f));
    spImage->AddPiece(ID("UID_ANIM_NOWHERE"), UIAnimationPiece::KIND_CONTROL, 0, 0, kPlace,
                      NiColorA(1.0f, 1.0f, 1.0f, 1.0f));
    // Indices 0 to 3 are the state pieces, so 4 is the control piece and 5 the one whose control
    // does not exist.
    spImage->GetPiece(4)->m_bShown = true;
    spImage->RebuildRects();
    EXPECT_EQ(pkControl->GetRect(), UIRect(30, 40, 42, 52));
    spImage->GetPiece(4)->m_bShown = false;
    spImage->RebuildRects();
    EXPECT_FALSE(pkControl->IsShow());
    // Four state pieces over the one texture.
    EXPECT_EQ(spImage->GetScreenTexture(0)->GetRectCount(), 4u);
}
