// The compiled effect form (".fxo"): an effect's parameters, techniques, passes, states and each pass's shader
// code, stored so that loading it compiles nothing.
//
// Layout (little-endian u32 words; a string is its byte length then its bytes, no terminator):
//   header     "TFXO", version 1, total byte count, parameter count, technique count
//   parameter  name, semantic, class, type, rows, columns, elements, annotation count + parameters,
//              value count + values, string, sampler texture (index of a top-level parameter, or 0xFFFFFFFF),
//              state count + states
//   state      kind (0 render, 1 sampler), state id, sampler stage, float flag, value, referenced parameter
//              (index of a top-level parameter, or 0xFFFFFFFF)
//   technique  name, annotation count + parameters, pass count + passes
//   pass       name, annotation count + parameters, state count + states, vertex shader, pixel shader
//   shader     assigned flag, word count + code words
// The reader checks every count, size and index against the data before it builds anything; the constants a
// pass shader reads are taken from the shader code itself, as for effect text.
#include <cstring>
#include <unordered_map>

#include "D3D9ByteCode.h"
#include "D3DXEffectData.h"

namespace detail
{
namespace
{
// Stored low byte first, 0x4F584654 comes out as the bytes 54 46 58 4F, which read as the letters
// T, F, X, O at the start of the data.
constexpr uint32_t kMagic = 0x4F584654; // "TFXO"
constexpr uint32_t kVersion = 1;
constexpr uint32_t kNone = 0xFFFFFFFFu;
constexpr uint32_t kHeaderWords = 5;
// Top-level parameters are read at depth 0 and the annotation lists of techniques and passes start
// at depth 1, so an annotation may carry annotations of its own at depth 2, but a parameter found
// at depth 3 is refused. This bounds the recursion between Params and Param whatever the data
// says.
constexpr uint32_t kMaxAnnotationDepth = 2;
constexpr uint32_t kMaxRenderState = 255;
constexpr uint32_t kMaxSamplerState = 13;
constexpr uint32_t kMaxStage = 269; // D3DVERTEXTEXTURESAMPLER3

// Serialises an FxEffectData by walking it in one pass and appending to the output vector. The
// field order here is the format: Reader consumes the same fields in the same order with no tags
// between them, so a change in either class needs the matching change in the other, and a new
// kVersion if old data must be told apart.
class Writer
{
public:
    explicit Writer(std::vector<BYTE>& kOut) : m_kOut(kOut) {}

    void U32(uint32_t u)
    {
        BYTE ab[4] = {BYTE(u), BYTE(u >> 8), BYTE(u >> 16), BYTE(u >> 24)};
        m_kOut.insert(m_kOut.end(), ab, ab + 4);
    }
    void String(const std::string& k)
    {
        U32(uint32_t(k.size()));
        m_kOut.insert(m_kOut.end(), k.begin(), k.end());
    }

