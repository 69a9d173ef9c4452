/*
 * Translates render-state names and value names into engine numbers, and engine numbers into
 * Direct3D 9 ones. Text goes through NSFRenderStateFromName to a state index, and that index
 * selects the value-name table for NSFRenderStateValueFromName. The two NiD3D functions then
 * convert state and value separately, so a caller needs both to succeed before it sets anything.
 * There is no shared mutable state, and a failed conversion or value lookup leaves the output
 * argument untouched.
 */
#include "NSBRenderStates.h"

#include <d3d9types.h>

#include <iterator>
#include <win32crt.h>

namespace
{
#include "NSBRenderStates_Tables.inl"

// Indices into the render-state tables of the included file, so the numbers must stay in step with
// the order there. Just the states whose values need names or conversion appear; the gaps are
// states whose values pass through unchanged. WRAP0 to WRAP7, WRAP8 to WRAP15 and the material
// sources 46 to 49 are used as ranges, which must stay contiguous.
enum : std::uint32_t
{
    RS_ZENABLE = 0,
    RS_FILLMODE = 1,
    RS_SHADEMODE = 2,
    RS_SRCBLEND = 6,
    RS_DESTBLEND = 7,
    RS_CULLMODE = 8,
    RS_ZFUNC = 9,
    RS_ALPHAFUNC = 11,
    RS_FOGTABLEMODE = 17,
    RS_STENCILFAIL = 23,
    RS_STENCILZFAIL = 24,
    RS_STENCILPASS = 25,
    RS_STENCILFUNC = 26,
    RS_WRAP0 = 31,
    RS_WRAP7 = 38,
    RS_FOGVERTEXMODE = 42,
    RS_DIFFUSEMATERIALSOURCE = 46,
    RS_EMISSIVEMATERIALSOURCE = 49,
    RS_VERTEXBLEND = 50,
    RS_PATCHEDGESTYLE = 61,
    RS_DEBUGMONITORTOKEN = 62,
    RS_BLENDOP = 67,
    RS_POSITIONDEGREE = 68,
    RS_NORMALDEGREE = 69,
    RS_CCW_STENCILFAIL = 81,
    RS_CCW_STENCILZFAIL = 82,
    RS_CCW_STENCILPASS = 83,
    RS_CCW_STENCILFUNC = 84,
    RS_WRAP8 = 91,
    RS_WRAP15 = 98,
    RS_SRCBLENDALPHA = 100,
    RS_DESTBLENDALPHA = 101,
    RS_BLENDOPALPHA = 102,
    RS_TESSELLATIONMODE = 108,
};

// Several names may share one value, and the first match in table order wins; letter case is
// ignored.
struct ValueName
{
    const char* m_pcName;
    std::uint32_t m_uiValue;
};

const ValueName s_akZEnable[] = {{"ZB_FALSE", 0}, {"ZB_TRUE", 1}, {"ZB_USEW", 2}};
const ValueName s_akFillMode[] = {{"POINT", 0}, {"WIREFRAME", 1}, {"SOLID", 2}};
const ValueName s_akShadeMode[] = {{"FLAT", 0}, {"GOURAUD", 1}, {"PHONG", 2}};
// The values run one below the Direct3D blend factors up to 14, so SRCALPHA is 4 here and 5 there.
// CONSTANTCOLOR and BLENDFACTOR are two spellings of 13. The two constant-alpha values, 15 and 16,
// can be named but have no Direct3D 9 factor, and NiD3DRenderStateValueToD3D refuses them.
const ValueName s_akBlend[] = {{"ZERO", 0},
                               {"ONE", 1},
                               {"SRCCOLOR", 2},
                               {"INVSRCCOLOR", 3},
                               {"SRCALPHA", 4},
                               {"INVSRCALPHA", 5},
                               {"DESTALPHA", 6},
                               {"INVDESTALPHA", 7},
                               {"DESTCOLOR", 8},
                               {"INVDESTCOLOR", 9},
                               {"SRCALPHASAT", 10},
                               {"BOTHSRCALPHA", 11},
                               {"BOTHINVSRCALPHA", 12},
                               {"CONSTANTCOLOR", 13},
                               {"BLENDFACTOR", 13},
                               {"INVCONSTANTCOLOR", 14},
                               {"INVBLENDFACTOR", 14},
                               {"CONSTANTALPHA", 15},
                               {"INVCONSTANTALPHA", 16}};
const ValueName s_akCull[] = {{"NONE", 0}, {"CW", 1}, {"CCW", 2}};
const ValueName s_akCmp[] = {{"NEVER", 0},   {"LESS", 1},     {"EQUAL", 2},        {"LESSEQUAL", 3},
                             {"GREATER", 4}, {"NOTEQUAL", 5}, {"GREATEREQUAL", 6}, {"ALWAYS", 7}};
const ValueName s_akFog[] = {{"NONE", 0}, {"EXP", 1}, {"EXP2", 2}, {"LINEAR", 3}};
const ValueName s_akStencilOp[] = {{"KEEP", 0},    {"ZERO", 1},   {"REPLACE", 2}, {"INCRSAT", 3},
                                   {"DECRSAT", 4}, {"INVERT", 5}, {"INCR", 6},    {"DECR", 7}};
const ValueName s_akWrap[] = {{"DISABLED", 0}, {"U", 1},  {"V", 2},  {"W", 3},
                              {"UV", 4},       {"UW", 5}, {"VW", 6}, {"UVW", 7}};
const ValueName s_akMaterialSource[] = {{"MATERIAL", 0}, {"COLOR1", 1}, {"COLOR2", 2}};
// TWEENING and 0WEIGHTS take the next free numbers 4 and 5, since their Direct3D values, 255 and
// 256, lie far from the rest. The deprecated names are still recognised, but their marker value
// fails the later conversion.
const ValueName s_akVertexBlend[] = {{"DISABLE", 0},
                                     {"1WEIGHTS", 1},
                                     {"2WEIGHTS", 2},
                                     {"3WEIGHTS", 3},
                                     {"TWEENING", 4},
                                     {"0WEIGHTS", 5},
                                     {"2WEIGHTS2MATRICES", NSB_RENDERSTATE_DEPRECATED},
                                     {"3WEIGHTS3MATRICES", NSB_RENDERSTATE_DEPRECATED},
                                     {"4WEIGHTS4MATRICES", NSB_RENDERSTATE_DEPRECATED}};
const ValueName s_akPatchEdge[] = {{"DISCRETE", 0}, {"CONTINUOUS", 1}};
const ValueName s_akDebugToken[] = {{"ENABLE", 0}, {"DISABLE", 1}};
const ValueName s_akBlendOp[] = {{"ADD", 0},
                                 {"SUBTRACT", 1},
                                 {"REVSUBTRACT", 2},
                                 {"MIN", 3},
                                 {"MAX", 4},
                                 {"ADDSIGNED", NSB_RENDERSTATE_DEPRECATED},
                                 {"REVSUBTRACTSIGNED", NSB_RENDERSTATE_DEPRECATED}};
const ValueName s_akPositionDegree[] = {{"LINEAR", 1}, {"CUBIC", 3}};
const ValueName s_akNormalDegree[] = {{"LINEAR", 1}, {"QUADRATIC", 2}};
const ValueName s_akTessellation[] = {{"DISCRETE", 0}, {"CONTINUOUS", 1}, {"PEREDGE", 2}};

// A view of one of the static arrays above, which live as long as the program; a null pointer with
// count 0 stands for a state without value names.
struct ValueTable
{
    const ValueName* m_pkNames;
    std::size_t m_stCount;
};

// The length is deduced from the array itself, so adding a name to a table needs no count changed
// elsewhere.
template <std::size_t N> ValueTable Table(const ValueName (&akNames)[N])
{
    return {akNames, N};
}

// Picks the names by the kind of value, so states of one kind share a table; a new state with
// named values needs a case here and usually one in NiD3DRenderStateValueToD3D.
ValueTable ValueNamesOf(std::uint32_t uiState)
{
    if ((uiState >= RS_WRAP0 && uiState <= RS_WRAP7) || (uiState >= RS_WRAP8 && uiState <= RS_WRAP15))
        return Table(s_akWrap);
    if (uiState >= RS_DIFFUSEMATERIALSOURCE && uiState <= RS_EMISSIVEMATERIALSOURCE)
        return Table(s_akMaterialSource);
    switch (uiState)
    {
    case RS_ZENABLE:
        return Table(s_akZEnable);
    case RS_FILLMODE:
        return Table(s_akFillMode);
    case RS_SHADEMODE:
        return Table(s_akShadeMode);
    case RS_SRCBLEND:
    case RS_DESTBLEND:
    case RS_SRCBLENDALPHA:
    case RS_DESTBLENDALPHA:
        return Table(s_akBlend);
    case RS_CULLMODE:
        return Table(s_akCull);
    case RS_ZFUNC:
    case RS_ALPHAFUNC:
    case RS_STENCILFUNC:
    case RS_CCW_STENCILFUNC:
        return Table(s_akCmp);
    case RS_FOGTABLEMODE:
    case RS_FOGVERTEXMODE:
        return Table(s_akFog);
    case RS_STENCILFAIL:
    case RS_STENCILZFAIL:
    case RS_STENCILPASS:
    case RS_CCW_STENCILFAIL:
    case RS_CCW_STENCILZFAIL:
    case RS_CCW_STENCILPASS:
        return Table(s_akStencilOp);
    case RS_VERTEXBLEND:
        return Table(s_akVertexBlend);
    case RS_PATCHEDGESTYLE:
        return Table(s_akPatchEdge);
    case RS_DEBUGMONITORTOKEN:
        return Table(s_akDebugToken);
    case RS_BLENDOP:
    case RS_BLENDOPALPHA:
        return Table(s_akBlendOp);
    case RS_POSITIONDEGREE:
        return Table(s_akPositionDegree);
    case RS_NORMALDEGREE:
        return Table(s_akNormalDegree);
    case RS_TESSELLATIONMODE:
        return Table(s_akTessellation);
    default:
        return {nullptr, 0};
    }
}

// uiValue in [0, uiCount) becomes uiValue + uiOffset.
bool Shift(std::uint32_t uiValue, std::uint32_t uiCount, std::uint32_t uiOffset, std::uint32_t& uiOut)
{
    // With a count of 3 and an offset of 1, the values 0, 1 and 2 become 1, 2 and 3, and 3 is
    // refused.
    if (uiValue >= uiCount)
        return false;
    uiOut = uiValue + uiOffset;
    return true;
}
} // namespace

