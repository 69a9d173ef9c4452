/*
 * Translates the state numbers, state values and vertex packing types stored in binary shaders
 * into those of Direct3D 9, through small tables, fixed offsets and bit tests. The two value
 * converters pick a helper by the stored state index, not by the Direct3D number, so they take the
 * same index that ConvertNSBTextureStageState takes. Where a conversion returns false, the output
 * is left unwritten, so callers must test the result before using it. No state is kept between
 * calls.
 */
#include "NSBStageAndSamplerStates.h"

#include <iterator>

bool NSBStageAndSamplerStates::ConvertNSBTextureStageState(std::uint32_t uiNSBState, std::uint32_t& uiD3DState)
{
    // The position is the stored index, 0 to 16: index 1 gives 26 and index 15 gives 11. The order
    // must stay in step with the cases of ConvertNSBTextureStageStateValue.
    static const std::uint32_t s_auiStates[] = {1, 26, 2, 3, 4, 27, 5, 6, 28, 7, 8, 9, 10, 22, 23, 11, 24};
    if (uiNSBState >= std::size(s_auiStates))
        return false;
    uiD3DState = s_auiStates[uiNSBState];
    return true;
}

bool NSBStageAndSamplerStates::ConvertNSBTextureStageStateValue(std::uint32_t uiNSBState, std::uint32_t uiValue,
                                                                std::uint32_t& uiD3DValue)
{
    switch (uiNSBState)
    {
    case 0:
    case 4:
        return ConvertTextureOp(uiValue, uiD3DValue);
    case 1:
    case 2:
    case 3:
    case 5:
    case 6:
    case 7:
    case 8:
        return ConvertTextureArg(uiValue, uiD3DValue);
    // States 9 to 14 map to the bump-environment settings, whose values Direct3D takes as the raw
    // bits of a float, so they must pass unchanged.
    case 9:
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
        uiD3DValue = uiValue;
        return true;
    case 15:
        return ConvertTexCoordIndex(uiValue, uiD3DValue);
    case 16:
        return ConvertTextureTransformFlags(uiValue, uiD3DValue);
    default:
        return false;
    }
}

bool NSBStageAndSamplerStates::ConvertNSBTextureSamplerStateValue(std::uint32_t uiNSBSampler, std::uint32_t uiValue,
                                                                  std::uint32_t& uiD3DValue)
{
    switch (uiNSBSampler)
    {
    case 0:
    case 1:
    case 2:
        return ConvertTextureAddress(uiValue, uiD3DValue);
    case 4:
    case 5:
    case 6:
        return ConvertTextureFilter(uiValue, uiD3DValue);
    // These samplers hold plain values without an enumeration to translate, so no range is
    // checked.
    case 3:
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
    case 12:
        uiD3DValue = uiValue;
        return true;
    default:
        return false;
    }
}

bool NSBStageAndSamplerStates::ConvertTextureOp(std::uint32_t uiValue, std::uint32_t& uiD3DValue)
{
    // The stored operations count from 0 and Direct3D's from 1, so 0 to 25 become 1 to 26.
    if (uiValue > 25)
        return false;
    uiD3DValue = uiValue + 1;
    return true;
}

bool NSBStageAndSamplerStates::ConvertTextureArg(std::uint32_t uiValue, std::uint32_t& uiD3DValue)
{
    static const std::uint32_t s_auiSources[] = {1, 0, 15, 4, 5, 2, 3};
    if (uiValue == 0x7FFFFFFF)
        return false;
    // The low 28 bits choose the source and the top bits carry modifiers. For 0xC0000001 the
    // source is entry 1, which is 0, and both modifiers add up to 0x30. Bits 28 and 29 are dropped
    // without an error.
    std::uint32_t uiSource = uiValue & 0x0FFFFFFF;
    if (uiSource >= std::size(s_auiSources))
        return false;
    uiD3DValue = s_auiSources[uiSource];
    if (uiValue & 0x40000000)
        uiD3DValue += 0x20; // alpha replicate
    if (uiValue & 0x80000000)
        uiD3DValue += 0x10; // complement
    return true;
}

