/*
 * Turns one parsed effect parameter into a value source and writes that value to the effect for a
 * draw. Initialize picks the source from the parsed kind: a predefined or object constant, a
 * texture, or a plain value backed by a global constant or by extra data on the geometry.
 * SetParameter then sends each draw to the setter for that source, and a RESULT code tells the
 * caller how it went. BindHandle must have found the parameter in the live effect first, else
 * nothing is written. The bone staging array, the transform cache and the vector buffer are shared
 * by the parameters, so the setters must not run on two threads at once.
 */
#include "NiD3DXEffectParameter.h"

#include "NiActiveProperties.h"
#include "NiColorExtraData.h"
#include "NiD3DConstantMapEntry.h"
#include "NiD3DConstantValues.h"
#include "NiD3DTexStage.h"
#include "NiDX9Renderer.h"
#include "NiDX9TextureBinder.h"
#include "NiDX9TextureDataBase.h"
#include "NiEffectState.h"
#include "NiFloatExtraData.h"
#include "NiFloatsExtraData.h"
#include "NiGeometry.h"
#include "NiShaderConstantLookup.h"
#include "NiShaderRegistry.h"
#include "NiSkinInstance.h"
#include "NiTextureEffect.h"
#include "NiTexturingProperty.h"

#include <d3dx9tex.h>
#include <win32crt.h>

#include <algorithm>
#include <cstring>

namespace
{
// Shared by every parameter and only ever grown while drawing, so skinned draws do not allocate
// once it has reached its largest size; ReleaseStaging frees it.
std::vector<D3DXMATRIX> s_kBoneStaging;

// The transform values (mappings 1-24) of the renderer's current world, view and projection matrices: computed
// once per change of any of them, however many parameters and draws read them.
struct TransformCache
{
    const NiDX9Renderer* pkRenderer = nullptr;
    D3DMATRIX kWorld{}, kView{}, kProjection{};
    // Indexed by the mapping number itself, so 25 slots are needed for numbers up to 24 and slot 0
    // goes unused.
    float aafValue[25][16] = {};
    bool abValid[25] = {};

    // Returns the stored value, or null when the caller must compute it and call Store. Any change
    // in renderer or matrices clears the valid flags before the lookup. The number must be below
    // 25; the caller's 1-24 test sees to that.
    const float* Find(const NiDX9Renderer& kRenderer, std::uint32_t uiID)
    {
        // The comparison is by bytes, so 0.0 against -0.0 counts as a change; that costs a new
        // computation but never gives an old value.
        if (pkRenderer != &kRenderer || std::memcmp(&kWorld, &kRenderer.GetWorldMatrix(), sizeof(D3DMATRIX)) != 0 ||
            std::memcmp(&kView, &kRenderer.GetViewMatrix(), sizeof(D3DMATRIX)) != 0 ||
            std::memcmp(&kProjection, &kRenderer.GetProjectionMatrix(), sizeof(D3DMATRIX)) != 0)
        {
            pkRenderer = &kRenderer;
            kWorld = kRenderer.GetWorldMatrix();
            kView = kRenderer.GetViewMatrix();
            kProjection = kRenderer.GetProjectionMatrix();
            std::fill(std::begin(abValid), std::end(abValid), false);
        }
        return abValid[uiID] ? aafValue[uiID] : nullptr;
    }
    // Must follow a Find for the same renderer state, because Find is what records the matrices
    // the value belongs to.
    void Store(std::uint32_t uiID, const float (&afValue)[16])
    {
        std::memcpy(aafValue[uiID], afValue, sizeof(afValue));
        abValid[uiID] = true;
    }
};
TransformCache s_kTransforms;

bool SameName(const char* pcA, const char* pcB)
{
    // A null name matches nothing, not even another null, and case is ignored.
    return pcA && pcB && _stricmp(pcA, pcB) == 0;
}

// The device texture of an engine texture, through the renderer's texture binder.
IDirect3DBaseTexture9* DeviceTexture(NiDX9Renderer* pkRenderer, NiTexture* pkTexture)
{
    if (!pkTexture)
        return nullptr;
    if (NiDX9TextureBinder* pkBinder = pkRenderer ? pkRenderer->GetTextureBinder() : nullptr)
    {
        // The call needs the three output flags, but nothing here depends on them.
        bool bChanged = false, bMipmapped = false, bNonPow2 = false;
        return pkBinder->PrepareTextureForRendering(pkTexture, bChanged, bMipmapped, bNonPow2);
    }
    // Without a binder nothing is prepared: only a texture that already has renderer data yields a
    // device texture.
    const auto* pkData = static_cast<const NiDX9TextureDataBase*>(pkTexture->GetRendererData());
    return pkData ? pkData->GetD3DTexture() : nullptr;
}

D3DXMATRIX MatrixOf(const float* pf)
{
    D3DXMATRIX k;
    std::memcpy(&k._11, pf, 16 * sizeof(float));
    return k;
}

const NiTexturingProperty* TexturingOf(const NiActiveProperties* pkState)
{
    return pkState ? static_cast<const NiTexturingProperty*>(pkState->GetProperty(NiProperty::TEXTURING)) : nullptr;
}

// A matrix from 9 or 12 floats: rows of 3 padded with 0 (the last row the translation for 4-row parameters), or
// rows of 4 under a fixed last row.
D3DXMATRIX BuildMatrix(const float* pf, std::uint32_t uiCount, std::uint32_t uiRows, std::uint32_t uiColumns)
{
    D3DXMATRIX kM;
    // The identity supplies the parts the input lacks: the last row 0, 0, 0, 1 when no translation
    // is given, and the 1 in the corner.
    D3DXMatrixIdentity(&kM);
    const float afZero[12] = {};
    // Fewer than 9 floats cannot fill the 3x3 part, so it is read from zeros instead of past the
    // end of the input.
    const float* d = uiCount >= 9 ? pf : afZero;
    const bool bTranslation = uiCount >= 12;
    // The 12 floats are split by column count. With values 1 to 12 and four columns, row 1 is 5,
    // 6, 7, 8 and the last row stays 0, 0, 0, 1. With three columns and four rows, row 1 is 4, 5,
    // 6, 0 and the last row becomes 10, 11, 12, 1.
    if (uiColumns == 4 && bTranslation)
    {
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c)
                kM.m[r][c] = d[r * 4 + c];
        return kM;
    }
    for (int r = 0; r < 3; ++r)
    {
        for (int c = 0; c < 3; ++c)
            kM.m[r][c] = d[r * 3 + c];
        kM.m[r][3] = 0.0f;
    }
    // A three-row parameter has no row for the translation, so its last three floats are left out.
    if (uiRows != 3 && bTranslation)
    {
        kM.m[3][0] = d[9];
        kM.m[3][1] = d[10];
        kM.m[3][2] = d[11];
    }
    return kM;
}
} // namespace

