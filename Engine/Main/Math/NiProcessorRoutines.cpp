/*
 * Transforms arrays of points and normals through two replaceable function pointers and sorts
 * processors into kinds by their CPUID bits. The pointers hold the plain loops from the start, so
 * calls work before any selection. Selection probes the processor if needed and then installs
 * those same loops, so the kind found does not affect results. The probe result sits in two
 * globals without locking, so the first probe must not race with other callers.
 */
#include "NiProcessorRoutines.h"

#include "NiMatrix3x3.h"
#include "NiSpatialTransform.h"
#include "NiVector3.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace
{
void TransformPointArrayPlain(std::uint16_t usCount, const NiVector3* pkSource, NiVector3* pkDestination,
                              const NiSpatialTransform& kTransform)
{
    const NiMatrix3x3& kR = kTransform.m_kRotate;
    const NiVector3& kT = kTransform.m_kTranslate;
    const float fS = kTransform.m_fScale;
    // Each result is computed in full before it is stored, so source and destination may be the
    // same array.
    for (std::uint16_t i = 0; i < usCount; i++)
        pkDestination[i] = (kR * pkSource[i]) * fS + kT;
}

void TransformNormalArrayPlain(std::uint16_t usCount, const NiVector3* pkSource, NiVector3* pkDestination,
                               const NiMatrix3x3& kRotate)
{
    for (std::uint16_t i = 0; i < usCount; i++)
        pkDestination[i] = kRotate * pkSource[i];
}

bool g_bProcessorProbed = false;
std::uint32_t g_uiProcessorKind = NI_PROCESSOR_PROBE_FAILED;
} // namespace

NiTransformPointArrayFunction NiTransformPointArray = &TransformPointArrayPlain;
NiTransformNormalArrayFunction NiTransformNormalArray = &TransformNormalArrayPlain;

std::uint32_t NiProcessorKindFromFeatures(std::uint32_t uiMaxExtended, std::uint32_t uiExtendedEdx,
                                          std::uint32_t uiFeatureEdx)
{
    // Tested first, so a processor with the 3DNow! bit gets that kind even when MMX, CMOV and SSE
    // are also set.
    if ((uiMaxExtended & 0x80000000u) && (uiExtendedEdx & 0x80000000u))
        return NI_PROCESSOR_3DNOW;

    const bool bMmx = (uiFeatureEdx & (1u << 23)) != 0;
    const bool bCmov = (uiFeatureEdx & (1u << 15)) != 0;
    const bool bSse = (uiFeatureEdx & (1u << 25)) != 0;
    // SSE counts only together with MMX and CMOV: EDX 0x02800000 (MMX and SSE, no CMOV) yields
    // NI_PROCESSOR_MMX.
    if (bMmx && bCmov)
        return bSse ? NI_PROCESSOR_MMX_CMOV_SSE : NI_PROCESSOR_MMX_CMOV;
    if (bMmx)
        return NI_PROCESSOR_MMX;
    if (bCmov)
        return NI_PROCESSOR_CMOV;
    return NI_PROCESSOR_PLAIN;
}

void NiProbeProcessor()
{
    g_bProcessorProbed = true;
    // Stays in force on the early return below and on other architectures; the flag is already
    // set, so NiGetProcessorKind does not retry a failed probe.
    g_uiProcessorKind = NI_PROCESSOR_PROBE_FAILED;
#if defined(__x86_64__) || defined(__i386__)
    // __get_cpuid checks the highest supported function first and answers 0 instead of faulting.
    unsigned int uiEax = 0, uiEbx = 0, uiEcx = 0, uiEdx = 0;
    const unsigned int uiMaxExtended = __get_cpuid_max(0x80000000u, nullptr);
    std::uint32_t uiExtendedEdx = 0;
    if ((uiMaxExtended & 0x80000000u) && uiMaxExtended >= 0x80000001u &&
        __get_cpuid(0x80000001u, &uiEax, &uiEbx, &uiEcx, &uiEdx))
        uiExtendedEdx = uiEdx;
    if (!__get_cpuid(1u, &uiEax, &uiEbx, &uiEcx, &uiEdx))
        return;
    g_uiProcessorKind = NiProcessorKindFromFeatures(uiMaxExtended, uiExtendedEdx, uiEdx);
#endif
}

std::uint32_t NiGetProcessorKind()
{
    if (!g_bProcessorProbed)
        NiProbeProcessor();
    return g_uiProcessorKind;
}

void NiSelectProcessorRoutines()
{
    NiGetProcessorKind();
    // The compiler already vectorises the plain loops for the processors this build targets, and a tuned
    // variant that pre-scales the matrix rounds differently; one routine per kind keeps every result identical.
    NiTransformPointArray = &TransformPointArrayPlain;
    NiTransformNormalArray = &TransformNormalArrayPlain;
}
