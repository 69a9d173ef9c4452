// The routine table for transforming packed arrays of points and normals, chosen once at start-up from the
// processor's features.
//
// Both entries start as the plain routines. NiSelectProcessorRoutines (called by the main library's start-up)
// probes the processor with CPUID and installs the variant for it. Every variant computes exactly the same
// results, so callers never depend on which one runs. Selection happens on the main thread before loaders start;
// calls through the table are thread-safe afterwards.
#pragma once

#include <cstdint>

class NiMatrix3x3;
class NiSpatialTransform;
class NiVector3;

// destination[i] = s x (R x source[i]) + t for i < count, with R, t, s of the transform. Count 0 does nothing.
using NiTransformPointArrayFunction = void (*)(std::uint16_t usCount, const NiVector3* pkSource,
                                               NiVector3* pkDestination, const NiSpatialTransform& kTransform);
// destination[i] = R x source[i] for i < count. Count 0 does nothing.
using NiTransformNormalArrayFunction = void (*)(std::uint16_t usCount, const NiVector3* pkSource,
                                                NiVector3* pkDestination, const NiMatrix3x3& kRotate);

extern NiTransformPointArrayFunction NiTransformPointArray;
extern NiTransformNormalArrayFunction NiTransformNormalArray;

// Processor kinds found by the probe.
enum NiProcessorKind : std::uint32_t
{
    NI_PROCESSOR_PROBE_FAILED = 0,
    NI_PROCESSOR_PLAIN = 1,         // neither MMX nor CMOV
    NI_PROCESSOR_MMX = 2,           // MMX without CMOV
    NI_PROCESSOR_CMOV = 3,          // CMOV without MMX
    NI_PROCESSOR_MMX_CMOV = 4,      // MMX and CMOV
    NI_PROCESSOR_MMX_CMOV_SSE = 5,  // MMX, CMOV and SSE
    NI_PROCESSOR_3DNOW = 6          // the extended features report 3DNow!
};

// Determines the processor kind (0 when the processor cannot be asked) and marks it probed.
void NiProbeProcessor();
// The kind found by the last probe; probes first when that has not happened yet.
std::uint32_t NiGetProcessorKind();
// Probes when not yet probed, then installs the routines for the processor kind.
void NiSelectProcessorRoutines();
// The kind for the CPUID answers given: the highest extended function, EDX of extended function 0x80000001
// (read only when the first has bit 31 set) and EDX of function 1.
std::uint32_t NiProcessorKindFromFeatures(std::uint32_t uiMaxExtended, std::uint32_t uiExtendedEdx,
                                          std::uint32_t uiFeatureEdx);