NiD3DXEffectParameter::NiD3DXEffectParameter() = default;

NiD3DXEffectParameter::~NiD3DXEffectParameter()
{
    ReleaseTexture();
    // Balances the AddGlobalShaderConstant call at the end of Initialize.
    if (m_bGlobal && m_kName.Exists())
        NiShaderRegistry::ReleaseGlobalShaderConstant(m_kName);
}

void NiD3DXEffectParameter::ReleaseStaging()
{
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    std::vector<D3DXMATRIX>().swap(s_kBoneStaging);
}

void NiD3DXEffectParameter::ReleaseTexture()
{
    if (m_pkTexture)
        m_pkTexture->Release();
    // Null makes a second call harmless and lets SetTextureParameter load the file again.
    m_pkTexture = nullptr;
}

void NiD3DXEffectParameter::BindHandle(ID3DXBaseEffect* pkEffect)
{
    // A null effect or an unknown name leaves a null handle, which SetParameter takes as nothing
    // to do.
    m_hParameter = pkEffect ? pkEffect->GetParameterByName(nullptr, m_kName) : nullptr;
}

namespace
{
// Range check shared by vectors and arrays: every minimum at most its maximum, one strictly below.
bool HasRange(const std::vector<float>& kMin, const std::vector<float>& kMax)
{
    // A missing bound or bounds of different length mean no range. Minimum {0, 0} with maximum {0,
    // 1} is a range; {0, 0} with {0, 0} is not, and neither is {0, 2} with {1, 1}, as its second
    // pair is reversed.
    if (kMin.empty() || kMin.size() != kMax.size())
        return false;
    bool bBelow = false;
    for (std::size_t st = 0; st < kMin.size(); ++st)
    {
        if (kMin[st] > kMax[st])
            return false;
        bBelow = bBelow || kMin[st] < kMax[st];
    }
    return bBelow;
}

bool AttributeListed(const NiD3DXEffectParameter::AttributeList& kList, const char* pcName)
{
    for (const NiShaderAttributeDescriptionPtr& sp : kList)
        if (SameName(sp->GetName(), pcName))
            return true;
    return false;
}
} // namespace

