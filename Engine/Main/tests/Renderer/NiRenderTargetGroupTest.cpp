/*
 * Tests render target groups, the colour and depth-stencil buffers attached to them, and copies
 * between buffers, against a recording renderer that logs the calls it gets and gives scripted
 * answers. A test typically sets an answer, runs a factory or method, then checks the returned
 * object, reference counts or the logged arguments. Creation limits come from the renderer passed
 * in, while depth data, group validity and copies go through the current renderer. Some tests
 * therefore keep a reference to the renderer, clear the current one and check what still works.
 */
#include "NiRenderTargetGroup.h"

#include "Ni2DBuffer.h"
#include "NiDebugLines.h"
#include "NiDepthStencilBuffer.h"
#include "NiPixelRect.h"
#include "NiRecordingRenderer.h"
#include "NiTArray.h"
#include "NiTexelFormat.h"
#include "RendererTestObjects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Constructing the recording renderer also makes it the current renderer, so code that looks up
// the current renderer finds this one without further setup.
class NiRenderTargetGroupTest : public ::testing::Test
{
protected:
    void SetUp() override { m_spRenderer = new NiRecordingRenderer; }
    // The locals of a test body are destroyed before TearDown runs, so groups and buffers held
    // there are gone before this reference is dropped.
    void TearDown() override { m_spRenderer = nullptr; }

    // A colour buffer with renderer data in the format given.
    static Ni2DBuffer* ColourBuffer(std::uint32_t uiWidth, std::uint32_t uiHeight,
                                    const NiTexelFormat* pkFormat = &NiTexelFormat::BGRA32,
                                    std::uint32_t uiMultisample = 0)
    {
        // The format has to be non-null for a usable buffer, because Ni2DBuffer::Create refuses
        // data without one. The multisample value travels with the data, and CreateCompatible
        // later reads it back for the depth buffer.
        return Ni2DBuffer::Create(uiWidth, uiHeight, new Ni2DBuffer::RendererData(pkFormat, uiMultisample));
    }

    NiRefPtr<NiRecordingRenderer> m_spRenderer;
};

// A count is accepted when it exceeds neither the renderer's maximum nor the four slots of a
// group. Refusal is a null pointer, not a group with a reduced count.
TEST_F(NiRenderTargetGroupTest, CreateForACountKeepsWithinTheRendererAndFourBuffers)
{
    struct Case
    {
        std::uint32_t uiRendererMax;
        std::uint32_t uiCount;
        bool bCreated;
    };
    // Max 8 with count 5 fails on the four slots, and max 2 with count 3 fails on the renderer.
    // Equality passes, as in 4 of 4 and 2 of 2. A count of 0 is also accepted and gives a group
    // without usable slots.
    const Case akCases[] = {{4, 0, true},  {4, 1, true},  {4, 4, true}, {4, 5, false},
                            {8, 5, false}, {2, 3, false}, {2, 2, true}, {0, 1, false}};
    for (const Case& kCase : akCases)
    {
        SCOPED_TRACE(::testing::Message() << "max " << kCase.uiRendererMax << " count " << kCase.uiCount);
        m_spRenderer->SetAnswer("GetMaxBuffersPerRenderTargetGroup", kCase.uiRendererMax);
        NiRefPtr<NiRenderTargetGroup> spGroup = NiRenderTargetGroup::Create(kCase.uiCount, m_spRenderer);
        EXPECT_EQ(spGroup != nullptr, kCase.bCreated);
        if (spGroup)
        {
            EXPECT_EQ(spGroup->GetBufferCount(), kCase.uiCount);
            // The loop covers the four slots whatever the count, so slots beyond uiCount must read
            // as null too.
            for (std::uint32_t i = 0; i < NiRenderTargetGroup::MAX_RENDER_TARGETS; i++)
                EXPECT_EQ(spGroup->GetBuffer(i), nullptr);
        }
    }
    EXPECT_EQ(NiRenderTargetGroup::Create(1, nullptr), nullptr);
}