// Both result markers lie far above the highest index, so a caller must test for them before using
// the result as an index.
std::uint32_t NSFRenderStateFromName(const char* pcName)
{
    if (!pcName || !*pcName)
        return NSB_RENDERSTATE_INVALID;
    for (std::uint32_t ui = 0; ui < std::size(s_apcRenderStateNames); ++ui)
    {
        if (_stricmp(pcName, s_apcRenderStateNames[ui]) == 0)
            return ui;
    }
    // Searched after the current names, so a name found in both lists yields its index.
    for (const char* pcDeprecated : s_apcDeprecatedNames)
    {
        if (_stricmp(pcName, pcDeprecated) == 0)
            return NSB_RENDERSTATE_DEPRECATED;
    }
    return NSB_RENDERSTATE_INVALID;
}

const char* NSFRenderStateName(std::uint32_t uiState)
{
    return uiState < std::size(s_apcRenderStateNames) ? s_apcRenderStateNames[uiState] : nullptr;
}

// True means only that the name is known: a deprecated name also succeeds and delivers
// NSB_RENDERSTATE_DEPRECATED as its value, which callers have to check for.
bool NSFRenderStateValueFromName(std::uint32_t uiState, const char* pcValueName, std::uint32_t& uiValue)
{
    if (!pcValueName || !*pcValueName)
        return false;
    // A state without named values gets an empty table, so the loop does not run and the result is
    // false.
    ValueTable kTable = ValueNamesOf(uiState);
    for (std::size_t st = 0; st < kTable.m_stCount; ++st)
    {
        if (_stricmp(pcValueName, kTable.m_pkNames[st].m_pcName) == 0)
        {
            uiValue = kTable.m_pkNames[st].m_uiValue;
            return true;
        }
    }
    return false;
}

