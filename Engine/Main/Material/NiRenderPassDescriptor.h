// NiRenderPassDescriptor: one render pass of a fragment material's plan: the descriptors of the pass's vertex
// and pixel programs, its blend settings, and where the pass's dynamic effects of each kind start (object
// offsets), so that a plan that spreads lights over several passes can name each pass's lights.
//
// Plain record built in arrays by the material; not copyable (the offsets own their storage).
#pragma once

#include "NiAlphaProperty.h"
#include "NiMaterialDescriptor.h"
#include "NiTSet.h"

#include <cstdint>

class NiRenderPassDescriptor
{
public:
    // Where the objects of one kind start in a pass, for the uniforms of one program type.
    struct ObjectOffset
    {
        std::uint32_t uiProgramType; // 0 vertex, 1 pixel
        std::uint32_t uiObjectKind;  // NiShaderConstantLookup::ObjectKind
        std::uint32_t uiFirstIndex;
    };

    NiRenderPassDescriptor() = default;
    NiRenderPassDescriptor(const NiRenderPassDescriptor&) = delete;
    NiRenderPassDescriptor& operator=(const NiRenderPassDescriptor&) = delete;

    // Back to the default flags and blend factors; the descriptors and the object offsets stay.
    void ResetFlags();

    typedef NiTSet<ObjectOffset> ObjectOffsets;

    // The first index recorded for the program type and the object kind (both must match); 0 when none is.
    static std::uint32_t FindObjectOffset(const ObjectOffsets& kOffsets, std::uint32_t uiProgramType,
                                          std::uint32_t uiObjectKind);
    // The largest first index recorded for the object kind (any program type); 0 when none is.
    std::uint32_t GetLargestFirstIndex(std::uint32_t uiObjectKind) const;

    NiMaterialDescriptor m_kVertexDescriptor;
    NiMaterialDescriptor m_kPixelDescriptor;
    // Read from the first pass only: handed to the new shader as its pipeline switch.
    bool m_bShaderFlag = false;
    bool m_bBlendOverride = false;
    bool m_bAlphaBlend = false;
    // A backwards scan for object offsets stops at a pass with this set.
    bool m_bFirstPassOfGroup = false;
    ObjectOffsets m_kObjectOffsets;
    bool m_bKeepSrcBlend = false;
    bool m_bKeepDestBlend = false;
    NiAlphaProperty::AlphaFunction m_eSrcBlend = NiAlphaProperty::ALPHA_SRCALPHA;
    NiAlphaProperty::AlphaFunction m_eDestBlend = NiAlphaProperty::ALPHA_INVSRCALPHA;
};