TEST_F(NiRenderTargetGroupTest, CreateForOneBufferNeedsBufferRendererAndRoom)
{
    NiRefPtr<Ni2DBuffer> spBuffer = ColourBuffer(64, 32);
    // The recording renderer agrees to create depth data unless told otherwise, so this succeeds
    // without a scripted answer.
    NiRefPtr<NiDepthStencilBuffer> spDepth = NiDepthStencilBuffer::Create(64, 32, m_spRenderer, &NiTexelFormat::D32, 0);
    ASSERT_NE(spDepth, nullptr);

    NiRefPtr<NiRenderTargetGroup> spGroup = NiRenderTargetGroup::Create(spBuffer, m_spRenderer, spDepth);
    ASSERT_NE(spGroup, nullptr);
    EXPECT_EQ(spGroup->GetBufferCount(), 1u);
    EXPECT_EQ(spGroup->GetBuffer(0), spBuffer.Get());
    EXPECT_EQ(spGroup->GetDepthStencilBuffer(), spDepth.Get());
    EXPECT_EQ(spGroup->GetWidth(0), 64u);
    EXPECT_EQ(spGroup->GetHeight(0), 32u);
    EXPECT_EQ(spGroup->GetDepthStencilWidth(), 64u);
    EXPECT_EQ(spGroup->GetDepthStencilHeight(), 32u);
    EXPECT_EQ(spGroup->GetPixelFormat(0), &NiTexelFormat::BGRA32);
    // The group hands out the buffer's own data pointer, so the two pointers must be identical and
    // not merely equal in content.
    EXPECT_EQ(spGroup->GetBufferRendererData(0), spBuffer->GetRendererData());

    // Each refusal changes one thing against the successful call above: first no buffer, then no
    // renderer, then a renderer without room.
    EXPECT_EQ(NiRenderTargetGroup::Create(nullptr, m_spRenderer, spDepth), nullptr);
    EXPECT_EQ(NiRenderTargetGroup::Create(spBuffer, nullptr, spDepth), nullptr);
    // With a maximum of 0 even a single buffer is one too many, so this overload obeys the same
    // limit as the one that takes a count.
    m_spRenderer->SetAnswer("GetMaxBuffersPerRenderTargetGroup", 0u);
    EXPECT_EQ(NiRenderTargetGroup::Create(spBuffer, m_spRenderer, spDepth), nullptr);
}

TEST_F(NiRenderTargetGroupTest, EmptySlotsAnswerZeroAndNull)
{
    NiRefPtr<NiRenderTargetGroup> spGroup = NiRenderTargetGroup::Create(2, m_spRenderer);
    ASSERT_NE(spGroup, nullptr);
    // Slot 0 gets a buffer with a size but no renderer data, while slot 1 stays empty. The null
    // formats below therefore have two different causes, and both must be handled without
    // following a null pointer.
    spGroup->AttachBuffer(Ni2DBuffer::Create(16, 8), 0);

    EXPECT_EQ(spGroup->GetWidth(1), 0u);
    EXPECT_EQ(spGroup->GetHeight(1), 0u);
    EXPECT_EQ(spGroup->GetPixelFormat(0), nullptr); // buffer without renderer data
    EXPECT_EQ(spGroup->GetPixelFormat(1), nullptr);
    EXPECT_EQ(spGroup->GetBufferRendererData(1), nullptr);
    // No depth-stencil buffer was attached, so its getters answer zero and null just as an empty
    // colour slot does.
    EXPECT_EQ(spGroup->GetDepthStencilWidth(), 0u);
    EXPECT_EQ(spGroup->GetDepthStencilPixelFormat(), nullptr);
    EXPECT_EQ(spGroup->GetDepthStencilBufferRendererData(), nullptr);
    // Indices past the four slots are refused instead of read.
    EXPECT_EQ(spGroup->GetBuffer(NiRenderTargetGroup::MAX_RENDER_TARGETS), nullptr);
    // Index 9 lies well past the array, which shows that the size getters check the range
    // themselves and do not rely on the caller.
    EXPECT_EQ(spGroup->GetWidth(9), 0u);
}

