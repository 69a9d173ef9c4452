// HLSL compilation: glslang (HLSL, Direct3D 9 compatibility) to SPIR-V, SPIRV-Cross to GLSL, Direct3D 9
// register allocation on glslang's tree in between.
#include "D3DXHLSLCompiler.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <unordered_map>

#include <glslang/Include/intermediate.h>
#include <glslang/MachineIndependent/localintermediate.h>
#include <glslang/Public/ResourceLimits.h>
#include <glslang/Public/ShaderLang.h>
#include <glslang/SPIRV/GlslangToSpv.h>
#include <spirv_cross/spirv_glsl.hpp>

#include "D3D9ShaderCode.h"
#include "D3DXShaderCache.h"
#include "windows.h"

namespace detail
{
namespace
{
// The cache is emptied as a whole when it holds this many entries and another is to be stored, so
// this bounds the map without any record of age or use.
constexpr size_t kMaxCacheEntries = 4096;

// One row of the table in FindProfile. pcName is the lower-case spelling and serves in the cache
// key and in the finished code, so "VS_2_0" and "vs_2_0" lead to the same cache entry.
struct HLSLProfile
{
    const char* pcName;
    bool bPixel;
    // Profiles 2_a and 2_b share the version (2, 1) and differ only in pcName, so a test on
    // uiVersion cannot tell ps_2_a from ps_2_b.
    DWORD uiVersion;
};

// Looks the name up without regard to case. The result points into a static table, so a
// Compilation may keep a reference to it; null means a null or unlisted profile name.
const HLSLProfile* FindProfile(const char* pcProfile)
{
    static const HLSLProfile s_akProfiles[] = {
        {"vs_1_1", false, D3DVS_VERSION(1, 1)}, {"vs_2_0", false, D3DVS_VERSION(2, 0)},
        {"vs_2_a", false, D3DVS_VERSION(2, 1)}, {"vs_3_0", false, D3DVS_VERSION(3, 0)},
        {"ps_2_0", true, D3DPS_VERSION(2, 0)},  {"ps_2_a", true, D3DPS_VERSION(2, 1)},
        {"ps_2_b", true, D3DPS_VERSION(2, 1)},  {"ps_3_0", true, D3DPS_VERSION(3, 0)},
    };
    if (!pcProfile)
        return nullptr;
    for (const HLSLProfile& kP : s_akProfiles)
        if (strcasecmp(kP.pcName, pcProfile) == 0)
            return &kP;
    return nullptr;
}

// A Direct3D semantic ("TEXCOORD3", "COLOR") as usage and index; false for names without one.
bool ParseSemantic(const char* pcName, D3D9ShaderSemantic& kOut)
{
    if (!pcName)
        return false;
    std::string kUpper;
    for (const char* pc = pcName; *pc; ++pc)
        kUpper.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(*pc))));
    // Walks back over the trailing digits to split name from index: "TEXCOORD3" has nine
    // characters, stDigits stops at 8, the index is 3 and the name becomes "TEXCOORD". Without
    // digits, as in "COLOR", the index is 0.
    size_t stDigits = kUpper.size();
    while (stDigits > 0 && std::isdigit(static_cast<unsigned char>(kUpper[stDigits - 1])))
        --stDigits;
    uint32_t uiIndex = stDigits < kUpper.size() ? static_cast<uint32_t>(std::atoi(kUpper.c_str() + stDigits)) : 0;
    kUpper.resize(stDigits);
    static const std::pair<const char*, uint32_t> s_akNames[] = {
        {"POSITION", D3DDECLUSAGE_POSITION},
        {"BLENDWEIGHT", D3DDECLUSAGE_BLENDWEIGHT},
        {"BLENDINDICES", D3DDECLUSAGE_BLENDINDICES},
        {"NORMAL", D3DDECLUSAGE_NORMAL},
        {"PSIZE", D3DDECLUSAGE_PSIZE},
        {"TEXCOORD", D3DDECLUSAGE_TEXCOORD},
        {"TANGENT", D3DDECLUSAGE_TANGENT},
        {"BINORMAL", D3DDECLUSAGE_BINORMAL},
        {"TESSFACTOR", D3DDECLUSAGE_TESSFACTOR},
        {"POSITIONT", D3DDECLUSAGE_POSITIONT},
        {"COLOR", D3DDECLUSAGE_COLOR},
        {"FOG", D3DDECLUSAGE_FOG},
        {"DEPTH", D3DDECLUSAGE_DEPTH},
        {"SAMPLE", D3DDECLUSAGE_SAMPLE},
    };
    // The whole remaining name must match, so "POSITIONT" is not taken for "POSITION", and a name
    // outside the table leaves kOut untouched.
    for (const auto& kName : s_akNames)
        if (kUpper == kName.first)
        {
            kOut = {kName.second, uiIndex};
            return true;
        }
    return false;
}

// glslang's messages ("ERROR: name:12: text") in the Direct3D form ("name(12): error: text").
std::string FormatLog(const char* pcLog)
{
    std::string kOut;
    const char* pc = pcLog ? pcLog : "";
    while (*pc)
    {
        const char* pcEnd = std::strchr(pc, '\n');
        // The last line may lack its newline; it then runs to the end of the string, and pc lands
        // on the terminator, which ends the loop.
        std::string kLine(pc, pcEnd ? pcEnd : pc + std::strlen(pc));
        pc = pcEnd ? pcEnd + 1 : pc + kLine.size();
        const char* pcKind = nullptr;
        if (kLine.rfind("ERROR: ", 0) == 0)
            pcKind = "error";
        else if (kLine.rfind("WARNING: ", 0) == 0)
            pcKind = "warning";
        if (pcKind)
        {
            // Two more than the length of the kind covers the colon and the space: "ERROR: " is 7
            // characters, 5 + 2, and "WARNING: " is 9, 7 + 2.
            std::string kRest = kLine.substr(std::strlen(pcKind) + 2);
            // "name:line: text", where name may itself hold colons (drive letters): the line number is the last
            // ":digits:" group before the text.
            size_t stSep = std::string::npos;
            for (size_t st = 0; st + 1 < kRest.size(); ++st)
            {
                // A drive colon is passed over because no digit follows it: in "C:\a.fx:12: text"
                // the first match is ":12:", which gives "C:\a.fx(12): error: text".
                if (kRest[st] != ':' || !std::isdigit(static_cast<unsigned char>(kRest[st + 1])))
                    continue;
                size_t stEnd = st + 1;
                while (stEnd < kRest.size() && std::isdigit(static_cast<unsigned char>(kRest[stEnd])))
                    ++stEnd;
                if (stEnd < kRest.size() && kRest[stEnd] == ':')
                {
                    stSep = st;
                    kLine = kRest.substr(0, st) + "(" + kRest.substr(st + 1, stEnd - st - 1) + "): " + pcKind + ":" +
                            kRest.substr(stEnd + 1);
                    break;
                }
            }
            // Messages without a line number, such as a closing summary, keep their text and only
            // get the lower-case kind in front.
            if (stSep == std::string::npos)
                kLine = std::string(pcKind) + ": " + kRest;
        }
        if (!kLine.empty())
            kOut += kLine + "\n";
    }
    return kOut;
}