bool NSBStageAndSamplerStates::ConvertTexCoordIndex(std::uint32_t uiValue, std::uint32_t& uiD3DValue)
{
    std::uint32_t uiGeneration = uiValue >> 28;
    // The top four bits select generated coordinates, which Direct3D expects from bit 16 up:
    // 0x20000001 becomes 0x20001. A selector outside 1 to 4 counts as none, so 0x50000003 becomes
    // 3.
    std::uint32_t uiD3DGeneration = (uiGeneration >= 1 && uiGeneration <= 4) ? (uiGeneration << 16) : 0;
    uiD3DValue = uiD3DGeneration + (uiValue & 0x0FFFFFFF);
    return true;
}

bool NSBStageAndSamplerStates::ConvertTextureTransformFlags(std::uint32_t uiValue, std::uint32_t& uiD3DValue)
{
    // Bit 0x100 is the projection flag and is masked out for the range test only: 0x103 leaves a
    // count of 3 and passes whole, while 5 is refused.
    if ((uiValue & ~0x100u) > 4)
        return false;
    uiD3DValue = uiValue;
    return true;
}

bool NSBStageAndSamplerStates::ConvertTextureAddress(std::uint32_t uiValue, std::uint32_t& uiD3DValue)
{
    // Shifted by one like the operations: 0 to 4 become 1 to 5.
    if (uiValue > 4)
        return false;
    uiD3DValue = uiValue + 1;
    return true;
}

bool NSBStageAndSamplerStates::ConvertTextureFilter(std::uint32_t uiValue, std::uint32_t& uiD3DValue)
{
    // Direct3D 9 numbers its filters with a gap after 3, so entries 4 and 5 give 6 and 7.
    static const std::uint32_t s_auiFilters[] = {0, 1, 2, 3, 6, 7};
    if (uiValue >= std::size(s_auiFilters))
        return false;
    uiD3DValue = s_auiFilters[uiValue];
    return true;
}

std::int32_t NSBStageAndSamplerStates::ConvertPackingDefType(std::uint32_t uiType)
{
    // -1 marks the types without a Direct3D 9 declaration type.
    static const std::int32_t s_aiTypes[] = {0,  1,  2,  3,  4,  5,  -1, 6,  -1, 7,  -1, 9,  -1, 10,
                                             -1, -1, -1, -1, -1, -1, 8,  11, 12, 13, 14, 15, 16};
    // Type 7 gives 6, while type 6 gives -1, the same answer as a type past the end of the table.
    return uiType < std::size(s_aiTypes) ? s_aiTypes[uiType] : -1;
}

const char* NSBStageAndSamplerStates::GetPackingDataTypeName(std::uint32_t uiType)
{
    static const char* const s_apcNames[] = {"Float1",     "Float2",     "Float3",     "Float4",     "UByteColor",
                                             "UByte4",     "Short1",     "Short2",     "Short3",     "Short4",
                                             "NormShort1", "NormShort2", "NormShort3", "NormShort4", "NormPacked3",
                                             "PByte1",     "PByte2",     "PByte3",     "PByte4",     "Float2H"};
    // The names cover types 0 to 19, fewer than ConvertPackingDefType accepts, so "UNKNOWN"
    // doesn't mean that a type fails to convert.
    return uiType < std::size(s_apcNames) ? s_apcNames[uiType] : "UNKNOWN";
}

const char* NSBStageAndSamplerStates::GetPackingInputName(std::uint32_t uiInput)
{
    static const char* const s_apcNames[] = {"NiPosition",  "NiBlendWeight", "NiBlendIndices", "NiNormal",
                                             "NiColor",     "NiTexCoord0",   "NiTexCoord1",    "NiTexCoord2",
                                             "NiTexCoord3", "NiTexCoord4",   "NiTexCoord5",    "NiTexCoord6",
                                             "NiTexCoord7", "NiTangent",     "NiBinormal"};
    // The high bit marks extra data whatever the lower bits hold, so it is tested before the
    // table: 0x80000002 is "ExtraData", not "NiBlendIndices".
    if (uiInput & 0x80000000u)
        return "ExtraData";
    return uiInput < std::size(s_apcNames) ? s_apcNames[uiInput] : "UNKNOWN";
}
