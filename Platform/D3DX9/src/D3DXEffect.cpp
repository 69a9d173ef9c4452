// ID3DXEffect and ID3DXEffectCompiler over one effect's data (D3DXEffectData.h): handles, descriptions,
// parameter values with D3DX's conversions, and the pass protocol sending states, shaders, textures and
// constants through the state manager or the device.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <fstream>
#include <map>
#include <new>
#include <set>
#include <sstream>
#include <unordered_map>

#include "D3DXBuffer.h"
#include "D3DXEffectData.h"
#include "d3dx9effect.h"
#include "windows.h"

const IID IID_ID3DXEffectStateManager = {0x79aab587, 0x6dbc, 0x4fa7, {0x82, 0xde, 0x37, 0xfa, 0x17, 0x81, 0xc5, 0xce}};
const IID IID_ID3DXBaseEffect = {0x0177fca3, 0xdfc3, 0x4742, {0xbb, 0x64, 0x42, 0x5f, 0x1b, 0xc5, 0xcd, 0xe1}};
const IID IID_ID3DXEffect = {0x7e8868d5, 0xc935, 0x4e32, {0xa8, 0xb1, 0xdf, 0xb5, 0xd1, 0xd3, 0x41, 0x1a}};
const IID IID_ID3DXEffectCompiler = {0x32d617e4, 0x33ae, 0x4b7a, {0x97, 0xbc, 0xad, 0xba, 0x19, 0xcd, 0xcd, 0xbe}};

namespace detail
{
namespace
{
constexpr size_t kMaxEffectFileBytes = size_t(64) << 20;

float AsFloat(const FxParam& k, DWORD u)
{
    if (k.eType == D3DXPT_FLOAT)
    {
        float f;
        std::memcpy(&f, &u, 4);
        return f;
    }
    return static_cast<float>(static_cast<int32_t>(u));
}

DWORD FromFloat(const FxParam& k, float f)
{
    if (k.eType == D3DXPT_FLOAT)
    {
        DWORD u;
        std::memcpy(&u, &f, 4);
        return u;
    }
    if (k.eType == D3DXPT_BOOL)
        return f != 0.0f ? 1 : 0;
    if (!(f > -2147483648.0f && f < 2147483648.0f))
        return 0;
    return static_cast<DWORD>(static_cast<int32_t>(f));
}

DWORD FromInt(const FxParam& k, INT n)
{
    if (k.eType == D3DXPT_FLOAT)
        return FromFloat(k, static_cast<float>(n));
    if (k.eType == D3DXPT_BOOL)
        return n != 0 ? 1 : 0;
    return static_cast<DWORD>(n);
}

INT AsInt(const FxParam& k, DWORD u)
{
    if (k.eType == D3DXPT_FLOAT)
    {
        float f = AsFloat(k, u);
        return (f > -2147483648.0f && f < 2147483648.0f) ? static_cast<INT>(f) : 0;
    }
    return static_cast<INT>(u);
}

// The value range a handle names: a whole parameter or one element of an array.
struct View
{
    FxParam* pkDesc = nullptr;  // what GetParameterDesc describes (the element handle for an element)
    FxParam* pkStore = nullptr; // the top-level parameter that holds the values
    size_t stFirst = 0;         // first scalar
    size_t stCount = 0;         // scalars
};
} // namespace

// Everything the two effect interfaces share.
class D3DXEffectCore
{
public:
    FxEffectData m_kData;
    std::set<const void*> m_kParamHandles;
    std::set<const void*> m_kTechniqueHandles;
    std::set<const void*> m_kPassHandles;

    void IndexHandles()
    {
        for (auto& pk : m_kData.kParams)
            AddParam(pk.get());
        for (auto& pkT : m_kData.kTechniques)
        {
            m_kTechniqueHandles.insert(pkT.get());
            for (auto& pkA : pkT->kAnnotations)
                AddParam(pkA.get());
            for (auto& pkP : pkT->kPasses)
            {
                m_kPassHandles.insert(pkP.get());
                for (auto& pkA : pkP->kAnnotations)
                    AddParam(pkA.get());
            }
        }
    }
    void AddParam(FxParam* pk)
    {
        m_kParamHandles.insert(pk);
        for (auto& pkA : pk->kAnnotations)
            AddParam(pkA.get());
    }

    FxParam* TopByName(const char* pc)
    {
        for (auto& pk : m_kData.kParams)
            if (pk->kName == pc)
                return pk.get();
        return nullptr;
    }
    FxParam* Element(FxParam* pkTop, UINT ui)
    {
        if (!pkTop || pkTop->pkParent || ui >= pkTop->uiElements)
            return nullptr;
        if (pkTop->kElementHandles.empty())
            pkTop->kElementHandles.resize(pkTop->uiElements);
        auto& pkE = pkTop->kElementHandles[ui];
        if (!pkE)
        {
            pkE = std::make_unique<FxParam>();
            pkE->kName = pkTop->kName + "[" + std::to_string(ui) + "]";
            pkE->kSemantic = pkTop->kSemantic;
            pkE->eClass = pkTop->eClass;
            pkE->eType = pkTop->eType;
            pkE->uiRows = pkTop->uiRows;
            pkE->uiColumns = pkTop->uiColumns;
            pkE->pkParent = pkTop;
            pkE->uiElementIndex = ui;
            m_kParamHandles.insert(pkE.get());
        }
        return pkE.get();
    }
    // A handle or a name ("g_Bones" or "g_Bones[3]").
    FxParam* Param(D3DXHANDLE h)
    {
        if (!h)
            return nullptr;
        if (m_kParamHandles.count(h))
            return reinterpret_cast<FxParam*>(const_cast<char*>(h));
        if (m_kTechniqueHandles.count(h) || m_kPassHandles.count(h))
            return nullptr;
        std::string kName(h, strnlen(h, 512));
        size_t stBracket = kName.find('[');
        if (stBracket == std::string::npos)
            return TopByName(kName.c_str());
        FxParam* pkTop = TopByName(kName.substr(0, stBracket).c_str());
        return Element(pkTop, static_cast<UINT>(std::strtoul(kName.c_str() + stBracket + 1, nullptr, 10)));
    }
    bool Resolve(D3DXHANDLE h, View& kV)
    {
        FxParam* pk = Param(h);
        if (!pk)
            return false;
        kV.pkDesc = pk;
        kV.pkStore = pk->pkParent ? pk->pkParent : pk;
        size_t stPer = pk->ScalarsPerElement();
        kV.stFirst = pk->pkParent ? pk->uiElementIndex * stPer : 0;
        kV.stCount = pk->pkParent ? stPer : kV.pkStore->kValue.size();
        return true;
    }
    FxTechnique* Technique(D3DXHANDLE h)
    {
        if (!h)
            return nullptr;
        if (m_kTechniqueHandles.count(h))
            return reinterpret_cast<FxTechnique*>(const_cast<char*>(h));
        if (m_kParamHandles.count(h) || m_kPassHandles.count(h))
            return nullptr;
        std::string kName(h, strnlen(h, 512));
        for (auto& pk : m_kData.kTechniques)
            if (pk->kName == kName)
                return pk.get();
        return nullptr;
    }
    FxPass* Pass(D3DXHANDLE h)
    {
        if (h && m_kPassHandles.count(h))
            return reinterpret_cast<FxPass*>(const_cast<char*>(h));
        return nullptr;
    }
    std::vector<std::unique_ptr<FxParam>>* AnnotationsOf(D3DXHANDLE h)
    {
        if (FxTechnique* pkT = Technique(h))
            return &pkT->kAnnotations;
        if (FxPass* pkP = Pass(h))
            return &pkP->kAnnotations;
        if (FxParam* pk = Param(h))
            return &(pk->pkParent ? pk->pkParent : pk)->kAnnotations;
        return nullptr;
    }