// Includes through the caller's ID3DXInclude, or from the source file's folder.
class HLSLIncluder final : public glslang::TShader::Includer
{
public:
    // Keeps a reference, so the input must outlive the includer.
    explicit HLSLIncluder(const D3DXCompileInput& kIn) : m_kIn(kIn) {}
    IncludeResult* includeLocal(const char* pcName, const char*, size_t) override { return Open(pcName, true); }
    IncludeResult* includeSystem(const char* pcName, const char*, size_t) override { return Open(pcName, false); }
    // Frees what Open handed out, by the same choice of source: a buffer from the caller's
    // interface goes back through Close, one read from disk is the array kept in userData. The
    // IncludeResult itself is allocated here in both cases and so is deleted in both.
    void releaseInclude(IncludeResult* pkResult) override
    {
        if (!pkResult)
            return;
        if (m_kIn.pkInclude)
            m_kIn.pkInclude->Close(pkResult->headerData);
        else
            delete[] static_cast<char*>(pkResult->userData);
        delete pkResult;
    }
    // Tells whether the source asked for any include. Compile does not cache such a result,
    // because the cache key holds the main source text but not the text of its includes.
    bool Opened() const { return m_bOpened; }

private:
    IncludeResult* Open(const char* pcName, bool bLocal)
    {
        // Set before anything is looked up, so an include that could not be opened counts as well.
        m_bOpened = true;
        if (m_kIn.pkInclude)
        {
            LPCVOID pvData = nullptr;
            UINT uiBytes = 0;
            if (FAILED(m_kIn.pkInclude->Open(bLocal ? D3DXINC_LOCAL : D3DXINC_SYSTEM, pcName, nullptr, &pvData,
                                             &uiBytes)) ||
                !pvData)
                return nullptr;
            // userData stays null because the buffer belongs to the caller's interface;
            // releaseInclude returns it through headerData.
            return new IncludeResult(pcName, static_cast<const char*>(pvData), uiBytes, nullptr);
        }
        // Without a caller's interface only the quoted form is read from disk, and only when the
        // input allows it; the angle-bracket form fails.
        if (!m_kIn.bFileIncludes || !bLocal)
            return nullptr;
        // The two parts are joined as they are, so kIncludeFolder must end in its own separator.
        // The including file's name is ignored, so nested includes are also looked up from this
        // one folder.
        std::string kPath = m_kIn.kIncludeFolder + pcName;
        HANDLE hFile = CreateFileA(kPath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        if (hFile == INVALID_HANDLE_VALUE)
            return nullptr;
        DWORD uiSize = GetFileSize(hFile, nullptr), uiRead = 0;
        char* pcData = uiSize == INVALID_FILE_SIZE ? nullptr : new char[uiSize + 1];
        // A short read counts as a failure, so glslang does not get a partly filled buffer.
        bool bOk = pcData && ReadFile(hFile, pcData, uiSize, &uiRead, nullptr) && uiRead == uiSize;
        CloseHandle(hFile);
        if (!bOk)
        {
            delete[] pcData;
            return nullptr;
        }
        // The buffer is passed twice: as the header text, and as userData, through which
        // releaseInclude deletes it.
        return new IncludeResult(kPath, pcData, uiSize, pcData);
    }

    const D3DXCompileInput& m_kIn;
    bool m_bOpened = false;
};

// One uniform of the global constant block or one sampler, with its Direct3D 9 description.
struct Uniform
{
    D3D9ShaderConstant kDesc;
    int iExplicit = -1;    // register given with register(), -1 when allocated
    uint32_t uiMember = 0; // index in the global block (constants only)
};

// Renumbers the member accesses of the global block after its members were sorted by offset.
class GlobalReindexer final : public glslang::TIntermTraverser
{
public:
    // Both arguments are kept by address and must live until the traversal ends. The list serves
    // only for its identity, to tell the global block from other structures.
    GlobalReindexer(const glslang::TTypeList* pkList, const std::vector<int>& kNewIndex)
        : m_pkList(pkList), m_kNewIndex(kNewIndex)
    {
    }
    bool visitBinary(glslang::TVisit, glslang::TIntermBinary* pkNode) override
    {
        // The insertion into m_kDone is part of the test: a node reached twice must be renumbered
        // once. With the new indices {1, 0}, a second visit would turn 0 into 1 and back into 0.
        // It comes last, so only accesses to the global block are recorded.
        if (pkNode->getOp() != glslang::EOpIndexDirectStruct || !pkNode->getLeft()->getType().isStruct() ||
            pkNode->getLeft()->getType().getStruct() != m_pkList || !m_kDone.insert(pkNode).second)
            return true;
        glslang::TIntermConstantUnion* pkIndex = pkNode->getRight()->getAsConstantUnion();
        if (!pkIndex)
            return true;
        int iOld = pkIndex->getConstArray()[0].getIConst();
        if (iOld < 0 || iOld >= static_cast<int>(m_kNewIndex.size()))
            return true;
        glslang::TConstUnionArray kArray(1);
        kArray[0].setIConst(m_kNewIndex[iOld]);
        // Attaches a fresh constant instead of changing the old one, so any other node that shares
        // the old constant keeps its value.
        auto* pkNew = new glslang::TIntermConstantUnion(kArray, pkIndex->getType());
        pkNew->setLoc(pkIndex->getLoc());
        pkNode->setRight(pkNew);
        return true;
    }

private:
    const glslang::TTypeList* m_pkList;
    const std::vector<int>& m_kNewIndex;
    std::set<glslang::TIntermBinary*> m_kDone;
};

// Carries one shader from source to GLSL. Run preprocesses and checks the tokens, parses, lets
// AllocateRegisters fix the registers in glslang's tree, links, generates SPIR-V and passes it to
// TranslateToGLSL, which relies on the samplers and semantics collected by AllocateRegisters.
// These lists are only appended to, so each object serves for a single Run. The input and profile
// are held by reference.
class Compilation
{
public:
    Compilation(const D3DXCompileInput& kIn, const HLSLProfile& kProfile) : m_kIn(kIn), m_kProfile(kProfile) {}
    bool Run(D3D9ShaderCode& kCode, std::string& kErrors, bool& bUsedIncludes);

private:
    bool Fail(const std::string& kText)
    {
        m_kErrors += m_kIn.kSourceName + "(1): error: " + kText + "\n";
        return false;
    }
    void SetUp(glslang::TShader& kShader, EShLanguage eStage);
    bool Describe(const glslang::TType& kType, const std::string& kName, Uniform& kOut);
    bool AllocateRegisters(glslang::TIntermediate& kTree);
    bool TranslateToGLSL(std::vector<unsigned>&& kSpirv, D3D9ShaderCode& kCode);

