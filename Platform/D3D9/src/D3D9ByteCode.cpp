// Byte code checks: the token walk and the constant table comment.
#include "D3D9ByteCode.h"

#include <algorithm>
#include <cstring>

namespace detail
{
namespace
{
constexpr DWORD kByteCodeComment = 0xFFFE;
constexpr DWORD kByteCodeEnd = 0x0000FFFF;
constexpr DWORD kByteCodePhase = 0xFFFD;
constexpr DWORD kByteCodeCtab = 0x42415443; // "CTAB"

// Opcodes whose operands are not all register tokens.
constexpr DWORD kOpDcl = 0x1F;
constexpr DWORD kOpDefB = 0x2F;
constexpr DWORD kOpDefI = 0x30;
constexpr DWORD kOpDef = 0x51;
constexpr DWORD kLastOpcode = 0x60; // breakp, the highest Direct3D 9 opcode

// The operand counts (bit n: n operands, relative-address tokens not counted) each opcode may have, by opcode.
constexpr uint8_t B(int i)
{
    return static_cast<uint8_t>(1u << i);
}
constexpr uint8_t kOperandCounts[kLastOpcode + 1] = {
    B(0),        B(2), B(3), B(3), B(4),        B(3), B(2),
    B(2),        B(3), B(3), // nop mov add sub mad mul rcp rsq dp3 dp4
    B(3),        B(3), B(3), B(3), B(2),        B(2), B(2),
    B(3),        B(4), B(2), // min max slt sge exp log lit dst lrp frc
    B(3),        B(3), B(3), B(3), B(3),        B(1), B(2),
    B(2),        B(0), B(0), // m4x4 m4x3 m3x4 m3x3 m3x2 call callnz loop ret endloop
    B(1),        B(2), B(3), B(3), B(4),        B(2), B(2),
    B(2) | B(4), B(1), B(0), // label dcl pow crs sgn abs nrm sincos rep endrep
    B(1),        B(2), B(0), B(0), B(0),        B(2), B(2),
    B(2),        B(5), 0, // if ifc else endif break breakc mova defb defi
    0,           0,    0,    0,    0,           0,    0,
    0,           0,    0, // (unused)
    0,           0,    0,    0,    B(1) | B(2), B(1), B(1) | B(2) | B(3),
    B(2),        B(2), B(2), // texcoord texkill tex texbem texbeml texreg2ar
    B(2),        B(2), B(2), B(2), B(2),        B(2), B(3),
    B(2),        B(2), B(2), // texreg2gb texm3x2pad/tex texm3x3pad/tex/diff/spec/vspec expp logp
    B(4),        B(5), B(2), B(2), B(2),        B(2), B(2),
    B(1),        B(4), B(3), // cnd def texreg2rgb texdp3tex texm3x2depth texdp3 texm3x3 texdepth cmp bem
    B(4),        B(2), B(2), B(5), B(3),        B(3), B(1), // dp2add dsx dsy texldd setp texldl breakp
};

bool WalkFail(std::string* pkError, const char* pcWhat, size_t stToken)
{
    if (pkError)
        *pkError = std::string(pcWhat) + " at token " + std::to_string(stToken);
    return false;
}

// The number of registers a register type has in a vertex or a pixel program (0: the type is not allowed).
uint32_t RegisterLimit(uint32_t uiType, bool bPixel)
{
    switch (uiType)
    {
    case 0: // temporary
        return 32;
    case 1: // input
        return bPixel ? 10 : 16;
    case 2: // float constant
        return bPixel ? 224 : 256;
    case 3: // address (vertex) or texture (pixel)
        return bPixel ? 8 : 1;
    case 4: // rasteriser output (position, fog, point size)
        return bPixel ? 0 : 3;
    case 5: // colour output of a vertex program
        return bPixel ? 0 : 2;
    case 6: // texture-coordinate or general output
        return bPixel ? 0 : 12;
    case 7:  // integer constant
    case 14: // boolean constant
    case 10: // sampler
        return 16;
    case 8: // colour output of a pixel program
        return bPixel ? 4 : 0;
    case 9: // depth output
        return bPixel ? 1 : 0;
    case 15: // loop counter
    case 19: // predicate
        return 1;
    case 17: // position and face of a pixel
        return bPixel ? 2 : 0;
    case 18: // label
        return 2048;
    default: // the high constant banks and half-precision temporaries are not Direct3D 9 registers
        return 0;
    }
}

bool CheckRegister(DWORD uiToken, bool bPixel, std::string* pkError, size_t stToken)
{
    if ((uiToken & 0x80000000u) == 0)
        return WalkFail(pkError, "operand token without its marker bit", stToken);
    const uint32_t uiType = ((uiToken >> 28) & 7) | ((uiToken >> 8) & 0x18);
    const uint32_t uiNumber = uiToken & 0x7FF;
    if (uiNumber >= RegisterLimit(uiType, bPixel))
        return WalkFail(pkError, "register out of the profile's range", stToken);
    return true;
}

bool ValidVersion(DWORD uiVersion, bool& bPixel)
{
    const DWORD uiKind = uiVersion & 0xFFFF0000;
    if (uiKind != 0xFFFE0000 && uiKind != 0xFFFF0000)
        return false;
    bPixel = uiKind == 0xFFFF0000;
    const DWORD uiMajor = D3DSHADER_VERSION_MAJOR(uiVersion), uiMinor = D3DSHADER_VERSION_MINOR(uiVersion);
    switch (uiMajor)
    {
    case 1:
        return bPixel ? uiMinor <= 4 : uiMinor <= 1;
    case 2:
        return uiMinor <= 1;
    case 3:
        return uiMinor == 0;
    default:
        return false;
    }
}

uint16_t ReadU16(const uint8_t* puc)
{
    uint16_t us;
    std::memcpy(&us, puc, 2);
    return us;
}

uint32_t ReadU32(const uint8_t* puc)
{
    uint32_t ui;
    std::memcpy(&ui, puc, 4);
    return ui;
}
// Walks the code token by token, calling fnComment(first token, length) for each comment block; answers the
// length in bytes, or 0 with the reason in pkError.
template <class F> size_t Walk(const DWORD* puiCode, size_t stMaxBytes, std::string* pkError, F&& fnComment)
{
    const size_t stTokens = std::min(stMaxBytes, kD3D9ShaderCodeMaxBytes) / sizeof(DWORD);
    bool bPixel = false;
    if (!puiCode || stTokens < 2)
        return WalkFail(pkError, "code too short", 0), 0;
    if (!ValidVersion(puiCode[0], bPixel))
        return WalkFail(pkError, "unknown version token", 0), 0;
    const bool bLengths = D3DSHADER_VERSION_MAJOR(puiCode[0]) >= 2;
    size_t st = 1;
    while (st < stTokens)
    {
        const DWORD uiToken = puiCode[st];
        if (uiToken == kByteCodeEnd)
            return (st + 1) * sizeof(DWORD);
        const DWORD uiOpcode = uiToken & 0xFFFF;
        if (uiOpcode == kByteCodeComment)
        {
            const size_t stLength = (uiToken >> 16) & 0x7FFF;
            if ((uiToken & 0x80000000u) || stLength >= stTokens - st)
                return WalkFail(pkError, "comment runs past the end", st), 0;
            fnComment(st + 1, stLength);
            st += 1 + stLength;
            continue;
        }
        if ((uiToken & 0x80000000u) || (uiOpcode > kLastOpcode && uiOpcode != kByteCodePhase))
            return WalkFail(pkError, "unknown instruction", st), 0;
        // The operands: the length field from shader model 2, the marked tokens that follow before that.
        const bool bDefinition = uiOpcode == kOpDef || uiOpcode == kOpDefI || uiOpcode == kOpDefB;
        size_t stLength = 0;
        if (uiOpcode == kOpDef || uiOpcode == kOpDefI)
            stLength = 5;
        else if (uiOpcode == kOpDefB)
            stLength = 2;
        else if (bLengths)
            stLength = (uiToken >> 24) & 0xF;
        else
            while (st + 1 + stLength < stTokens && (puiCode[st + 1 + stLength] & 0x80000000u))
                ++stLength;
        if (bLengths && ((uiToken >> 24) & 0xF) != stLength)
            return WalkFail(pkError, "instruction length does not fit its opcode", st), 0;
        if (stLength >= stTokens - st)
            return WalkFail(pkError, "instruction runs past the end", st), 0;
        // Literal operands of the definitions and the usage token of a declaration are not registers.
        size_t stFirst = 1, stRegisters = stLength;
        if (bDefinition)
            stRegisters = 1;
        else if (uiOpcode == kOpDcl)
            stFirst = 2, stRegisters = stLength >= 1 ? stLength - 1 : 0;
        size_t stOperands = 0;
        for (size_t stOperand = st + stFirst; stOperand < st + stFirst + stRegisters; ++stOperand, ++stOperands)
        {
            if (!CheckRegister(puiCode[stOperand], bPixel, pkError, stOperand))
                return 0;
            // From shader model 2 a relatively addressed operand is followed by its address register's token.
            if (bLengths && !bDefinition && uiOpcode != kOpDcl && (puiCode[stOperand] & (1u << 13)))
            {
                if (++stOperand >= st + stFirst + stRegisters)
                    return WalkFail(pkError, "relative address token missing", st), 0;
                if (!CheckRegister(puiCode[stOperand], bPixel, pkError, stOperand))
                    return 0;
            }
        }
        if (bDefinition || uiOpcode == kOpDcl)
            stOperands = stLength;
        if (uiOpcode != kByteCodePhase && !(kOperandCounts[uiOpcode] & (1u << std::min<size_t>(stOperands, 7))))
            return WalkFail(pkError, "wrong operand count for the instruction", st), 0;
        st += 1 + stLength;
    }
    return WalkFail(pkError, "no end token", st), 0;
}
} // namespace

size_t D3D9ByteCodeBytes(const DWORD* puiCode, size_t stMaxBytes, std::string* pkError)
{
    return Walk(puiCode, stMaxBytes, pkError, [](size_t, size_t) {});
}

bool ReadD3D9ConstantTable(const DWORD* puiCode, size_t stBytes, std::vector<D3D9ShaderConstant>& kOut)
{
    size_t stTable = 0, stTableLength = 0;
    Walk(puiCode, stBytes, nullptr,
         [&](size_t stFirst, size_t stLength)
         {
             if (!stTable && stLength > 0 && puiCode[stFirst] == kByteCodeCtab)
                 stTable = stFirst, stTableLength = stLength;
         });
    if (!stTable)
        return false;
    // Offsets in the table count from the first byte after the tag.
    const auto* puc = reinterpret_cast<const uint8_t*>(puiCode + stTable + 1);
    const size_t stSize = (stTableLength - 1) * sizeof(DWORD);
    if (stSize < 28 || ReadU32(puc) < 28)
        return false;
    const uint32_t uiCount = ReadU32(puc + 12), uiInfo = ReadU32(puc + 16);
    if (uiInfo > stSize || uiCount > (stSize - uiInfo) / 20)
        return false;
    auto Name = [&](uint32_t uiOffset, std::string& kName)
    {
        if (uiOffset >= stSize)
            return false;
        const void* pvEnd = std::memchr(puc + uiOffset, 0, stSize - uiOffset);
        if (!pvEnd)
            return false;
        kName.assign(reinterpret_cast<const char*>(puc + uiOffset), static_cast<const char*>(pvEnd));
        return true;
    };
    std::vector<D3D9ShaderConstant> kConstants(uiCount);
    for (uint32_t ui = 0; ui < uiCount; ++ui)
    {
        const uint8_t* pucInfo = puc + uiInfo + ui * 20;
        D3D9ShaderConstant& kC = kConstants[ui];
        kC.uiRegisterSet = ReadU16(pucInfo + 4);
        kC.uiRegisterIndex = ReadU16(pucInfo + 6);
        kC.uiRegisterCount = ReadU16(pucInfo + 8);
        const uint32_t uiType = ReadU32(pucInfo + 12);
        if (!Name(ReadU32(pucInfo), kC.kName) || kC.uiRegisterSet > kD3D9RegisterSampler || uiType > stSize ||
            stSize - uiType < 16)
            return false;
        kC.uiClass = ReadU16(puc + uiType);
        kC.uiType = ReadU16(puc + uiType + 2);
        kC.uiRows = ReadU16(puc + uiType + 4);
        kC.uiColumns = ReadU16(puc + uiType + 6);
        kC.uiElements = ReadU16(puc + uiType + 8);
        if (kC.uiElements == 1)
            kC.uiElements = 0; // one element is no array, as our HLSL tables say
        kC.uiBytes = kC.uiRows * kC.uiColumns * std::max<uint32_t>(kC.uiElements, 1) * 4;
    }
    kOut = std::move(kConstants);
    return true;
}
} // namespace detail