    // Writes scalars into the view from a source that answers each scalar's bits.
    template <class F> HRESULT Write(D3DXHANDLE h, size_t stCount, F&& fnValue)
    {
        View kV;
        if (!Resolve(h, kV) || !kV.pkStore->IsNumeric())
            return D3DERR_INVALIDCALL;
        size_t stN = std::min(stCount, kV.stCount);
        for (size_t st = 0; st < stN; ++st)
            kV.pkStore->kValue[kV.stFirst + st] = fnValue(*kV.pkStore, st);
        ++kV.pkStore->uiVersion;
        return D3D_OK;
    }
    template <class F> HRESULT Read(D3DXHANDLE h, size_t stCount, F&& fnStore)
    {
        View kV;
        if (!Resolve(h, kV) || !kV.pkStore->IsNumeric())
            return D3DERR_INVALIDCALL;
        size_t stN = std::min(stCount, kV.stCount);
        for (size_t st = 0; st < stN; ++st)
            fnStore(*kV.pkStore, st, kV.pkStore->kValue[kV.stFirst + st]);
        return D3D_OK;
    }
    // Matrices: element e, row r, column c of the parameter from or to m.m[r][c] (or m.m[c][r] transposed).
    HRESULT WriteMatrices(D3DXHANDLE h, const D3DXMATRIX* pk, UINT uiCount, bool bTranspose)
    {
        View kV;
        if (!pk || !Resolve(h, kV) || !kV.pkStore->IsNumeric())
            return D3DERR_INVALIDCALL;
        FxParam& kP = *kV.pkStore;
        size_t stPer = kP.ScalarsPerElement();
        for (UINT e = 0; e < uiCount && (e + 1) * stPer <= kV.stCount; ++e)
            for (UINT r = 0; r < kP.uiRows; ++r)
                for (UINT c = 0; c < kP.uiColumns; ++c)
                    kP.kValue[kV.stFirst + e * stPer + r * kP.uiColumns + c] =
                        FromFloat(kP, bTranspose ? pk[e].m[c][r] : pk[e].m[r][c]);
        ++kP.uiVersion;
        return D3D_OK;
    }
    HRESULT ReadMatrices(D3DXHANDLE h, D3DXMATRIX* pk, UINT uiCount, bool bTranspose)
    {
        View kV;
        if (!pk || !Resolve(h, kV) || !kV.pkStore->IsNumeric())
            return D3DERR_INVALIDCALL;
        FxParam& kP = *kV.pkStore;
        size_t stPer = kP.ScalarsPerElement();
        for (UINT e = 0; e < uiCount && (e + 1) * stPer <= kV.stCount; ++e)
        {
            std::memset(&pk[e], 0, sizeof(D3DXMATRIX));
            for (UINT r = 0; r < kP.uiRows; ++r)
                for (UINT c = 0; c < kP.uiColumns; ++c)
                {
                    float f = AsFloat(kP, kP.kValue[kV.stFirst + e * stPer + r * kP.uiColumns + c]);
                    (bTranspose ? pk[e].m[c][r] : pk[e].m[r][c]) = f;
                }
        }
        return D3D_OK;
    }
    HRESULT WriteVectors(D3DXHANDLE h, const D3DXVECTOR4* pk, UINT uiCount)
    {
        View kV;
        if (!pk || !Resolve(h, kV) || !kV.pkStore->IsNumeric())
            return D3DERR_INVALIDCALL;
        FxParam& kP = *kV.pkStore;
        UINT uiCols = std::min<UINT>(kP.uiColumns, 4);
        size_t stPer = kP.ScalarsPerElement();
        for (UINT e = 0; e < uiCount && e * stPer < kV.stCount; ++e)
            for (UINT c = 0; c < uiCols; ++c)
                kP.kValue[kV.stFirst + e * stPer + c] = FromFloat(kP, (&pk[e].x)[c]);
        ++kP.uiVersion;
        return D3D_OK;
    }
    HRESULT ReadVectors(D3DXHANDLE h, D3DXVECTOR4* pk, UINT uiCount)
    {
        View kV;
        if (!pk || !Resolve(h, kV) || !kV.pkStore->IsNumeric())
            return D3DERR_INVALIDCALL;
        FxParam& kP = *kV.pkStore;
        UINT uiCols = std::min<UINT>(kP.uiColumns, 4);
        size_t stPer = kP.ScalarsPerElement();
        for (UINT e = 0; e < uiCount && e * stPer < kV.stCount; ++e)
        {
            pk[e] = D3DXVECTOR4(0, 0, 0, 0);
            for (UINT c = 0; c < uiCols; ++c)
                (&pk[e].x)[c] = AsFloat(kP, kP.kValue[kV.stFirst + e * stPer + c]);
        }
        return D3D_OK;
    }
};

template <class Interface> const IID& OwnIID();
template <> const IID& OwnIID<ID3DXEffect>()
{
    return IID_ID3DXEffect;
}
template <> const IID& OwnIID<ID3DXEffectCompiler>()
{
    return IID_ID3DXEffectCompiler;
}

template <class Interface> class D3DXEffectBase : public Interface
{
public:
    HRESULT QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_ID3DXBaseEffect || riid == OwnIID<Interface>())
        {
            *ppv = static_cast<Interface*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++m_uiRefs; }
    ULONG Release() override
    {
        ULONG ui = --m_uiRefs;
        if (ui == 0)
            delete this;
        return ui;
    }

