/*
 * Checks the mapping from CPU feature words to a processor kind, then runs the array transforms
 * that the selection step picks. The first test feeds made-up feature words to a pure function, so
 * its results do not depend on the host CPU. The second selects routines for the real machine and
 * compares their output with values worked out by hand.
 */
#include "NiProcessorRoutines.h"

#include "NiMatrix3x3.h"
#include "NiSpatialTransform.h"
#include "NiVector3.h"

#include <gtest/gtest.h>

TEST(NiProcessorRoutinesTest, KindFollowsTheFeatureBits)
{
    // These are the standard CPUID leaf 1 EDX bit positions; EXT is bit 31, used for both extended
    // words.
    constexpr std::uint32_t MMX = 1u << 23, CMOV = 1u << 15, SSE = 1u << 25, EXT = 0x80000000u;
    struct Case
    {
        std::uint32_t uiMaxExtended, uiExtendedEdx, uiFeatureEdx, uiKind;
    };
    const Case akCases[] = {
        {0, 0, 0, NI_PROCESSOR_PLAIN},
        {0, 0, MMX, NI_PROCESSOR_MMX},
        {0, 0, CMOV, NI_PROCESSOR_CMOV},
        {0, 0, MMX | CMOV, NI_PROCESSOR_MMX_CMOV},
        {0, 0, MMX | CMOV | SSE, NI_PROCESSOR_MMX_CMOV_SSE},
        {0, 0, SSE, NI_PROCESSOR_PLAIN},                           // SSE alone needs MMX and CMOV to count
        {EXT | 1, EXT, MMX | CMOV | SSE, NI_PROCESSOR_3DNOW},       // 3DNow! wins over everything
        {1, EXT, MMX | CMOV, NI_PROCESSOR_MMX_CMOV},               // extended answer ignored without bit 31
        {EXT | 1, 0, MMX | CMOV | SSE, NI_PROCESSOR_MMX_CMOV_SSE},
    };
    for (const Case& kCase : akCases)
        EXPECT_EQ(NiProcessorKindFromFeatures(kCase.uiMaxExtended, kCase.uiExtendedEdx, kCase.uiFeatureEdx),
                  kCase.uiKind);
}

TEST(NiProcessorRoutinesTest, SelectedRoutinesTransformPointsAndNormals)
{
    // Selection comes first so that the transforms below run through the routines chosen for this
    // CPU.
    NiSelectProcessorRoutines();
#if defined(__x86_64__)
    // The x86-64 baseline includes MMX, CMOV and SSE, so a lower kind would mean detection failed.
    EXPECT_GE(NiGetProcessorKind(), static_cast<std::uint32_t>(NI_PROCESSOR_MMX_CMOV_SSE));
#endif

    NiMatrix3x3 kRotate;
    kRotate.MakeZRotation(1.5707963f);
    const NiSpatialTransform kIdentityMove(NiMatrix3x3::IDENTITY, NiVector3(0, 0, 1), 2.0f);
    const NiVector3 akSource[] = {NiVector3(1, 0, 0), NiVector3(0, 2, -1)};
    NiVector3 akDest[2];
    NiTransformPointArray(2, akSource, akDest, kIdentityMove);
    // Scale is applied before translation: 2 * (1,0,0) + (0,0,1) = (2,0,1).
    EXPECT_EQ(akDest[0], NiVector3(2, 0, 1));
    EXPECT_EQ(akDest[1], NiVector3(0, 4, -1));

    NiTransformNormalArray(1, akSource, akDest, kRotate);
    EXPECT_NEAR(akDest[0].x, 0.0f, 1e-6f);
    // The engine's z rotation by +90 degrees takes x to -y (rows hold (c, s, 0) and (-s, c, 0)).
    EXPECT_NEAR(akDest[0].y, -1.0f, 1e-6f);

    // A count of 0 leaves the destination untouched.
    NiVector3 kUntouched(7, 8, 9);
    NiTransformPointArray(0, akSource, &kUntouched, kIdentityMove);
    NiTransformNormalArray(0, akSource, &kUntouched, kRotate);
    EXPECT_EQ(kUntouched, NiVector3(7, 8, 9));
}