    const D3DXCompileInput& m_kIn;
    const HLSLProfile& m_kProfile;
    std::string m_kErrors;
    std::string m_kPreamble; // outlives the shaders that point at it
    // glslang keeps the addresses of these three variables as arrays of one element, so they are
    // members and not locals of SetUp: they must still exist when the shader is preprocessed or
    // parsed.
    const char* m_pcSource = nullptr;
    int m_iLength = 0;
    const char* m_pcName = nullptr;
    std::vector<Uniform> m_kConstants; // in declaration order
    std::vector<Uniform> m_kSamplers;
    // Filled by AllocateRegisters from glslang's symbols and looked up in TranslateToGLSL by the
    // names SPIRV-Cross reports for the stage's variables.
    std::map<std::string, D3D9ShaderSemantic> m_kSemantics; // stage inputs and outputs by name
};

// Derives register set, class, size and any explicit register from the glslang type. The register
// itself is chosen later by AllocateRegisters. Structures, multi-dimensional or unsized arrays and
// non-float matrices are refused through Fail.
bool Compilation::Describe(const glslang::TType& kType, const std::string& kName, Uniform& kOut)
{
    D3D9ShaderConstant& kD = kOut.kDesc;
    kD.kName = kName;
    if (kType.isArray())
    {
        if (kType.getArraySizes()->getNumDims() != 1 || kType.getOuterArraySize() <= 0)
            return Fail("'" + kName + "': only one-dimensional sized arrays of constants are supported");
        kD.uiElements = static_cast<uint32_t>(kType.getOuterArraySize());
    }
    const glslang::TQualifier& kQ = kType.getQualifier();
    uint32_t uiPerElement = 1;
    switch (kType.getBasicType())
    {
    case glslang::EbtFloat:
    case glslang::EbtDouble:
    case glslang::EbtFloat16:
        kD.uiRegisterSet = kD3D9RegisterFloat4;
        kD.uiType = D3DXPT_FLOAT;
        break;
    // Unsigned constants are described as signed ones; both live in the integer registers.
    case glslang::EbtInt:
    case glslang::EbtUint:
        kD.uiRegisterSet = kD3D9RegisterInt4;
        kD.uiType = D3DXPT_INT;
        break;
    case glslang::EbtBool:
        kD.uiRegisterSet = kD3D9RegisterBool;
        kD.uiType = D3DXPT_BOOL;
        break;
    case glslang::EbtSampler:
    {
        kD.uiRegisterSet = kD3D9RegisterSampler;
        kD.uiClass = D3DXPC_OBJECT;
        switch (kType.getSampler().dim)
        {
        case glslang::Esd1D:
            kD.uiType = D3DXPT_SAMPLER1D;
            break;
        case glslang::Esd3D:
            kD.uiType = D3DXPT_SAMPLER3D;
            break;
        case glslang::EsdCube:
            kD.uiType = D3DXPT_SAMPLERCUBE;
            break;
        // Any other dimension is described as a 2D sampler.
        default:
            kD.uiType = D3DXPT_SAMPLER2D;
            break;
        }
        kD.uiRows = kD.uiColumns = 1;
        // A sampler array takes one register per element, and a single sampler counts as one.
        // Samplers leave the function here, so the matrix, vector and offset handling below
        // concerns numeric constants only.
        kD.uiRegisterCount = std::max<uint32_t>(1, kD.uiElements);
        kD.uiBytes = 4 * kD.uiRegisterCount;
        // For samplers the explicit register arrives as a binding, while float constants carry
        // theirs as a byte offset, read at the end of this function.
        if (kQ.hasBinding())
            kOut.iExplicit = static_cast<int>(kQ.layoutBinding);
        return true;
    }
    default:
        return Fail("'" + kName + "': constants of this type are not supported");
    }
    if (kType.isMatrix())
    {
        if (kD.uiRegisterSet != kD3D9RegisterFloat4)
            return Fail("'" + kName + "': only float matrices are supported");
        // glslang keeps HLSL's floatRxC with R as its column count; an HLSL row_major matrix carries glslang's
        // column-major mark.
        kD.uiRows = static_cast<uint32_t>(kType.getMatrixCols());
        // For float4x3 glslang reports 4 columns and 3 rows, which gives uiRows 4 and uiColumns 3
        // here, as HLSL counts them.
        kD.uiColumns = static_cast<uint32_t>(kType.getMatrixRows());
        // A packing mark on the matrix itself decides; the compile flag applies only where the
        // matrix has none.
        bool bRowMajor = kQ.layoutMatrix == glslang::ElmColumnMajor ||
                         (kQ.layoutMatrix == glslang::ElmNone && (m_kIn.uiFlags & D3DXSHADER_PACKMATRIX_ROWMAJOR));
        kD.uiClass = bRowMajor ? D3DXPC_MATRIX_ROWS : D3DXPC_MATRIX_COLUMNS;
        // A row-major matrix takes one register per row, a column-major one takes one per column:
        // float4x3 needs 4 registers or 3.
        uiPerElement = bRowMajor ? kD.uiRows : kD.uiColumns;
    }
    else if (kType.isVector())
    {
        kD.uiClass = D3DXPC_VECTOR;
        kD.uiRows = 1;
        kD.uiColumns = static_cast<uint32_t>(kType.getVectorSize());
    }
    else if (kType.isScalar())
    {
        kD.uiClass = D3DXPC_SCALAR;
        kD.uiRows = kD.uiColumns = 1;
    }
    else
        return Fail("'" + kName + "': structure constants are not supported");
    // Whole registers for every element: ten column-major float4x3 matrices take 3 * 10 = 30
    // registers.
    kD.uiRegisterCount = uiPerElement * std::max<uint32_t>(1, kD.uiElements);
    // Counts the components without register padding: one float4x3 has 4 * 3 * 4 = 48 bytes,
    // although it occupies three or four registers of 16 bytes.
    kD.uiBytes = kD.uiRows * kD.uiColumns * 4 * std::max<uint32_t>(1, kD.uiElements);
    if (kD.uiRegisterSet == kD3D9RegisterBool && kQ.hasBinding())
        kOut.iExplicit = static_cast<int>(kQ.layoutBinding); // register(bN)
    else if (kQ.hasOffset())
    {
        // A register holds 16 bytes, so an offset of 80 means register 5. An offset inside a
        // register is refused because the allocation works in whole registers.
        if (kQ.layoutOffset % 16 != 0)
            return Fail("'" + kName + "': constants must start at a register");
        kOut.iExplicit = kQ.layoutOffset / 16; // register(cN)
    }
    return true;
}

// Works in three steps: collect constants, samplers and semantics from the linker objects, give
// each uniform its registers, then rewrite the global block so that its byte offsets follow from
// the registers. It changes the parsed tree in place, so it has to run after parsing and before
// linking.
bool Compilation::AllocateRegisters(glslang::TIntermediate& kTree)
{
    glslang::TIntermAggregate* pkRoot = kTree.getTreeRoot() ? kTree.getTreeRoot()->getAsAggregate() : nullptr;
    if (!pkRoot || pkRoot->getSequence().empty())
        return Fail("no code");
    // glslang puts the list of the shader's global symbols last under the root.
    glslang::TIntermAggregate* pkObjects = pkRoot->getSequence().back()->getAsAggregate();
    if (!pkObjects || pkObjects->getOp() != glslang::EOpLinkerObjects)
        return Fail("no linker objects");
    glslang::TTypeList* pkGlobals = nullptr;
    for (TIntermNode* pkNode : pkObjects->getSequence())
    {
        glslang::TIntermSymbol* pkSymbol = pkNode->getAsSymbolNode();
        if (!pkSymbol)
            continue;
        const glslang::TType& kType = pkSymbol->getType();
        const glslang::TQualifier& kQ = kType.getQualifier();
        std::string kName(pkSymbol->getName().c_str());
        if (kType.getBasicType() == glslang::EbtBlock && kQ.storage == glslang::EvqUniform)
        {
            // Loose global constants arrive gathered in a block named "$Global"; a uniform block
            // of another name was declared as a buffer in the source.
            if (kType.getTypeName() != "$Global")
                return Fail("constant buffers are not supported: declare constants at global scope");
            // This is the list that the tree's own types point at, so what is written to it below
            // takes effect at the accesses too.
            pkGlobals = kType.getWritableStruct();
            for (uint32_t ui = 0; ui < pkGlobals->size(); ++ui)
            {
                const glslang::TType& kMember = *(*pkGlobals)[ui].type;
                Uniform kU;
                // Remembers the position in declaration order, which is the index the tree's
                // member accesses use until GlobalReindexer has run.
                kU.uiMember = ui;
                if (!Describe(kMember, kMember.getFieldName().c_str(), kU))
                    return false;
                m_kConstants.push_back(kU);
            }
        }
        else if (kType.getBasicType() == glslang::EbtSampler && kQ.storage == glslang::EvqUniform)
        {
            Uniform kU;
            if (!Describe(kType, kName, kU))
                return false;
            m_kSamplers.push_back(kU);
        }
        else if ((kQ.storage == glslang::EvqVaryingIn || kQ.storage == glslang::EvqVaryingOut) &&
                 kQ.builtIn == glslang::EbvNone)
        {
            // Built-in variables were left out by the test above. The others need a Direct3D
            // semantic, because TranslateToGLSL derives their location from it.
            D3D9ShaderSemantic kSemantic;
            if (!ParseSemantic(kQ.semanticName, kSemantic))
                return Fail("'" + kName + "': missing or unknown semantic" +
                            (kQ.semanticName ? std::string(" '") + kQ.semanticName + "'" : std::string()));
            m_kSemantics[kName] = kSemantic;
        }
    }

    // Registers: explicit bindings first, then the rest in declaration order, each at the first free range.
    const uint32_t auiLimits[4] = {
        16, 16, m_kProfile.bPixel ? (m_kProfile.uiVersion >= D3DPS_VERSION(3, 0) ? 224u : 32u) : 256u, 16};
    // One occupancy map per register set. The value of uiRegisterSet is the index here, in
    // auiLimits and in s_auiBase, so the order of these arrays must agree with the numbering of
    // the sets.
    std::vector<bool> akUsed[4];
    for (int i = 0; i < 4; ++i)
        akUsed[i].assign(auiLimits[i], false);
    // Tries to claim the uniform's whole range starting at uiFirst. The range is tested in full
    // before any register is marked, so a failed attempt leaves the map unchanged and the search
    // can go on with the next start.
    auto Place = [&](Uniform& kU, uint32_t uiFirst) -> bool
    {
        std::vector<bool>& kUsed = akUsed[kU.kDesc.uiRegisterSet];
        if (uiFirst + kU.kDesc.uiRegisterCount > kUsed.size())
            return false;
        for (uint32_t ui = 0; ui < kU.kDesc.uiRegisterCount; ++ui)
            if (kUsed[uiFirst + ui])
                return false;
        for (uint32_t ui = 0; ui < kU.kDesc.uiRegisterCount; ++ui)
            kUsed[uiFirst + ui] = true;
        kU.kDesc.uiRegisterIndex = uiFirst;
        return true;
    };
    // Explicit registers are claimed for all uniforms before any other is placed; otherwise an
    // automatic constant declared earlier could take a register that a later one asks for by
    // number.
    for (std::vector<Uniform>* pkList : {&m_kConstants, &m_kSamplers})
        for (Uniform& kU : *pkList)
            if (kU.iExplicit >= 0 && !Place(kU, static_cast<uint32_t>(kU.iExplicit)))
                return Fail("'" + kU.kDesc.kName + "': register " + std::to_string(kU.iExplicit) +
                            " is taken or out of range");
    for (std::vector<Uniform>* pkList : {&m_kConstants, &m_kSamplers})
        for (Uniform& kU : *pkList)
        {
            if (kU.iExplicit >= 0)
                continue;
            uint32_t uiFirst = 0;
            // First fit: with c2 taken, a four-register matrix fails at 0, 1 and 2 and lands on
            // c3, and a later float4 still gets c0. Place also fails where the range would pass
            // the end, so the loop stops at the limit when nothing fits.
            while (uiFirst < auiLimits[kU.kDesc.uiRegisterSet] && !Place(kU, uiFirst))
                ++uiFirst;
            if (uiFirst >= auiLimits[kU.kDesc.uiRegisterSet])
                return Fail("'" + kU.kDesc.kName + "': too many constants for profile " + m_kProfile.pcName);
        }
    // Without global constants there is no block to lay out, and the samplers already have their
    // registers.
    if (!pkGlobals)
        return true;

    // The block's layout is the register files: each member at its register's slot, members in offset order.
    static const uint32_t s_auiBase[3] = {kD3D9ShaderBlockBool, kD3D9ShaderBlockInt, kD3D9ShaderBlockFloat};
    std::vector<std::pair<uint32_t, uint32_t>> kOrder; // (offset, old index)
    for (const Uniform& kU : m_kConstants)
    {
        // Each register is 16 bytes wide within its set's part of the block, so register 5 of a
        // set lies 80 bytes after that set's base. Booleans take a full slot as well.
        uint32_t uiOffset = s_auiBase[kU.kDesc.uiRegisterSet] + kU.kDesc.uiRegisterIndex * 16;
        (*pkGlobals)[kU.uiMember].type->getQualifier().layoutOffset = static_cast<int>(uiOffset);
        kOrder.emplace_back(uiOffset, kU.uiMember);
    }
    // GLSL does not accept a member whose explicit offset is smaller than that of the member
    // before it, so declaration order cannot stay once the registers decide the offsets.
    std::sort(kOrder.begin(), kOrder.end());
    std::vector<int> kNewIndex(pkGlobals->size());
    glslang::TTypeList kSorted;
    for (uint32_t ui = 0; ui < kOrder.size(); ++ui)
    {
        // Example: A is declared first at c4 and B second at c0. Sorting puts B in front, so
        // kNewIndex is {1, 0} and kSorted holds B, A.
        kNewIndex[kOrder[ui].second] = static_cast<int>(ui);
        kSorted.push_back((*pkGlobals)[kOrder[ui].second]);
    }
    // The entries are written back into the same list object; its address must not change, because
    // the tree's types refer to it and GlobalReindexer recognises the block by it.
    for (uint32_t ui = 0; ui < kSorted.size(); ++ui)
        (*pkGlobals)[ui] = kSorted[ui];
    // The accesses in the code still carry declaration-order indices and would now read the wrong
    // members, so they are renumbered to match the sorted list.
    GlobalReindexer kReindexer(pkGlobals, kNewIndex);
    kTree.getTreeRoot()->traverse(&kReindexer);
    return true;
}

// Replaces the declaration line of a stage variable by a macro naming the GL built-in it stands for.
void UseBuiltIn(std::string& kText, const std::string& kName, const char* pcBuiltIn)
{
    // The leading space and the ";\n" make this match a declaration that ends its line, not a use
    // of the name. When there is none the text stays as it is.
    std::string kNeedle = " " + kName + ";\n";
    size_t stAt = kText.find(kNeedle);
    if (stAt == std::string::npos)
        return;
    size_t stLine = kText.rfind('\n', stAt);
    stLine = stLine == std::string::npos ? 0 : stLine + 1;
    kText.erase(stLine, stAt + kNeedle.size() - stLine);
    // The first line holds the #version directive, which must stay ahead of other code, so the
    // macro goes directly below it.
    size_t stVersion = kText.find('\n');
    kText.insert(stVersion + 1, "#define " + kName + " " + pcBuiltIn + "\n");
}

// A varying narrower than four floats, carried between the stages as a whole register: every program of the layer
// (byte code included) declares its varyings as vec4, so programs of either kind link with each other.
struct NarrowVarying
{
    std::string kName;
    // From 1 to 3; it indexes the tables in WidenVarying.
    uint32_t uiSize;
    int iLocation;
};

// Declares kV's variable as a plain global and adds the vec4 interface variable that carries it; the copy between
// the two goes into kPrologue (pixel inputs) or kEpilogue (vertex outputs, the missing components 0 and w 1).
bool WidenVarying(std::string& kText, const NarrowVarying& kV, bool bPixel, std::string& kPrologue,
                  std::string& kEpilogue)
{
    // Example: "layout(location = 3) out vec2 d3d_Varying3;" becomes the global "vec2
    // d3d_Varying3;" followed by "layout(location = 3) out vec4 d3d_Varying3_io;". The qualifiers
    // move to the interface variable, and the program's code goes on using the old name.
    const std::string kType = kV.uiSize == 1 ? "float" : "vec" + std::to_string(kV.uiSize);
    const std::string kNeedle = " " + kType + " " + kV.kName + ";\n";
    const size_t stAt = kText.find(kNeedle);
    if (stAt == std::string::npos)
        return false;
    size_t stLine = kText.rfind('\n', stAt);
    stLine = stLine == std::string::npos ? 0 : stLine + 1;
    const std::string kInterface = kV.kName + "_io";
    const std::string kQualifiers = kText.substr(stLine, stAt - stLine);
    kText.replace(stLine, stAt + kNeedle.size() - stLine,
                  kType + " " + kV.kName + ";\n" + kQualifiers + " vec4 " + kInterface + ";\n");
    // Both tables are indexed by the component count, which starts at 1, so entry 0 only fills the
    // place. A vec2 is written as vec4(v, 0.0, 1.0) and read back through ".xy".
    static const char* const s_apcSwizzle[] = {"", ".x", ".xy", ".xyz"};
    static const char* const s_apcPad[] = {"", ", 0.0, 0.0, 1.0", ", 0.0, 1.0", ", 1.0"};
    if (bPixel)
        kPrologue += "    " + kV.kName + " = " + kInterface + s_apcSwizzle[kV.uiSize] + ";\n";
    else
        kEpilogue += "    " + kInterface + " = vec4(" + kV.kName + s_apcPad[kV.uiSize] + ");\n";
    return true;
}

// Turns the declaration "in ivec4 NAME;" (any signed or unsigned integer scalar or vector) into a float input
// NAME_f and a global NAME that kPrologue fills by conversion; false when the declaration is not there.
bool ReadIntegerInputAsFloat(std::string& kText, const std::string& kName, std::string& kPrologue)
{
    static const char* const s_apcTypes[][2] = {{"ivec4", "vec4"}, {"ivec3", "vec3"}, {"ivec2", "vec2"},
                                                {"int", "float"},  {"uvec4", "vec4"}, {"uvec3", "vec3"},
                                                {"uvec2", "vec2"}, {"uint", "float"}};
    for (const auto& apcType : s_apcTypes)
    {
        // The match starts at "in", so a layout qualifier before it stays in place and then
        // applies to the float input. "in ivec4 d3d_IntInput0;" becomes "in vec4 d3d_IntInput0_f;"
        // and a global "ivec4 d3d_IntInput0;".
        const std::string kNeedle = std::string("in ") + apcType[0] + " " + kName + ";";
        const size_t stAt = kText.find(kNeedle);
        if (stAt == std::string::npos)
            continue;
        kText.replace(stAt, kNeedle.size(),
                      std::string("in ") + apcType[1] + " " + kName + "_f;\n" + apcType[0] + " " + kName + ";");
        // The GLSL constructor converts the value and drops any fraction, where an integer
        // attribute would take over the bits.
        kPrologue += "    " + kName + " = " + apcType[0] + "(" + kName + "_f);\n";
        return true;
    }
    return false;
}

// Works in two phases. While the SPIR-V is still loaded, variables get their bindings, locations
// and d3d_ names; after compile() the GLSL is edited as text, and those edits find their
// declarations by the names given before. The SPIR-V is consumed, and false means that Fail has
// recorded a message.
bool Compilation::TranslateToGLSL(std::vector<unsigned>&& kSpirv, D3D9ShaderCode& kCode)
{
    bool bPixel = m_kProfile.bPixel;
    // Names of the color 0 and fog outputs for D3D9ProgramMain; they stay empty when the program
    // writes no such output.
    std::string kColorOut, kFogOut;
    std::vector<std::pair<std::string, const char*>> kBuiltIns;
    std::vector<NarrowVarying> kNarrow;
    // Records a float varying of fewer than four components under a name of the layer's own.
    auto NoteNarrow = [&](spirv_cross::CompilerGLSL& kGLSL, const spirv_cross::Resource& kVar, int iLocation)
    {
        const spirv_cross::SPIRType& kType = kGLSL.get_type(kVar.type_id);
        // Fog is left out along with anything that is not a plain float scalar or vector below
        // four components; matrices, arrays and integers keep their own declarations.
        if (iLocation == kD3D9FogVaryingLocation || kType.basetype != spirv_cross::SPIRType::Float ||
            kType.columns != 1 || kType.vecsize >= 4 || !kType.array.empty())
            return;
        // Naming by location gives a unique name that WidenVarying can search for, whatever the
        // source called the variable.
        kNarrow.push_back({"d3d_Varying" + std::to_string(iLocation), kType.vecsize, iLocation});
        kGLSL.set_name(kVar.id, kNarrow.back().kName);
    };
    std::vector<std::string> kIntInputs;
    try
    {
        spirv_cross::CompilerGLSL kGLSL(std::move(kSpirv));
        spirv_cross::ShaderResources kRes = kGLSL.get_shader_resources();
        for (const spirv_cross::Resource& kBlock : kRes.uniform_buffers)
        {
            // The two stages use different bindings and block names, so the vertex and pixel
            // constants stay separate blocks when both stages are linked into one GL program.
            kGLSL.set_decoration(kBlock.id, spv::DecorationBinding,
                                 bPixel ? kD3D9PixelBlockBinding : kD3D9VertexBlockBinding);
            kGLSL.set_name(kBlock.base_type_id, bPixel ? "d3d_PixelConstants" : "d3d_VertexConstants");
            kGLSL.set_name(kBlock.id, bPixel ? "d3d_pc" : "d3d_vc");
        }
        for (const spirv_cross::Resource& kSampler : kRes.sampled_images)
        {
            auto it = std::find_if(m_kSamplers.begin(), m_kSamplers.end(),
                                   [&](const Uniform& kU) { return kU.kDesc.kName == kSampler.name; });
            if (it == m_kSamplers.end())
                return Fail("'" + kSampler.name + "': sampler without a register");
            // The GL binding is the Direct3D sampler register itself, so a sampler at s3 reads
            // from unit 3.
            kGLSL.set_decoration(kSampler.id, spv::DecorationBinding, it->kDesc.uiRegisterIndex);
        }
        if (!kRes.separate_images.empty() || !kRes.separate_samplers.empty())
            return Fail("separate textures and samplers are not supported: use sampler2D and tex2D");
        for (const spirv_cross::Resource& kInput : kRes.stage_inputs)
        {
            // The names in kRes were copied when the resources were listed, so the lookup still
            // works with source names although set_name changes them inside the compiler.
            auto it = m_kSemantics.find(kInput.name);
            if (it == m_kSemantics.end())
                return Fail("'" + kInput.name + "': input without a semantic");
            const D3D9ShaderSemantic& kS = it->second;
            // Pixel inputs use the same mapping as the vertex outputs below, so the stages meet by
            // semantic and not by variable name. Vertex inputs map to attribute locations instead.
            int iLocation = bPixel ? D3D9VaryingLocation(kS.uiUsage, kS.uiUsageIndex)
                                   : D3D9AttributeLocation(kS.uiUsage, kS.uiUsageIndex);
            if (iLocation < 0)
                return Fail("'" + kInput.name + "': input semantic is not supported");
            kGLSL.set_decoration(kInput.id, spv::DecorationLocation, static_cast<uint32_t>(iLocation));
            if (bPixel)
                NoteNarrow(kGLSL, kInput, iLocation);
            // Recorded in the order SPIRV-Cross lists the inputs, for both stages.
            kCode.kInputs.push_back(kS);
            // Vertex inputs are floats in Direct3D (an int4 input converts its register); GL would reinterpret
            // the bits of an integer attribute fed from a float array, so such an input is read as floats and
            // converted at the start of the program.
            const spirv_cross::SPIRType::BaseType eBase = kGLSL.get_type(kInput.base_type_id).basetype;
            if (!bPixel && (eBase == spirv_cross::SPIRType::Int || eBase == spirv_cross::SPIRType::UInt))
            {
                std::string kName = "d3d_IntInput" + std::to_string(iLocation);
                kGLSL.set_name(kInput.id, kName);
                kIntInputs.push_back(kName);
            }
        }
        for (const spirv_cross::Resource& kOutput : kRes.stage_outputs)
        {
            auto it = m_kSemantics.find(kOutput.name);
            if (it == m_kSemantics.end())
                return Fail("'" + kOutput.name + "': output without a semantic");
            const D3D9ShaderSemantic& kS = it->second;
            int iLocation = -1;
            std::string kName;
            // The built-in cases set kName and leave iLocation at -1, so these outputs get no
            // location; UseBuiltIn later removes their declarations.
            if (!bPixel && kS.uiUsage == D3DDECLUSAGE_POSITION && kS.uiUsageIndex == 0)
                kBuiltIns.emplace_back(kName = "d3d_OutPosition", "gl_Position");
            else if (!bPixel && kS.uiUsage == D3DDECLUSAGE_PSIZE)
                kBuiltIns.emplace_back(kName = "d3d_OutPointSize", "gl_PointSize");
            else if (bPixel && kS.uiUsage == D3DDECLUSAGE_DEPTH)
                kBuiltIns.emplace_back(kName = "d3d_OutDepth", "gl_FragDepth");
            else if (bPixel && kS.uiUsage == D3DDECLUSAGE_COLOR && kS.uiUsageIndex < 4)
            {
                // The color index is the location of the render target. Only color 0 is renamed,
                // because its name is passed on to D3D9ProgramMain.
                iLocation = static_cast<int>(kS.uiUsageIndex);
                if (kS.uiUsageIndex == 0)
                    kName = kColorOut = "d3d_OutColor0";
            }
            else if (!bPixel)
            {
                iLocation = D3D9VaryingLocation(kS.uiUsage, kS.uiUsageIndex);
                if (kS.uiUsage == D3DDECLUSAGE_FOG)
                    kName = kFogOut = "d3d_OutFog";
            }
            // Neither a name nor a location means that no case accepted the semantic, for example
            // COLOR4 in a pixel program.
            if (iLocation < 0 && kName.empty())
                return Fail("'" + kOutput.name + "': output semantic is not supported");
            // Outputs with a fixed name are not widened; the other vertex outputs are, to match
            // what the pixel stage declares at the same location.
            if (!kName.empty())
                kGLSL.set_name(kOutput.id, kName);
            else if (!bPixel)
                NoteNarrow(kGLSL, kOutput, iLocation);
            if (iLocation >= 0)
                kGLSL.set_decoration(kOutput.id, spv::DecorationLocation, static_cast<uint32_t>(iLocation));
        }
        spirv_cross::CompilerGLSL::Options kOptions;
        // Matches the OpenGL 4.50 client that SetUp selects for glslang.
        kOptions.version = 450;
        kOptions.es = false;
        // The row-major load wrapper is a driver workaround that Mesa does not need, and its GLSL does not
        // compile for arrays of row-major matrices (bone palettes).
        kOptions.enable_row_major_load_workaround = false;
        kGLSL.set_common_options(kOptions);
        kCode.kGLSL = kGLSL.compile();
    }
    catch (const std::exception& kError)
    {
        return Fail(std::string("GLSL translation failed: ") + kError.what());
    }

    std::string& kText = kCode.kGLSL;
    // The text edits run before the old main is renamed and the new one appended; the widening and
    // the integer inputs fill the two strings that the new main takes.
    for (const auto& kBuiltIn : kBuiltIns)
        UseBuiltIn(kText, kBuiltIn.first, kBuiltIn.second);
    std::string kPrologue, kEpilogue;
    for (const NarrowVarying& kV : kNarrow)
        if (!WidenVarying(kText, kV, bPixel, kPrologue, kEpilogue))
            return Fail("GLSL translation has no declaration of " + kV.kName);
    for (const std::string& kName : kIntInputs)
    {
        if (!ReadIntegerInputAsFloat(kText, kName, kPrologue))
            return Fail("'" + kName + "': integer input not found in the GLSL translation");
    }
    // An epilogue after the program's own main: Direct3D's pixel-centre offset for positions, and the
    // fixed-function fog that Direct3D applies after pixel programs below 3.0.
    size_t stMain = kText.find("void main()\n");
    if (stMain == std::string::npos)
        return Fail("GLSL translation has no main");
    // The 11 characters are "void main()" without the newline, which stays in the text. The
    // program's code becomes an ordinary function and leaves the name main free for the one
    // appended next.
    kText.replace(stMain, 11, "void d3d_main()");
    kText += D3D9ProgramMain(bPixel, m_kProfile.uiVersion, kColorOut, kFogOut, kPrologue, kEpilogue);
    return true;
}

// One token of preprocessed HLSL with the file name and line it came from.
struct SourceToken
{
    std::string kText;
    std::string kFile;
    int iLine = 0;
};

// Splits glslang's preprocessed output into identifiers, numbers and single punctuation characters, following its
// "#line N" and "#line N "name"" directives; string literals are skipped.
std::vector<SourceToken> Tokenize(const std::string& kText, const std::string& kSourceName)
{
    std::vector<SourceToken> kTokens;
    std::string kName = kSourceName;
    int iLine = 1;
    // A "#line" is looked for only at the start of a line, after spaces or tabs.
    bool bLineStart = true;
    for (size_t st = 0; st < kText.size();)
    {
        if (bLineStart)
        {
            bLineStart = false;
            size_t stHash = st;
            while (stHash < kText.size() && (kText[stHash] == ' ' || kText[stHash] == '\t'))
                ++stHash;
            if (kText.compare(stHash, 5, "#line") == 0)
            {
                const size_t stEnd = kText.find('\n', stHash);
                const std::string kDirective =
                    kText.substr(stHash + 5, stEnd == std::string::npos ? std::string::npos : stEnd - stHash - 5);
                const size_t stQuote = kDirective.find('"');
                // A directive without a quoted name changes only the number; the file name stays
                // the one set before.
                if (stQuote != std::string::npos)
                    kName = kDirective.substr(stQuote + 1, kDirective.find('"', stQuote + 1) - stQuote - 1);
                if (stEnd == std::string::npos)
                    break;
                // The number belongs to the line after the directive, so it is taken as it is and
                // the directive's own newline is not counted.
                iLine = std::atoi(kDirective.c_str());
                st = stEnd + 1;
                bLineStart = true;
                continue;
            }
        }
        const char c = kText[st];
        if (c == '\n')
        {
            ++iLine;
            ++st;
            bLineStart = true;
        }
        else if (c == '"')
        {
            // The skip ends at the closing quote or at the end of the line. In the second case the
            // newline is left for the next round, so the line count stays right.
            const size_t stEnd = kText.find_first_of("\"\n", st + 1);
            st = stEnd == std::string::npos ? kText.size() : (kText[stEnd] == '"' ? stEnd + 1 : stEnd);
        }
        else if (std::isalnum(static_cast<unsigned char>(c)) || c == '_')
        {
            // A dot belongs to the token only after a leading digit: "1.5f" is one token, while
            // "v.x" gives "v", "." and "x".
            const bool bNumber = std::isdigit(static_cast<unsigned char>(c));
            size_t stEnd = st;
            while (stEnd < kText.size() && (std::isalnum(static_cast<unsigned char>(kText[stEnd])) ||
                                            kText[stEnd] == '_' || (bNumber && kText[stEnd] == '.')))
                ++stEnd;
            kTokens.push_back({kText.substr(st, stEnd - st), kName, iLine});
            st = stEnd;
        }
        else
        {
            if (!std::isspace(static_cast<unsigned char>(c)))
                kTokens.push_back({std::string(1, c), kName, iLine});
            ++st;
        }
    }
    return kTokens;
}

// Writes the same "name(line): error: text" form as FormatLog, so callers see one format whether
// glslang or the token checks refused the source.
std::string ErrorAt(const SourceToken& kAt, const std::string& kText)
{
    return kAt.kFile + "(" + std::to_string(kAt.iLine) + "): error: '" + kAt.kText + "' : " + kText + "\n";
}

// glslang's HLSL front end dereferences a null node when mul() meets a one-component vector or a matrix of one row
// or one column (its argument conversion builds no such type), so a source that calls mul() and names such a type
// is refused. Returns the error line, or empty.
std::string FindOneWideMulArgument(const std::vector<SourceToken>& kTokens)
{
    static const char* const s_apcBases[] = {"float", "half",       "double",     "int",      "uint",     "bool",
                                             "dword", "min16float", "min10float", "min16int", "min12int", "min16uint"};
    static const char* const s_apcShapes[] = {"1", "1x1", "1x2", "1x3", "1x4", "2x1", "3x1", "4x1"};
    // Compares whole tokens with each base and shape joined, so "float1" and "half1x4" match but
    // "float12" and "myfloat1" do not.
    auto IsOneWide = [](const std::string& kToken)
    {
        for (const char* pcBase : s_apcBases)
            for (const char* pcShape : s_apcShapes)
                if (kToken == std::string(pcBase) + pcShape)
                    return true;
        return false;
    };
    bool bCallsMul = false;
    const SourceToken* pkFound = nullptr;
    bool bTemplate = false; // inside vector<...> or matrix<...>
    for (size_t st = 0; st < kTokens.size(); ++st)
    {
        const std::string& kT = kTokens[st].kText;
        if (kT == "mul")
            bCallsMul = true;
        else if ((kT == "vector" || kT == "matrix") && st + 1 < kTokens.size() && kTokens[st + 1].kText == "<")
            bTemplate = true;
        else if (kT == ">")
            bTemplate = false;
        // Keeps the first place found for the message. Inside a template list a bare 1 is enough,
        // as in vector<float, 1> or matrix<float, 4, 1>.
        if (!pkFound && (IsOneWide(kT) || (bTemplate && kT == "1")))
            pkFound = &kTokens[st];
    }
    // Both conditions must hold somewhere in the preprocessed text, but they are not tied to each
    // other: the type need not be an argument of the call. Sections removed by #if do not count,
    // as the preprocessor has already dropped them.
    if (!bCallsMul || !pkFound)
        return {};
    SourceToken kAt = *pkFound;
    if (kAt.kText == "1")
        kAt.kText = "vector or matrix with a dimension of 1";
    return ErrorAt(kAt, "mul() does not take one-component vectors or matrices of one row or column here");
}

// glslang's entry-point I/O remapping dereferences a null variable for an entry-point parameter without a name, so
// each parameter of the entry function's definition must end in its name (before any semantic, array size or
// default). Returns the error line, or empty.
std::string FindNamelessEntryParameter(const std::vector<SourceToken>& kTokens, const std::string& kEntry)
{
    static const std::set<std::string> s_kQualifiers = {
        "in",     "out",   "inout", "uniform",  "const",   "linear",     "centroid", "nointerpolation", "noperspective",
        "sample", "point", "line",  "triangle", "lineadj", "triangleadj"};
    // A call or a forward declaration of the entry function matches here too; the test for "{"
    // further down sorts these out, and overloads are checked one by one.
    for (size_t st = 0; st + 1 < kTokens.size(); ++st)
    {
        if (kTokens[st].kText != kEntry || kTokens[st + 1].kText != "(")
            continue;
        // The parameters up to the matching ')', split at top-level commas.
        std::vector<std::vector<const SourceToken*>> kParams(1);
        // Commas inside brackets do not split, so "vector<float, 3> v" remains one parameter. A
        // closing parenthesis at depth 0 ends the list.
        int iDepth = 0;
        size_t stEnd = st + 2;
        for (; stEnd < kTokens.size(); ++stEnd)
        {
            const std::string& kT = kTokens[stEnd].kText;
            if (kT == "(" || kT == "<" || kT == "[")
                ++iDepth;
            else if ((kT == ")" || kT == ">" || kT == "]") && iDepth > 0)
                --iDepth;
            else if (kT == ")")
                break;
            else if (kT == "," && iDepth == 0)
            {
                kParams.emplace_back();
                continue;
            }
            kParams.back().push_back(&kTokens[stEnd]);
        }
        // Only a definition matters: ')' then an optional semantic, then '{'.
        size_t stBody = stEnd + 1;
        // Steps over the colon and the semantic's name, as in "main(...) : COLOR {".
        if (stBody < kTokens.size() && kTokens[stBody].kText == ":")
            stBody += 2;
        if (stBody >= kTokens.size() || kTokens[stBody].kText != "{")
            continue;
        if (kParams.size() == 1 && (kParams[0].empty() || (kParams[0].size() == 1 && kParams[0][0]->kText == "void")))
            continue;
        for (const std::vector<const SourceToken*>& kParam : kParams)
        {
            // Holds type and name only: "in float2 uv : TEXCOORD0" leaves {float2, uv}. For
            // "float4 : COLOR0" only {float4} remains, which is one token too few.
            std::vector<const SourceToken*> kDecl;
            for (const SourceToken* pkT : kParam)
            {
                if (pkT->kText == ":" || pkT->kText == "=" || pkT->kText == "[")
                    break;
                if (!s_kQualifiers.count(pkT->kText))
                    kDecl.push_back(pkT);
            }
            const SourceToken& kAt = kDecl.empty() ? kTokens[st] : *kDecl.back();
            // The last token must also look like an identifier: a nameless "vector<float, 4>" has
            // several tokens but ends in ">", and so is refused.
            const bool bNamed =
                kDecl.size() >= 2 && (std::isalpha(static_cast<unsigned char>(kAt.kText[0])) || kAt.kText[0] == '_');
            if (!bNamed)
                return ErrorAt(kAt, "a parameter of entry point '" + kEntry + "' has no name");
        }
    }
    return {};
}

// The source, preamble (pack order, macros), entry point and HLSL environment of one glslang shader.
void Compilation::SetUp(glslang::TShader& kShader, EShLanguage eStage)
{
    m_pcSource = m_kIn.pcSource;
    m_iLength = static_cast<int>(m_kIn.stLength);
    m_pcName = m_kIn.kSourceName.c_str();
    kShader.setStringsWithLengthsAndNames(&m_pcSource, &m_iLength, &m_pcName, 1);
    // Run calls this for two shaders in turn. Rebuilding the string is possible because the first
    // shader is already destroyed and no longer points at it.
    m_kPreamble.clear();
    if (m_kIn.uiFlags & D3DXSHADER_PACKMATRIX_ROWMAJOR)
        m_kPreamble += "#pragma pack_matrix(row_major)\n";
    // The macro list ends at the entry with a null Name; a null Definition defines the macro as
    // empty.
    for (const D3DXMACRO* pkM = m_kIn.pkDefines; pkM && pkM->Name; ++pkM)
        m_kPreamble += std::string("#define ") + pkM->Name + " " + (pkM->Definition ? pkM->Definition : "") + "\n";
    kShader.setPreamble(m_kPreamble.c_str());
    // The generated module's entry is called "main", whatever the HLSL function is called; the
    // source name is set separately on the next line.
    kShader.setEntryPoint("main");
    kShader.setSourceEntryPoint(m_kIn.pcEntry && *m_kIn.pcEntry ? m_kIn.pcEntry : "main");
    kShader.setEnvInput(glslang::EShSourceHlsl, eStage, glslang::EShClientOpenGL, 100);
    kShader.setEnvClient(glslang::EShClientOpenGL, glslang::EShTargetOpenGL_450);
    kShader.setEnvTarget(glslang::EShTargetSpv, glslang::EShTargetSpv_1_0);
}

// Returns warnings in kErrors on success and the error text on failure. bUsedIncludes is set on
// every path that has started to preprocess or parse, so Compile can rely on it when deciding
// about the cache.
bool Compilation::Run(D3D9ShaderCode& kCode, std::string& kErrors, bool& bUsedIncludes)
{
    EShLanguage eStage = m_kProfile.bPixel ? EShLangFragment : EShLangVertex;
    {
        // This shader is only preprocessed, to obtain the text for the two token checks. They must
        // pass before the real parse, because what they refuse would make glslang dereference
        // null. The block ends its life before SetUp runs again.
        glslang::TShader kScan(eStage);
        SetUp(kScan, eStage);
        std::string kPreprocessed;
        HLSLIncluder kIncluder(m_kIn);
        const auto eMessages = static_cast<EShMessages>(EShMsgReadHlsl | EShMsgHlslDX9Compatible);
        if (!kScan.preprocess(GetDefaultResources(), 110, ENoProfile, false, false, eMessages, &kPreprocessed,
                              kIncluder))
        {
            kErrors = FormatLog(kScan.getInfoLog());
            bUsedIncludes = kIncluder.Opened();
            return false;
        }
        const std::vector<SourceToken> kTokens = Tokenize(kPreprocessed, m_kIn.kSourceName);
        // The checks run one after the other and the first message wins.
        kErrors = FindOneWideMulArgument(kTokens);
        if (kErrors.empty())
            kErrors = FindNamelessEntryParameter(kTokens, m_kIn.pcEntry && *m_kIn.pcEntry ? m_kIn.pcEntry : "main");
        if (!kErrors.empty())
        {
            bUsedIncludes = kIncluder.Opened();
            return false;
        }
    }
    glslang::TShader kShader(eStage);
    SetUp(kShader, eStage);
    auto eMessages = static_cast<EShMessages>(EShMsgReadHlsl | EShMsgHlslDX9Compatible | EShMsgSpvRules);
    HLSLIncluder kIncluder(m_kIn);
    bool bParsed = kShader.parse(GetDefaultResources(), 110, false, eMessages, kIncluder);
    // Read after parsing, since the flag is set while glslang asks for includes.
    bUsedIncludes = kIncluder.Opened();
    if (!bParsed)
    {
        kErrors = FormatLog(kShader.getInfoLog());
        return false;
    }
    // A source can parse without errors and still not contain the requested function, so this is
    // tested on its own.
    if (kShader.getIntermediate()->getNumEntryPoints() == 0)
    {
        kErrors = m_kIn.kSourceName + "(1): error: '" + (m_kIn.pcEntry && *m_kIn.pcEntry ? m_kIn.pcEntry : "main") +
                  "': entrypoint not found\n";
        return false;
    }
    // Has to come before the program is linked, as the SPIR-V is generated from the linked tree
    // and must see the new offsets and indices.
    if (!AllocateRegisters(*kShader.getIntermediate()))
    {
        kErrors = m_kErrors;
        return false;
    }
    // Declared after kShader and so destroyed before it, which glslang requires because the
    // program keeps a pointer to the shader.
    glslang::TProgram kProgram;
    kProgram.addShader(&kShader);
    if (!kProgram.link(eMessages))
    {
        kErrors = FormatLog(kProgram.getInfoLog());
        return false;
    }
    std::vector<unsigned> kSpirv;
    spv::SpvBuildLogger kLogger;
    glslang::SpvOptions kSpvOptions;
    kSpvOptions.disableOptimizer = false;
    glslang::GlslangToSpv(*kProgram.getIntermediate(eStage), kSpirv, &kLogger, &kSpvOptions);
    if (kSpirv.empty())
    {
        kErrors = m_kIn.kSourceName + "(1): error: SPIR-V generation failed: " + kLogger.getAllMessages() + "\n";
        return false;
    }
    if (!TranslateToGLSL(std::move(kSpirv), kCode))
    {
        kErrors = m_kErrors;
        return false;
    }
    kCode.uiVersion = m_kProfile.uiVersion;
    kCode.kProfile = m_kProfile.pcName;
    // Constants come first and samplers after them, each group in declaration order; the sorting
    // by offset touched only glslang's list.
    for (std::vector<Uniform>* pkList : {&m_kConstants, &m_kSamplers})
        for (const Uniform& kU : *pkList)
            kCode.kConstants.push_back(kU.kDesc);
    kErrors = FormatLog(kShader.getInfoLog()); // warnings
    return true;
}

// The state shared by all compilations. kMutex guards both the map and the counter.
struct CompilerState
{
    std::mutex kMutex;
    // Maps the key built in Compile to the serialized shader code.
    std::unordered_map<std::string, std::vector<DWORD>> kCache;
    size_t stHits = 0;
};

// A local static is constructed at the first call, and C++ makes that construction thread-safe, so
// there is no dependence on the order of static initialisation.
CompilerState& State()
{
    static CompilerState s_kState;
    return s_kState;
}
} // namespace