    HRESULT GetDesc(D3DXEFFECT_DESC* pDesc) override
    {
        if (!pDesc)
            return D3DERR_INVALIDCALL;
        pDesc->Creator = "D3DX effect stand-in";
        pDesc->Parameters = static_cast<UINT>(m_kCore.m_kData.kParams.size());
        pDesc->Techniques = static_cast<UINT>(m_kCore.m_kData.kTechniques.size());
        pDesc->Functions = 0;
        return D3D_OK;
    }
    HRESULT GetParameterDesc(D3DXHANDLE h, D3DXPARAMETER_DESC* pDesc) override
    {
        FxParam* pk = m_kCore.Param(h);
        if (!pk || !pDesc)
            return D3DERR_INVALIDCALL;
        pDesc->Name = pk->kName.c_str();
        pDesc->Semantic = pk->kSemantic.empty() ? nullptr : pk->kSemantic.c_str();
        pDesc->Class = pk->eClass;
        pDesc->Type = pk->eType;
        pDesc->Rows = pk->uiRows;
        pDesc->Columns = pk->uiColumns;
        pDesc->Elements = pk->uiElements;
        pDesc->Annotations = static_cast<UINT>(pk->kAnnotations.size());
        pDesc->StructMembers = 0;
        pDesc->Flags = 0;
        pDesc->Bytes = pk->IsNumeric() ? 4 * pk->ScalarsPerElement() * pk->ElementCount()
                                       : static_cast<UINT>(sizeof(void*)) * pk->ElementCount();
        return D3D_OK;
    }
    HRESULT GetTechniqueDesc(D3DXHANDLE h, D3DXTECHNIQUE_DESC* pDesc) override
    {
        FxTechnique* pk = m_kCore.Technique(h);
        if (!pk || !pDesc)
            return D3DERR_INVALIDCALL;
        pDesc->Name = pk->kName.c_str();
        pDesc->Passes = static_cast<UINT>(pk->kPasses.size());
        pDesc->Annotations = static_cast<UINT>(pk->kAnnotations.size());
        return D3D_OK;
    }
    HRESULT GetPassDesc(D3DXHANDLE h, D3DXPASS_DESC* pDesc) override
    {
        FxPass* pk = m_kCore.Pass(h);
        if (!pk || !pDesc)
            return D3DERR_INVALIDCALL;
        pDesc->Name = pk->kName.c_str();
        pDesc->Annotations = static_cast<UINT>(pk->kAnnotations.size());
        pDesc->pVertexShaderFunction = pk->kVertex.kCode.empty() ? nullptr : pk->kVertex.kCode.data();
        pDesc->pPixelShaderFunction = pk->kPixel.kCode.empty() ? nullptr : pk->kPixel.kCode.data();
        return D3D_OK;
    }
    HRESULT GetFunctionDesc(D3DXHANDLE, D3DXFUNCTION_DESC*) override { return D3DERR_INVALIDCALL; }
    D3DXHANDLE GetParameter(D3DXHANDLE hParent, UINT Index) override
    {
        if (hParent)
            return GetParameterElement(hParent, Index);
        auto& k = m_kCore.m_kData.kParams;
        return Index < k.size() ? reinterpret_cast<D3DXHANDLE>(k[Index].get()) : nullptr;
    }
    D3DXHANDLE GetParameterByName(D3DXHANDLE hParent, LPCSTR pName) override
    {
        if (hParent || !pName)
            return nullptr;
        return reinterpret_cast<D3DXHANDLE>(m_kCore.Param(pName));
    }
    D3DXHANDLE GetParameterBySemantic(D3DXHANDLE hParent, LPCSTR pSemantic) override
    {
        if (hParent || !pSemantic)
            return nullptr;
        for (auto& pk : m_kCore.m_kData.kParams)
            if (strcasecmp(pk->kSemantic.c_str(), pSemantic) == 0)
                return reinterpret_cast<D3DXHANDLE>(pk.get());
        return nullptr;
    }
    D3DXHANDLE GetParameterElement(D3DXHANDLE h, UINT Index) override
    {
        return reinterpret_cast<D3DXHANDLE>(m_kCore.Element(m_kCore.Param(h), Index));
    }
    D3DXHANDLE GetTechnique(UINT Index) override
    {
        auto& k = m_kCore.m_kData.kTechniques;
        return Index < k.size() ? reinterpret_cast<D3DXHANDLE>(k[Index].get()) : nullptr;
    }
    D3DXHANDLE GetTechniqueByName(LPCSTR pName) override
    {
        return pName ? reinterpret_cast<D3DXHANDLE>(m_kCore.Technique(pName)) : nullptr;
    }
    D3DXHANDLE GetPass(D3DXHANDLE hTechnique, UINT Index) override
    {
        FxTechnique* pk = m_kCore.Technique(hTechnique);
        return pk && Index < pk->kPasses.size() ? reinterpret_cast<D3DXHANDLE>(pk->kPasses[Index].get()) : nullptr;
    }
    D3DXHANDLE GetPassByName(D3DXHANDLE hTechnique, LPCSTR pName) override
    {
        FxTechnique* pk = m_kCore.Technique(hTechnique);
        if (!pk || !pName)
            return nullptr;
        for (auto& pkP : pk->kPasses)
            if (pkP->kName == pName)
                return reinterpret_cast<D3DXHANDLE>(pkP.get());
        return nullptr;
    }
    D3DXHANDLE GetFunction(UINT) override { return nullptr; }
    D3DXHANDLE GetFunctionByName(LPCSTR) override { return nullptr; }
    D3DXHANDLE GetAnnotation(D3DXHANDLE h, UINT Index) override
    {
        auto* pk = m_kCore.AnnotationsOf(h);
        return pk && Index < pk->size() ? reinterpret_cast<D3DXHANDLE>((*pk)[Index].get()) : nullptr;
    }
    D3DXHANDLE GetAnnotationByName(D3DXHANDLE h, LPCSTR pName) override
    {
        auto* pk = m_kCore.AnnotationsOf(h);
        if (!pk || !pName)
            return nullptr;
        for (auto& pkA : *pk)
            if (pkA->kName == pName)
                return reinterpret_cast<D3DXHANDLE>(pkA.get());
        return nullptr;
    }