// Returns false for a parameter that has no usable source, and Parse then drops it. Textures,
// predefined and object constants return from inside the switch because their values come from
// draw state. The other kinds break out of it and end up as a global constant or as an attribute
// in the shared list.
bool NiD3DXEffectParameter::Initialize(const NiD3DXEffectParser::ParameterDesc& kDesc, AttributeList& kAttributes)
{
    using P = NiD3DXEffectParser;
    using A = NiShaderAttributeDescription;
    m_kName = kDesc.kName.c_str();
    m_bGlobal = kDesc.bGlobal;
    m_uiKind = kDesc.uiKind;
    m_bColor = kDesc.bColor;
    m_uiRows = kDesc.uiRows;
    m_uiColumns = kDesc.uiColumns;

    NiShaderAttributeDescriptionPtr spAttribute;
    // Creates the attribute only for the kinds that need one; the pointer stays null otherwise.
    auto NewAttribute = [&]()
    {
        spAttribute = new A;
        spAttribute->SetName(kDesc.kName.c_str());
        spAttribute->SetDescription(kDesc.kDescription.empty() ? nullptr : kDesc.kDescription.c_str());
    };
    std::uint32_t uiGlobalType = 0, uiGlobalSize = 0;
    // The default value padded with zeros to at least a 4x4 matrix, so every kind reads what it needs.
    std::vector<float> kGlobalData(std::max<std::size_t>(kDesc.kValue.size(), 16), 0.0f);
    std::copy(kDesc.kValue.begin(), kDesc.kValue.end(), kGlobalData.begin());
    // A separate copy, because the bool and unsigned cases overwrite the start of kGlobalData and
    // the array case may reallocate it, while pfValue must go on pointing at the original floats.
    const std::vector<float> kPadded = kGlobalData;
    const float* pfValue = kPadded.data();

    switch (kDesc.uiKind)
    {
    case P::KIND_MATRIX:
    {
        m_uiCount = m_uiRows * m_uiColumns;
        const bool b3x3 = m_uiRows == 3 && m_uiColumns == 3;
        uiGlobalType = b3x3 ? A::ATTRIB_TYPE_MATRIX3 : A::ATTRIB_TYPE_TRANSFORM;
        uiGlobalSize = b3x3 ? 48 : 64;
        NewAttribute();
        spAttribute->SetValueTransform(pfValue);
        if (b3x3)
        {
            // The values lie in rows of four, so the fourth of each row (3 and 7) is skipped to
            // get nine packed floats.
            const float af[9] = {pfValue[0], pfValue[1], pfValue[2], pfValue[4], pfValue[5],
                                 pfValue[6], pfValue[8], pfValue[9], pfValue[10]};
            spAttribute->SetValueMatrix3(af);
        }
        break;
    }
    case P::KIND_VECTOR:
    {
        m_uiCount = kDesc.uiComponents;
        NewAttribute();
        const bool bRange = HasRange(kDesc.kMin, kDesc.kMax);
        if (m_bColor)
        {
            uiGlobalType = A::ATTRIB_TYPE_COLOR;
            // Four bytes for each component: 12 for a three-part colour, 16 with alpha.
            uiGlobalSize = 4 * m_uiCount;
            if (m_uiCount == 3)
                spAttribute->SetValueColor(pfValue[0], pfValue[1], pfValue[2]);
            else
                spAttribute->SetValueColor(pfValue[0], pfValue[1], pfValue[2], pfValue[3]);
            if (bRange)
                spAttribute->SetRangeColor(kDesc.kMin[0], kDesc.kMin[1], kDesc.kMin[2], kDesc.kMin[3], kDesc.kMax[0],
                                           kDesc.kMax[1], kDesc.kMax[2], kDesc.kMax[3]);
        }
        else if (m_uiRows == 1 && m_uiCount == 2)
        {
            uiGlobalType = A::ATTRIB_TYPE_POINT2;
            uiGlobalSize = 8;
            spAttribute->SetValuePoint2(pfValue);
            if (bRange)
                spAttribute->SetRangePoint2(kDesc.kMin.data(), kDesc.kMax.data());
        }
        else if (m_uiRows == 1 && m_uiCount == 3)
        {
            uiGlobalType = A::ATTRIB_TYPE_POINT3;
            uiGlobalSize = 12;
            spAttribute->SetValuePoint3(pfValue);
            if (bRange)
                spAttribute->SetRangePoint3(kDesc.kMin.data(), kDesc.kMax.data());
        }
        else
        {
            // Takes whatever is neither a colour nor a single row of two or three. Four floats can
            // be read even from a shorter default, thanks to the padding.
            uiGlobalType = A::ATTRIB_TYPE_POINT4;
            uiGlobalSize = 16;
            spAttribute->SetValuePoint4(pfValue);
            if (bRange)
                spAttribute->SetRangePoint4(kDesc.kMin.data(), kDesc.kMax.data());
        }
        break;
    }
    case P::KIND_FLOAT:
        uiGlobalType = A::ATTRIB_TYPE_FLOAT;
        uiGlobalSize = 4;
        NewAttribute();
        spAttribute->SetValueFloat(pfValue[0]);
        // Equal bounds are taken as no range.
        if (!kDesc.kMin.empty() && !kDesc.kMax.empty() && kDesc.kMin[0] != kDesc.kMax[0])
            spAttribute->SetRangeFloat(kDesc.kMin[0], kDesc.kMax[0]);
        break;
    case P::KIND_BOOL:
    {
        uiGlobalType = A::ATTRIB_TYPE_BOOL;
        uiGlobalSize = 1;
        NewAttribute();
        spAttribute->SetValueBool(pfValue[0] != 0.0f);
        // Global data for a bool is one byte of 0 or 1, not a float; SetAttribute checks for size
        // 1 and reads just that byte.
        const unsigned char ucValue = pfValue[0] != 0.0f ? 1 : 0;
        std::memcpy(kGlobalData.data(), &ucValue, 1);
        break;
    }
    case P::KIND_UINT:
    {
        uiGlobalType = A::ATTRIB_TYPE_UNSIGNEDINT;
        uiGlobalSize = 4;
        NewAttribute();
        // The default arrives as a float and loses its fraction, so 3.7 becomes 3. The integer's
        // bits then replace the float in the global data, since SetAttribute copies them out
        // unconverted.
        const std::uint32_t uiValue = std::uint32_t(pfValue[0]);
        spAttribute->SetValueUnsignedInt(uiValue);
        std::memcpy(kGlobalData.data(), &uiValue, 4);
        if (!kDesc.kMin.empty() && !kDesc.kMax.empty() && kDesc.kMin[0] != kDesc.kMax[0])
            spAttribute->SetRangeUnsignedInt(std::uint32_t(kDesc.kMin[0]), std::uint32_t(kDesc.kMax[0]));
        break;
    }
    case P::KIND_FLOATARRAY:
    {
        m_uiCount = kDesc.uiElements;
        // Elements count as four floats unless the branch below finds a single row of another
        // shape.
        std::uint32_t uiElementType = A::ATTRIB_TYPE_POINT4, uiElementSize = 16;
        // Plain four-column rows keep the default type, so column count 4 in the table can only
        // mean a colour. An array of five three-column rows gets the three-float type, 12 bytes an
        // element and 60 bytes in all.
        if (m_uiRows == 1 && !(m_uiColumns == 4 && !m_bColor))
        {
            static const std::uint32_t s_auiTypes[5] = {0, A::ATTRIB_TYPE_FLOAT, A::ATTRIB_TYPE_POINT2,
                                                        A::ATTRIB_TYPE_POINT3, A::ATTRIB_TYPE_COLOR};
            uiElementType = s_auiTypes[std::min(m_uiColumns, 4u)];
            uiElementSize = 4 * m_uiColumns;
        }
        uiGlobalType = A::ATTRIB_TYPE_ARRAY;
        uiGlobalSize = uiElementSize * m_uiCount;
        // Grows the buffer with zeros so that the registry can read the whole array when the
        // default is shorter. Eight four-float elements take 128 bytes and need 32 floats, twice
        // the minimum of 16.
        kGlobalData.resize(std::max<std::size_t>(kGlobalData.size(), uiGlobalSize / 4));
        NewAttribute();
        spAttribute->SetValueArray(kDesc.kValue.data(), uiElementType, uiElementSize, m_uiCount);
        if (HasRange(kDesc.kMin, kDesc.kMax))
            spAttribute->SetRangeArray(uiElementSize, m_uiCount, kDesc.kMin.data(), kDesc.kMax.data());
        break;
    }
    case P::KIND_TEXTURE:
        m_uiTextureType = kDesc.uiTextureType;
        m_uiObjectType = kDesc.uiObjectType;
        // The index counts among scene effects of the object type when there is one, else among
        // the maps of the texturing property.
        m_uiMapIndex = kDesc.uiObjectType ? kDesc.uiObjectIndex : kDesc.uiMapIndex;
        if (m_uiObjectType)
            return true;
        if (!kDesc.kMapName.empty())
        {
            static const struct
            {
                const char* pcName;
                MapSelector eMap;
            } s_akMaps[] = {{"base", MAP_BASE},     {"dark", MAP_DARK},         {"detail", MAP_DETAIL},
                            {"gloss", MAP_GLOSS},   {"glow", MAP_GLOW},         {"bump", MAP_BUMP},
                            {"normal", MAP_NORMAL}, {"parallax", MAP_PARALLAX}, {"decal", MAP_DECAL}};
            // A name outside the table means one of the numbered shader maps. "Glow" finds
            // MAP_GLOW, as case is ignored, while "ramp" stays MAP_SHADER and is told apart by its
            // map index.
            m_eMap = MAP_SHADER;
            for (const auto& k : s_akMaps)
                if (SameName(k.pcName, kDesc.kMapName.c_str()))
                    m_eMap = k.eMap;
            // Only shader maps are listed as attributes, and this has to happen here because the
            // return below skips the common code at the end.
            if (m_eMap == MAP_SHADER && !AttributeListed(kAttributes, kDesc.kName.c_str()))
            {
                NewAttribute();
                spAttribute->SetValueTexture(m_uiMapIndex, kDesc.kMapName.c_str());
                kAttributes.push_back(spAttribute);
            }
            return true;
        }
        if (!kDesc.kFileName.empty())
        {
            // Only the name is kept; SetTextureParameter loads the file at the first draw that
            // needs it.
            m_kFileName = kDesc.kFileName;
            return true;
        }
        // The sources are tried in the order object, map, file, function. With none of them the
        // texture could never be set, so the parameter is refused.
        if (kDesc.kFunction.empty())
            return false;
        m_kFunction = kDesc.kFunction;
        m_kTarget = kDesc.kTarget.empty() ? "tx_1_0" : kDesc.kTarget;
        return true;
    case P::KIND_PREDEFINED:
    {
        m_uiPredefined = kDesc.uiMapping;
        m_uiArrayCount = kDesc.uiArrayCount;
        // 0xFFFFFFFF is turned into index 0, so the entry gets a usable number.
        m_uiMapIndex = kDesc.uiMapIndex == 0xFFFFFFFFu ? 0 : kDesc.uiMapIndex;
        NiInternedString kMapping;
        m_bTransposed = NiShaderConstantLookup::GetPredefinedName(m_uiPredefined, kMapping) && kMapping.Exists() &&
                        std::strstr(kMapping, "Transpose") != nullptr;
        // Here m_uiValueType is an attribute type; in the object case below the same field holds a
        // number of floats. SetPredefined and SetObject each read it in their own sense.
        m_uiValueType = NiShaderConstantLookup::GetPredefinedType(m_uiPredefined, 0);
        // The entry is built once and passed to the constant computation on later draws.
        m_spEntry = new NiD3DConstantMapEntry;
        m_spEntry->SetID(m_uiPredefined);
        m_spEntry->SetExtra(m_uiMapIndex);
        return true;
    }
    case P::KIND_OBJECT:
    {
        m_uiObject = kDesc.uiMapping;
        m_uiObjectType = kDesc.uiObjectType;
        m_uiMapIndex = kDesc.uiObjectIndex;
        std::uint32_t uiRegisters = 0;
        NiShaderConstantLookup::GetObjectType(m_uiObject, uiRegisters, m_uiValueType);
        m_spEntry = new NiD3DConstantMapEntry;
        m_spEntry->SetID(m_uiObject);
        // The low byte of the object type goes into bits 8 to 15 of the flags, so type 3 gives
        // 0x300.
        m_spEntry->SetFlags((m_uiObjectType & 0xFFu) << 8);
        m_spEntry->SetExtra(m_uiMapIndex);
        return true;
    }
    default:
        return false;
    }

    // A global lives in the registry under its name and is not listed as an attribute. Other
    // parameters are listed once per name, ignoring case, so a repeated name keeps the first
    // description.
    if (m_bGlobal)
        NiShaderRegistry::AddGlobalShaderConstant(m_kName, uiGlobalType, uiGlobalSize, kGlobalData.data());
    else if (spAttribute && !AttributeListed(kAttributes, kDesc.kName.c_str()))
        kAttributes.push_back(spAttribute);
    return true;
}

