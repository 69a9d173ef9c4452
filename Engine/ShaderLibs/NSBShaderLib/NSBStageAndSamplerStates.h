// NSBStageAndSamplerStates: the conversions of a binary shader's texture-stage state indices and values, sampler
// values and packing data types into Direct3D 9 numbers. Pure functions: number in, Direct3D number out, and
// whether the number converts.
#pragma once

#include <cstdint>

class NSBStageAndSamplerStates
{
public:
    static bool ConvertNSBTextureStageState(std::uint32_t uiNSBState, std::uint32_t& uiD3DState);
    static bool ConvertNSBTextureStageStateValue(std::uint32_t uiNSBState, std::uint32_t uiValue,
                                                 std::uint32_t& uiD3DValue);
    static bool ConvertNSBTextureSamplerStateValue(std::uint32_t uiNSBSampler, std::uint32_t uiValue,
                                                   std::uint32_t& uiD3DValue);

    static bool ConvertTextureOp(std::uint32_t uiValue, std::uint32_t& uiD3DValue);
    static bool ConvertTextureArg(std::uint32_t uiValue, std::uint32_t& uiD3DValue);
    static bool ConvertTexCoordIndex(std::uint32_t uiValue, std::uint32_t& uiD3DValue);
    static bool ConvertTextureTransformFlags(std::uint32_t uiValue, std::uint32_t& uiD3DValue);
    static bool ConvertTextureAddress(std::uint32_t uiValue, std::uint32_t& uiD3DValue);
    static bool ConvertTextureFilter(std::uint32_t uiValue, std::uint32_t& uiD3DValue);

    // The Direct3D 9 declaration type of a packing data type, or -1.
    static std::int32_t ConvertPackingDefType(std::uint32_t uiType);
    static const char* GetPackingDataTypeName(std::uint32_t uiType);
    static const char* GetPackingInputName(std::uint32_t uiInput);
};