    HRESULT SetValue(D3DXHANDLE h, LPCVOID pData, UINT Bytes) override
    {
        View kV;
        if (!pData || !m_kCore.Resolve(h, kV))
            return D3DERR_INVALIDCALL;
        FxParam& kP = *kV.pkStore;
        if (kP.IsNumeric())
        {
            size_t stN = std::min<size_t>(Bytes / 4, kV.stCount);
            std::memcpy(kP.kValue.data() + kV.stFirst, pData, stN * 4);
            ++kP.uiVersion;
            return D3D_OK;
        }
        if (kP.eType == D3DXPT_STRING && Bytes >= sizeof(LPCSTR))
            return SetString(h, *static_cast<const LPCSTR*>(pData));
        if (kP.eType >= D3DXPT_TEXTURE && kP.eType <= D3DXPT_TEXTURECUBE && Bytes >= sizeof(void*))
            return SetTexture(h, *static_cast<IDirect3DBaseTexture9* const*>(pData));
        return D3DERR_INVALIDCALL;
    }
    HRESULT GetValue(D3DXHANDLE h, LPVOID pData, UINT Bytes) override
    {
        View kV;
        if (!pData || !m_kCore.Resolve(h, kV))
            return D3DERR_INVALIDCALL;
        FxParam& kP = *kV.pkStore;
        if (kP.IsNumeric())
        {
            size_t stN = std::min<size_t>(Bytes / 4, kV.stCount);
            std::memcpy(pData, kP.kValue.data() + kV.stFirst, stN * 4);
            return D3D_OK;
        }
        if (kP.eType == D3DXPT_STRING && Bytes >= sizeof(LPCSTR))
            return GetString(h, static_cast<LPCSTR*>(pData));
        if (kP.eType >= D3DXPT_TEXTURE && kP.eType <= D3DXPT_TEXTURECUBE && Bytes >= sizeof(void*))
            return GetTexture(h, static_cast<IDirect3DBaseTexture9**>(pData));
        return D3DERR_INVALIDCALL;
    }
    HRESULT SetBool(D3DXHANDLE h, BOOL b) override { return SetInt(h, b ? 1 : 0); }
    HRESULT GetBool(D3DXHANDLE h, BOOL* pb) override { return GetBoolArray(h, pb, 1); }
    HRESULT SetBoolArray(D3DXHANDLE h, const BOOL* pb, UINT Count) override
    {
        if (!pb)
            return D3DERR_INVALIDCALL;
        return m_kCore.Write(h, Count, [&](const FxParam& k, size_t st) { return FromInt(k, pb[st] ? 1 : 0); });
    }
    HRESULT GetBoolArray(D3DXHANDLE h, BOOL* pb, UINT Count) override
    {
        if (!pb)
            return D3DERR_INVALIDCALL;
        return m_kCore.Read(
            h, Count, [&](const FxParam& k, size_t st, DWORD u) { pb[st] = AsFloat(k, u) != 0.0f ? TRUE : FALSE; });
    }
    HRESULT SetInt(D3DXHANDLE h, INT n) override { return SetIntArray(h, &n, 1); }
    HRESULT GetInt(D3DXHANDLE h, INT* pn) override { return GetIntArray(h, pn, 1); }
    HRESULT SetIntArray(D3DXHANDLE h, const INT* pn, UINT Count) override
    {
        if (!pn)
            return D3DERR_INVALIDCALL;
        return m_kCore.Write(h, Count, [&](const FxParam& k, size_t st) { return FromInt(k, pn[st]); });
    }
    HRESULT GetIntArray(D3DXHANDLE h, INT* pn, UINT Count) override
    {
        if (!pn)
            return D3DERR_INVALIDCALL;
        return m_kCore.Read(h, Count, [&](const FxParam& k, size_t st, DWORD u) { pn[st] = AsInt(k, u); });
    }
    HRESULT SetFloat(D3DXHANDLE h, FLOAT f) override { return SetFloatArray(h, &f, 1); }
    HRESULT GetFloat(D3DXHANDLE h, FLOAT* pf) override { return GetFloatArray(h, pf, 1); }
    HRESULT SetFloatArray(D3DXHANDLE h, const FLOAT* pf, UINT Count) override
    {
        if (!pf)
            return D3DERR_INVALIDCALL;
        return m_kCore.Write(h, Count, [&](const FxParam& k, size_t st) { return FromFloat(k, pf[st]); });
    }
    HRESULT GetFloatArray(D3DXHANDLE h, FLOAT* pf, UINT Count) override
    {
        if (!pf)
            return D3DERR_INVALIDCALL;
        return m_kCore.Read(h, Count, [&](const FxParam& k, size_t st, DWORD u) { pf[st] = AsFloat(k, u); });
    }
    HRESULT SetVector(D3DXHANDLE h, const D3DXVECTOR4* pVector) override { return m_kCore.WriteVectors(h, pVector, 1); }
    HRESULT GetVector(D3DXHANDLE h, D3DXVECTOR4* pVector) override { return m_kCore.ReadVectors(h, pVector, 1); }
    HRESULT SetVectorArray(D3DXHANDLE h, const D3DXVECTOR4* pVector, UINT Count) override
    {
        return m_kCore.WriteVectors(h, pVector, Count);
    }
    HRESULT GetVectorArray(D3DXHANDLE h, D3DXVECTOR4* pVector, UINT Count) override
    {
        return m_kCore.ReadVectors(h, pVector, Count);
    }
    HRESULT SetMatrix(D3DXHANDLE h, const D3DXMATRIX* pM) override { return m_kCore.WriteMatrices(h, pM, 1, false); }
    HRESULT GetMatrix(D3DXHANDLE h, D3DXMATRIX* pM) override { return m_kCore.ReadMatrices(h, pM, 1, false); }
    HRESULT SetMatrixArray(D3DXHANDLE h, const D3DXMATRIX* pM, UINT Count) override
    {
        return m_kCore.WriteMatrices(h, pM, Count, false);
    }
    HRESULT GetMatrixArray(D3DXHANDLE h, D3DXMATRIX* pM, UINT Count) override
    {
        return m_kCore.ReadMatrices(h, pM, Count, false);
    }
    HRESULT SetMatrixTranspose(D3DXHANDLE h, const D3DXMATRIX* pM) override
    {
        return m_kCore.WriteMatrices(h, pM, 1, true);
    }
    HRESULT GetMatrixTranspose(D3DXHANDLE h, D3DXMATRIX* pM) override { return m_kCore.ReadMatrices(h, pM, 1, true); }
    HRESULT SetMatrixTransposeArray(D3DXHANDLE h, const D3DXMATRIX* pM, UINT Count) override
    {
        return m_kCore.WriteMatrices(h, pM, Count, true);
    }
    HRESULT GetMatrixTransposeArray(D3DXHANDLE h, D3DXMATRIX* pM, UINT Count) override
    {
        return m_kCore.ReadMatrices(h, pM, Count, true);
    }
    HRESULT SetString(D3DXHANDLE h, LPCSTR pString) override
    {
        FxParam* pk = m_kCore.Param(h);
        if (!pk || !pString || pk->eType != D3DXPT_STRING || pk->uiElements)
            return D3DERR_INVALIDCALL;
        pk->kString = pString;
        ++pk->uiVersion;
        return D3D_OK;
    }
    HRESULT GetString(D3DXHANDLE h, LPCSTR* ppString) override
    {
        FxParam* pk = m_kCore.Param(h);
        if (!pk || !ppString || pk->eType != D3DXPT_STRING)
            return D3DERR_INVALIDCALL;
        *ppString = pk->kString.c_str();
        return D3D_OK;
    }
    HRESULT SetTexture(D3DXHANDLE h, IDirect3DBaseTexture9* pTexture) override
    {
        FxParam* pk = m_kCore.Param(h);
        if (!pk || pk->pkParent || pk->eType < D3DXPT_TEXTURE || pk->eType > D3DXPT_TEXTURECUBE)
            return D3DERR_INVALIDCALL;
        if (pTexture)
            pTexture->AddRef();
        if (pk->pkTexture)
            pk->pkTexture->Release();
        pk->pkTexture = pTexture;
        ++pk->uiVersion;
        return D3D_OK;
    }
    HRESULT GetTexture(D3DXHANDLE h, IDirect3DBaseTexture9** ppTexture) override
    {
        FxParam* pk = m_kCore.Param(h);
        if (!pk || !ppTexture || pk->eType < D3DXPT_TEXTURE || pk->eType > D3DXPT_TEXTURECUBE)
            return D3DERR_INVALIDCALL;
        *ppTexture = pk->pkTexture;
        if (pk->pkTexture)
            pk->pkTexture->AddRef();
        return D3D_OK;
    }

    D3DXEffectCore m_kCore;

protected:
    virtual ~D3DXEffectBase() = default;
    std::atomic<ULONG> m_uiRefs{1};
};

// ---- The effect -------------------------------------------------------------------------------------------

class D3DXEffect final : public D3DXEffectBase<ID3DXEffect>
{
public:
    explicit D3DXEffect(IDirect3DDevice9* pkDevice) : m_pkDevice(pkDevice) { m_pkDevice->AddRef(); }