// Chooses the setter by testing the sources in turn; a zero predefined or object number means the
// parameter has none. RESULT_NOTHING means the effect was left as it was.
std::uint32_t NiD3DXEffectParameter::SetParameter(ID3DXEffect* pkEffect, const DrawArgs& kArgs)
{
    if (!pkEffect || !m_hParameter)
        return RESULT_NOTHING;
    if (m_uiPredefined)
        return SetPredefined(pkEffect, kArgs);
    if (m_uiObject)
        return SetObject(pkEffect, kArgs);
    if (m_uiKind == NiD3DXEffectParser::KIND_TEXTURE)
        return SetTextureParameter(pkEffect, kArgs);
    // SetAttribute looks up extra data on the geometry without testing the pointer, so it must not
    // be null from here on.
    if (!kArgs.pkGeometry)
        return RESULT_NOTHING;
    return SetAttribute(pkEffect, kArgs);
}

namespace
{
NiD3DConstantMapArgs MapArgs(const NiD3DXEffectParameter::DrawArgs& kArgs)
{
    NiD3DConstantMapArgs k;
    k.pkGeometry = kArgs.pkGeometry;
    k.pkSkin = kArgs.pkSkin;
    k.pkPartition = kArgs.pkPartition;
    k.pkState = kArgs.pkState;
    k.pkEffects = kArgs.pkEffects;
    k.pkWorld = kArgs.pkWorld;
    k.pkWorldBound = kArgs.pkWorldBound;
    k.uiPass = kArgs.uiPass;
    k.pkRenderer = kArgs.pkRenderer;
    return k;
}
} // namespace

