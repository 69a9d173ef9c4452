/*
 * Turns one technique or top-level parameter of a D3DX effect into a plain description, using its
 * type, semantic and annotations. A numeric parameter is tried as a scene-object value, then as a
 * predefined mapping, and is otherwise read as an attribute or global with its default value and
 * range; a texture parameter records its file, function, map or object source. Automatic indices
 * come from file-static counters, so parsing has side effects: reset them before each effect file,
 * parse each parameter once and in order, and do not interleave two files. Object mappings are
 * recognised only between creation and destruction of the property table.
 */
#include "NiD3DXEffectParser.h"

#include "NiShaderConstantLookup.h"
#include "NiShaderRegistry.h"

#include <d3dx9effect.h>
#include <win32crt.h>

#include <algorithm>
#include <cctype>
#include <utility>

namespace
{
// One row of a lookup table. The names are matched ignoring case and the numbers go out in the
// descriptions.
struct NamedNumber
{
    const char* pcName;
    std::uint32_t uiNumber;
};

// The gaps in the numbers are filled by modifiers in ParseObject: 2 to 4 are the undimmed forms of
// 5 to 7, and 9, 11, 13, 17, 19 and 21 are the model-space forms of the number before each.
// Renumbering a row breaks that arithmetic.
constexpr NamedNumber s_akObjectProperties[] = {
    {"Dimmer", 1},
    {"Ambient", 5},
    {"Diffuse", 6},
    {"Specular", 7},
    {"Position", 8},
    {"Direction", 10},
    {"World", 12},
    {"Attenuation", 15},
    {"SpotAttenuation", 14},
    {"Projection", 16},
    {"ProjectionTranslation", 18},
    {"ClippingPlane", 20},
    {"TexCoordGen", 22},
};

// The numbers index s_auiNextObjectIndex and are tested as ranges in CountsIndex, so a new type
// needs both adjusted. 0 is kept free to mean an unknown type.
constexpr NamedNumber s_akObjectTypes[] = {
    {"GeneralLight", 1},   {"PointLight", 2},         {"DirectionalLight", 3},  {"SpotLight", 4},
    {"EnvironmentMap", 5}, {"ProjectedShadowMap", 6}, {"ProjectedLightMap", 7}, {"FogMap", 8},
};

// Works as a switch: ParseObject refuses while it is null, but the search itself walks
// s_akObjectProperties directly.
const NamedNumber* s_pkPropertyTable = nullptr;

// Next shader map index and next index per object type (general, point, directional and spot lights, projected
// shadow and light maps), per effect file.
std::uint32_t s_uiNextShaderMap = 0;
// Indexed by object type, 0 to 8. Only the types accepted by CountsIndex ever advance their slot.
std::uint32_t s_auiNextObjectIndex[9] = {};

// A null matches nothing, not even another null, so annotations without a name are passed over.
bool SameText(const char* pcA, const char* pcB)
{
    return pcA && pcB && _stricmp(pcA, pcB) == 0;
}

// An object's annotations, found by name ignoring case.
class Annotations
{
public:
    Annotations(ID3DXBaseEffect* pkEffect, D3DXHANDLE hObject, UINT uiCount)
        : m_pkEffect(pkEffect), m_hObject(hObject), m_uiCount(uiCount)
    {
    }