    // Pass shaders the device refuses (a profile beyond its caps) leave their technique invalid, not the effect.
    void CreateShaders()
    {
        for (auto& pkT : m_kCore.m_kData.kTechniques)
            for (auto& pkP : pkT->kPasses)
            {
                if (!pkP->kVertex.kCode.empty() &&
                    FAILED(m_pkDevice->CreateVertexShader(pkP->kVertex.kCode.data(), &pkP->pkVertexShader)))
                    pkP->pkVertexShader = nullptr;
                if (!pkP->kPixel.kCode.empty() &&
                    FAILED(m_pkDevice->CreatePixelShader(pkP->kPixel.kCode.data(), &pkP->pkPixelShader)))
                    pkP->pkPixelShader = nullptr;
            }
        // The current technique starts as the first one the device runs.
        D3DXHANDLE hFirst = nullptr;
        if (FindNextValidTechnique(nullptr, &hFirst) != D3D_OK || !hFirst)
            hFirst = GetTechnique(0);
        m_pkTechnique = m_kCore.Technique(hFirst);
    }

    HRESULT GetPool(LPD3DXEFFECTPOOL* ppPool) override
    {
        if (!ppPool)
            return D3DERR_INVALIDCALL;
        *ppPool = nullptr;
        return D3D_OK;
    }
    HRESULT SetTechnique(D3DXHANDLE h) override
    {
        FxTechnique* pk = m_kCore.Technique(h);
        if (!pk || m_bBegun)
            return D3DERR_INVALIDCALL;
        m_pkTechnique = pk;
        return D3D_OK;
    }
    D3DXHANDLE GetCurrentTechnique() override { return reinterpret_cast<D3DXHANDLE>(m_pkTechnique); }
    HRESULT ValidateTechnique(D3DXHANDLE h) override
    {
        FxTechnique* pk = m_kCore.Technique(h);
        if (!pk)
            return D3DERR_INVALIDCALL;
        D3DCAPS9 kCaps{};
        if (FAILED(m_pkDevice->GetDeviceCaps(&kCaps)))
            return E_FAIL;
        for (auto& pkP : pk->kPasses)
        {
            if (!pkP->kVertex.kCode.empty() && (pkP->kVertex.uiVersion & 0xFFFF) > (kCaps.VertexShaderVersion & 0xFFFF))
                return E_FAIL;
            if (!pkP->kPixel.kCode.empty() && (pkP->kPixel.uiVersion & 0xFFFF) > (kCaps.PixelShaderVersion & 0xFFFF))
                return E_FAIL;
            if ((!pkP->kVertex.kCode.empty() && !pkP->pkVertexShader) ||
                (!pkP->kPixel.kCode.empty() && !pkP->pkPixelShader))
                return E_FAIL;
        }
        return D3D_OK;
    }
    HRESULT FindNextValidTechnique(D3DXHANDLE h, D3DXHANDLE* pOut) override
    {
        if (!pOut)
            return D3DERR_INVALIDCALL;
        *pOut = nullptr;
        auto& k = m_kCore.m_kData.kTechniques;
        size_t st = 0;
        if (h)
        {
            FxTechnique* pk = m_kCore.Technique(h);
            if (!pk)
                return D3DERR_INVALIDCALL;
            while (st < k.size() && k[st].get() != pk)
                ++st;
            ++st;
        }
        for (; st < k.size(); ++st)
            if (ValidateTechnique(reinterpret_cast<D3DXHANDLE>(k[st].get())) == D3D_OK)
            {
                *pOut = reinterpret_cast<D3DXHANDLE>(k[st].get());
                return D3D_OK;
            }
        return S_FALSE;
    }
    BOOL IsParameterUsed(D3DXHANDLE hParameter, D3DXHANDLE hTechnique) override
    {
        FxParam* pkParam = m_kCore.Param(hParameter);
        FxTechnique* pkT = m_kCore.Technique(hTechnique);
        if (!pkParam || !pkT)
            return FALSE;
        if (pkParam->pkParent)
            pkParam = pkParam->pkParent;
        for (auto& pkP : pkT->kPasses)
        {
            for (const FxState& kS : pkP->kStates)
                if (kS.pkRef == pkParam)
                    return TRUE;
            for (FxShader* pkS : {&pkP->kVertex, &pkP->kPixel})
                for (const FxBinding& kB : pkS->kBindings)
                    if (kB.pkParam == pkParam || kB.pkParam->pkSamplerTexture == pkParam)
                        return TRUE;
                    else
                        for (const FxState& kS : kB.pkParam->kSamplerStates)
                            if (kS.pkRef == pkParam)
                                return TRUE;
        }
        return FALSE;
    }