std::uint32_t NiD3DXEffectParameter::SetPredefined(ID3DXEffect* pkEffect, const DrawArgs& kArgs)
{
    const std::uint32_t uiID = m_uiPredefined;
    // These four numbers take a whole array of bone matrices, which would not fit the 16 floats
    // used below.
    if (uiID >= 33 && uiID <= 36)
    {
        // The partition's bones from the palette the shader computed, through a staging array that grows to the
        // larger of the parameter's array and the partition.
        std::uint32_t uiBones = 0, uiRows = 0;
        const float* pfPalette = kArgs.pkSkin ? NiDX9Renderer::GetBonePalette(kArgs.pkSkin, uiBones, uiRows) : nullptr;
        // With no skin, no partition or a palette of fewer than three rows, the effect's array
        // keeps its contents and the parameter still counts as set.
        if (!kArgs.pkPartition || !pfPalette || uiRows < 3)
            return RESULT_SET;
        const std::uint32_t uiCount = kArgs.pkPartition->m_usBones;
        // Sized for the larger need: 20 bones against a declared array of 30 gives 30 matrices. It
        // never shrinks here.
        if (s_kBoneStaging.size() < std::max(uiCount, m_uiArrayCount))
            s_kBoneStaging.resize(std::max(uiCount, m_uiArrayCount));
        for (std::uint32_t ui = 0; ui < uiCount; ++ui)
        {
            // Maps the partition's own bone index to the skin's. Without a bone list the index
            // becomes uiBones, which the check below rejects, as it does any index past the
            // palette.
            const std::uint32_t uiBone = kArgs.pkPartition->m_pusBones ? kArgs.pkPartition->m_pusBones[ui] : uiBones;
            if (uiBone >= uiBones)
                return RESULT_UNFORMED;
            D3DXMATRIX& kM = s_kBoneStaging[ui];
            // A three-row palette leaves the fourth row untouched, so it has to be 0, 0, 0, 1
            // beforehand.
            D3DXMatrixIdentity(&kM);
            // A bone takes uiRows * 4 floats: with three rows, bone 5 starts at float 60 and 12
            // floats are copied.
            std::memcpy(&kM._11, pfPalette + std::size_t(uiBone) * uiRows * 4, uiRows * 4 * sizeof(float));
        }
        // The array holds no more than the parameter declares.
        pkEffect->SetMatrixTransposeArray(m_hParameter, s_kBoneStaging.data(), std::min(uiCount, m_uiArrayCount));
        return RESULT_SET;
    }
    float afValue[16];
    std::uint32_t uiResult = 0;
    // Only these numbers depend on nothing but the renderer's matrices that the cache compares, so
    // other values are computed at each call.
    const bool bTransform = uiID >= 1 && uiID <= 24 && kArgs.pkRenderer;
    const float* pfCached = bTransform ? s_kTransforms.Find(*kArgs.pkRenderer, uiID) : nullptr;
    if (pfCached)
        std::memcpy(afValue, pfCached, sizeof(afValue));
    else
    {
        // A value that cannot be computed is an error, except for 69 to 72: there the effect keeps
        // what it has and the draw goes on.
        if (!m_spEntry || !NiD3DConstantValues::ComputePredefined(*m_spEntry, MapArgs(kArgs), afValue, uiResult))
            return (uiID >= 69 && uiID <= 72) ? RESULT_SET : RESULT_UNFORMED;
        // Stored only after a successful computation, so the cache never hands out a half-filled
        // value.
        if (bTransform)
            s_kTransforms.Store(uiID, afValue);
    }
    const std::uint32_t uiType = m_uiValueType;
    if (uiType == NiShaderAttributeDescription::ATTRIB_TYPE_TRANSFORM ||
        uiType == NiShaderAttributeDescription::ATTRIB_TYPE_MATRIX3)
    {
        D3DXMATRIX kM = MatrixOf(afValue);
        if (m_bTransposed)
        {
            // The table's value is already transposed; the effect is given the plain value to transpose.
            D3DXMATRIX kPlain;
            D3DXMatrixTranspose(&kPlain, &kM);
            pkEffect->SetMatrixTranspose(m_hParameter, &kPlain);
        }
        else
            pkEffect->SetMatrix(m_hParameter, &kM);
        return RESULT_SET;
    }
    // Numbers 82 to 85 are written as a single float whatever type the lookup gave for them.
    if (uiType == NiShaderAttributeDescription::ATTRIB_TYPE_FLOAT || (uiID >= 82 && uiID <= 85))
    {
        pkEffect->SetFloat(m_hParameter, afValue[0]);
        return RESULT_SET;
    }
    // What is neither matrix nor float goes up as four floats.
    const D3DXVECTOR4 kV(afValue[0], afValue[1], afValue[2], afValue[3]);
    pkEffect->SetVector(m_hParameter, &kV);
    return RESULT_SET;
}