    void Effect(const FxEffectData& kData)
    {
        // The index map is filled before anything is written, because a parameter or state can
        // point at a top-level parameter that is written later. It is keyed by object address, so
        // only pointers to the very objects held in kParams get an index.
        for (size_t st = 0; st < kData.kParams.size(); ++st)
            m_kIndex[kData.kParams[st].get()] = uint32_t(st);
        U32(kMagic);
        U32(kVersion);
        // The total size is unknown until the end, so a zero holds its place. The place is kept as
        // an offset because later appends may reallocate the vector and would invalidate a
        // pointer.
        const size_t stSizeAt = m_kOut.size();
        U32(0);
        U32(uint32_t(kData.kParams.size()));
        U32(uint32_t(kData.kTechniques.size()));
        for (const auto& pk : kData.kParams)
            Param(*pk);
        for (const auto& pkT : kData.kTechniques)
        {
            String(pkT->kName);
            Params(pkT->kAnnotations);
            U32(uint32_t(pkT->kPasses.size()));
            for (const auto& pkP : pkT->kPasses)
            {
                String(pkP->kName);
                Params(pkP->kAnnotations);
                States(pkP->kStates);
                Shader(pkP->kVertex);
                Shader(pkP->kPixel);
            }
        }
        // The size counts the whole vector, not just what this call added, so the vector has to be
        // empty when Effect starts. Reader compares this number with the length it is given.
        const uint32_t uiSize = uint32_t(m_kOut.size());
        std::memcpy(&m_kOut[stSizeAt], &uiSize, 4);
    }

private:
    // A null pointer, or a parameter outside the top-level list such as an annotation, yields
    // kNone, which Reader takes as no reference.
    uint32_t IndexOf(const FxParam* pk) const
    {
        auto it = pk ? m_kIndex.find(pk) : m_kIndex.end();
        return it == m_kIndex.end() ? kNone : it->second;
    }
    void Params(const std::vector<std::unique_ptr<FxParam>>& k)
    {
        U32(uint32_t(k.size()));
        for (const auto& pk : k)
            Param(*pk);
    }
    // Recurses through Params for the annotations, which therefore sit in the middle of the
    // record, between the element count and the value count.
    void Param(const FxParam& k)
    {
        String(k.kName);
        String(k.kSemantic);
        for (uint32_t u : {uint32_t(k.eClass), uint32_t(k.eType), k.uiRows, k.uiColumns, k.uiElements})
            U32(u);
        Params(k.kAnnotations);
        U32(uint32_t(k.kValue.size()));
        for (DWORD u : k.kValue)
            U32(u);
        String(k.kString);
        U32(IndexOf(k.pkSamplerTexture));
        States(k.kSamplerStates);
    }
    void States(const std::vector<FxState>& k)
    {
        U32(uint32_t(k.size()));
        for (const FxState& kS : k)
        {
            // These five words and the reference after them make the 24 bytes per state that the
            // reader uses to check a state count.
            for (uint32_t u : {uint32_t(kS.eKind), kS.uiId, kS.uiStage, uint32_t(kS.bFloat), uint32_t(kS.uiValue)})
                U32(u);
            U32(IndexOf(kS.pkRef));
        }
    }
    void Shader(const FxShader& k)
    {
        U32(k.bAssigned ? 1 : 0);
        U32(uint32_t(k.kCode.size()));
        for (DWORD u : k.kCode)
            U32(u);
    }

    std::vector<BYTE>& m_kOut;
    std::unordered_map<const FxParam*, uint32_t> m_kIndex;
};

// Rebuilds an FxEffectData from untrusted bytes with a cursor, m_stAt, that moves forward only
// after a bounds check, so it never passes m_stSize and the remaining length never wraps.
// Top-level parameters are read first, then sampler textures are resolved, then techniques and
// passes are read, whose states and shaders look parameters up in the finished list. The resulting
// cross references are raw pointers into objects owned by the output's kParams.
class Reader
{
public:
    Reader(const BYTE* puc, size_t st, FxEffectData& kOut, std::string& kErrors)
        : m_puc(puc), m_stSize(st), m_kOut(kOut), m_kErrors(kErrors)
    {
    }