    HRESULT Begin(UINT* pPasses, DWORD Flags) override
    {
        if (!m_pkTechnique || m_bBegun)
            return D3DERR_INVALIDCALL;
        m_bBegun = true;
        m_uiFlags = Flags;
        if (pPasses)
            *pPasses = static_cast<UINT>(m_pkTechnique->kPasses.size());
        if (Flags & D3DXFX_DONOTSAVESTATE)
            return D3D_OK;
        // Save what the technique's passes change.
        for (auto& pkP : m_pkTechnique->kPasses)
        {
            for (const FxState& kS : pkP->kStates)
                if (kS.eKind == FxState::kRender)
                    SaveRender(kS.uiId);
                else if (!(Flags & D3DXFX_DONOTSAVESAMPLERSTATE))
                    SaveSampler(kS.uiStage, kS.uiId);
            if (!(Flags & D3DXFX_DONOTSAVESHADERSTATE))
            {
                if (pkP->kVertex.bAssigned)
                    SaveVertexShader();
                if (pkP->kPixel.bAssigned)
                    SavePixelShader();
            }
            if (!(Flags & D3DXFX_DONOTSAVESAMPLERSTATE))
                for (FxShader* pkS : {&pkP->kVertex, &pkP->kPixel})
                    for (const FxBinding& kB : pkS->kBindings)
                        if (kB.kConstant.uiRegisterSet == kD3D9RegisterSampler)
                        {
                            DWORD uiStage = SamplerStage(*pkS, kB);
                            SaveTexture(uiStage);
                            for (const FxState& kS : kB.pkParam->kSamplerStates)
                                SaveSampler(uiStage, kS.uiId);
                        }
        }
        return D3D_OK;
    }
    HRESULT BeginPass(UINT Pass) override
    {
        if (!m_bBegun || m_pkPass || Pass >= m_pkTechnique->kPasses.size())
            return D3DERR_INVALIDCALL;
        m_pkPass = m_pkTechnique->kPasses[Pass].get();
        for (const FxState& kS : m_pkPass->kStates)
        {
            DWORD uiValue = StateValue(kS);
            if (kS.eKind == FxState::kRender)
                SetRenderState(static_cast<D3DRENDERSTATETYPE>(kS.uiId), uiValue);
            else
                SetSamplerState(kS.uiStage, static_cast<D3DSAMPLERSTATETYPE>(kS.uiId), uiValue);
        }
        if (m_pkPass->kVertex.bAssigned)
            m_pkManager ? m_pkManager->SetVertexShader(m_pkPass->pkVertexShader)
                        : m_pkDevice->SetVertexShader(m_pkPass->pkVertexShader);
        if (m_pkPass->kPixel.bAssigned)
            m_pkManager ? m_pkManager->SetPixelShader(m_pkPass->pkPixelShader)
                        : m_pkDevice->SetPixelShader(m_pkPass->pkPixelShader);
        SendConstants(m_pkPass->kVertex, false, true);
        SendConstants(m_pkPass->kPixel, true, true);
        return D3D_OK;
    }
    HRESULT CommitChanges() override
    {
        if (!m_pkPass)
            return D3DERR_INVALIDCALL;
        SendConstants(m_pkPass->kVertex, false, false);
        SendConstants(m_pkPass->kPixel, true, false);
        return D3D_OK;
    }
    HRESULT EndPass() override
    {
        if (!m_pkPass)
            return D3DERR_INVALIDCALL;
        m_pkPass = nullptr;
        return D3D_OK;
    }
    HRESULT End() override
    {
        if (!m_bBegun)
            return D3DERR_INVALIDCALL;
        m_pkPass = nullptr;
        m_bBegun = false;
        for (const auto& [uiState, uiValue] : m_kSavedRender)
            SetRenderState(static_cast<D3DRENDERSTATETYPE>(uiState), uiValue);
        for (const auto& [kKey, uiValue] : m_kSavedSampler)
            SetSamplerState(kKey.first, static_cast<D3DSAMPLERSTATETYPE>(kKey.second), uiValue);
        for (const auto& [uiStage, pkTexture] : m_kSavedTextures)
        {
            m_pkManager ? m_pkManager->SetTexture(uiStage, pkTexture) : m_pkDevice->SetTexture(uiStage, pkTexture);
            if (pkTexture)
                pkTexture->Release();
        }
        if (m_bSavedVertexShader)
        {
            m_pkManager ? m_pkManager->SetVertexShader(m_pkSavedVertexShader)
                        : m_pkDevice->SetVertexShader(m_pkSavedVertexShader);
            if (m_pkSavedVertexShader)
                m_pkSavedVertexShader->Release();
        }
        if (m_bSavedPixelShader)
        {
            m_pkManager ? m_pkManager->SetPixelShader(m_pkSavedPixelShader)
                        : m_pkDevice->SetPixelShader(m_pkSavedPixelShader);
            if (m_pkSavedPixelShader)
                m_pkSavedPixelShader->Release();
        }
        ClearSaved();
        return D3D_OK;
    }
    HRESULT GetDevice(LPDIRECT3DDEVICE9* ppDevice) override
    {
        if (!ppDevice)
            return D3DERR_INVALIDCALL;
        *ppDevice = m_pkDevice;
        m_pkDevice->AddRef();
        return D3D_OK;
    }
    // Parameter values and the shaders (managed by the device) outlive a reset; only a pass in progress ends.
    HRESULT OnLostDevice() override
    {
        if (m_bBegun)
            End();
        ForgetSent();
        return D3D_OK;
    }
    HRESULT OnResetDevice() override
    {
        ForgetSent();
        return D3D_OK;
    }
    HRESULT SetStateManager(LPD3DXEFFECTSTATEMANAGER pManager) override
    {
        if (pManager)
            pManager->AddRef();
        if (m_pkManager)
            m_pkManager->Release();
        m_pkManager = pManager;
        return D3D_OK;
    }
    HRESULT GetStateManager(LPD3DXEFFECTSTATEMANAGER* ppManager) override
    {
        if (!ppManager)
            return D3DERR_INVALIDCALL;
        *ppManager = m_pkManager;
        if (m_pkManager)
            m_pkManager->AddRef();
        return D3D_OK;
    }

private:
    ~D3DXEffect() override
    {
        ClearSaved();
        if (m_pkManager)
            m_pkManager->Release();
        m_kCore.m_kData.kTechniques.clear(); // the pass shaders go before the device
        m_pkDevice->Release();
    }

    // The device sampler of a shader's sampler register (vertex samplers sit after the pixel ones).
    static DWORD SamplerStage(const FxShader& kS, const FxBinding& kB)
    {
        return kB.kConstant.uiRegisterIndex + (kS.bPixel ? 0 : D3DVERTEXTEXTURESAMPLER0);
    }
    DWORD StateValue(const FxState& kS) const
    {
        if (!kS.pkRef || kS.pkRef->kValue.empty())
            return kS.uiValue;
        DWORD u = kS.pkRef->kValue[0];
        if (kS.bFloat)
        {
            float f = AsFloat(*kS.pkRef, u);
            std::memcpy(&u, &f, 4);
            return u;
        }
        return static_cast<DWORD>(AsInt(*kS.pkRef, u));
    }
    void SetRenderState(D3DRENDERSTATETYPE e, DWORD u)
    {
        m_pkManager ? m_pkManager->SetRenderState(e, u) : m_pkDevice->SetRenderState(e, u);
    }
    void SetSamplerState(DWORD uiStage, D3DSAMPLERSTATETYPE e, DWORD u)
    {
        m_pkManager ? m_pkManager->SetSamplerState(uiStage, e, u) : m_pkDevice->SetSamplerState(uiStage, e, u);
    }