std::uint32_t NiD3DXEffectParameter::SetObject(ID3DXEffect* pkEffect, const DrawArgs& kArgs)
{
    float afValue[16];
    std::uint32_t uiResult = 0;
    if (!m_spEntry)
        return RESULT_UNFORMED;
    NiD3DConstantValues::ComputeObject(*m_spEntry, MapArgs(kArgs), afValue, uiResult);
    // The number of floats selects the effect call; a count with no matching call is reported as
    // unformed.
    const std::uint32_t uiFloats = m_uiValueType;
    if (uiFloats == 1)
        pkEffect->SetFloat(m_hParameter, afValue[0]);
    else if (uiFloats == 4)
    {
        const D3DXVECTOR4 kV(afValue[0], afValue[1], afValue[2], afValue[3]);
        pkEffect->SetVector(m_hParameter, &kV);
    }
    else if (uiFloats == 12 || uiFloats == 16)
    {
        const D3DXMATRIX kM = MatrixOf(afValue);
        pkEffect->SetMatrix(m_hParameter, &kM);
    }
    else
        return RESULT_UNFORMED;
    // A missing scene effect does not stop the write above; it only changes the code the caller
    // gets.
    return uiResult == NiD3DShaderConstantMap::RESULT_MISSING_EFFECT ? RESULT_MISSING_OBJECT : RESULT_SET;
}

