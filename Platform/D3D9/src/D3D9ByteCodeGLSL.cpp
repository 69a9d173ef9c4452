// Byte code to a program: MojoShader's parser writes GLSL of the code in its compatibility-profile dialect, which
// is then bound to the layer's conventions (its main renamed d3d_main for D3D9ProgramMain) (D3D9ShaderCode.h) line by
// line: the register files come from the stage's uniform block, inputs and varyings sit at the locations of their
// semantics, samplers are bound to the units of their registers, and the bump-environment matrices of texbem and its
// relatives are uniforms the device fills from the stages. The parser sees the code with a constant table of our own
// that declares the float registers as one array, so relative addressing indexes registers directly and needs no table
// of the program's own.
#include <array>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "D3D9ByteCode.h"
#include "mojoshader.h"

namespace detail
{
namespace
{
constexpr DWORD kParserComment = 0xFFFE;
constexpr DWORD kParserCtab = 0x42415443; // "CTAB"

// A constant table comment declaring the float registers c0..c(uiCount-1) as one array.
std::vector<DWORD> RegisterArrayTable(DWORD uiVersion, uint16_t usCount)
{
    std::vector<uint8_t> kBytes;
    // Values are written low byte first, one byte at a time, so the offsets in the table follow
    // from the calls below and not from how the compiler lays out a struct.
    auto U32 = [&](uint32_t ui)
    {
        for (int i = 0; i < 4; ++i)
            kBytes.push_back(static_cast<uint8_t>(ui >> (8 * i)));
    };
    auto U16 = [&](uint16_t us)
    {
        kBytes.push_back(static_cast<uint8_t>(us));
        kBytes.push_back(static_cast<uint8_t>(us >> 8));
    };
    // The offsets are fixed by the sizes of the parts: seven 32-bit header fields end at 28, the
    // 20-byte constant entry ends at 48, and the 16-byte type entry ends at 64, where the name
    // starts. A field added to one part moves the offsets of those behind it.
    U32(28), U32(0), U32(uiVersion), U32(1), U32(28), U32(0), U32(0);                 // header: one constant at 28
    U32(64), U16(kD3D9RegisterFloat4), U16(0), U16(usCount), U16(0), U32(48), U32(0); // the constant
    U16(1), U16(3), U16(1), U16(4), U16(usCount), U16(0), U32(0);                     // float4 vector array
    for (char c : std::string("d3d_c"))
        kBytes.push_back(static_cast<uint8_t>(c));
    // Adding 4 before rounding down leaves at least one zero byte to end the name, even when the
    // size is already a multiple of four. Here 64 + 5 = 69 bytes become 72.
    kBytes.resize((kBytes.size() + 4) & ~size_t(3), 0);
    std::vector<DWORD> kTokens;
    // The comment length counts the tag as well as the table. With 72 bytes that is 72 / 4 + 1 =
    // 19 tokens, stored from bit 16 up.
    kTokens.push_back(kParserComment | static_cast<DWORD>((kBytes.size() / 4 + 1) << 16));
    kTokens.push_back(kParserCtab);
    for (size_t st = 0; st < kBytes.size(); st += 4)
    {
        DWORD ui;
        std::memcpy(&ui, kBytes.data() + st, 4);
        kTokens.push_back(ui);
    }
    return kTokens;
}

// These opcodes each take a destination and a source register, so one can replace another in the
// token stream without touching the operands that follow.
constexpr DWORD kTexBem = 0x43, kTexReg2AR = 0x45, kTexReg2GB = 0x46;

// The code as the parser sees it: the program's own constant tables dropped, ours after the version token.
// The texture registers that texreg2ar and texreg2gb write, with the swizzle of the source texel they look up
// at; the parser's GLSL profile has no such operations, so they reach it as texbem and their lines are rewritten.
using DependentReads = std::array<const char*, 16>;

// Copies the code one instruction at a time, using the same length rules as the walk behind
// D3D9ByteCodeBytes. It relies on that walk having accepted the code at exactly this length,
// because operands are read and copied here without bounds tests of their own.
std::vector<DWORD> ParserInput(const DWORD* puiCode, size_t stTokens, bool bPixel, DependentReads& kDependent)
{
    // A null entry means that the register is not written by a dependent read. DependentRead uses
    // this to leave genuine texbem lines alone.
    kDependent.fill(nullptr);
    std::vector<DWORD> kTokens;
    kTokens.reserve(stTokens + 16);
    kTokens.push_back(puiCode[0]);
    // The array covers the whole float register file of the stage, 224 registers for a pixel and
    // 256 for a vertex program. These are the limits RegisterLimit checks operands against.
    std::vector<DWORD> kTable = RegisterArrayTable(puiCode[0], bPixel ? 224 : 256);
    kTokens.insert(kTokens.end(), kTable.begin(), kTable.end());
    const bool bLengths = D3DSHADER_VERSION_MAJOR(puiCode[0]) >= 2;
    size_t st = 1;
    while (st < stTokens)
    {
        const DWORD uiToken = puiCode[st];
        size_t stLength = 0;
        if ((uiToken & 0xFFFF) == kParserComment)
        {
            stLength = (uiToken >> 16) & 0x7FFF;
            // The length test comes first because an empty comment has no tag: the token after it
            // is already the next instruction. Comments other than constant tables are copied like
            // instructions.
            if (stLength > 0 && puiCode[st + 1] == kParserCtab)
            {
                st += 1 + stLength;
                continue;
            }
        }
        else if (uiToken == 0x0000FFFF)
            stLength = 0;
        else if ((uiToken & 0xFFFF) == 0x51 || (uiToken & 0xFFFF) == 0x30)
            stLength = 5;
        else if ((uiToken & 0xFFFF) == 0x2F)
            stLength = 2;
        else if (bLengths)
            stLength = (uiToken >> 24) & 0xF;
        else
            while (st + 1 + stLength < stTokens && (puiCode[st + 1 + stLength] & 0x80000000u))
                ++stLength;
        kTokens.insert(kTokens.end(), puiCode + st, puiCode + st + 1 + stLength);
        const DWORD uiOpcode = uiToken & 0xFFFF;
        if (bPixel && (uiOpcode == kTexReg2AR || uiOpcode == kTexReg2GB) && stLength >= 1)
        {
            // The first operand is the destination. Its register number is also the sampler number
            // in the GLSL line the parser writes, and DependentRead looks the swizzle up by that
            // number.
            const DWORD uiRegister = puiCode[st + 1] & 0x7FF;
            if (uiRegister < kDependent.size())
            {
                kDependent[uiRegister] = uiOpcode == kTexReg2AR ? "wx" : "yz";
                // The instruction was appended just above with its operands, so its first token
                // sits stLength places before the last one. Only the low 16 bits, the opcode, are
                // changed; the flags in the upper half stay. For two operands and 40 tokens in the
                // list, that is index 37.
                kTokens[kTokens.size() - 1 - stLength] = (uiToken & 0xFFFF0000u) | kTexBem;
            }
        }
        st += 1 + stLength;
    }
    return kTokens;
}

bool StartsWith(const std::string& k, const char* pc)
{
    return k.compare(0, std::strlen(pc), pc) == 0;
}

// The number that follows kPrefix at the start of kName ("vs_c12" with "vs_c" gives 12), -1 when none does.
int NumberAfter(const std::string& kName, const std::string& kPrefix)
{
    if (kName.size() <= kPrefix.size() || kName.compare(0, kPrefix.size(), kPrefix) != 0)
        return -1;
    // A name equal to the prefix has been refused above, so there is at least one character to
    // read. A character that is no digit refuses the name, so "ps_s1_texbem" does not pass for
    // sampler 1. The 4096 test stops long digit strings before the multiplication can overflow; it
    // is no exact upper limit, and callers check their own ranges.
    int iValue = 0;
    for (size_t st = kPrefix.size(); st < kName.size(); ++st)
    {
        if (kName[st] < '0' || kName[st] > '9' || iValue > 4096)
            return -1;
        iValue = iValue * 10 + (kName[st] - '0');
    }
    return iValue;
}

// Turns one parser result into the final GLSL text. Bind feeds the lines before main to Line and
// rewrites those of main itself, while declarations, prologue and output names gather in the
// members until the text is put together. Since they are never reset, a Binder serves for one
// translation. It holds references to the parse data and the dependent reads, so both must outlive
// it.
class Binder
{
public:
    Binder(const MOJOSHADER_parseData& kData, bool bPixel, const DependentReads& kDependent)
        : m_kData(kData), m_bPixel(bPixel), m_kDependent(kDependent)
    {
    }