    // Sends the constants whose parameters changed since they were last sent (all of them when bAll).
    void SendConstants(FxShader& kS, bool bPixel, bool bAll)
    {
        for (FxBinding& kB : kS.kBindings)
        {
            FxParam& kP = *kB.pkParam;
            const D3D9ShaderConstant& kC = kB.kConstant;
            if (kC.uiRegisterSet == kD3D9RegisterSampler)
            {
                FxParam* pkTex = kP.pkSamplerTexture;
                uint64_t uiVersion = kP.uiVersion + (pkTex ? pkTex->uiVersion : 0);
                for (const FxState& kState : kP.kSamplerStates)
                    if (kState.pkRef)
                        uiVersion += kState.pkRef->uiVersion;
                if (!bAll && kB.uiSent == uiVersion)
                    continue;
                kB.uiSent = uiVersion;
                DWORD uiStage = SamplerStage(kS, kB);
                IDirect3DBaseTexture9* pkTexture = pkTex ? pkTex->pkTexture : nullptr;
                m_pkManager ? m_pkManager->SetTexture(uiStage, pkTexture) : m_pkDevice->SetTexture(uiStage, pkTexture);
                for (const FxState& kState : kP.kSamplerStates)
                    SetSamplerState(uiStage, static_cast<D3DSAMPLERSTATETYPE>(kState.uiId), StateValue(kState));
                continue;
            }
            if (!bAll && kB.uiSent == kP.uiVersion)
                continue;
            kB.uiSent = kP.uiVersion;
            if (!kP.IsNumeric() || kC.uiRegisterCount == 0)
                continue;
            // Registers per element: a column each for column-major matrices, a row each otherwise.
            UINT uiPer = kP.eClass == D3DXPC_MATRIX_COLUMNS ? kP.uiColumns : kP.uiRows;
            UINT uiLanes = kP.eClass == D3DXPC_MATRIX_COLUMNS ? kP.uiRows : kP.uiColumns;
            if (kP.eClass == D3DXPC_SCALAR || kP.eClass == D3DXPC_VECTOR)
                uiPer = 1;
            UINT uiRegs = std::min(kC.uiRegisterCount, uiPer * kP.ElementCount());
            // Small constants (the usual case) are built on the stack.
            DWORD auiSmall[64];
            std::vector<DWORD> kLarge;
            DWORD* puiRegs = auiSmall;
            if (uiRegs > 16)
            {
                kLarge.resize(static_cast<size_t>(uiRegs) * 4);
                puiRegs = kLarge.data();
            }
            std::fill(puiRegs, puiRegs + static_cast<size_t>(uiRegs) * 4, 0u);
            size_t stPerElement = kP.ScalarsPerElement();
            for (UINT r = 0; r < uiRegs; ++r)
            {
                UINT e = r / uiPer, i = r % uiPer;
                for (UINT l = 0; l < std::min<UINT>(uiLanes, 4); ++l)
                {
                    size_t stAt = e * stPerElement +
                                  (kP.eClass == D3DXPC_MATRIX_COLUMNS ? l * kP.uiColumns + i : i * kP.uiColumns + l);
                    if (kP.eClass == D3DXPC_SCALAR || kP.eClass == D3DXPC_VECTOR)
                        stAt = e * stPerElement + l;
                    if (stAt >= kP.kValue.size())
                        continue;
                    DWORD u = kP.kValue[stAt];
                    if (kC.uiRegisterSet == kD3D9RegisterFloat4)
                    {
                        float f = AsFloat(kP, u);
                        std::memcpy(&puiRegs[r * 4 + l], &f, 4);
                    }
                    else
                        puiRegs[r * 4 + l] = static_cast<DWORD>(AsInt(kP, u));
                }
            }
            UINT uiReg = kC.uiRegisterIndex;
            if (kC.uiRegisterSet == kD3D9RegisterFloat4)
            {
                const FLOAT* pf = reinterpret_cast<const FLOAT*>(puiRegs);
                if (m_pkManager)
                    bPixel ? m_pkManager->SetPixelShaderConstantF(uiReg, pf, uiRegs)
                           : m_pkManager->SetVertexShaderConstantF(uiReg, pf, uiRegs);
                else
                    bPixel ? m_pkDevice->SetPixelShaderConstantF(uiReg, pf, uiRegs)
                           : m_pkDevice->SetVertexShaderConstantF(uiReg, pf, uiRegs);
            }
            else if (kC.uiRegisterSet == kD3D9RegisterInt4)
            {
                const INT* pn = reinterpret_cast<const INT*>(puiRegs);
                if (m_pkManager)
                    bPixel ? m_pkManager->SetPixelShaderConstantI(uiReg, pn, uiRegs)
                           : m_pkManager->SetVertexShaderConstantI(uiReg, pn, uiRegs);
                else
                    bPixel ? m_pkDevice->SetPixelShaderConstantI(uiReg, pn, uiRegs)
                           : m_pkDevice->SetVertexShaderConstantI(uiReg, pn, uiRegs);
            }
            else if (kC.uiRegisterSet == kD3D9RegisterBool)
            {
                std::vector<BOOL> kBools(uiRegs);
                for (UINT r = 0; r < uiRegs; ++r)
                    kBools[r] = puiRegs[r * 4] != 0 ? TRUE : FALSE;
                if (m_pkManager)
                    bPixel ? m_pkManager->SetPixelShaderConstantB(uiReg, kBools.data(), uiRegs)
                           : m_pkManager->SetVertexShaderConstantB(uiReg, kBools.data(), uiRegs);
                else
                    bPixel ? m_pkDevice->SetPixelShaderConstantB(uiReg, kBools.data(), uiRegs)
                           : m_pkDevice->SetVertexShaderConstantB(uiReg, kBools.data(), uiRegs);
            }
        }
    }
    void ForgetSent()
    {
        for (auto& pkT : m_kCore.m_kData.kTechniques)
            for (auto& pkP : pkT->kPasses)
                for (FxShader* pkS : {&pkP->kVertex, &pkP->kPixel})
                    for (FxBinding& kB : pkS->kBindings)
                        kB.uiSent = 0;
    }

    void SaveRender(uint32_t uiState)
    {
        DWORD u = 0;
        if (!m_kSavedRender.count(uiState) &&
            SUCCEEDED(m_pkDevice->GetRenderState(static_cast<D3DRENDERSTATETYPE>(uiState), &u)))
            m_kSavedRender[uiState] = u;
    }
    void SaveSampler(DWORD uiStage, uint32_t uiState)
    {
        DWORD u = 0;
        auto kKey = std::make_pair(uiStage, uiState);
        if (!m_kSavedSampler.count(kKey) &&
            SUCCEEDED(m_pkDevice->GetSamplerState(uiStage, static_cast<D3DSAMPLERSTATETYPE>(uiState), &u)))
            m_kSavedSampler[kKey] = u;
    }
    void SaveTexture(DWORD uiStage)
    {
        IDirect3DBaseTexture9* pk = nullptr;
        if (!m_kSavedTextures.count(uiStage) && SUCCEEDED(m_pkDevice->GetTexture(uiStage, &pk)))
            m_kSavedTextures[uiStage] = pk;
    }
    void SaveVertexShader()
    {
        if (!m_bSavedVertexShader && SUCCEEDED(m_pkDevice->GetVertexShader(&m_pkSavedVertexShader)))
            m_bSavedVertexShader = true;
    }
    void SavePixelShader()
    {
        if (!m_bSavedPixelShader && SUCCEEDED(m_pkDevice->GetPixelShader(&m_pkSavedPixelShader)))
            m_bSavedPixelShader = true;
    }
    void ClearSaved()
    {
        for (auto& [uiStage, pk] : m_kSavedTextures)
            if (pk)
                pk->Release();
        m_kSavedTextures.clear();
        m_kSavedRender.clear();
        m_kSavedSampler.clear();
        if (m_bSavedVertexShader && m_pkSavedVertexShader)
            m_pkSavedVertexShader->Release();
        if (m_bSavedPixelShader && m_pkSavedPixelShader)
            m_pkSavedPixelShader->Release();
        m_bSavedVertexShader = m_bSavedPixelShader = false;
        m_pkSavedVertexShader = nullptr;
        m_pkSavedPixelShader = nullptr;
    }

    IDirect3DDevice9* m_pkDevice;
    ID3DXEffectStateManager* m_pkManager = nullptr;
    FxTechnique* m_pkTechnique = nullptr;
    FxPass* m_pkPass = nullptr;
    bool m_bBegun = false;
    DWORD m_uiFlags = 0;
    std::map<uint32_t, DWORD> m_kSavedRender;
    std::map<std::pair<DWORD, uint32_t>, DWORD> m_kSavedSampler;
    std::map<DWORD, IDirect3DBaseTexture9*> m_kSavedTextures;
    bool m_bSavedVertexShader = false;
    bool m_bSavedPixelShader = false;
    IDirect3DVertexShader9* m_pkSavedVertexShader = nullptr;
    IDirect3DPixelShader9* m_pkSavedPixelShader = nullptr;
};

// ---- The compiler object ----------------------------------------------------------------------------------

class D3DXEffectCompiler final : public D3DXEffectBase<ID3DXEffectCompiler>
{
public:
    HRESULT SetLiteral(D3DXHANDLE h, BOOL) override { return m_kCore.Param(h) ? D3D_OK : D3DERR_INVALIDCALL; }
    HRESULT GetLiteral(D3DXHANDLE h, BOOL* pLiteral) override
    {
        if (!pLiteral || !m_kCore.Param(h))
            return D3DERR_INVALIDCALL;
        *pLiteral = FALSE;
        return D3D_OK;
    }
    // Writes the compiled form (D3DXEffectBinary.cpp), which the creation functions read back.
    HRESULT CompileEffect(DWORD, LPD3DXBUFFER* ppEffect, LPD3DXBUFFER* ppErrorMsgs) override
    {
        if (ppErrorMsgs)
            *ppErrorMsgs = nullptr;
        if (!ppEffect)
            return D3DERR_INVALIDCALL;
        std::vector<BYTE> kBytes;
        WriteCompiledEffect(m_kCore.m_kData, kBytes);
        *ppEffect = nullptr;
        const HRESULT hr = D3DXCreateBuffer(static_cast<DWORD>(kBytes.size()), ppEffect);
        if (FAILED(hr))
            return hr;
        std::memcpy((*ppEffect)->GetBufferPointer(), kBytes.data(), kBytes.size());
        return D3D_OK;
    }

private:
    ~D3DXEffectCompiler() override = default;
};