std::uint32_t NiD3DXEffectParameter::SetTextureParameter(ID3DXEffect* pkEffect, const DrawArgs& kArgs)
{
    // From this type upwards the object is a texture effect in the scene. The cast gives null for
    // an effect of another class, which is handled like a missing one.
    if (m_uiObjectType >= NiShaderConstantLookup::OBJECT_ENVIRONMENT_MAP)
    {
        auto* pkTexEffect = NiCastTo<NiTextureEffect>(
            NiShaderConstantLookup::FindEffect(kArgs.pkEffects, m_uiObjectType, m_uiMapIndex));
        IDirect3DBaseTexture9* pkTexture =
            pkTexEffect ? DeviceTexture(kArgs.pkRenderer, pkTexEffect->GetEffectTexture()) : nullptr;
        if (pkTexture)
        {
            pkEffect->SetTexture(m_hParameter, pkTexture);
            return RESULT_SET;
        }
        // Only a parameter that also names a map goes on to look for its texture there.
        if (m_eMap == MAP_NONE)
            return RESULT_NOTHING;
    }
    if (m_eMap != MAP_NONE)
    {
        const NiTexturingProperty* pkTexturing = TexturingOf(kArgs.pkState);
        if (!pkTexturing)
            return RESULT_NOTHING;
        NiTexture* pkTexture = nullptr;
        if (m_eMap == MAP_DECAL)
        {
            // The index comes from the effect file and the list from the geometry's property, so
            // both the bound and an empty slot must be checked.
            if (m_uiMapIndex < pkTexturing->GetDecalMapCount() && pkTexturing->GetDecalMap(m_uiMapIndex))
                pkTexture = pkTexturing->GetDecalMap(m_uiMapIndex)->GetTexture();
        }
        else if (m_eMap == MAP_SHADER)
        {
            if (m_uiMapIndex < pkTexturing->GetShaderMapCount() && pkTexturing->GetShaderMap(m_uiMapIndex))
                pkTexture = pkTexturing->GetShaderMap(m_uiMapIndex)->GetTexture();
        }
        else if (NiTexturingProperty::Map* pkMap = pkTexturing->GetMap(std::uint32_t(m_eMap - MAP_BASE)))
            pkTexture = pkMap->GetTexture();
        IDirect3DBaseTexture9* pkDevice = DeviceTexture(kArgs.pkRenderer, pkTexture);
        // Nothing is written without a device texture, so the effect keeps the one it had.
        if (!pkDevice)
            return RESULT_NOTHING;
        pkEffect->SetTexture(m_hParameter, pkDevice);
        return RESULT_SET;
    }
    // A texture file, made on first use (a failure is tried again next time); generating functions are not run.
    if (!m_pkTexture && !m_kFileName.empty() && kArgs.pkRenderer && kArgs.pkRenderer->GetD3DDevice())
    {
        // The managed pool used below lets these textures survive a device reset, so the loss and
        // reset handlers need not touch them. The new reference belongs to this parameter until
        // ReleaseTexture.
        IDirect3DDevice9* pkDevice = kArgs.pkRenderer->GetD3DDevice();
        const char* pcFile = m_kFileName.c_str();
        HRESULT hr = E_FAIL;
        if (m_uiTextureType == NiD3DXEffectParser::TEXTURE_VOLUME)
        {
            IDirect3DVolumeTexture9* pk = nullptr;
            hr = D3DXCreateVolumeTextureFromFileExA(pkDevice, pcFile, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT,
                                                    D3DX_DEFAULT, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT,
                                                    D3DX_DEFAULT, 0, nullptr, nullptr, &pk);
            m_pkTexture = SUCCEEDED(hr) ? pk : nullptr;
        }
        else if (m_uiTextureType == NiD3DXEffectParser::TEXTURE_CUBE)
        {
            IDirect3DCubeTexture9* pk = nullptr;
            hr =
                D3DXCreateCubeTextureFromFileExA(pkDevice, pcFile, D3DX_DEFAULT, D3DX_DEFAULT, 0, D3DFMT_UNKNOWN,
                                                 D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr, &pk);
            m_pkTexture = SUCCEEDED(hr) ? pk : nullptr;
        }
        else
        {
            // Any type other than volume or cube is loaded as a flat texture.
            IDirect3DTexture9* pk = nullptr;
            hr = D3DXCreateTextureFromFileExA(pkDevice, pcFile, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                              D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr,
                                              nullptr, &pk);
            m_pkTexture = SUCCEEDED(hr) ? pk : nullptr;
        }
    }
    if (!m_pkTexture)
        return RESULT_NOTHING;
    pkEffect->SetTexture(m_hParameter, m_pkTexture);
    return RESULT_SET;
}

// Writes raw floats in the shape the parameter's kind asks for, with uiCount as the limit on what
// may be read from pfData. Both global constants and extra data on the geometry come through here.
std::uint32_t NiD3DXEffectParameter::SetFloats(ID3DXEffect* pkEffect, const float* pfData, std::uint32_t uiCount)
{
    using P = NiD3DXEffectParser;
    switch (m_uiKind)
    {
    case P::KIND_FLOAT:
        return uiCount >= 1 && pkEffect->SetFloat(m_hParameter, pfData[0]) == D3D_OK ? RESULT_SET : RESULT_NOTHING;
    case P::KIND_VECTOR:
    {
        // Missing parts come from this default: two floats 5, 6 give (5, 6, 0, 1). More than four
        // are cut off.
        D3DXVECTOR4 kV(0, 0, 0, 1);
        if (uiCount < 2)
            return RESULT_NOTHING;
        std::memcpy(&kV.x, pfData, std::min(uiCount, 4u) * sizeof(float));
        pkEffect->SetVector(m_hParameter, &kV);
        return RESULT_SET;
    }
    case P::KIND_MATRIX:
    {
        // Sixteen floats are a full matrix and are copied as they stand; other counts need the
        // missing rows or columns filled in.
        D3DXMATRIX kM = uiCount == 16 ? MatrixOf(pfData) : BuildMatrix(pfData, uiCount, m_uiRows, m_uiColumns);
        pkEffect->SetMatrix(m_hParameter, &kM);
        return RESULT_SET;
    }
    case P::KIND_FLOATARRAY:
    {
        // The element shape is asked of the live effect, as it decides which array call fits the
        // data.
        D3DXPARAMETER_DESC kDesc{};
        if (pkEffect->GetParameterDesc(m_hParameter, &kDesc) != D3D_OK || kDesc.Type != D3DXPT_FLOAT)
            return RESULT_NOTHING;
        if (kDesc.Class == D3DXPC_SCALAR)
            return pkEffect->SetFloatArray(m_hParameter, pfData, uiCount) == D3D_OK ? RESULT_SET : RESULT_NOTHING;
        if (kDesc.Class != D3DXPC_VECTOR)
            return RESULT_NOTHING;
        // D3DX reports 0 elements for a parameter that is not an array, so it counts as one. Each
        // row of an element takes one vector.
        const std::uint32_t uiVectors = std::max(kDesc.Elements, 1u) * kDesc.Rows;
        // Four-float rows already have the layout of D3DXVECTOR4 and need no copy. The smaller
        // count wins, so 10 floats give two vectors and the last two floats are ignored.
        if (kDesc.Rows == 1 && kDesc.Columns == 4)
            return pkEffect->SetVectorArray(m_hParameter, reinterpret_cast<const D3DXVECTOR4*>(pfData),
                                            std::min(uiVectors, uiCount / 4)) == D3D_OK
                       ? RESULT_SET
                       : RESULT_NOTHING;
        if (kDesc.Columns != 2 && kDesc.Columns != 3)
            return RESULT_NOTHING;
        // SetVectorArray expects four floats for each vector, so narrower rows are spread out here
        // first. Being static, the 4096 bytes stay off the stack.
        static D3DXVECTOR4 s_akVectors[256];
        // Bounded by the parameter, the buffer and the input: with three columns, four elements
        // and 7 floats, two vectors are made, (0, 1, 2, 0) and (3, 4, 5, 0) by input index, and
        // the seventh float is left out.
        const std::uint32_t uiCopied = std::min({uiVectors, 256u, uiCount / kDesc.Columns});
        for (std::uint32_t ui = 0; ui < uiCopied; ++ui)
        {
            s_akVectors[ui] = D3DXVECTOR4(0, 0, 0, 0);
            std::memcpy(&s_akVectors[ui].x, pfData + ui * kDesc.Columns, kDesc.Columns * sizeof(float));
        }
        pkEffect->SetVectorArray(m_hParameter, s_akVectors, uiCopied);
        return RESULT_SET;
    }
    default:
        return RESULT_NOTHING;
    }
}