TEST_F(NiRenderTargetGroupTest, AttachingDeletesTheGroupRendererData)
{
    int iDeleted = 0;
    NiRefPtr<NiRenderTargetGroup> spGroup = NiRenderTargetGroup::Create(1, m_spRenderer);
    NiRefPtr<Ni2DBuffer> spBuffer = ColourBuffer(8, 8);

    // The group takes ownership of the raw pointer. The counter is passed by reference, so
    // deletions stay visible after the data object is gone.
    spGroup->SetRendererData(new CountedGroupData(iDeleted));
    // Index 1 is below the four slots but not below this group's count of 1, so the count is the
    // limit here. Callers can't assume that a false result left the group's renderer data in
    // place.
    EXPECT_FALSE(spGroup->AttachBuffer(spBuffer, 1)); // refused, and the data still goes
    EXPECT_EQ(iDeleted, 1);
    EXPECT_EQ(spGroup->GetRendererData(), nullptr);
    EXPECT_EQ(spGroup->GetBuffer(1), nullptr);

    spGroup->SetRendererData(new CountedGroupData(iDeleted));
    EXPECT_TRUE(spGroup->AttachBuffer(spBuffer, 0));
    EXPECT_EQ(iDeleted, 2);
    // One reference is spBuffer and the other is slot 0. The refused attach above must not have
    // added a third.
    EXPECT_EQ(spBuffer->GetRefCount(), 2u);

    spGroup->SetRendererData(new CountedGroupData(iDeleted));
    // Null is a valid argument here and counts as success. It still drops the renderer data, since
    // the set of attached buffers may have changed.
    EXPECT_TRUE(spGroup->AttachDepthStencilBuffer(nullptr));
    EXPECT_EQ(iDeleted, 3);

    // Three objects are deleted so far. The second call below deletes the one set here, giving 4,
    // and the group's destruction deletes the last, giving 5.
    spGroup->SetRendererData(new CountedGroupData(iDeleted));
    spGroup->SetRendererData(new CountedGroupData(iDeleted)); // replacing deletes the old data
    EXPECT_EQ(iDeleted, 4);
    spGroup = nullptr; // destruction deletes the last one and lets go of the buffer
    EXPECT_EQ(iDeleted, 5);
    // Only spBuffer is left, so the group's destructor released slot 0 exactly once.
    EXPECT_EQ(spBuffer->GetRefCount(), 1u);
}

TEST_F(NiRenderTargetGroupTest, DepthStencilBuffersNeedADepthFormat)
{
    // Walking the whole table of known formats means that a format added there is checked as well.
    // Creation must succeed for the depth kind and fail for the others, so the expectation is an
    // equality and not a plain success.
    for (std::uint32_t i = 0; i < NiTexelFormat::KNOWN_FORMAT_COUNT; i++)
    {
        const NiTexelFormat* pkFormat = NiTexelFormat::GetKnownFormat(i);
        ASSERT_NE(pkFormat, nullptr);
        SCOPED_TRACE(::testing::Message() << "known format " << i << " kind " << pkFormat->GetKind());
        NiRefPtr<NiDepthStencilBuffer> spDepth = NiDepthStencilBuffer::Create(32, 16, m_spRenderer, pkFormat, 0);
        EXPECT_EQ(spDepth != nullptr, pkFormat->GetKind() == NiTexelFormat::TK_DEPTH);
    }
    EXPECT_EQ(NiDepthStencilBuffer::Create(32, 16, m_spRenderer, nullptr, 0), nullptr);
}

