// NiD3DConstantValues: the engine values behind predefined, object and operator constant-map entries: transforms
// of the draw (world W, view V, projection P of the renderer; the skin-to-world matrix S and the bone palette of
// a skinned draw), texture transforms and sizes of the texturing property, material, eye, time, fog, bump and
// parallax values; values of one light or texture effect of the draw; products, quotients, sums and differences
// of two entries of a map.
//
// Matrices are Direct3D row-major for row vectors; only the "...Transpose" names are transposed here (HLSL
// programs transpose every matrix again when they set it). Values are sent through the program; a refusal is 80.
// Installed once by the renderer library's start-up (NiD3DShaderConstantMap::SetValueSource). Render thread.
#pragma once

#include <cstdint>
#include <functional>

#include "NiD3DShaderConstantMap.h"

class NiD3DConstantValues : public NiD3DConstantValueSource
{
public:
    // The bone palette of a skinned draw: registers-per-bone x 4 floats per bone, uiBones bones.
    struct BonePalette
    {
        const float* pfMatrices = nullptr;
        std::uint32_t uiBones = 0;
        std::uint32_t uiRegistersPerBone = 0;
    };
    typedef std::function<BonePalette(NiDX9Renderer&, const NiSkinInstance&)> BonePaletteHook;

    std::uint32_t SetPredefinedConstant(NiD3DShaderConstantMap& kMap, NiD3DConstantMapEntry& kEntry,
                                        const NiD3DConstantMapArgs& kArgs) override;
    std::uint32_t SetOperatorConstant(NiD3DShaderConstantMap& kMap, NiD3DConstantMapEntry& kEntry,
                                      const NiD3DConstantMapArgs& kArgs) override;
    std::uint32_t SetObjectConstant(NiD3DShaderConstantMap& kMap, NiD3DConstantMapEntry& kEntry,
                                    const NiD3DConstantMapArgs& kArgs) override;

    // Where the bone palette of a skin comes from (the drawing code installs it; none: bone entries send nothing).
    static void SetBonePaletteHook(BonePaletteHook kHook);

    // The entry's value as the program would receive it (16 floats; matrices as 4x4). False when the draw lacks
    // the input (nothing would be sent); uiResult is the code the setter would answer without sending.
    static bool ComputePredefined(const NiD3DConstantMapEntry& kEntry, const NiD3DConstantMapArgs& kArgs,
                                  float (&afValue)[16], std::uint32_t& uiResult);
    static bool ComputeObject(const NiD3DConstantMapEntry& kEntry, const NiD3DConstantMapArgs& kArgs,
                              float (&afValue)[16], std::uint32_t& uiResult);

    // The data type, row count and register count of a predefined name (ResolvePredefinedEntry); false for a
    // name the table does not know.
    static bool ResolvePredefined(const char* pcName, std::uint32_t uiExtra, std::uint32_t uiGivenRegisters,
                                  std::uint32_t& uiID, std::uint32_t& uiType, std::uint32_t& uiRegisters);
    // The fixed data of "TaylorSin" (id 80) and "TaylorCos" (id 81): four floats.
    static const float* GetTaylorTable(std::uint32_t uiID);

private:
    static BonePaletteHook ms_kBonePaletteHook;
};