// Takes the value from the registry for a global, else from the geometry's extra data of the
// parameter's name. If the stored data does not suit the parameter's kind, nothing is written.
std::uint32_t NiD3DXEffectParameter::SetAttribute(ID3DXEffect* pkEffect, const DrawArgs& kArgs)
{
    using P = NiD3DXEffectParser;
    if (m_bGlobal)
    {
        std::uint32_t uiSize = 0;
        const void* pvData = nullptr;
        if (!NiShaderRegistry::GetGlobalShaderConstant(m_kName, uiSize, pvData) || !pvData)
            return RESULT_NOTHING;
        switch (m_uiKind)
        {
        case P::KIND_FLOAT:
            // The size is checked because the registry returns untyped bytes, and data of another
            // size cannot be a single float.
            return uiSize == 4 ? SetFloats(pkEffect, static_cast<const float*>(pvData), 1) : RESULT_NOTHING;
        case P::KIND_UINT:
        {
            std::int32_t i = 0;
            if (uiSize != 4)
                return RESULT_NOTHING;
            // Copies the bits, as Initialize stored an integer here and not a float.
            std::memcpy(&i, pvData, 4);
            pkEffect->SetInt(m_hParameter, i);
            return RESULT_SET;
        }
        case P::KIND_BOOL:
            if (uiSize != 1)
                return RESULT_NOTHING;
            pkEffect->SetBool(m_hParameter, *static_cast<const unsigned char*>(pvData) ? TRUE : FALSE);
            return RESULT_SET;
        default:
            // Vectors, matrices and arrays are stored as floats, so 16 bytes become a count of 4.
            return SetFloats(pkEffect, static_cast<const float*>(pvData), uiSize / 4);
        }
    }
    NiExtraData* pkExtra = kArgs.pkGeometry->FindExtraData(m_kName);
    if (!pkExtra)
        return RESULT_NOTHING;
    if (auto* pkFloats = NiCastTo<NiFloatsExtraData>(pkExtra))
    {
        // A list of floats has no single value for an integer or a bool.
        if (m_uiKind == P::KIND_UINT || m_uiKind == P::KIND_BOOL)
            return RESULT_NOTHING;
        return SetFloats(pkEffect, pkFloats->GetValue(), pkFloats->GetSize());
    }
    if (auto* pkColor = NiCastTo<NiColorExtraData>(pkExtra))
    {
        if (m_uiKind != P::KIND_VECTOR)
            return RESULT_NOTHING;
        const NiColorA& k = pkColor->GetValue();
        // A three-part colour gets alpha 1, whatever alpha the extra data holds.
        const D3DXVECTOR4 kV(k.r, k.g, k.b, m_uiCount == 3 ? 1.0f : k.a);
        pkEffect->SetVector(m_hParameter, &kV);
        return RESULT_SET;
    }
    if (auto* pkFloat = NiCastTo<NiFloatExtraData>(pkExtra))
    {
        // One float can feed the three scalar kinds: as an integer it loses its fraction, so 2.9
        // becomes 2, and as a bool any value but 0 is true. Vectors, matrices and arrays are
        // refused.
        const float f = pkFloat->GetValue();
        if (m_uiKind == P::KIND_FLOAT)
            pkEffect->SetFloat(m_hParameter, f);
        else if (m_uiKind == P::KIND_UINT)
            pkEffect->SetInt(m_hParameter, INT(f));
        else if (m_uiKind == P::KIND_BOOL)
            pkEffect->SetBool(m_hParameter, f != 0.0f);
        else
            return RESULT_NOTHING;
        return RESULT_SET;
    }
    // Extra data of any other class has no defined value for the parameter.
    return RESULT_NOTHING;
}