    bool Effect()
    {
        uint32_t uiMagic = 0, uiVersion = 0, uiSize = 0, uiParams = 0, uiTechniques = 0;
        if (!U32(uiMagic) || !U32(uiVersion) || !U32(uiSize) || !U32(uiParams) || !U32(uiTechniques))
            return Fail("header cut short");
        if (uiMagic != kMagic || uiVersion != kVersion)
            return Fail("not a compiled effect of a known version");
        if (uiSize != m_stSize)
            return Fail("byte count in the header does not match the data");
        // Four bytes is a loose lower bound for either record, since each begins with at least a
        // string length. It is enough to reject a huge count before the loops start; the reads
        // inside them catch the rest.
        if (!Fits(uiParams, 4) || !Fits(uiTechniques, 4))
            return Fail("counts exceed the data");
        // Top-level parameters first: states and samplers refer to them by index.
        for (uint32_t ui = 0; ui < uiParams; ++ui)
        {
            // The parameter joins the list before it is read, so its own index already exists
            // while its sampler states are checked.
            m_kOut.kParams.push_back(std::make_unique<FxParam>());
            if (!Param(*m_kOut.kParams.back(), 0))
                return false;
        }
        // Runs only after the whole top-level list exists, since a sampler may name a texture
        // declared after it.
        if (!ResolveSamplers())
            return false;
        for (uint32_t ui = 0; ui < uiTechniques; ++ui)
        {
            auto pkT = std::make_unique<FxTechnique>();
            uint32_t uiPasses = 0;
            if (!String(pkT->kName) || !Params(pkT->kAnnotations) || !Count(uiPasses, 4))
                return Fail("technique cut short");
            for (uint32_t uiP = 0; uiP < uiPasses; ++uiP)
            {
                auto pkP = std::make_unique<FxPass>();
                if (!String(pkP->kName) || !Params(pkP->kAnnotations) || !States(pkP->kStates, true) ||
                    !Shader(pkP->kVertex) || !Shader(pkP->kPixel))
                    return Fail("pass cut short or malformed");
                pkT->kPasses.push_back(std::move(pkP));
            }
            m_kOut.kTechniques.push_back(std::move(pkT));
        }
        // The header check proves the length matches, while this one proves that the counts inside
        // account for each byte of it.
        if (m_stAt != m_stSize)
            return Fail("bytes after the last technique");
        return true;
    }

private:
    // Appends a line and returns false so callers can return it directly. Nested failures add a
    // line per level, innermost first: a bad state kind in a pass reports the state, then the
    // pass.
    bool Fail(const char* pc)
    {
        m_kErrors += "compiled effect: error: ";
        m_kErrors += pc;
        m_kErrors += "\n";
        return false;
    }
    // The product is taken in 64 bits. In 32 bits a count of 0x40000000 times 4 would wrap to 0
    // and seem to fit.
    bool Fits(uint64_t uiCount, uint64_t uiBytesEach) const { return uiCount * uiBytesEach <= m_stSize - m_stAt; }
    bool U32(uint32_t& u)
    {
        if (m_stSize - m_stAt < 4)
            return false;
        // Assembling the word from single bytes keeps the read independent of alignment, which
        // matters because strings of any length leave the cursor at odd offsets.
        u = uint32_t(m_puc[m_stAt]) | uint32_t(m_puc[m_stAt + 1]) << 8 | uint32_t(m_puc[m_stAt + 2]) << 16 |
            uint32_t(m_puc[m_stAt + 3]) << 24;
        m_stAt += 4;
        return true;
    }
    // A count of items of at least uiBytesEach bytes each, checked against what is left.
    bool Count(uint32_t& u, uint32_t uiBytesEach) { return U32(u) && Fits(u, uiBytesEach); }
    // An embedded zero byte counts as failure even though the length was valid, so a name cannot
    // look different to code that treats it as a C string. No message is added here; the caller
    // reports it.
    bool String(std::string& k)
    {
        uint32_t uiLength = 0;
        if (!Count(uiLength, 1))
            return false;
        k.assign(reinterpret_cast<const char*>(m_puc + m_stAt), uiLength);
        m_stAt += uiLength;
        return k.find('\0') == std::string::npos;
    }
    bool Params(std::vector<std::unique_ptr<FxParam>>& k, uint32_t uiDepth = 1)
    {
        uint32_t uiCount = 0;
        if (!Count(uiCount, 4))
            return false;
        for (uint32_t ui = 0; ui < uiCount; ++ui)
        {
            k.push_back(std::make_unique<FxParam>());
            if (!Param(*k.back(), uiDepth))
                return false;
        }
        return true;
    }
    bool Param(FxParam& k, uint32_t uiDepth)
    {
        uint32_t uiClass = 0, uiType = 0, uiValues = 0;
        if (uiDepth > kMaxAnnotationDepth)
            return Fail("annotations nested too deep");
        if (!String(k.kName) || !String(k.kSemantic) || !U32(uiClass) || !U32(uiType) || !U32(k.uiRows) ||
            !U32(k.uiColumns) || !U32(k.uiElements) || !Params(k.kAnnotations, uiDepth + 1) || !Count(uiValues, 4))
            return Fail("parameter cut short");
        // The raw words are range checked before they are cast to the enums. D3DXPC_STRUCT lies
        // above D3DXPC_OBJECT, so structures are refused too.
        if (uiClass > D3DXPC_OBJECT || uiType > D3DXPT_VERTEXSHADER)
            return Fail("parameter class or type out of range");
        k.eClass = D3DXPARAMETER_CLASS(uiClass);
        k.eType = D3DXPARAMETER_TYPE(uiType);
        // Numbers are scalars, vectors or matrices of 1 to 4 rows and columns; everything else is an object.
        const bool bShapeOk =
            k.IsNumeric() ? k.eClass != D3DXPC_OBJECT && k.uiRows >= 1 && k.uiColumns >= 1 : k.eClass == D3DXPC_OBJECT;
        if (!bShapeOk || k.uiRows > 4 || k.uiColumns > 4 || k.uiElements > 65536)
            return Fail("parameter shape out of range");
        // The stored value count must equal what the shape implies: ten elements of sixteen
        // scalars need exactly 160 values. Objects must store none, their content being the
        // string, sampler texture and states.
        const uint64_t uiWanted = k.IsNumeric() ? uint64_t(k.ElementCount()) * k.ScalarsPerElement() : 0;
        if (uiValues != uiWanted)
            return Fail("parameter value count does not match its shape");
        // Count has already shown that uiValues words remain, and nothing was read since, so the
        // allocation is bounded by the data and the U32 results need no check.
        k.kValue.resize(uiValues);
        for (DWORD& u : k.kValue)
            U32(u);
        uint32_t uiSampler = kNone;
        if (!String(k.kString) || !U32(uiSampler) || !States(k.kSamplerStates, false))
            return Fail("parameter cut short");
        // The texture index is only noted here and becomes a pointer in ResolveSamplers. Keeping
        // the address of k is sound because each parameter is held by its own unique_ptr and does
        // not move when the list grows.
        m_kSamplerRefs.push_back({&k, uiSampler});
        return true;
    }
    bool ResolveSamplers()
    {
        for (const auto& [pk, ui] : m_kSamplerRefs)
        {
            if (ui == kNone)
                continue;
            FxParam* pkTexture = ui < m_kOut.kParams.size() ? m_kOut.kParams[ui].get() : nullptr;
            // Relies on the texture types being contiguous in D3DXPARAMETER_TYPE, from
            // D3DXPT_TEXTURE through the 1D, 2D and 3D forms to D3DXPT_TEXTURECUBE.
            if (!pkTexture || pkTexture->eType < D3DXPT_TEXTURE || pkTexture->eType > D3DXPT_TEXTURECUBE)
                return Fail("sampler names no texture parameter");
            pk->pkSamplerTexture = pkTexture;
        }
        m_kSamplerRefs.clear();
        return true;
    }
    // With bPass false, as for a parameter's sampler block, only sampler states are accepted; a
    // pass may mix render and sampler states. Running out of data returns false without a message,
    // leaving that to the caller.
    bool States(std::vector<FxState>& k, bool bPass)
    {
        uint32_t uiCount = 0;
        if (!Count(uiCount, 24))
            return false;
        k.resize(uiCount);
        for (FxState& kS : k)
        {
            uint32_t uiKind = 0, uiFloat = 0, uiRef = kNone;
            if (!U32(uiKind) || !U32(kS.uiId) || !U32(kS.uiStage) || !U32(uiFloat) || !U32(kS.uiValue) || !U32(uiRef))
                return false;
            if (uiKind > FxState::kSampler || uiFloat > 1 || (!bPass && uiKind != FxState::kSampler))
                return Fail("state kind out of range");
            kS.eKind = FxState::Kind(uiKind);
            kS.bFloat = uiFloat != 0;
            const bool bSampler = kS.eKind == FxState::kSampler;
            if (kS.uiId > (bSampler ? kMaxSamplerState : kMaxRenderState) || kS.uiStage > kMaxStage)
                return Fail("state id or stage out of range");
            if (uiRef != kNone)
            {
                // States read a numeric top-level parameter.
                if (uiRef >= m_kOut.kParams.size() || !m_kOut.kParams[uiRef]->IsNumeric())
                    return Fail("state names no numeric parameter"); // sampler blocks name earlier ones only
                kS.pkRef = m_kOut.kParams[uiRef].get();
            }
        }
        return true;
    }
    // An empty code block is valid and keeps its assigned flag, with no bindings and no version
    // set. For other code the bindings are not stored but rebuilt by name, which needs the
    // complete top-level list.
    bool Shader(FxShader& k)
    {
        uint32_t uiAssigned = 0, uiWords = 0;
        if (!U32(uiAssigned) || uiAssigned > 1 || !Count(uiWords, 4))
            return false;
        k.bAssigned = uiAssigned != 0;
        k.kCode.resize(uiWords);
        for (DWORD& u : k.kCode)
            U32(u);
        if (k.kCode.empty())
            return true;
        // Our HLSL container or checked byte code, exactly as long as stored.
        const size_t stBytes = k.kCode.size() * 4;
        D3D9ShaderCode kParsed;
        size_t stUsed = 0;
        if (ParseD3D9ShaderCode(k.kCode.data(), stBytes, kParsed, &stUsed) && stUsed == stBytes)
        {
            // A constant binds to the first top-level parameter of the same name, and one without
            // a match gets no binding. Code accepted by the other branch as plain byte code gets
            // no bindings at all.
            for (const D3D9ShaderConstant& kC : kParsed.kConstants)
                for (const auto& pk : m_kOut.kParams)
                    if (pk->kName == kC.kName)
                    {
                        k.kBindings.push_back({pk.get(), kC, 0});
                        break;
                    }
        }
        else if (D3D9ByteCodeBytes(k.kCode.data(), stBytes) != stBytes)
            return Fail("pass shader code is malformed");
        // The high half of the first word tells the shader kind and the low half the version:
        // 0xFFFE0300 is vs_3_0 and 0xFFFF0200 is ps_2_0. The kind is not stored separately, so
        // bPixel must already be right on the new pass's shaders.
        const DWORD uiWanted = k.bPixel ? 0xFFFF0000u : 0xFFFE0000u;
        if ((k.kCode[0] & 0xFFFF0000u) != uiWanted)
            return Fail("pass shader of the wrong kind");
        k.uiVersion = k.kCode[0];
        return true;
    }