namespace
{
bool ReadEffectFile(const char* pcPath, std::string& kOut)
{
    std::vector<BYTE> kBytes;
    if (FAILED(ReadWholeFile(pcPath, kBytes)) || kBytes.size() > kMaxEffectFileBytes)
        return false;
    kOut.assign(kBytes.begin(), kBytes.end());
    return true;
}

void Report(const std::string& kErrors, LPD3DXBUFFER* ppErrors)
{
    if (ppErrors)
        *ppErrors = kErrors.empty() ? nullptr : CreateD3DXTextBuffer(kErrors.c_str());
}

FxSourceInput SourceOf(LPCVOID pSrc, UINT uiLen, const D3DXMACRO* pDefines, LPD3DXINCLUDE pInclude)
{
    FxSourceInput kIn;
    kIn.pcText = static_cast<const char*>(pSrc);
    kIn.stLength = uiLen;
    kIn.kFileName = "memory";
    kIn.pkDefines = pDefines;
    kIn.pkInclude = pInclude;
    return kIn;
}

FxSourceInput FileSourceOf(const char* pcPath, const std::string& kText, const D3DXMACRO* pDefines,
                           LPD3DXINCLUDE pInclude)
{
    FxSourceInput kIn = SourceOf(kText.data(), static_cast<UINT>(kText.size()), pDefines, pInclude);
    std::string kPath(pcPath);
    std::replace(kPath.begin(), kPath.end(), '\\', '/');
    size_t stSlash = kPath.rfind('/');
    kIn.kFileName = pcPath;
    kIn.kFolder = stSlash == std::string::npos ? std::string() : kPath.substr(0, stSlash);
    kIn.bFileIncludes = true;
    return kIn;
}

HRESULT MakeEffect(LPDIRECT3DDEVICE9 pDevice, const FxSourceInput& kIn, LPD3DXEFFECTPOOL pPool, LPD3DXEFFECT* ppEffect,
                   LPD3DXBUFFER* ppErrors)
{
    if (ppErrors)
        *ppErrors = nullptr;
    if (!ppEffect)
        return D3DERR_INVALIDCALL;
    *ppEffect = nullptr;
    if (!pDevice || pPool || !kIn.pcText)
        return D3DERR_INVALIDCALL;
    auto* pkEffect = new (std::nothrow) D3DXEffect(pDevice);
    if (!pkEffect)
        return E_OUTOFMEMORY;
    std::string kErrors;
    if (!ReadEffect(kIn, pkEffect->m_kCore.m_kData, kErrors))
    {
        Report(kErrors, ppErrors);
        pkEffect->Release();
        return D3DXERR_INVALIDDATA;
    }
    pkEffect->m_kCore.IndexHandles();
    pkEffect->CreateShaders();
    *ppEffect = pkEffect;
    return D3D_OK;
}

HRESULT MakeCompiler(const FxSourceInput& kIn, LPD3DXEFFECTCOMPILER* ppCompiler, LPD3DXBUFFER* ppErrors)
{
    if (ppErrors)
        *ppErrors = nullptr;
    if (!ppCompiler)
        return D3DERR_INVALIDCALL;
    *ppCompiler = nullptr;
    if (!kIn.pcText)
        return D3DERR_INVALIDCALL;
    auto* pkCompiler = new (std::nothrow) D3DXEffectCompiler();
    if (!pkCompiler)
        return E_OUTOFMEMORY;
    std::string kErrors;
    if (!ReadEffect(kIn, pkCompiler->m_kCore.m_kData, kErrors))
    {
        Report(kErrors, ppErrors);
        pkCompiler->Release();
        return D3DXERR_INVALIDDATA;
    }
    pkCompiler->m_kCore.IndexHandles();
    *ppCompiler = pkCompiler;
    return D3D_OK;
}
} // namespace
} // namespace detail

HRESULT WINAPI D3DXCreateEffect(LPDIRECT3DDEVICE9 pDevice, LPCVOID pSrcData, UINT SrcDataLen, const D3DXMACRO* pDefines,
                                LPD3DXINCLUDE pInclude, DWORD, LPD3DXEFFECTPOOL pPool, LPD3DXEFFECT* ppEffect,
                                LPD3DXBUFFER* ppCompilationErrors)
{
    return detail::MakeEffect(pDevice, detail::SourceOf(pSrcData, SrcDataLen, pDefines, pInclude), pPool, ppEffect,
                              ppCompilationErrors);
}

HRESULT WINAPI D3DXCreateEffectFromFileA(LPDIRECT3DDEVICE9 pDevice, LPCSTR pSrcFile, const D3DXMACRO* pDefines,
                                         LPD3DXINCLUDE pInclude, DWORD, LPD3DXEFFECTPOOL pPool, LPD3DXEFFECT* ppEffect,
                                         LPD3DXBUFFER* ppCompilationErrors)
{
    if (ppEffect)
        *ppEffect = nullptr;
    if (ppCompilationErrors)
        *ppCompilationErrors = nullptr;
    std::string kText;
    if (!pSrcFile || !detail::ReadEffectFile(pSrcFile, kText))
        return pSrcFile ? D3DXERR_INVALIDDATA : D3DERR_INVALIDCALL;
    return detail::MakeEffect(pDevice, detail::FileSourceOf(pSrcFile, kText, pDefines, pInclude), pPool, ppEffect,
                              ppCompilationErrors);
}

HRESULT WINAPI D3DXCreateEffectCompiler(LPCSTR pSrcData, UINT SrcDataLen, const D3DXMACRO* pDefines,
                                        LPD3DXINCLUDE pInclude, DWORD, LPD3DXEFFECTCOMPILER* ppCompiler,
                                        LPD3DXBUFFER* ppParseErrors)
{
    return detail::MakeCompiler(detail::SourceOf(pSrcData, SrcDataLen, pDefines, pInclude), ppCompiler, ppParseErrors);
}

HRESULT WINAPI D3DXCreateEffectCompilerFromFileA(LPCSTR pSrcFile, const D3DXMACRO* pDefines, LPD3DXINCLUDE pInclude,
                                                 DWORD, LPD3DXEFFECTCOMPILER* ppCompiler, LPD3DXBUFFER* ppParseErrors)
{
    if (ppCompiler)
        *ppCompiler = nullptr;
    if (ppParseErrors)
        *ppParseErrors = nullptr;
    std::string kText;
    if (!pSrcFile || !detail::ReadEffectFile(pSrcFile, kText))
        return pSrcFile ? D3DXERR_INVALIDDATA : D3DERR_INVALIDCALL;
    return detail::MakeCompiler(detail::FileSourceOf(pSrcFile, kText, pDefines, pInclude), ppCompiler, ppParseErrors);
}