    // kError must be empty on entry, since text in it after a replacement is taken as a failure.
    // kCode.uiVersion must already be set, because the generated main depends on it.
    bool Bind(D3D9ShaderCode& kCode, std::string& kError);

private:
    bool Line(const std::string& kLine, std::string& kOut, std::string& kError);
    // The variable that stands for a fixed-function varying (gl_TexCoord[n], gl_Color...), declared once.
    std::string Varying(const std::string& kBuiltIn, std::string& kError);
    std::string ReplaceBuiltIns(std::string kLine, std::string& kError);

    // A texbem line that stands for texreg2ar or texreg2gb, as that lookup; false when the line is no such line.
    bool DependentRead(const std::string& kLine, std::string& kOut) const;

    const MOJOSHADER_parseData& m_kData;
    bool m_bPixel;
    const DependentReads& m_kDependent;
    std::string m_kStage; // "vs_" or "ps_"
    std::string m_kBlock; // "d3d_vc" or "d3d_pc"
    // Collected while the lines are converted: declarations of varyings, assignments to run at the
    // start of main, and the names that hold the colour and fog results. Bind passes the last
    // three to D3D9ProgramMain.
    std::string m_kDeclarations, m_kPrologue, m_kColorOut, m_kFogOut;
    std::map<std::string, std::string> m_kVaryings; // fixed-function name -> our variable
    // Varying declarations already written, by their full text, so that a repeated line is not
    // declared twice.
    std::map<std::string, bool> m_kSeen;
};

std::string Binder::Varying(const std::string& kBuiltIn, std::string& kError)
{
    // A varying is declared on first use and its name reused afterwards, so a name used on many
    // lines gets one declaration.
    auto it = m_kVaryings.find(kBuiltIn);
    if (it != m_kVaryings.end())
        return it->second;
    int iLocation = -1;
    std::string kType = "vec4", kName;
    // The vertex and the pixel spelling lead to the same name and location, which is how the
    // output of one stage meets the input of the other. gl_FrontColor and gl_Color, for instance,
    // both become d3d_Color0 at the location of COLOR 0.
    if (kBuiltIn == "gl_FrontColor" || kBuiltIn == "gl_Color")
        iLocation = D3D9VaryingLocation(D3DDECLUSAGE_COLOR, 0), kName = "d3d_Color0";
    else if (kBuiltIn == "gl_FrontSecondaryColor" || kBuiltIn == "gl_SecondaryColor")
        iLocation = D3D9VaryingLocation(D3DDECLUSAGE_COLOR, 1), kName = "d3d_Color1";
    else if (kBuiltIn == "gl_FogFragCoord")
        iLocation = kD3D9FogVaryingLocation, kType = "float", kName = m_kFogOut = "d3d_Fog";
    else if (StartsWith(kBuiltIn, "gl_TexCoord["))
    {
        // The closing bracket is cut off before the number is read: "gl_TexCoord[3]" becomes
        // "gl_TexCoord[3", which gives 3 and the name d3d_TexCoord3. An index that is not a plain
        // number gives -1 and ends in the error below.
        int iIndex = NumberAfter(kBuiltIn.substr(0, kBuiltIn.size() - 1), "gl_TexCoord[");
        iLocation = iIndex >= 0 ? D3D9VaryingLocation(D3DDECLUSAGE_TEXCOORD, iIndex) : -1;
        kName = "d3d_TexCoord" + std::to_string(iIndex);
    }
    if (iLocation < 0)
    {
        kError = "'" + kBuiltIn + "': varying is not supported";
        return std::string();
    }
    m_kDeclarations += "layout(location = " + std::to_string(iLocation) + ") " + (m_bPixel ? "in " : "out ") + kType +
                       " " + kName + ";\n";
    m_kVaryings[kBuiltIn] = kName;
    return kName;
}

// Replaces the occurrences of each built-in in turn. On failure it sets kError and returns the
// line as far as it got, so callers must test kError and not the returned text.
std::string Binder::ReplaceBuiltIns(std::string kLine, std::string& kError)
{
    static const char* const s_apcBuiltIns[] = {
        "gl_FrontSecondaryColor", "gl_FrontColor", "gl_SecondaryColor", "gl_Color", "gl_FogFragCoord", "gl_TexCoord["};
    for (const char* pcBuiltIn : s_apcBuiltIns)
    {
        // The search starts again from the front after each replacement. It comes to an end
        // because the new names start with d3d_ and contain none of the names searched for.
        size_t stAt;
        while ((stAt = kLine.find(pcBuiltIn)) != std::string::npos)
        {
            size_t stEnd = stAt + std::strlen(pcBuiltIn);
            if (pcBuiltIn[std::strlen(pcBuiltIn) - 1] == '[')
            {
                stEnd = kLine.find(']', stAt);
                if (stEnd == std::string::npos)
                {
                    kError = "malformed texture-coordinate varying";
                    return kLine;
                }
                // The end is moved past the bracket so that the index is replaced together with
                // the name.
                ++stEnd;
            }
            std::string kName = Varying(kLine.substr(stAt, stEnd - stAt), kError);
            if (kName.empty())
                return kLine;
            kLine.replace(stAt, stEnd - stAt, kName);
        }
    }
    return kLine;
}

// Converts one line from before main. The tests run from the most specific to the most general,
// and a line that none of them claims is copied after its built-ins are replaced. True with
// nothing added to kOut means that the line was dropped on purpose.
bool Binder::Line(const std::string& kLine, std::string& kOut, std::string& kError)
{
    const std::string& kS = m_kStage;
    if (StartsWith(kLine, "#version"))
        return true;
    // vPos counts rows from the top, as the device's window coordinates already do.
    if (StartsWith(kLine, "uniform vec2 vposFlip;"))
        return kOut += "const vec2 vposFlip = vec2(1.0, 0.0);\n", true;
    // The register files: the parser's uniform arrays become the stage's uniform block.
    if (StartsWith(kLine, ("uniform vec4 " + kS + "uniforms_vec4[").c_str()))
    {
        // The parser's array name becomes an alias of the block's float member, so expressions
        // that index it, relative addressing included, work unchanged.
        kOut += "#define " + kS + "uniforms_vec4 " + m_kBlock + ".f\n";
        return true;
    }
    // The integer and boolean arrays can go because the defines of single registers, rewritten
    // below, point straight into the block.
    if (StartsWith(kLine, ("uniform ivec4 " + kS + "uniforms_ivec4[").c_str()) ||
        StartsWith(kLine, ("uniform bool " + kS + "uniforms_bool[").c_str()))
        return true;
    if (StartsWith(kLine, "#define "))
    {
        // The name starts after the eight characters of "#define " and ends at the next space; the
        // rest is the value. A define without a value leaves kValue empty.
        const size_t stSpace = kLine.find(' ', 8);
        const std::string kName = kLine.substr(8, stSpace == std::string::npos ? std::string::npos : stSpace - 8);
        const std::string kValue = stSpace == std::string::npos ? std::string() : kLine.substr(stSpace + 1);
        int iIndex;
        // The index comes from the register number in the name and the parser's own value is
        // discarded. In a vertex program, vs_c12 becomes d3d_vc.f[12] whatever element the parser
        // had assigned to it.
        if ((iIndex = NumberAfter(kName, kS + "c")) >= 0)
            return kOut += "#define " + kName + " " + m_kBlock + ".f[" + std::to_string(iIndex) + "]\n", true;
        if ((iIndex = NumberAfter(kName, kS + "i")) >= 0)
            return kOut += "#define " + kName + " " + m_kBlock + ".i[" + std::to_string(iIndex) + "]\n", true;
        // A boolean takes a whole uvec4 in the block, of which x is tested. The parentheses keep
        // the comparison together where the macro is used inside a larger expression.
        if ((iIndex = NumberAfter(kName, kS + "b")) >= 0)
            return kOut += "#define " + kName + " (" + m_kBlock + ".b[" + std::to_string(iIndex) + "].x != 0u)\n", true;
        // The bump-environment matrix and luminance of a sampler's stage.
        const size_t stBem = kName.find("_texbem");
        if (stBem != std::string::npos && (iIndex = NumberAfter(kName.substr(0, stBem), kS + "s")) >= 0)
        {
            // The search for "_texbem" also finds "_texbeml", so the full suffix decides between
            // the two. ps_s1_texbem becomes d3d_BumpMatrix[1] and ps_s1_texbeml becomes
            // d3d_BumpLuminance[1].
            const bool bLuminance = kName.compare(stBem, std::string::npos, "_texbeml") == 0;
            kOut += "#define " + kName + (bLuminance ? " d3d_BumpLuminance[" : " d3d_BumpMatrix[") +
                    std::to_string(iIndex) + "]\n";
            return true;
        }
        if (kName == kS + "oPts")
            return kOut += "#define " + kName + " gl_PointSize\n", true;
        if (kName == kS + "oC0" && m_bPixel)
            m_kColorOut = kValue;
        // Output defines can name a fixed-function varying as their value. Replacing it here also
        // declares the variable, so the macro expands to a name that exists.
        std::string kReplaced = ReplaceBuiltIns(kLine, kError);
        if (!kError.empty())
            return false;
        if (kValue == "gl_FogFragCoord")
            m_kFogOut = m_kVaryings["gl_FogFragCoord"];
        kOut += kReplaced + "\n";
        return true;
    }
    // Samplers on the units of their registers.
    for (const char* pcType : {"uniform sampler2D ", "uniform samplerCube ", "uniform sampler3D "})
    {
        if (!StartsWith(kLine, pcType))
            continue;
        std::string kName = kLine.substr(std::strlen(pcType));
        kName = kName.substr(0, kName.find(';'));
        int iIndex = NumberAfter(kName, kS + "s");
        if (iIndex < 0 || iIndex >= 16)
            return kError = "'" + kName + "': sampler without a register", false;
        kOut += "layout(binding = " + std::to_string(iIndex) + ") " + kLine + "\n";
        return true;
    }
    // Vertex inputs at the attributes of their semantics.
    if (StartsWith(kLine, "attribute "))
    {
        // The name is what lies between the last space and the semicolon. It is looked up in the
        // parser's attribute list, which holds the usage and index that the text does not show.
        std::string kName = kLine.substr(kLine.rfind(' ') + 1);
        kName = kName.substr(0, kName.find(';'));
        for (int i = 0; i < m_kData.attribute_count; ++i)
        {
            const MOJOSHADER_attribute& kA = m_kData.attributes[i];
            if (!kA.name || kName != kA.name)
                continue;
            int iLocation = kA.usage < 0 ? -1 : D3D9AttributeLocation(kA.usage, static_cast<uint32_t>(kA.index));
            if (iLocation < 0)
                return kError = "'" + kName + "': input semantic is not supported", false;
            // The ten characters of "attribute " are replaced by a location and "in"; the type and
            // name stay as the parser wrote them.
            kOut += "layout(location = " + std::to_string(iLocation) + ") in " + kLine.substr(10) + "\n";
            return true;
        }
        return kError = "'" + kName + "': input without a semantic", false;
    }
    // Varyings of shader model 3 ("io_<usage>_<index>"), at the locations of their semantics.
    if (StartsWith(kLine, "varying "))
    {
        if (m_kSeen[kLine])
            return true;
        m_kSeen[kLine] = true;
        const size_t stIo = kLine.find("io_");
        unsigned uiUsage = 0, uiIndex = 0;
        if (stIo == std::string::npos || std::sscanf(kLine.c_str() + stIo, "io_%u_%u", &uiUsage, &uiIndex) != 2)
            return kError = "unexpected varying", false;
        // Fog has a fixed location of its own, the same one Varying uses for gl_FogFragCoord. So a
        // shader model 3 stage and an older one agree on where fog is passed.
        int iLocation = uiUsage == D3DDECLUSAGE_FOG ? kD3D9FogVaryingLocation : D3D9VaryingLocation(uiUsage, uiIndex);
        if (iLocation < 0)
            return kError = "varying semantic " + std::to_string(uiUsage) + " is not supported", false;
        if (uiUsage == D3DDECLUSAGE_FOG && !m_bPixel)
        {
            std::string kName = kLine.substr(stIo);
            m_kFogOut = kName.substr(0, kName.find(';'));
        }
        kOut += "layout(location = " + std::to_string(iLocation) + ") " + (m_bPixel ? "in " : "out ") +
                kLine.substr(8) + "\n";
        return true;
    }
    std::string kReplaced = ReplaceBuiltIns(kLine, kError);
    if (!kError.empty())
        return false;
    // Globals initialised from inputs (ps_1_x texture registers, vPos, vFace) are set at the top of main.
    if (!StartsWith(kReplaced, "const ") && !StartsWith(kReplaced, "uniform ") && !StartsWith(kReplaced, "\t") &&
        kReplaced.find(" = ") != std::string::npos && kReplaced.back() == ';')
    {
        // The line is split at the equals sign. "vec4 ps_t0 = d3d_TexCoord0;" leaves "vec4 ps_t0;"
        // among the globals and adds "ps_t0 = d3d_TexCoord0;" to the prologue, in the order the
        // lines came.
        const size_t stEq = kReplaced.find(" = ");
        const std::string kDecl = kReplaced.substr(0, stEq);
        const std::string kVar = kDecl.substr(kDecl.rfind(' ') + 1);
        kOut += kDecl + ";\n";
        m_kPrologue += "    " + kVar + kReplaced.substr(stEq) + "\n";
        return true;
    }
    kOut += kReplaced + "\n";
    return true;
}

bool Binder::DependentRead(const std::string& kLine, std::string& kOut) const
{
    // "\tps_t1 = texture2D(ps_s1, vec2(ps_t1.x + (ps_s1_texbem.x * ps_t0.x) + ...));"
    const size_t stBem = kLine.find("_texbem.x * ");
    // The example line gives sampler ps_s1 and source ps_t0. If register 1 was recorded for
    // texreg2ar, the result is "\tps_t1 = texture2D(ps_s1, ps_t0.wx);", so alpha and red of the
    // source become the coordinates. The text must match the parser's output exactly: a different
    // spacing there would leave the texbem lookup in place.
    const size_t stCall = kLine.find(" = texture2D(");
    if (stBem == std::string::npos || stCall == std::string::npos)
        return false;
    const size_t stSampler = stCall + std::strlen(" = texture2D(");
    const size_t stComma = kLine.find(',', stSampler);
    if (stComma == std::string::npos)
        return false;
    const std::string kSampler = kLine.substr(stSampler, stComma - stSampler);
    const int iIndex = NumberAfter(kSampler, m_kStage + "s");
    if (iIndex < 0 || iIndex >= static_cast<int>(m_kDependent.size()) || !m_kDependent[iIndex])
        return false;
    const size_t stSource = stBem + std::strlen("_texbem.x * ");
    const size_t stSourceEnd = kLine.find(".x)", stSource);
    if (stSourceEnd == std::string::npos)
        return false;
    kOut = kLine.substr(0, stSampler) + kSampler + ", " + kLine.substr(stSource, stSourceEnd - stSource) + "." +
           m_kDependent[iIndex] + ");";
    return true;
}

bool Binder::Bind(D3D9ShaderCode& kCode, std::string& kError)
{
    m_kStage = m_bPixel ? "ps_" : "vs_";
    m_kBlock = m_bPixel ? "d3d_pc" : "d3d_vc";
    const std::string kSource(m_kData.output, static_cast<size_t>(m_kData.output_len));
    std::string kBody;
    bool bInMain = false;
    size_t stLine = 0;
    while (stLine < kSource.size())
    {
        size_t stEnd = kSource.find('\n', stLine);
        if (stEnd == std::string::npos)
            stEnd = kSource.size();
        std::string kLine = kSource.substr(stLine, stEnd - stLine);
        stLine = stEnd + 1;
        if (kLine == "void main()")
            bInMain = true, kLine = "void d3d_main()";
        // From main on the lines are statements, so they skip the declaration rules of Line and
        // get just the rewrites here.
        if (bInMain)
        {
            std::string kDependent;
            if (DependentRead(kLine, kDependent))
                kLine = kDependent;
            // The parser writes texbeml's luminance offset as the bump matrix's second entry
            // ("(t.z * s_texbeml.x) + s_texbem.y"): the offset is the luminance pair's second entry.
            const size_t stScale = kLine.find("_texbeml.x) + ");
            // The search starts at the luminance scale, so uses of the matrix's y entry earlier in
            // the line, which belong to the coordinate offset, are left as they are.
            const size_t stOffset =
                stScale == std::string::npos ? std::string::npos : kLine.find("_texbem.y)", stScale);
            if (stOffset != std::string::npos)
                kLine.replace(stOffset, std::strlen("_texbem.y)"), "_texbeml.y)");
            kLine = ReplaceBuiltIns(kLine, kError);
            if (!kError.empty())
                return false;
            kBody += kLine + "\n";
        }
        else if (!Line(kLine, kBody, kError))
            return false;
    }
    if (!bInMain)
        return kError = "translation has no main", false;
    // Both bump uniforms share this prefix, so one search of the finished body tells whether
    // either is needed.
    const bool bBump = kBody.find("d3d_Bump") != std::string::npos;
    std::string kText = "#version 450 compatibility\n";
    // The layout is the same for both stages, so the float array has 256 entries even for a pixel
    // program, which may address 224. Under std140 each entry takes 16 bytes: the integers start
    // at byte 4096, the booleans at 4352, and the block ends at 4608. Code that fills the buffer
    // must keep to these offsets.
    kText += std::string("layout(std140, binding = ") +
             std::to_string(m_bPixel ? kD3D9PixelBlockBinding : kD3D9VertexBlockBinding) + ") uniform " +
             (m_bPixel ? "d3d_PixelConstants" : "d3d_VertexConstants") +
             "\n{\n    vec4 f[256];\n    ivec4 i[16];\n"
             "    uvec4 b[16];\n} " +
             m_kBlock + ";\n";
    if (bBump)
        kText += "uniform vec4 d3d_BumpMatrix[16]; // 00, 01, 10, 11 of each stage\n"
                 "uniform vec4 d3d_BumpLuminance[16]; // scale, offset\n";
    // The declarations can be placed only now, since lines inside main may still have added
    // varyings, yet they must stand ahead of the body that uses them.
    kText += m_kDeclarations + kBody;
    kText += D3D9ProgramMain(m_bPixel, kCode.uiVersion, m_kColorOut, m_kFogOut, m_kPrologue);
    kCode.kGLSL = std::move(kText);
    return true;
}

std::string ProfileName(DWORD uiVersion)
{
    const bool bPixel = (uiVersion & 0xFFFF0000) == 0xFFFF0000;
    const DWORD uiMajor = D3DSHADER_VERSION_MAJOR(uiVersion), uiMinor = D3DSHADER_VERSION_MINOR(uiVersion);
    // Minor version 1 of shader model 2 is the extended profile and is written with an x. Other
    // versions use their numbers, so 0xFFFF0104 gives "ps_1_4".
    if (uiMajor == 2 && uiMinor == 1)
        return bPixel ? "ps_2_x" : "vs_2_x";
    return std::string(bPixel ? "ps_" : "vs_") + std::to_string(uiMajor) + "_" + std::to_string(uiMinor);
}

struct Cache
{
    // Guards both the entries and the hit count; take it before touching either.
    std::mutex kLock;
    // The key is the complete byte code, so two programs whose hashes collide are still told
    // apart.
    std::unordered_map<std::string, std::shared_ptr<const D3D9ShaderCode>> kEntries;
    size_t stHits = 0;
};

Cache& TheCache()
{
    static Cache s_kCache;
    return s_kCache;
}

constexpr size_t kMaxCacheEntries = 4096;

bool Translate(const DWORD* puiCode, size_t stBytes, D3D9ShaderCode& kOut, std::string& kError)
{
    const bool bPixel = (puiCode[0] & 0xFFFF0000) == 0xFFFF0000;
    // Filled by ParserInput and read by the Binder further down, so it has to live for the whole
    // function.
    DependentReads kDependent;
    std::vector<DWORD> kInput = ParserInput(puiCode, stBytes / sizeof(DWORD), bPixel, kDependent);
    const MOJOSHADER_parseData* pkData = MOJOSHADER_parse(
        MOJOSHADER_PROFILE_GLSL, "main", reinterpret_cast<const unsigned char*>(kInput.data()),
        static_cast<unsigned>(kInput.size() * sizeof(DWORD)), nullptr, 0, nullptr, 0, nullptr, nullptr, nullptr);
    if (!pkData)
        return kError = "out of memory", false;
    // Releases the parse data on each way out. It is declared before the Binder and therefore
    // destroyed after it, and error texts are copied into kError before they are freed.
    struct Free
    {
        const MOJOSHADER_parseData* p;
        ~Free() { MOJOSHADER_freeParseData(p); }
    } kFree{pkData};
    if (pkData->error_count > 0 || !pkData->output)
    {
        kError = pkData->error_count > 0 && pkData->errors[0].error ? pkData->errors[0].error : "translation failed";
        return false;
    }
    // The result is built in a local object and moved out at the end, so kOut is left untouched
    // when a later step fails.
    D3D9ShaderCode kCode;
    kCode.uiVersion = puiCode[0];
    kCode.kProfile = ProfileName(puiCode[0]);
    // Reads the original code and not the parser's input, so the program's own names are found and
    // not the array we declared. The result may be ignored: without a usable table the list stays
    // empty and the loop below supplies the samplers.
    ReadD3D9ConstantTable(puiCode, stBytes, kCode.kConstants);
    for (int i = 0; i < pkData->sampler_count; ++i)
    {
        const MOJOSHADER_sampler& kS = pkData->samplers[i];
        if (kS.index < 0 || kS.index >= 16)
            return kError = "sampler register out of range", false;
        // A sampler counts as named when a table entry's register range covers it: an entry at
        // register 2 with a count of 3 covers 2, 3 and 4. A sampler outside such ranges gets an
        // entry of its own named after its register, such as "s5".
        bool bNamed = false;
        for (const D3D9ShaderConstant& kC : kCode.kConstants)
            bNamed |= kC.uiRegisterSet == kD3D9RegisterSampler && static_cast<int>(kC.uiRegisterIndex) <= kS.index &&
                      kS.index < static_cast<int>(kC.uiRegisterIndex + kC.uiRegisterCount);
        if (bNamed)
            continue;
        D3D9ShaderConstant kC;
        kC.kName = "s" + std::to_string(kS.index);
        kC.uiRegisterSet = kD3D9RegisterSampler;
        kC.uiRegisterIndex = static_cast<uint32_t>(kS.index);
        kC.uiRegisterCount = 1;
        kC.uiClass = 4; // D3DXPC_OBJECT
        kC.uiType = kS.type == MOJOSHADER_SAMPLER_CUBE     ? kD3D9ParameterSamplerCube
                    : kS.type == MOJOSHADER_SAMPLER_VOLUME ? 13u  // D3DXPT_SAMPLER3D
                                                           : 12u; // D3DXPT_SAMPLER2D
        kC.uiRows = kC.uiColumns = 1;
        kC.uiBytes = 4;
        kCode.kConstants.push_back(kC);
    }
    for (int i = 0; i < pkData->attribute_count; ++i)
    {
        const MOJOSHADER_attribute& kA = pkData->attributes[i];
        // Inputs for which the parser reports no usage are left out, because a negative value has
        // no meaning as a semantic.
        if (kA.usage >= 0)
            kCode.kInputs.push_back({static_cast<uint32_t>(kA.usage), static_cast<uint32_t>(kA.index)});
    }
    Binder kBinder(*pkData, bPixel, kDependent);
    if (!kBinder.Bind(kCode, kError))
        return false;
    kOut = std::move(kCode);
    return true;
}
} // namespace

bool TranslateD3D9ByteCode(const DWORD* puiCode, size_t stBytes, D3D9ShaderCode& kOut, std::string& kError)
{
    // The end token must be the last token of the buffer. When the walk succeeds but stops early
    // it leaves no message, which is why one is supplied here.
    if (D3D9ByteCodeBytes(puiCode, stBytes, &kError) != stBytes)
    {
        if (kError.empty())
            kError = "code length does not match its end token";
        return false;
    }
    std::string kKey(reinterpret_cast<const char*>(puiCode), stBytes);
    Cache& kCache = TheCache();
    {
        std::lock_guard<std::mutex> kGuard(kCache.kLock);
        auto it = kCache.kEntries.find(kKey);
        if (it != kCache.kEntries.end())
        {
            ++kCache.stHits;
            // The entry is copied while the lock is held, so the caller's object does not depend
            // on the cache afterwards.
            kOut = *it->second;
            return true;
        }
    }
    D3D9ShaderCode kCode;
    // Translation runs without the lock, so a slow program does not hold up other threads. Two
    // threads may then translate the same code at once; emplace keeps the entry that is already
    // there. Failures are not stored and are tried again on the next call.
    if (!Translate(puiCode, stBytes, kCode, kError))
        return false;
    std::lock_guard<std::mutex> kGuard(kCache.kLock);
    // A full cache is emptied as a whole, with no record of which entries were used last. Results
    // handed out earlier are copies and stay valid.
    if (kCache.kEntries.size() >= kMaxCacheEntries)
        kCache.kEntries.clear();
    kCache.kEntries.emplace(std::move(kKey), std::make_shared<const D3D9ShaderCode>(kCode));
    kOut = std::move(kCode);
    return true;
}

size_t D3D9ByteCodeCacheHits()
{
    Cache& kCache = TheCache();
    std::lock_guard<std::mutex> kGuard(kCache.kLock);
    return kCache.stHits;
}

void ClearD3D9ByteCodeCache()
{
    Cache& kCache = TheCache();
    std::lock_guard<std::mutex> kGuard(kCache.kLock);
    // Entries and hit count are reset under one lock, so another thread cannot see one cleared
    // without the other.
    kCache.kEntries.clear();
    kCache.stHits = 0;
}
} // namespace detail
