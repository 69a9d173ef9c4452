// D3D9Coverage.h: one coverage table per state family (render, texture stage, sampler): each state's default
// value, how the GL backend treats it and the dirty group a change marks. Both backends take their defaults
// from here, refuse the refused states, and the caps report reads it.
#pragma once

#include <cstdint>

#include "d3d9types.h"

namespace detail
{
enum class D3D9Coverage : uint8_t
{
    Unknown,     // not a state of this family: the setter answers D3DERR_INVALIDCALL
    Implemented, // executed by the GL backend as Direct3D defines it
    Approximate, // executed by the GL backend, with the one difference its entry states
    DefaultOnly, // stored; only the default value is executed, another logs once
    Ignored,     // stored; has no visible effect on this backend
    Refused,     // answered with D3DERR_INVALIDCALL and a log line
};

// Dirty groups the device flushes at each draw and clear.
enum D3D9DirtyGroup : uint32_t
{
    kDirtyNone = 0,
    kDirtyRaster = 1u << 0,    // fill, shade, cull, depth bias, point size
    kDirtyDepth = 1u << 1,     // depth test, write, function
    kDirtyBlend = 1u << 2,     // blending, colour write mask, blend factor
    kDirtyAlphaTest = 1u << 3, // alpha test
    kDirtyStencil = 1u << 4,   // stencil, two-sided stencil
    kDirtyFog = 1u << 5,       // fog
    kDirtyLighting = 1u << 6,  // lighting switches, ambient, material, lights, colour sources
    kDirtyTransform = 1u << 7, // world, view, projection
    kDirtyStages = 1u << 8,    // texture stages, their textures, texture factor, texture transforms
    kDirtySamplers = 1u << 9,  // sampler states
    kDirtyViewport = 1u << 10, // viewport
    kDirtyScissor = 1u << 11,  // scissor rectangle and test
    kDirtyTargets = 1u << 12,  // render targets and depth-stencil surface
    kDirtyInput = 1u << 13,    // FVF, declaration, streams, indices
    kDirtyAll = 0x3fff,
};

struct D3D9StateCoverage
{
    DWORD uiDefault;
    D3D9Coverage eCoverage;
    uint32_t uiDirty;
    const char* pcDifference = nullptr; // of an Approximate state: how the GL backend differs, in one line
};

// nullptr-safe look-ups: states outside a table answer Unknown.
const D3D9StateCoverage& GetRenderStateCoverage(DWORD uiState);
const D3D9StateCoverage& GetTextureStageStateCoverage(DWORD uiType);
const D3D9StateCoverage& GetSamplerStateCoverage(DWORD uiType);
// Texture operations the GL combine path executes.
bool IsTextureOpImplemented(DWORD uiOp);
// Default of a texture-stage state for a stage (COLOROP, ALPHAOP and TEXCOORDINDEX depend on the stage).
DWORD GetTextureStageStateDefault(DWORD uiStage, DWORD uiType);
} // namespace detail