// Builds a key, looks it up, and otherwise runs a Compilation and stores the result. On failure
// kCode is left unchanged, kErrors is not empty, and nothing is cached.
bool D3DXHLSLCompiler::Compile(const D3DXCompileInput& kIn, std::vector<DWORD>& kCode, std::string& kErrors)
{
    kErrors.clear();
    const HLSLProfile* pkProfile = FindProfile(kIn.pcProfile);
    if (!pkProfile)
    {
        kErrors = kIn.kSourceName + "(1): error: profile '" + (kIn.pcProfile ? kIn.pcProfile : "") +
                  "' is not supported (vs_1_1 to vs_3_0 and ps_2_0 to ps_3_0 are)\n";
        return false;
    }
    // Holds the inputs that change the result: profile, entry point, flags, macros and source
    // text. A null entry point is written as "main", so it shares its entry with an explicit
    // "main".
    std::string kKey = std::string(pkProfile->pcName) + '\n' + (kIn.pcEntry ? kIn.pcEntry : "main") + '\n' +
                       std::to_string(kIn.uiFlags) + '\n';
    for (const D3DXMACRO* pkM = kIn.pkDefines; pkM && pkM->Name; ++pkM)
        kKey += std::string(pkM->Name) + '=' + (pkM->Definition ? pkM->Definition : "") + '\n';
    // An empty line closes the macro list and separates it from the source.
    kKey += '\n';
    kKey.append(kIn.pcSource, kIn.stLength);

    CompilerState& kState = State();
    // Held until the function returns, so compilations run one at a time and a second request for
    // the same source finds the first one's result.
    std::lock_guard<std::mutex> kGuard(kState.kMutex);
    // A caller's include interface may return different text each time, and the key knows nothing
    // of it, so such compilations neither read nor fill the cache.
    if (!kIn.pkInclude)
    {
        auto it = kState.kCache.find(kKey);
        if (it != kState.kCache.end())
        {
            // kErrors was cleared above and stays empty on a hit; warnings are reported only by
            // the compilation that filled the entry.
            ++kState.stHits;
            kCode = it->second;
            return true;
        }
    }
    static std::once_flag s_kInit;
    // glslang needs its process-wide set-up once before the first shader object is created.
    std::call_once(s_kInit, [] { glslang::InitializeProcess(); });

    D3D9ShaderCode kShaderCode;
    bool bUsedIncludes = false;
    Compilation kCompilation(kIn, *pkProfile);
    if (!kCompilation.Run(kShaderCode, kErrors, bUsedIncludes))
    {
        // Guarantees that a failure comes with some text, even when glslang's log was empty.
        if (kErrors.empty())
            kErrors = kIn.kSourceName + "(1): error: compilation failed\n";
        return false;
    }
    kCode = SerializeD3D9ShaderCode(kShaderCode);
    if (!kIn.pkInclude && !bUsedIncludes)
    {
        // Clearing costs later recompilations but no correctness, since the entries are copies and
        // nothing refers into the map.
        if (kState.kCache.size() >= kMaxCacheEntries)
            kState.kCache.clear();
        kState.kCache.emplace(std::move(kKey), kCode);
    }
    return true;
}

size_t D3DXHLSLCompiler::CacheHits()
{
    std::lock_guard<std::mutex> kGuard(State().kMutex);
    return State().stHits;
}

// Drops the stored code but keeps the hit counter, so counts read before and after remain
// comparable.
void D3DXHLSLCompiler::ClearCache()
{
    std::lock_guard<std::mutex> kGuard(State().kMutex);
    State().kCache.clear();
}

// This and the next function forward to the class, and so take the same lock; they must not be
// called while it is held, because std::mutex is not recursive.
size_t GetD3DXShaderCacheHits()
{
    return D3DXHLSLCompiler::CacheHits();
}

void ClearD3DXShaderCache()
{
    D3DXHLSLCompiler::ClearCache();
}
} // namespace detail