TEST_F(NiRenderTargetGroupTest, DepthStencilBufferDataComesFromTheCurrentRenderer)
{
    // This sets the format carried by the data the recording renderer hands back, which is where
    // the buffer's pixel format comes from.
    m_spRenderer->SetDepthStencilDataAnswer(&NiTexelFormat::SD32_8_24);
    NiRefPtr<NiDepthStencilBuffer> spDepth =
        NiDepthStencilBuffer::Create(32, 16, m_spRenderer, &NiTexelFormat::SD32_8_24, 2);
    ASSERT_NE(spDepth, nullptr);
    EXPECT_EQ(spDepth->GetWidth(), 32u);
    EXPECT_EQ(spDepth->GetHeight(), 16u);
    EXPECT_EQ(spDepth->GetPixelFormat(), &NiTexelFormat::SD32_8_24);
    EXPECT_EQ(spDepth->GetMSAAPref(), 2u);
    ASSERT_EQ(m_spRenderer->CountCalls("CreateDepthStencilRendererData"), 1u);
    // The first argument is the very buffer that Create returns, so the buffer object exists
    // before the renderer is asked to fill it. The requested format and the multisample preference
    // of 2 follow unchanged.
    EXPECT_EQ(m_spRenderer->GetCalls("CreateDepthStencilRendererData")[0].m_kArgs,
              (std::vector<std::string>{NiRecordingRenderer::FormatPointer(spDepth),
                                        NiRecordingRenderer::FormatPointer(&NiTexelFormat::SD32_8_24), "2"}));

    // Data already present: nothing more is asked.
    EXPECT_TRUE(spDepth->CreateRendererData(&NiTexelFormat::D16, 0));
    // The count stays at the one call made by Create, although D16 differs from the format already
    // there. A true result means that data exists, not that it matches the request.
    EXPECT_EQ(m_spRenderer->CountCalls("CreateDepthStencilRendererData"), 1u);

    // A refusing renderer gives no buffer (and the new one is freed).
    m_spRenderer->SetAnswer("CreateDepthStencilRendererData", false);
    EXPECT_EQ(NiDepthStencilBuffer::Create(32, 16, m_spRenderer, &NiTexelFormat::D16, 0), nullptr);

    // Without a current renderer the buffer is made without data.
    NiRefPtr<NiRecordingRenderer> spKept = m_spRenderer;
    // spKept stays a valid argument for Create, yet the data is requested from the current
    // renderer. With none set, the request is skipped and the buffer comes back bare, unlike the
    // refusal above, which gives null.
    NiRenderer::ClearCurrentRenderer();
    NiRefPtr<NiDepthStencilBuffer> spLone = NiDepthStencilBuffer::Create(4, 4, spKept, &NiTexelFormat::D16, 0);
    ASSERT_NE(spLone, nullptr);
    EXPECT_EQ(spLone->GetRendererData(), nullptr);
}

TEST_F(NiRenderTargetGroupTest, CompatibleDepthBufferFollowsTheColourBuffer)
{
    m_spRenderer->SetDepthStencilFormatAnswer(&NiTexelFormat::SD32_8_24);
    // The size is not square and the multisample value is not the default, so swapped dimensions
    // or a dropped multisample value would show up below.
    NiRefPtr<Ni2DBuffer> spBuffer = ColourBuffer(128, 64, &NiTexelFormat::BGRA32, 4);

    NiRefPtr<NiDepthStencilBuffer> spDepth = NiDepthStencilBuffer::CreateCompatible(spBuffer, m_spRenderer);
    ASSERT_NE(spDepth, nullptr);
    EXPECT_EQ(spDepth->GetWidth(), 128u);
    EXPECT_EQ(spDepth->GetHeight(), 64u);
    ASSERT_EQ(m_spRenderer->CountCalls("FindClosestDepthStencilFormat"), 1u);
    // The search starts from the colour buffer's format. The 32 and 8 are the same values that are
    // logged when FindClosestDepthStencilFormat is called with a format alone.
    EXPECT_EQ(m_spRenderer->GetCalls("FindClosestDepthStencilFormat")[0].m_kArgs,
              (std::vector<std::string>{NiRecordingRenderer::FormatPointer(&NiTexelFormat::BGRA32), "32", "8"}));
    // Argument 2 is the multisample preference. It has to be the colour buffer's 4 so that both
    // buffers of a group agree.
    EXPECT_EQ(m_spRenderer->GetCalls("CreateDepthStencilRendererData")[0].m_kArgs[2], "4");

    EXPECT_EQ(NiDepthStencilBuffer::CreateCompatible(nullptr, m_spRenderer), nullptr);
    EXPECT_EQ(NiDepthStencilBuffer::CreateCompatible(spBuffer, nullptr), nullptr);
    m_spRenderer->SetDepthStencilFormatAnswer(nullptr); // the renderer has no depth format
    EXPECT_EQ(NiDepthStencilBuffer::CreateCompatible(spBuffer, m_spRenderer), nullptr);
}