bool NiD3DRenderStateToD3D(std::uint32_t uiState, std::uint32_t& uiD3DState)
{
    if (uiState >= std::size(s_aeD3DRenderStates))
        return false;
    uiD3DState = std::uint32_t(s_aeD3DRenderStates[uiState]);
    return true;
}

// The state index itself is not range-checked here; an index past the table falls to the default
// case and succeeds, and NiD3DRenderStateToD3D is what rejects it.
bool NiD3DRenderStateValueToD3D(std::uint32_t uiState, std::uint32_t uiValue, std::uint32_t& uiD3DValue)
{
    if ((uiState >= RS_WRAP0 && uiState <= RS_WRAP7) || (uiState >= RS_WRAP8 && uiState <= RS_WRAP15))
    {
        // Engine W is 3 and UV 4; the Direct3D wrap bits are U 1, V 2, W 4.
        static const std::uint32_t s_auiWrap[] = {0, 1, 2, 4, 3, 5, 6, 7};
        // Only W and UV trade places, because Direct3D combines bits: UV is 1 + 2 = 3 and W alone
        // is 4, while UW, VW and UVW are 5, 6 and 7 on both sides.
        if (uiValue >= std::size(s_auiWrap))
            return false;
        uiD3DValue = s_auiWrap[uiValue];
        return true;
    }
    if (uiState >= RS_DIFFUSEMATERIALSOURCE && uiState <= RS_EMISSIVEMATERIALSOURCE)
        return Shift(uiValue, 3, 0, uiD3DValue);
    switch (uiState)
    {
    case RS_ZENABLE:
        // The Direct3D depth-buffer values start at 0 as well, so this call is just a range check.
        return Shift(uiValue, 3, 0, uiD3DValue);
    case RS_FILLMODE:
    case RS_SHADEMODE:
    case RS_CULLMODE:
        // These Direct3D enumerations start at 1: cull mode CCW is 2 here and 3 there.
        return Shift(uiValue, 3, 1, uiD3DValue);
    case RS_SRCBLEND:
    case RS_DESTBLEND:
    case RS_SRCBLENDALPHA:
    case RS_DESTBLENDALPHA:
        // Accepts 0 to 14, giving 1 to 15; the last is the inverse blend factor.
        return Shift(uiValue, 15, 1, uiD3DValue);
    case RS_ZFUNC:
    case RS_ALPHAFUNC:
    case RS_STENCILFUNC:
    case RS_CCW_STENCILFUNC:
    case RS_STENCILFAIL:
    case RS_STENCILZFAIL:
    case RS_STENCILPASS:
    case RS_CCW_STENCILFAIL:
    case RS_CCW_STENCILZFAIL:
    case RS_CCW_STENCILPASS:
        // Comparison functions and stencil operations have eight values each, numbered from 1 in
        // Direct3D: ALWAYS goes from 7 to 8 and KEEP from 0 to 1.
        return Shift(uiValue, 8, 1, uiD3DValue);
    case RS_FOGTABLEMODE:
    case RS_FOGVERTEXMODE:
        return Shift(uiValue, 4, 0, uiD3DValue);
    case RS_VERTEXBLEND:
        // Handled before the range check, which would refuse both; 0 to 3 weights need no change.
        if (uiValue == 4 || uiValue == 5)
        {
            uiD3DValue = uiValue == 4 ? 255 : 256;
            return true;
        }
        return Shift(uiValue, 4, 0, uiD3DValue);
    case RS_PATCHEDGESTYLE:
    case RS_DEBUGMONITORTOKEN:
        return Shift(uiValue, 2, 0, uiD3DValue);
    case RS_BLENDOP:
    case RS_BLENDOPALPHA:
        // A deprecated blend operation carries a marker far above 4 and so fails here.
        return Shift(uiValue, 5, 1, uiD3DValue);
    case RS_POSITIONDEGREE:
    case RS_NORMALDEGREE:
        // Engine and Direct3D numbers agree: linear 1, quadratic 2, cubic 3, quintic 5. There is
        // no degree 4, so a plain range check would not do.
        if (uiValue == 1 || uiValue == 2 || uiValue == 3 || uiValue == 5)
        {
            uiD3DValue = uiValue;
            return true;
        }
        return false;
    case RS_TESSELLATIONMODE:
        // The mode has value names for the text parser but no conversion, so every value is
        // refused.
        return false;
    default:
        // Other states take plain numbers, such as flags, masks, colours or reference values,
        // which pass through without a check.
        uiD3DValue = uiValue;
        return true;
    }
}