    const BYTE* m_puc;
    size_t m_stSize;
    size_t m_stAt = 0;
    FxEffectData& m_kOut;
    std::string& m_kErrors;
    std::vector<std::pair<FxParam*, uint32_t>> m_kSamplerRefs;
};
} // namespace

// Looks at the magic only, so a true result says nothing about version or completeness. Copying
// the word out avoids any alignment demand on pv.
bool IsCompiledEffect(const void* pv, size_t st)
{
    uint32_t u = 0;
    if (!pv || st < 4)
        return false;
    std::memcpy(&u, pv, 4);
    return u == kMagic;
}

void WriteCompiledEffect(const FxEffectData& kData, std::vector<BYTE>& kOut)
{
    kOut.clear();
    Writer(kOut).Effect(kData);
}

// Both outputs are appended to. kOut should come in empty, because stored indices are looked up in
// its kParams from position 0, and after a false return it may hold a partly built effect that
// should be discarded.
bool ReadCompiledEffect(const void* pv, size_t st, FxEffectData& kOut, std::string& kErrors)
{
    if (!IsCompiledEffect(pv, st) || st < kHeaderWords * 4)
    {
        kErrors += "compiled effect: error: header cut short\n";
        return false;
    }
    return Reader(static_cast<const BYTE*>(pv), st, kOut, kErrors).Effect();
}
} // namespace detail