TEST_F(NiRenderTargetGroupTest, CreateWithDefaultDepthBufferSharesItOnlyWhenCompatible)
{
    m_spRenderer->SetDepthStencilFormatAnswer(&NiTexelFormat::D32);
    // The default buffer is 256 wide and the colour buffer 128, so the width alone tells later
    // which depth buffer a group received.
    NiRefPtr<NiDepthStencilBuffer> spDefault =
        NiDepthStencilBuffer::Create(256, 256, m_spRenderer, &NiTexelFormat::D32, 0);
    m_spRenderer->SetDefaultDepthStencilBuffer(spDefault);
    NiRefPtr<Ni2DBuffer> spBuffer = ColourBuffer(128, 128);

    // The first flag asks for a depth buffer, the second permits making a separate one if the
    // default can't be shared. Here sharing works, so the second flag has no effect.
    NiRefPtr<NiRenderTargetGroup> spShared = NiRenderTargetGroup::Create(spBuffer, m_spRenderer, true, true);
    ASSERT_NE(spShared, nullptr);
    EXPECT_EQ(spShared->GetDepthStencilBuffer(), spDefault.Get());

    // Compatibility is the renderer's decision; the sizes of the two buffers are the same as
    // before, and only the answer changes.
    m_spRenderer->SetAnswer("IsDepthBufferCompatible", false);
    NiRefPtr<NiRenderTargetGroup> spOwn = NiRenderTargetGroup::Create(spBuffer, m_spRenderer, true, true);
    ASSERT_NE(spOwn, nullptr);
    ASSERT_NE(spOwn->GetDepthStencilBuffer(), nullptr);
    EXPECT_NE(spOwn->GetDepthStencilBuffer(), spDefault.Get());
    // A width of 128 shows that the new depth buffer was sized after the colour buffer and not
    // copied from the default one.
    EXPECT_EQ(spOwn->GetDepthStencilWidth(), 128u);

    // Incompatible and not permitted to make its own: the group is still created, just without
    // depth. Callers that need depth must check for it.
    NiRefPtr<NiRenderTargetGroup> spNone = NiRenderTargetGroup::Create(spBuffer, m_spRenderer, true, false);
    ASSERT_NE(spNone, nullptr);
    EXPECT_EQ(spNone->GetDepthStencilBuffer(), nullptr);

    // Sharing is possible again, so a null depth buffer below can only come from the first flag
    // being false.
    m_spRenderer->SetAnswer("IsDepthBufferCompatible", true);
    NiRefPtr<NiRenderTargetGroup> spNotAsked = NiRenderTargetGroup::Create(spBuffer, m_spRenderer, false, false);
    EXPECT_EQ(spNotAsked->GetDepthStencilBuffer(), nullptr);
}

TEST_F(NiRenderTargetGroupTest, ValidityIsTheCurrentRenderersAnswer)
{
    NiRefPtr<NiRenderTargetGroup> spGroup = NiRenderTargetGroup::Create(1, m_spRenderer);
    EXPECT_TRUE(spGroup->IsValid());
    m_spRenderer->SetAnswer("ValidateRenderTargetGroup", false);
    EXPECT_FALSE(spGroup->IsValid());
    // One logged call for each IsValid shows that the answer is not cached, so a group can become
    // invalid and valid again during its life.
    EXPECT_EQ(m_spRenderer->CountCalls("ValidateRenderTargetGroup"), 2u);

    NiRefPtr<NiRecordingRenderer> spKept = m_spRenderer;
    NiRenderer::ClearCurrentRenderer();
    // The scripted answer is yes again, so the false below can only come from the missing current
    // renderer.
    m_spRenderer->SetAnswer("ValidateRenderTargetGroup", true);
    EXPECT_FALSE(spGroup->IsValid());
}

TEST_F(NiRenderTargetGroupTest, BuffersNeedDataWithAFormat)
{
    EXPECT_EQ(Ni2DBuffer::Create(4, 4, nullptr), nullptr);
    // The same data object goes into two calls, the first of which refuses it, so the test holds a
    // reference of its own.
    NiRefPtr<Ni2DBuffer::RendererData> spNoFormat = new Ni2DBuffer::RendererData(nullptr, 0);
    EXPECT_EQ(Ni2DBuffer::Create(4, 4, spNoFormat), nullptr);
    // CreateWithData takes the data without looking at its format, so a buffer from here can have
    // data and still report no pixel format.
    NiRefPtr<Ni2DBuffer> spRendered = Ni2DBuffer::CreateWithData(4, 4, spNoFormat);
    ASSERT_NE(spRendered, nullptr);
    EXPECT_EQ(spRendered->GetRendererData(), spNoFormat.Get());

    // A plain buffer cannot make its own data.
    NiRefPtr<Ni2DBuffer> spPlain = Ni2DBuffer::Create(4, 4);
    EXPECT_FALSE(spPlain->CreateRendererData(&NiTexelFormat::BGRA32, 0));
    // True because data is already present, even though it has no format and BGRA32 was asked for.
    // The plain buffer above fails because it would have to make the data itself.
    EXPECT_TRUE(spRendered->CreateRendererData(&NiTexelFormat::BGRA32, 0));
    EXPECT_TRUE(m_spRenderer->GetCalls().empty());
}