    // Scans in declaration order and returns the first match, so of two names that differ only in
    // case the earlier one counts.
    D3DXHANDLE Find(const char* pcName) const
    {
        for (UINT ui = 0; ui < m_uiCount; ++ui)
        {
            D3DXHANDLE h = m_pkEffect->GetAnnotation(m_hObject, ui);
            D3DXPARAMETER_DESC kDesc{};
            if (h && m_pkEffect->GetParameterDesc(h, &kDesc) == D3D_OK && SameText(kDesc.Name, pcName))
                return h;
        }
        return nullptr;
    }
    // Leaves kOut untouched on failure. Callers rely on this: they preset a default, or call it
    // several times on the same string. The text is copied because the pointer belongs to the
    // effect.
    bool String(const char* pcName, std::string& kOut) const
    {
        LPCSTR pc = nullptr;
        D3DXHANDLE h = Find(pcName);
        if (!h || m_pkEffect->GetString(h, &pc) != D3D_OK || !pc)
            return false;
        kOut = pc;
        return true;
    }
    bool Int(const char* pcName, INT& iOut) const
    {
        D3DXHANDLE h = Find(pcName);
        return h && m_pkEffect->GetInt(h, &iOut) == D3D_OK;
    }
    // Like String, it writes the result only on success, so a missing annotation keeps the
    // description's default.
    bool Bool(const char* pcName, bool& bOut) const
    {
        BOOL b = FALSE;
        D3DXHANDLE h = Find(pcName);
        if (!h || m_pkEffect->GetBool(h, &b) != D3D_OK)
            return false;
        bOut = b != FALSE;
        return true;
    }
    bool Float(const char* pcName, float& fOut) const
    {
        D3DXHANDLE h = Find(pcName);
        return h && m_pkEffect->GetFloat(h, &fOut) == D3D_OK;
    }
    // Tells the type of an annotation that may be written either as text or as a number, as
    // "nbtsourceuv" may.
    bool IsString(const char* pcName) const
    {
        D3DXPARAMETER_DESC kDesc{};
        D3DXHANDLE h = Find(pcName);
        return h && m_pkEffect->GetParameterDesc(h, &kDesc) == D3D_OK && kDesc.Type == D3DXPT_STRING;
    }
    ID3DXBaseEffect* Effect() const { return m_pkEffect; }

private:
    ID3DXBaseEffect* m_pkEffect;
    D3DXHANDLE m_hObject;
    UINT m_uiCount;
};

bool IsColorText(const std::string& k)
{
    return SameText(k.c_str(), "color") || SameText(k.c_str(), "colorswatch");
}

std::string Lower(std::string k)
{
    // The lambda takes an unsigned char because std::tolower is undefined for negative values
    // other than EOF, which a plain char above 127 could become.
    std::transform(k.begin(), k.end(), k.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return k;
}

bool EndsWith(const std::string& k, const char* pcSuffix)
{
    const std::string kSuffix(pcSuffix);
    // The size test must come first: for a shorter string the unsigned subtraction would wrap and
    // compare would throw.
    return k.size() >= kSuffix.size() && k.compare(k.size() - kSuffix.size(), kSuffix.size(), kSuffix) == 0;
}

// The lookup also yields an index, which is dropped here; only the identifier reaches the caller.
bool FindPredefined(const std::string& kName, std::uint32_t& uiID)
{
    std::uint32_t uiIndex = 0;
    return NiShaderConstantLookup::FindPredefinedByName(kName.c_str(), uiID, uiIndex);
}

// The predefined mapping of a name, or of its lower-case form with the "it", "trans", "transpose", "inv", "i"
// and "inverse" spellings turned into the table's "Inv...Transpose" names.
bool ResolvePredefined(const std::string& kName, std::uint32_t& uiID)
{
    // The exact name goes first, so a table name that happens to end in "i" or "it" is found
    // before any letters are cut off.
    if (FindPredefined(kName, uiID))
        return true;
    std::string k = Lower(kName);
    bool bInverse = false, bTranspose = false;
    // Each size test leaves at least one letter of the base name. For example "WorldViewIT"
    // becomes "worldview" with both flags set and is looked up as "InvworldviewTranspose".
    if (k.size() >= 3 && EndsWith(k, "it"))
    {
        k.resize(k.size() - 2);
        bInverse = bTranspose = true;
    }
    else if (k.size() >= 6 && EndsWith(k, "trans"))
    {
        k.resize(k.size() - 5);
        bTranspose = true;
    }
    else if (k.size() >= 10 && EndsWith(k, "transpose"))
    {
        k.resize(k.size() - 9);
        bTranspose = true;
    }
    // Runs after the transpose suffix is gone, so combined spellings work: "WorldInverseTranspose"
    // is first cut to "worldinverse", then to "world". A leading "inv" takes precedence over the
    // two suffixes.
    if (k.size() >= 4 && k.compare(0, 3, "inv") == 0)
    {
        k.erase(0, 3);
        bInverse = true;
    }
    else if (k.size() >= 2 && EndsWith(k, "i"))
    {
        k.resize(k.size() - 1);
        bInverse = true;
    }
    else if (k.size() >= 8 && EndsWith(k, "inverse"))
    {
        k.resize(k.size() - 7);
        bInverse = true;
    }
    return FindPredefined((bInverse ? "Inv" : "") + k + (bTranspose ? "Transpose" : ""), uiID);
}

// Object types whose next index comes from a per-file counter.
bool CountsIndex(std::uint32_t uiType)
{
    return (uiType >= 1 && uiType <= 4) || uiType == 6 || uiType == 7;
}

// An explicit "ObjectIndex" wins and does not move the counter. Without one, three point lights in
// a row get 0, 1 and 2, while environment maps, fog maps and unknown types get 0.
std::uint32_t ObjectIndex(const Annotations& kAnn, std::uint32_t uiType)
{
    INT i = 0;
    if (kAnn.Int("ObjectIndex", i))
        return std::uint32_t(i);
    return CountsIndex(uiType) ? s_auiNextObjectIndex[uiType]++ : 0;
}

// Fills kOut only after the last check, so a false answer leaves it as it was and the caller can
// try the other kinds.
bool ParseObject(const Annotations& kAnn, const char* pcParam, const std::string& kMapping,
                 NiD3DXEffectParser::ParameterDesc& kOut)
{
    std::string kObject;
    if (!kAnn.String("Object", kObject))
        return false;
    // The semantic names the property unless an "ObjectProperty" annotation replaces it.
    std::string kProperty = kMapping;
    kAnn.String("ObjectProperty", kProperty);
    if (kProperty.empty())
        return false;
    const std::uint32_t uiType = NiD3DXEffectParser::ObjectTypeOf(kObject.c_str());
    // The index is taken before the checks below, so a parameter of a counted type that is then
    // refused still uses up a number.
    const std::uint32_t uiIndex = ObjectIndex(kAnn, uiType);
    if (uiType == 0 || !s_pkPropertyTable)
        return false;
    std::uint32_t uiMapping = 0;
    for (const NamedNumber& k : s_akObjectProperties)
        if (SameText(k.pcName, kProperty.c_str()))
            uiMapping = k.uiNumber;
    if (uiMapping == 0)
        return false;
    // The check uses the unmodified number, so it must stay ahead of the adjustments below.
    if (!NiShaderConstantLookup::IsObjectValidForKind(uiMapping, uiType))
    {
        NiShaderRegistry::ReportError(
            1, false, "NiD3DXEffectParser Error: Semantic specified for incompatible object type on \"%s\" parameter\n",
            pcParam);
        return false;
    }
    std::string kModifier;
    // At most one modifier applies. Diffuse, 6, with usage "Undimmed" becomes 3; Position, 8, with
    // space "Model" becomes 9; Attenuation, 15, with "Spot" becomes 14, the same number as the
    // property "SpotAttenuation".
    if ((uiMapping >= 5 && uiMapping <= 7) && kAnn.String("Usage", kModifier) &&
        SameText(kModifier.c_str(), "Undimmed"))
        uiMapping -= 3; // 2, 3, 4: the undimmed colours
    else if (kAnn.String("Space", kModifier) && SameText(kModifier.c_str(), "Model") &&
             (uiMapping == 8 || uiMapping == 10 || uiMapping == 12 || uiMapping == 16 || uiMapping == 18 ||
              uiMapping == 20))
        uiMapping += 1; // the model-space values
    else if (uiMapping == 15 && kAnn.String("Attenuation", kModifier) && SameText(kModifier.c_str(), "Spot"))
        uiMapping = 14;
    kOut.uiKind = NiD3DXEffectParser::KIND_OBJECT;
    kOut.uiMapping = uiMapping;
    kOut.uiObjectType = uiType;
    kOut.uiObjectIndex = uiIndex;
    return true;
}

void CommonAnnotations(const Annotations& kAnn, NiD3DXEffectParser::ParameterDesc& kOut)
{
    // Later names overwrite earlier ones, so "uihelp" wins over "description", which wins over
    // "desc".
    for (const char* pc : {"desc", "description", "uihelp"})
        kAnn.String(pc, kOut.kDescription);
    kAnn.Bool("hidden", kOut.bHidden);
    std::string kWidget;
    // A "none" widget hides the parameter even when "hidden" is explicitly false, because it is
    // read afterwards.
    if (kAnn.String("uiwidget", kWidget) && SameText(kWidget.c_str(), "none"))
        kOut.bHidden = true;
}

// Reads a vector or float-array value of the parameter's shape at h into kOut (tightly packed).
bool ReadFloats(ID3DXBaseEffect* pkEffect, D3DXHANDLE h, D3DXPARAMETER_CLASS eClass, std::uint32_t uiRows,
                std::uint32_t uiColumns, std::uint32_t uiElements, std::vector<float>& kOut)
{
    // Sized and zeroed up front, so a failed vector read still leaves a full-length array of
    // zeros.
    kOut.assign(std::size_t(uiRows) * uiColumns * uiElements, 0.0f);
    if (eClass == D3DXPC_SCALAR)
        return pkEffect->GetFloatArray(h, kOut.data(), UINT(kOut.size())) == D3D_OK;
    std::vector<D3DXVECTOR4> kVectors(std::size_t(uiElements) * uiRows);
    if (pkEffect->GetVectorArray(h, kVectors.data(), UINT(kVectors.size())) != D3D_OK)
    {
        std::fill(kOut.begin(), kOut.end(), 0.0f);
        return false;
    }
    // GetVectorArray delivers four floats per vector whatever the declared width, so only the
    // first uiColumns are kept. Two float3 elements are read as 8 floats and stored as 6, with the
    // second element starting at index 3. uiColumns must not exceed 4.
    for (std::size_t st = 0; st < kVectors.size(); ++st)
        for (std::uint32_t c = 0; c < uiColumns; ++c)
            kOut[st * uiColumns + c] = (&kVectors[st].x)[c];
    return true;
}

bool ParseAttribute(ID3DXBaseEffect* pkEffect, D3DXHANDLE h, const D3DXPARAMETER_DESC& kDesc, const Annotations& kAnn,
                    NiD3DXEffectParser::ParameterDesc& kOut)
{
    // One-column vectors and 1x1 matrices are treated as scalars, so they take the scalar branches
    // below instead of being stored as vectors or matrices.
    D3DXPARAMETER_CLASS eClass = kDesc.Class;
    if (eClass == D3DXPC_VECTOR && kDesc.Columns == 1)
        eClass = D3DXPC_SCALAR;
    if ((eClass == D3DXPC_MATRIX_ROWS || eClass == D3DXPC_MATRIX_COLUMNS) && kDesc.Rows * kDesc.Columns == 1)
        eClass = D3DXPC_SCALAR;
    kOut.uiRows = kDesc.Rows;
    kOut.uiColumns = kDesc.Columns;
    CommonAnnotations(kAnn, kOut);
    std::string kText;
    bool bColor = false;

    // A non-array reports 0 elements, and an array of one also falls through to the single-value
    // branches.
    if (kDesc.Type == D3DXPT_FLOAT && kDesc.Elements >= 2 && (eClass == D3DXPC_SCALAR || eClass == D3DXPC_VECTOR))
    {
        // An oversized array is refused as a whole rather than cut short.
        if (kDesc.Elements > NiD3DXEffectParser::MAX_ARRAY_ELEMENTS)
            return false;
        kOut.uiKind = NiD3DXEffectParser::KIND_FLOATARRAY;
        kOut.uiElements = kDesc.Elements;
        if (eClass == D3DXPC_SCALAR)
            kOut.uiRows = kOut.uiColumns = 1;
        const bool bColorShape = kOut.uiColumns == 4 || kOut.uiRows == 1;
        if (bColorShape &&
            ((kAnn.String("uiwidget", kText) && IsColorText(kText)) ||
             (kAnn.String("uitype", kText) && IsColorText(kText)) || (kAnn.Bool("color", bColor) && bColor)))
            kOut.bColor = true;
        ReadFloats(pkEffect, h, eClass, kOut.uiRows, kOut.uiColumns, kOut.uiElements, kOut.kValue);
        // The entries run in order, so "uimin" overwrites "min" and "uimax" overwrites "max" when
        // both exist. A range must match the parameter's rows, columns and elements exactly, since
        // it is read with the parameter's shape.
        for (auto [pcMin, pkRange] : {std::pair{"min", &kOut.kMin}, std::pair{"uimin", &kOut.kMin},
                                      std::pair{"max", &kOut.kMax}, std::pair{"uimax", &kOut.kMax}})
        {
            D3DXHANDLE hRange = kAnn.Find(pcMin);
            D3DXPARAMETER_DESC kRange{};
            if (hRange && pkEffect->GetParameterDesc(hRange, &kRange) == D3D_OK && kRange.Rows == kDesc.Rows &&
                kRange.Columns == kDesc.Columns && kRange.Elements == kDesc.Elements)
                ReadFloats(pkEffect, hRange, eClass, kOut.uiRows, kOut.uiColumns, kOut.uiElements, *pkRange);
        }
        return true;
    }
    if (eClass == D3DXPC_SCALAR)
    {
        kOut.uiRows = kOut.uiColumns = kOut.uiComponents = 1;
        if (kDesc.Type == D3DXPT_FLOAT)
        {
            kOut.uiKind = NiD3DXEffectParser::KIND_FLOAT;
            float f = 0.0f;
            pkEffect->GetFloat(h, &f);
            kOut.kValue = {f};
            float fMin = 0.0f, fMax = 0.0f;
            // Here the short-circuit makes "min" win over "uimin", unlike in the array and vector
            // branches. Each bound is set independently, so a parameter may have only one.
            if (kAnn.Float("min", fMin) || kAnn.Float("uimin", fMin))
                kOut.kMin = {fMin};
            if (kAnn.Float("max", fMax) || kAnn.Float("uimax", fMax))
                kOut.kMax = {fMax};
            return true;
        }
        if (kDesc.Type == D3DXPT_BOOL)
        {
            kOut.uiKind = NiD3DXEffectParser::KIND_BOOL;
            BOOL b = FALSE;
            if (pkEffect->GetBool(h, &b) != D3D_OK)
                b = FALSE;
            kOut.kValue = {b ? 1.0f : 0.0f};
            return true;
        }
        if (kDesc.Type == D3DXPT_INT)
        {
            kOut.uiKind = NiD3DXEffectParser::KIND_UINT;
            INT i = 0;
            if (pkEffect->GetInt(h, &i) != D3D_OK)
                i = 0;
            // Integers are carried as floats like the other values, which is exact up to 16777216.
            kOut.kValue = {float(std::uint32_t(i))};
            INT iMin = 0, iMax = 0;
            if (kAnn.Int("min", iMin) || kAnn.Int("uimin", iMin))
                kOut.kMin = {float(std::uint32_t(iMin))};
            if (kAnn.Int("max", iMax) || kAnn.Int("uimax", iMax))
                kOut.kMax = {float(std::uint32_t(iMax))};
            return true;
        }
        return false;
    }
    if (eClass == D3DXPC_VECTOR)
    {
        if (kDesc.Type != D3DXPT_FLOAT || kDesc.Columns > 4)
            return false;
        kOut.uiKind = NiD3DXEffectParser::KIND_VECTOR;
        kOut.uiComponents = kDesc.Columns;
        if ((kAnn.String("uiwidget", kText) && IsColorText(kText)) || (kAnn.Bool("color", bColor) && bColor) ||
            (kAnn.String("uitype", kText) && IsColorText(kText)))
            kOut.bColor = true;
        D3DXVECTOR4 kV(0, 0, 0, 0);
        if (pkEffect->GetVector(h, &kV) != D3D_OK)
            kV = D3DXVECTOR4(0, 0, 0, 0);
        // Four floats are stored whatever the width; uiComponents says how many count, so a float2
        // has four stored values and 2 components.
        kOut.kValue.assign(&kV.x, &kV.x + 4);
        for (auto [pcName, pkRange] : {std::pair{"min", &kOut.kMin}, std::pair{"uimin", &kOut.kMin},
                                       std::pair{"max", &kOut.kMax}, std::pair{"uimax", &kOut.kMax}})
        {
            D3DXVECTOR4 kR;
            if (D3DXHANDLE hR = kAnn.Find(pcName); hR && pkEffect->GetVector(hR, &kR) == D3D_OK)
                pkRange->assign(&kR.x, &kR.x + 4);
        }
        return true;
    }
    if ((eClass == D3DXPC_MATRIX_ROWS || eClass == D3DXPC_MATRIX_COLUMNS) && kDesc.Type == D3DXPT_FLOAT)
    {
        kOut.uiKind = NiD3DXEffectParser::KIND_MATRIX;
        D3DXMATRIX kM;
        // The stored layout depends on the class: a column-major matrix is kept as GetMatrix
        // returns it, a row-major one transposed. If the read fails, the identity is stored
        // instead.
        const HRESULT hr =
            eClass == D3DXPC_MATRIX_COLUMNS ? pkEffect->GetMatrix(h, &kM) : pkEffect->GetMatrixTranspose(h, &kM);
        if (hr != D3D_OK)
            D3DXMatrixIdentity(&kM);
        kOut.kValue.assign(&kM._11, &kM._11 + 16);
        return true;
    }
    return false;
}

bool ParseTexture(const Annotations& kAnn, const D3DXPARAMETER_DESC& kDesc, NiD3DXEffectParser::ParameterDesc& kOut)
{
    kOut.uiKind = NiD3DXEffectParser::KIND_TEXTURE;
    kOut.kName = kDesc.Name ? kDesc.Name : "";
    CommonAnnotations(kAnn, kOut);
    kAnn.String("name", kOut.kFileName);
    kAnn.String("function", kOut.kFunction);
    kAnn.String("target", kOut.kTarget);
    INT i = 0;
    // Each size is written only when its annotation exists, so the description's defaults survive.
    if (kAnn.Int("width", i))
        kOut.iWidth = i;
    if (kAnn.Int("height", i))
        kOut.iHeight = i;
    if (kAnn.Int("depth", i))
        kOut.iDepth = i;
    std::string kType;
    // Text other than "volume" or "cube" leaves the texture two-dimensional.
    kOut.uiTextureType = NiD3DXEffectParser::TEXTURE_2D;
    if (kAnn.String("type", kType))
    {
        if (SameText(kType.c_str(), "volume"))
            kOut.uiTextureType = NiD3DXEffectParser::TEXTURE_VOLUME;
        else if (SameText(kType.c_str(), "cube"))
            kOut.uiTextureType = NiD3DXEffectParser::TEXTURE_CUBE;
    }
    kAnn.String("NTM", kOut.kMapName);
    if (kAnn.Int("NTMIndex", i))
        kOut.uiMapIndex = std::uint32_t(i);
    std::string kObject;
    if (kAnn.String("Object", kObject))
    {
        kOut.uiObjectType = NiD3DXEffectParser::ObjectTypeOf(kObject.c_str());
        kOut.uiObjectIndex = ObjectIndex(kAnn, kOut.uiObjectType);
        // An object source overrides a map named by "NTM".
        kOut.kMapName.clear();
    }
    // A named file that cannot be opened is forgotten: the parameter then reads a shader map.
    if (!kOut.kFileName.empty())
    {
        // Opened only to test that the file exists and can be read; the handle is closed at once.
        // A relative name is resolved against the process's current directory.
        HANDLE hFile = CreateFileA(kOut.kFileName.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
        if (hFile == INVALID_HANDLE_VALUE)
            kOut.kFileName.clear();
        else
            CloseHandle(hFile);
    }
    // Falls back to a shader map only when file, function, object type and map name have all come
    // up empty, so this must follow the file test above.
    if (kOut.kFileName.empty() && kOut.kFunction.empty() && kOut.uiObjectType == 0 && kOut.kMapName.empty())
        kOut.kMapName = "shader";
    // 0xFFFFFFFF marks an index still to be assigned, so an "NTMIndex" of -1 also draws from the
    // counter. Automatic indices follow parse order: the first such texture gets 0, the next 1.
    // Explicit indices do not advance the counter.
    if (kOut.kMapName == "shader" && kOut.uiMapIndex == 0xFFFFFFFFu)
        kOut.uiMapIndex = s_uiNextShaderMap++;
    return true;
}
} // namespace

// Without this call between effect files, the automatic indices of the second file would continue
// from those of the first.
void NiD3DXEffectParser::ResetCounters()
{
    s_uiNextShaderMap = 0;
    std::fill(std::begin(s_auiNextObjectIndex), std::end(s_auiNextObjectIndex), 0u);
}

void NiD3DXEffectParser::CreateObjectPropertyTable()
{
    s_pkPropertyTable = s_akObjectProperties;
}

// From here on object annotations on numeric parameters are no longer resolved; such parameters
// are tried as predefined mappings or plain attributes.
void NiD3DXEffectParser::DestroyObjectPropertyTable()
{
    s_pkPropertyTable = nullptr;
}

// Answers 0 for null or unknown text, which the callers treat as no object.
std::uint32_t NiD3DXEffectParser::ObjectTypeOf(const char* pcText)
{
    for (const NamedNumber& k : s_akObjectTypes)
        if (SameText(k.pcName, pcText))
            return k.uiNumber;
    return 0;
}

bool NiD3DXEffectParser::ParseTechnique(ID3DXBaseEffect* pkEffect, std::uint32_t uiIndex, TechniqueDesc& kOut)
{
    // Starts from the defaults, because the annotation reads below write only what they find.
    kOut = TechniqueDesc();
    D3DXHANDLE hTechnique = pkEffect ? pkEffect->GetTechnique(uiIndex) : nullptr;
    D3DXTECHNIQUE_DESC kDesc{};
    if (!hTechnique || pkEffect->GetTechniqueDesc(hTechnique, &kDesc) != D3D_OK)
        return false;
    kOut.kTechniqueName = kDesc.Name ? kDesc.Name : "";
    const Annotations kAnn(pkEffect, hTechnique, kDesc.Annotations);
    for (const char* pc : {"desc", "description", "uihelp"})
        kAnn.String(pc, kOut.kDescription);
    kAnn.String("shadername", kOut.kShaderName);
    INT i = 0;
    if (kAnn.Int("implementation", i))
        kOut.uiImplementation = std::uint32_t(i);
    if (kAnn.Int("userversion", i))
        kOut.uiUserVersion = std::uint32_t(i);
    if (kAnn.Int("bonesperpartition", i))
        kOut.uiBonesPerPartition = std::uint32_t(i);
    std::string kMethod;
    // "MAX" is still accepted with a warning and gives the same value as "QZW". Other unknown text
    // keeps the default.
    if (kAnn.String("nbtmethod", kMethod))
    {
        if (SameText(kMethod.c_str(), "QZW"))
            kOut.uiNBTMethod = 0x1000;
        else if (SameText(kMethod.c_str(), "MAX"))
        {
            NiShaderRegistry::ReportError(1, true,
                                          "NiD3DXEffectParser Warning: deprecated \"MAX\" value assigned to the "
                                          "\"NBTMethod\" annotation specified on \"%s\" technique",
                                          kOut.kTechniqueName.c_str());
            kOut.uiNBTMethod = 0x1000;
        }
        else if (SameText(kMethod.c_str(), "ATI"))
            kOut.uiNBTMethod = 0x3000;
    }
    // The annotation may be text or a number, so its type is tested first. The only text that has
    // an effect is "nbtuvdefault", which gives 0xFFFF.
    if (kAnn.IsString("nbtsourceuv"))
    {
        std::string kSource;
        if (kAnn.String("nbtsourceuv", kSource) && SameText(kSource.c_str(), "nbtuvdefault"))
            kOut.uiNBTSourceUV = 0xFFFF;
    }
    else if (kAnn.Int("nbtsourceuv", i))
        kOut.uiNBTSourceUV = std::uint32_t(i);
    kAnn.Bool("usesnirenderstate", kOut.bUsesNiRenderState);
    kAnn.Bool("usesnilightstate", kOut.bUsesNiLightState);
    kAnn.Bool("softwarevprequired", kOut.bSoftwareVPRequired);
    kAnn.Bool("softwarevpfallback", kOut.bSoftwareVPFallback);
    if (kOut.kShaderName.empty())
        kOut.kShaderName = kOut.kTechniqueName;
    for (UINT uiPass = 0; uiPass < kDesc.Passes; ++uiPass)
    {
        D3DXPASS_DESC kPass{};
        if (pkEffect->GetPassDesc(pkEffect->GetPass(hTechnique, uiPass), &kPass) != D3D_OK)
            continue;
        // Keeps the highest version over all passes. D3DX packs a version as a type word followed
        // by major and minor, so versions of one shader type compare as plain numbers: vs_2_0,
        // 0xFFFE0200, beats vs_1_1, 0xFFFE0101. 0 means that no pass has such a shader.
        const std::uint32_t uiVS = kPass.pVertexShaderFunction ? D3DXGetShaderVersion(kPass.pVertexShaderFunction) : 0;
        const std::uint32_t uiPS = kPass.pPixelShaderFunction ? D3DXGetShaderVersion(kPass.pPixelShaderFunction) : 0;
        kOut.uiVertexShaderVersion = std::max(kOut.uiVertexShaderVersion, uiVS);
        kOut.uiPixelShaderVersion = std::max(kOut.uiPixelShaderVersion, uiPS);
    }
    return true;
}

// False means that there is nothing to describe, not necessarily an error: skipped semantics and
// unsupported types answer it too.
bool NiD3DXEffectParser::ParseParameter(ID3DXBaseEffect* pkEffect, std::uint32_t uiIndex, ParameterDesc& kOut)
{
    kOut = ParameterDesc();
    D3DXHANDLE h = pkEffect ? pkEffect->GetParameter(nullptr, uiIndex) : nullptr;
    D3DXPARAMETER_DESC kDesc{};
    if (!h || pkEffect->GetParameterDesc(h, &kDesc) != D3D_OK)
        return false;
    const Annotations kAnn(pkEffect, h, kDesc.Annotations);
    const char* pcName = kDesc.Name ? kDesc.Name : "";

    switch (kDesc.Type)
    {
    case D3DXPT_BOOL:
    case D3DXPT_INT:
    case D3DXPT_FLOAT:
    {
        const std::string kSemantic = kDesc.Semantic ? kDesc.Semantic : "";
        if (SameText(kSemantic.c_str(), "StandardsGlobal"))
            return false;
        std::string kMapping = kSemantic;
        bool bAttribute = false, bGlobal = false;
        std::string kVarType;
        // With a "VarType" annotation the semantic no longer decides between attribute and global,
        // and the comparison ignores case. Without one, the semantic must be exactly "ATTRIBUTE"
        // or "GLOBAL" in capitals.
        if (kAnn.String("VarType", kVarType))
        {
            bAttribute = SameText(kVarType.c_str(), "ATTRIBUTE");
            bGlobal = SameText(kVarType.c_str(), "GLOBAL");
            std::string kDefined;
            if (SameText(kVarType.c_str(), "PREDEFINED") && kAnn.String("DefinedMapping", kDefined))
                kMapping = kDefined;
        }
        else
        {
            bAttribute = kSemantic == "ATTRIBUTE";
            bGlobal = kSemantic == "GLOBAL";
        }
        if (!bAttribute && !bGlobal)
        {
            // The object reading goes first, so an "Object" annotation takes precedence over a
            // semantic that is also a predefined name. If it is refused, the predefined lookup
            // still gets its turn.
            if (ParseObject(kAnn, pcName, kMapping, kOut))
            {
                kOut.kName = pcName;
                return true;
            }
            std::uint32_t uiMapping = 0;
            if (!kMapping.empty() && ResolvePredefined(kMapping, uiMapping))
            {
                kOut = ParameterDesc();
                kOut.uiKind = KIND_PREDEFINED;
                kOut.kName = pcName;
                kOut.kMappingName = kMapping;
                kOut.uiMapping = uiMapping;
                // Only mappings 33 to 36 keep the array length. A non-array reports 0 elements,
                // which is raised to 1, while an array of 30 keeps 30.
                kOut.uiArrayCount = (uiMapping >= 33 && uiMapping <= 36) ? std::max(kDesc.Elements, 1u) : 1;
                INT i = 0;
                if (kAnn.Int("NTMIndex", i))
                    kOut.uiMapIndex = std::uint32_t(i);
                return true;
            }
            kOut = ParameterDesc();
        }
        // Also the last resort for a parameter whose semantic matched nothing: it becomes an
        // attribute, with bGlobal false.
        if (!ParseAttribute(pkEffect, h, kDesc, kAnn, kOut))
            return false;
        kOut.bGlobal = bGlobal;
        if (kOut.kName.empty())
            kOut.kName = pcName;
        return true;
    }
    case D3DXPT_TEXTURE:
    case D3DXPT_TEXTURE2D:
    case D3DXPT_TEXTURE3D:
    case D3DXPT_TEXTURECUBE:
        return ParseTexture(kAnn, kDesc, kOut);
    // Samplers, strings, shaders and other types end here and are not described.
    default:
        return false;
    }
}
