// The shader code container: tokens, comment blocks and the serialised program.
#include "D3D9ShaderCode.h"

#include <cstring>

namespace detail
{
namespace
{
constexpr uint32_t kContainerMagic = 0x43535654; // "TVSC"
constexpr uint32_t kContainerFormat = 1;
// A comment token has this opcode in its low 16 bits, the number of dwords that follow in bits 16
// to 30, and bit 31 clear.
constexpr DWORD kCommentOpcode = 0xFFFE;
constexpr DWORD kEndToken = 0x0000FFFF;
// The largest count those 15 bits can hold.
constexpr uint32_t kMaxCommentDwords = 0x7FFF;

// Appends fields without alignment: integers as four bytes in the machine's own order, strings as
// a length followed by their characters without a terminator.
class Writer
{
public:
    void U32(uint32_t ui)
    {
        uint8_t auc[4];
        std::memcpy(auc, &ui, 4);
        m_kBytes.insert(m_kBytes.end(), auc, auc + 4);
    }
    void Str(const std::string& k)
    {
        U32(static_cast<uint32_t>(k.size()));
        m_kBytes.insert(m_kBytes.end(), k.begin(), k.end());
    }
    std::vector<uint8_t>& Bytes() { return m_kBytes; }

private:
    std::vector<uint8_t> m_kBytes;
};

// Reads back what Writer wrote. It keeps a reference, so the byte vector must outlive it and must
// not be resized meanwhile. m_stPos never passes the end, which keeps the size subtractions from
// wrapping; a read that does not fit returns false.
class Reader
{
public:
    explicit Reader(const std::vector<uint8_t>& kBytes) : m_kBytes(kBytes) {}
    bool U32(uint32_t& ui)
    {
        if (m_kBytes.size() - m_stPos < 4)
            return false;
        std::memcpy(&ui, m_kBytes.data() + m_stPos, 4);
        m_stPos += 4;
        return true;
    }
    bool Str(std::string& k)
    {
        uint32_t uiLength = 0;
        if (!U32(uiLength) || m_kBytes.size() - m_stPos < uiLength)
            return false;
        k.assign(reinterpret_cast<const char*>(m_kBytes.data() + m_stPos), uiLength);
        m_stPos += uiLength;
        return true;
    }

private:
    const std::vector<uint8_t>& m_kBytes;
    size_t m_stPos = 0;
};

// The high word tells a vertex shader (0xFFFE) from a pixel shader (0xFFFF); the version number in
// the low word is not checked, so 0xFFFE0300 and 0xFFFF0200 both pass.
bool ValidVersion(DWORD uiVersion)
{
    DWORD uiKind = uiVersion & 0xFFFF0000;
    return uiKind == 0xFFFE0000 || uiKind == 0xFFFF0000;
}
} // namespace

// Writes the program as a token stream shaped like a Direct3D shader: version, comment blocks, end
// token. The field order here is the format, so ParseD3D9ShaderCode must change with it.
std::vector<DWORD> SerializeD3D9ShaderCode(const D3D9ShaderCode& kCode)
{
    Writer kW;
    kW.U32(kContainerMagic);
    kW.U32(kContainerFormat);
    kW.Str(kCode.kProfile);
    kW.Str(kCode.kGLSL);
    kW.U32(static_cast<uint32_t>(kCode.kConstants.size()));
    for (const D3D9ShaderConstant& kC : kCode.kConstants)
    {
        kW.Str(kC.kName);
        for (uint32_t ui : {kC.uiRegisterSet, kC.uiRegisterIndex, kC.uiRegisterCount, kC.uiClass, kC.uiType, kC.uiRows,
                            kC.uiColumns, kC.uiElements, kC.uiBytes})
            kW.U32(ui);
    }
    kW.U32(static_cast<uint32_t>(kCode.kInputs.size()));
    for (const D3D9ShaderSemantic& kS : kCode.kInputs)
    {
        kW.U32(kS.uiUsage);
        kW.U32(kS.uiUsageIndex);
    }
    std::vector<uint8_t>& kBytes = kW.Bytes();
    // The payload's length in bytes leads it, so padding to whole tokens is not read back.
    uint32_t uiPayload = static_cast<uint32_t>(kBytes.size());
    // Rounds up to whole tokens after the true length was taken: 10 bytes become 12, or three
    // tokens, while uiPayload stays 10. kBytes refers to the writer's own buffer.
    kBytes.resize((kBytes.size() + 3) & ~size_t(3));
    size_t stDwords = kBytes.size() / 4;

    std::vector<DWORD> kTokens;
    kTokens.reserve(stDwords + stDwords / kMaxCommentDwords + 4);
    kTokens.push_back(kCode.uiVersion);
    // The first comment block holds the payload's length; further blocks continue the bytes.
    kTokens.push_back(kCommentOpcode | (1u << 16));
    kTokens.push_back(uiPayload);
    // A comment block cannot hold more than 32767 dwords, so 40000 of them are split into blocks
    // of 32767 and 7233.
    for (size_t stFirst = 0; stFirst < stDwords; stFirst += kMaxCommentDwords)
    {
        size_t stCount = std::min<size_t>(kMaxCommentDwords, stDwords - stFirst);
        kTokens.push_back(kCommentOpcode | static_cast<DWORD>(stCount << 16));
        for (size_t st = 0; st < stCount; ++st)
        {
            DWORD ui;
            std::memcpy(&ui, kBytes.data() + (stFirst + st) * 4, 4);
            kTokens.push_back(ui);
        }
    }
    kTokens.push_back(kEndToken);
    return kTokens;
}

// Looks at the first two tokens only, so the caller must have both readable. The magic number
// inside the payload is left to ParseD3D9ShaderCode.
bool IsD3D9ShaderCode(const DWORD* puiCode)
{
    return puiCode && ValidVersion(puiCode[0]) && puiCode[1] == (kCommentOpcode | (1u << 16));
}

// Works out the whole stream's size from its header, or returns 0 if it is no container or exceeds
// a limit. A 10-byte payload needs 3 dwords in 1 block, so (3 + 1 + 3 + 1) * 4 = 32 bytes.
size_t D3D9ShaderCodeBytes(const DWORD* puiCode, size_t stMaxBytes)
{
    // The size test comes first because the header tokens are read right after it.
    if (stMaxBytes < 3 * sizeof(DWORD) || !IsD3D9ShaderCode(puiCode))
        return 0;
    const size_t stDwords = (size_t(puiCode[2]) + 3) / 4;
    const size_t stBlocks = (stDwords + kMaxCommentDwords - 1) / kMaxCommentDwords;
    const size_t stBytes = (3 + stBlocks + stDwords + 1) * sizeof(DWORD);
    return stBytes <= stMaxBytes && stBytes <= kD3D9ShaderCodeMaxBytes ? stBytes : 0;
}

// Unpacks the blocks into one byte buffer, then reads the fields in the order they were written.
// kOut and pstBytes are written only on success, so a failed parse leaves the caller's values
// alone.
bool ParseD3D9ShaderCode(const DWORD* puiCode, size_t stMaxBytes, D3D9ShaderCode& kOut, size_t* pstBytes)
{
    // The length the header declares bounds every read: no token past it is looked at.
    const size_t stTotal = D3D9ShaderCodeBytes(puiCode, stMaxBytes);
    if (stTotal == 0)
        return false;
    // Index of the end token: 7 for a 32-byte stream.
    const size_t stEnd = stTotal / sizeof(DWORD) - 1;
    uint32_t uiPayload = puiCode[2];
    std::vector<uint8_t> kBytes;
    kBytes.reserve(uiPayload + 3);
    // Skips the version, the first comment token and the payload length.
    size_t st = 3;
    while (st < stEnd)
    {
        // Blocks are as the writer lays them out: full blocks, then the rest of the payload.
        const DWORD uiToken = puiCode[st];
        // Dwords between this block's token and the end token. In the 32-byte stream st is 3, so 3
        // remain; the block takes them all and st lands on 7.
        const size_t stLeft = stEnd - st - 1;
        const size_t stCount = (uiToken >> 16) & 0x7FFF;
        if ((uiToken & 0xFFFF) != kCommentOpcode || (uiToken >> 31) != 0 || stCount == 0 || stCount > stLeft)
            return false;
        const auto* pucData = reinterpret_cast<const uint8_t*>(puiCode + st + 1);
        kBytes.insert(kBytes.end(), pucData, pucData + stCount * 4);
        st += 1 + stCount;
    }
    if (st != stEnd || puiCode[stEnd] != kEndToken)
        return false;
    if (uiPayload > kBytes.size())
        return false;
    // Drops the padding, so the reader's limit is the exact payload.
    kBytes.resize(uiPayload);

    Reader kR(kBytes);
    uint32_t uiMagic = 0, uiFormat = 0, uiCount = 0;
    if (!kR.U32(uiMagic) || uiMagic != kContainerMagic || !kR.U32(uiFormat) || uiFormat != kContainerFormat)
        return false;
    D3D9ShaderCode kCode;
    kCode.uiVersion = puiCode[0];
    // Every entry takes more than one byte, so a count above the payload size cannot be genuine.
    // Testing it before the resize keeps a damaged count from causing a huge allocation.
    if (!kR.Str(kCode.kProfile) || !kR.Str(kCode.kGLSL) || !kR.U32(uiCount) || uiCount > kBytes.size())
        return false;
    kCode.kConstants.resize(uiCount);
    for (D3D9ShaderConstant& kC : kCode.kConstants)
    {
        if (!kR.Str(kC.kName))
            return false;
        for (uint32_t* pui : {&kC.uiRegisterSet, &kC.uiRegisterIndex, &kC.uiRegisterCount, &kC.uiClass, &kC.uiType,
                              &kC.uiRows, &kC.uiColumns, &kC.uiElements, &kC.uiBytes})
            if (!kR.U32(*pui))
                return false;
    }
    if (!kR.U32(uiCount) || uiCount > kBytes.size())
        return false;
    kCode.kInputs.resize(uiCount);
    for (D3D9ShaderSemantic& kS : kCode.kInputs)
        if (!kR.U32(kS.uiUsage) || !kR.U32(kS.uiUsageIndex))
            return false;
    kOut = std::move(kCode);
    if (pstBytes)
        *pstBytes = stTotal;
    return true;
}

// Builds the GLSL main() that calls the translated d3d_main() between the caller's prologue and
// epilogue, and adds the fixed steps around it: clip distances and position shift for vertex
// shaders, fog for pixel shaders below 3.0 that have a colour output.
std::string D3D9ProgramMain(bool bPixel, DWORD uiVersion, const std::string& kColorOut, const std::string& kFogOut,
                            const std::string& kPrologue, const std::string& kEpilogue)
{
    const std::string kFogLocation = std::to_string(kD3D9FogVaryingLocation);
    std::string kText;
    if (!bPixel)
    {
        if (kFogOut.empty())
            kText += "\nlayout(location = " + kFogLocation + ") out float d3d_OutFog;\n";
        kText += "\nuniform vec4 d3d_PositionFix;\nuniform vec4 d3d_ClipPlanes[6]; // clip space\n\nvoid main()\n{\n" +
                 kPrologue;
        // Set before d3d_main() runs; a factor of 1 means no fog in the pixel stage's mix.
        if (kFogOut.empty())
            kText += "    d3d_OutFog = 1.0;\n";
        kText += "    d3d_main();\n" + kEpilogue;
        // Clip distances use the position before the shift below, because the planes are given in
        // unshifted clip space.
        for (int i = 0; i < 6; ++i)
            kText += "    gl_ClipDistance[" + std::to_string(i) + "] = dot(gl_Position, d3d_ClipPlanes[" +
                     std::to_string(i) + "]);\n";
        // Multiplying by w cancels the perspective divide: a fix of 0.5 at w = 4 adds 2, which is
        // 0.5 again after the division.
        kText += "    gl_Position.xy += d3d_PositionFix.xy * gl_Position.w;\n}\n";
    }
    else if ((uiVersion & 0xFFFF) < 0x0300 && !kColorOut.empty())
    {
        // gl_FragCoord.w holds 1/w, so its inverse is the clip-space w used as depth. With linear
        // fog from 10 to 50, depth 30 gives (50 - 30) / 40 = 0.5, an even mix. The max() avoids
        // dividing by zero when start equals end, and alpha is left alone.
        kText += "\nlayout(location = " + kFogLocation +
                 ") in float d3d_InFog;\n"
                 "uniform vec4 d3d_FogColor;\n"
                 "uniform vec4 d3d_FogParams; // mode (0 off, 1 vertex, 2 exp, 3 exp2, 4 linear), start, end, "
                 "density\n\n"
                 "void main()\n{\n" +
                 kPrologue + "    d3d_main();\n" + kEpilogue +
                 "    if (d3d_FogParams.x != 0.0)\n    {\n"
                 "        float fDepth = 1.0 / gl_FragCoord.w;\n"
                 "        float fFog = d3d_InFog;\n"
                 "        if (d3d_FogParams.x == 2.0)\n            fFog = exp(-d3d_FogParams.w * fDepth);\n"
                 "        else if (d3d_FogParams.x == 3.0)\n"
                 "            fFog = exp(-(d3d_FogParams.w * fDepth) * (d3d_FogParams.w * fDepth));\n"
                 "        else if (d3d_FogParams.x == 4.0)\n"
                 "            fFog = (d3d_FogParams.z - fDepth) / max(d3d_FogParams.z - d3d_FogParams.y, 1e-6);\n"
                 "        " +
                 kColorOut + ".rgb = mix(d3d_FogColor.rgb, " + kColorOut + ".rgb, clamp(fFog, 0.0, 1.0));\n    }\n}\n";
    }
    else
        kText += "\nvoid main()\n{\n" + kPrologue + "    d3d_main();\n" + kEpilogue + "}\n";
    return kText;
}

// Maps a vertex element to one of 16 attribute slots, or -1 if it has none. TEXCOORD3 becomes 9
// and COLOR1 becomes 5. Both position usages share slot 0.
int D3D9AttributeLocation(uint32_t uiUsage, uint32_t uiUsageIndex)
{
    switch (uiUsage)
    {
    case D3DDECLUSAGE_POSITION:
    case D3DDECLUSAGE_POSITIONT:
        return uiUsageIndex == 0 ? 0 : -1;
    case D3DDECLUSAGE_BLENDWEIGHT:
        return uiUsageIndex == 0 ? 1 : -1;
    case D3DDECLUSAGE_BLENDINDICES:
        return uiUsageIndex == 0 ? 2 : -1;
    case D3DDECLUSAGE_NORMAL:
        return uiUsageIndex == 0 ? 3 : -1;
    case D3DDECLUSAGE_COLOR:
        return uiUsageIndex < 2 ? 4 + static_cast<int>(uiUsageIndex) : -1;
    case D3DDECLUSAGE_TEXCOORD:
        return uiUsageIndex < 8 ? 6 + static_cast<int>(uiUsageIndex) : -1;
    case D3DDECLUSAGE_TANGENT:
        return uiUsageIndex == 0 ? 14 : -1;
    case D3DDECLUSAGE_BINORMAL:
        return uiUsageIndex == 0 ? 15 : -1;
    default:
        return -1;
    }
}

// Maps a value passed between shader stages to its location, or -1. TEXCOORD5 stays 5 and COLOR1
// becomes 17; the fog constant must stay clear of the numbers used here, as the main() text
// declares it too.
int D3D9VaryingLocation(uint32_t uiUsage, uint32_t uiUsageIndex)
{
    switch (uiUsage)
    {
    case D3DDECLUSAGE_TEXCOORD:
        return uiUsageIndex < 16 ? static_cast<int>(uiUsageIndex) : -1;
    case D3DDECLUSAGE_COLOR:
        return uiUsageIndex < 2 ? 16 + static_cast<int>(uiUsageIndex) : -1;
    case D3DDECLUSAGE_FOG:
        return uiUsageIndex == 0 ? kD3D9FogVaryingLocation : -1;
    case D3DDECLUSAGE_NORMAL:
        return uiUsageIndex == 0 ? 19 : -1;
    case D3DDECLUSAGE_TANGENT:
        return uiUsageIndex == 0 ? 20 : -1;
    case D3DDECLUSAGE_BINORMAL:
        return uiUsageIndex == 0 ? 21 : -1;
    default:
        return -1;
    }
}
} // namespace detail