TEST_F(NiRenderTargetGroupTest, CopiesGoThroughTheRendererWhenBothBuffersHaveData)
{
    NiRefPtr<Ni2DBuffer> spSource = ColourBuffer(16, 16);
    NiRefPtr<Ni2DBuffer> spDest = ColourBuffer(16, 16);
    NiRefPtr<Ni2DBuffer> spBare = Ni2DBuffer::Create(16, 16);
    // The order is left, right, top, bottom, as the logged text shows. The values differ so that
    // swapped edges can't go unnoticed.
    const NiPixelRect kRect(0, 8, 0, 4);

    EXPECT_TRUE(spSource->FastCopy(spDest, &kRect, 2, 3));
    // Copy takes two rectangles where FastCopy takes one rectangle and a position. Passing null
    // for one of them checks that it reaches the renderer as null and isn't replaced by the full
    // size.
    EXPECT_TRUE(spSource->Copy(spDest, nullptr, &kRect, 1));
    EXPECT_FALSE(spSource->FastCopy(spBare));
    EXPECT_FALSE(spBare->Copy(spDest));
    EXPECT_FALSE(spSource->FastCopy(nullptr));

    const std::string kSrc = NiRecordingRenderer::FormatPointer(spSource);
    const std::string kDst = NiRecordingRenderer::FormatPointer(spDest);
    // The log holds exactly two entries, so the three refused copies above stopped before the
    // renderer: a destination without data, a source without data and a null destination.
    EXPECT_EQ(m_spRenderer->GetLog(),
              (std::vector<std::string>{"FastCopy(" + kSrc + ", " + kDst + ", (L=0,R=8,T=0,B=4), 2, 3)",
                                        "Copy(" + kSrc + ", " + kDst + ", null, (L=0,R=8,T=0,B=4), 1)"}));

    // Both buffers have data here, so the renderer is asked and its failure comes back to the
    // caller.
    m_spRenderer->SetAnswer("FastCopy", false);
    EXPECT_FALSE(spSource->FastCopy(spDest));

    NiRefPtr<NiRecordingRenderer> spKept = m_spRenderer;
    NiRenderer::ClearCurrentRenderer();
    // Data on both sides is not enough: the copy goes to the current renderer and fails when there
    // is none, even though spKept keeps the old one alive.
    EXPECT_FALSE(spSource->Copy(spDest));
}

TEST_F(NiRenderTargetGroupTest, ViewerStringsEndWithTheClassHeaders)
{
    struct Case
    {
        NiRefPtr<NiObject> spObject;
        const char* pcHeader;
    };
    // With a null format the depth buffer below is still created, so its strings must also work
    // when no pixel format is known.
    m_spRenderer->SetDepthStencilDataAnswer(nullptr);
    // The array holds counted references, so the objects live until the loop is done. The depth
    // buffer expects the Ni2DBuffer header, since its last line comes from that class.
    const Case akCases[] = {
        {NiRenderTargetGroup::Create(1, m_spRenderer), "--- NiRenderTargetGroup ---"},
        {Ni2DBuffer::Create(1, 1), "--- Ni2DBuffer ---"},
        {NiDepthStencilBuffer::Create(1, 1, m_spRenderer, &NiTexelFormat::D16, 0), "--- Ni2DBuffer ---"}};
    for (const Case& kCase : akCases)
    {
        ASSERT_NE(kCase.spObject, nullptr);
        NiTArray<char*> kLines;
        kCase.spObject->AddDebugStrings(&kLines);
        ASSERT_GT(kLines.GetSize(), 0u);
        EXPECT_STREQ(kLines.GetAt(kLines.GetSize() - 1), kCase.pcHeader);
        // The lines are allocated strings that the array does not free itself, so the caller has
        // to release them.
        NiFreeDebugLines(kLines);
    }
}
} // namespace
