/*
 * Describes a texture projected onto or reflected by geometry and prepares the world-space mapping
 * for it. The model projection and clipping plane are the stored inputs; the transform update
 * combines them with the node's rotation, translation and scale into world versions, in a way that
 * depends on the coordinate generation mode. Setters that change the type, the mode or the plane
 * switch also invalidate the geometry's material checks. The type names live in a static table
 * that must be filled before lookups by name can succeed. Loading takes two passes, with the
 * texture link resolved in the second.
 */
#include "NiTextureEffect.h"

#include "NiDebugLines.h"
#include "NiGeometry.h"
#include "NiMath.h"
#include "NiObjectStream.h"
#include "NiRenderer.h"
#include "NiTArray.h"
#include "NiTexture.h"
#include "NiTexturingProperty.h"

#include <win32crt.h>

// Source of m_uiSerial: the constructor takes the current value and advances it, so a clone gets a
// number of its own.
std::uint32_t NiTextureEffect::ms_uiNextSerial = 0;

namespace
{
// Indexed by texture type value, so the order must follow the enumeration; the same holds for the
// text tables below.
const char* const s_apcTextureTypeNames[NiTextureEffect::TEXTURE_TYPE_MAX] = {"ProjectedLight", "ProjectedShadow",
                                                                              "EnvironmentMap", "FogMap"};
const char* const s_apcTextureTypeTexts[NiTextureEffect::TEXTURE_TYPE_MAX] = {"PROJECTED_LIGHT", "PROJECTED_SHADOW",
                                                                              "ENVIRONMENT_MAP", "FOG_MAP"};
const char* const s_apcCoordGenTexts[NiTextureEffect::NUM_COORD_GEN] = {
    "WORLD_PARALLEL", "WORLD_PERSPECTIVE", "SPHERE_MAP", "SPECULAR_CUBE_MAP", "DIFFUSE_CUBE_MAP"};
// Interned copies of the names, filled by CreateStaticData and emptied by ReleaseStaticData.
NiInternedString g_akTextureTypeNames[NiTextureEffect::TEXTURE_TYPE_MAX];

constexpr std::uint32_t TEXEFFECT_VERSION_TWO_OBSOLETE = 0x0A030004;   // below: two obsolete u16 after the plane
constexpr std::uint32_t TEXEFFECT_VERSION_THIRD_OBSOLETE = 0x04010010; // below: one more

char* TextureEffectEnumLine(const char* pcLabel, std::uint32_t uiValue, const char* const* ppcTexts,
                            std::uint32_t uiCount)
{
    // Types and modes are loaded without a range check, so a value outside the table gets a fixed
    // text instead of an invalid read.
    return NiDebugTextLine(pcLabel, uiValue < uiCount ? ppcTexts[uiValue] : "UNKNOWN!!!");
}
} // namespace

NiTextureEffect::NiTextureEffect()
    : NiDynamicEffect(TEXTURE_EFFECT), m_kModelProjMat(NiMatrix3x3::IDENTITY), m_kModelProjTrans(NiVector3::ZERO),
      m_kWorldProjMat(NiMatrix3x3::IDENTITY), m_kWorldProjTrans(NiVector3::ZERO),
      m_uiFilter(NiTexturingProperty::FILTER_NEAREST), m_uiClamp(NiTexturingProperty::WRAP_S_WRAP_T),
      m_uiTextureType(PROJECTED_LIGHT), m_uiCoordGen(WORLD_PARALLEL), m_bPlaneEnable(false),
      m_kModelPlane(NiVector3(1.0f, 0.0f, 0.0f), 0.0f), m_kWorldPlane(NiVector3(1.0f, 0.0f, 0.0f), 0.0f),
      m_uiSerial(ms_uiNextSerial++)
{
}

NiTextureEffect::~NiTextureEffect()
{
    // The hook runs while the effect still holds its texture; the reference is dropped afterwards.
    NiRenderer::PurgeEffectHook(this);
    m_spTexture = nullptr;
}

NiTexture* NiTextureEffect::GetEffectTexture() const
{
    return m_spTexture;
}

void NiTextureEffect::SetTextureType(std::uint32_t uiType)
{
    // Setting the same value again returns early, which avoids invalidating the checks for
    // nothing.
    if (m_uiTextureType == uiType)
        return;
    m_uiTextureType = uiType;
    NiGeometry::InvalidateMaterialChecks();
}

void NiTextureEffect::SetTextureCoordGen(std::uint32_t uiCoordGen)
{
    if (m_uiCoordGen == uiCoordGen)
        return;
    // The world projection still follows the former mode until UpdateWorldTransform runs again.
    m_uiCoordGen = uiCoordGen;
    NiGeometry::InvalidateMaterialChecks();
}

void NiTextureEffect::SetClippingPlaneEnable(bool bEnable)
{
    if (m_bPlaneEnable == bEnable)
        return;
    m_bPlaneEnable = bEnable;
    NiGeometry::InvalidateMaterialChecks();
}

void NiTextureEffect::SetEffectTexture(NiTexture* pkTexture)
{
    m_spTexture = pkTexture;
}

const NiInternedString& NiTextureEffect::GetTextureTypeName(std::uint32_t uiType)
{
    // A static object is needed because the function returns a reference, also for a type out of
    // range.
    static const NiInternedString s_kNone;
    return uiType < TEXTURE_TYPE_MAX ? g_akTextureTypeNames[uiType] : s_kNone;
}

bool NiTextureEffect::GetTextureTypeFromName(const NiInternedString& kName, std::uint32_t& uiType)
{
    // A missing name is turned away here, before it could reach _stricmp.
    if (!kName.Exists())
        return false;
    for (std::uint32_t i = 0; i < TEXTURE_TYPE_MAX; i++)
    {
        const NiInternedString& kEntry = g_akTextureTypeNames[i];
        // The interned comparison is tried first, then one that ignores case, so "fogmap" finds
        // entry 3. Entries not yet filled are kept from _stricmp. When nothing matches, uiType is
        // left unchanged.
        if (kEntry == kName || (kEntry.Exists() && _stricmp(kEntry, kName) == 0))
        {
            uiType = i;
            return true;
        }
    }
    return false;
}

void NiTextureEffect::CreateStaticData()
{
    for (std::uint32_t i = 0; i < TEXTURE_TYPE_MAX; i++)
        g_akTextureTypeNames[i] = s_apcTextureTypeNames[i];
}

void NiTextureEffect::ReleaseStaticData()
{
    for (NiInternedString& kName : g_akTextureTypeNames)
        kName = nullptr;
}

int NiTextureEffect::GetTextureTypeForState() const
{
    return static_cast<int>(m_uiTextureType);
}

void NiTextureEffect::UpdateWorldTransform()
{
    // The base call must come first, since the rotation, translation and scale read below are its
    // results.
    NiDynamicEffect::UpdateWorldTransform();
    const NiMatrix3x3& kR = GetWorldRotate();
    const NiVector3& kT = GetWorldTranslate();
    const float fScale = GetWorldScale();

    switch (m_uiCoordGen)
    {
    case SPHERE_MAP:
        // The first row is half of rotation column 2, the second minus half of column 1. With the
        // 0.5 offsets, a unit vector's products from -1 to 1 land in 0 to 1: a vector equal to
        // column 2 gives (1, 0.5). The model projection is not used in this mode.
        m_kWorldProjMat = NiMatrix3x3(0.5f * kR.GetEntry(0, 2), 0.5f * kR.GetEntry(1, 2), 0.5f * kR.GetEntry(2, 2),
                                      -0.5f * kR.GetEntry(0, 1), -0.5f * kR.GetEntry(1, 1), -0.5f * kR.GetEntry(2, 1),
                                      0.0f, 0.0f, 0.0f);
        m_kWorldProjTrans = NiVector3(0.5f, 0.5f, 0.0f);
        break;
    case SPECULAR_CUBE_MAP:
    case DIFFUSE_CUBE_MAP:
        // Cube maps are looked up by direction, so translation and scale are left out; the
        // transposed rotation is its inverse and turns a world direction back into model space.
        m_kWorldProjMat = m_kModelProjMat * kR.Transpose();
        m_kWorldProjTrans = NiVector3::ZERO;
        break;
    default:
    {
        // Undoes the node's transform and then applies the model projection; the scale must not be
        // 0. With identity matrices, no model translation, scale 2 and position (4, 0, 0), the
        // matrix is 0.5 and the translation (-2, 0, 0), so world point (6, 0, 0) maps to (1, 0,
        // 0).
        m_kWorldProjMat = (m_kModelProjMat * kR.Transpose()) * (1.0f / fScale);
        m_kWorldProjTrans = m_kModelProjTrans - m_kWorldProjMat * kT;
        break;
    }
    }

    const NiVector3 kNormal = kR * m_kModelPlane.GetNormal();
    m_kWorldPlane.SetNormal(kNormal);
    // The plane satisfies normal · point = constant, so the constant grows with the scale and
    // shifts by the position along the normal. Normal (1, 0, 0), constant 3, scale 2 and position
    // (4, 0, 0) give 6 + 4 = 10.
    m_kWorldPlane.SetConstant(m_kModelPlane.GetConstant() * fScale + NiVector3::Dot(kNormal, kT));
    IncRevisionID();
}

NiObject* NiTextureEffect::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiTextureEffect;
    CopyMembers(pkClone, kCloning);
    // The texture is shared with the clone, not duplicated. The world projection is not copied;
    // the clone gets it from its own transform update.
    pkClone->m_spTexture = m_spTexture;
    pkClone->m_kModelProjMat = m_kModelProjMat;
    pkClone->m_kModelProjTrans = m_kModelProjTrans;
    pkClone->m_uiFilter = m_uiFilter;
    pkClone->m_uiClamp = m_uiClamp;
    pkClone->m_uiTextureType = m_uiTextureType;
    pkClone->m_uiCoordGen = m_uiCoordGen;
    pkClone->m_bPlaneEnable = m_bPlaneEnable;
    pkClone->m_kModelPlane = m_kModelPlane;
    pkClone->m_kWorldPlane = m_kWorldPlane;
    return pkClone;
}

void NiTextureEffect::ReadFromStream(NiObjectStream& kStream)
{
    NiDynamicEffect::ReadFromStream(kStream);
    const std::uint32_t uiVersion = kStream.GetFileVersion();
    float afMatrix[9];
    // The matrix is stored row by row, and the member is replaced only if all nine values were
    // read.
    if (kStream.ReadArray(afMatrix, 9))
    {
        m_kModelProjMat = NiMatrix3x3(afMatrix[0], afMatrix[1], afMatrix[2], afMatrix[3], afMatrix[4], afMatrix[5],
                                      afMatrix[6], afMatrix[7], afMatrix[8]);
    }
    float afVector[4];
    if (kStream.ReadArray(afVector, 3))
        m_kModelProjTrans = NiVector3(afVector[0], afVector[1], afVector[2]);
    kStream.ReadValue(m_uiFilter);
    kStream.ReadValue(m_uiClamp);
    kStream.ReadValue(m_uiTextureType);
    kStream.ReadValue(m_uiCoordGen);
    // The texture's link id sits between the mode and the plane flag; the object itself is fetched
    // in ResolveLinks.
    kStream.ReadLinkId();
    kStream.ReadBool(m_bPlaneEnable);
    if (kStream.ReadArray(afVector, 4))
        m_kModelPlane = NiPlane3(NiVector3(afVector[0], afVector[1], afVector[2]), afVector[3]);
    std::uint16_t usObsolete = 0;
    // The values are dropped but must be consumed to keep the stream position right. A 0x04010000
    // file has three of them, a 0x0A020000 file two.
    if (uiVersion < TEXEFFECT_VERSION_TWO_OBSOLETE)
    {
        kStream.ReadValue(usObsolete);
        kStream.ReadValue(usObsolete);
    }
    if (uiVersion < TEXEFFECT_VERSION_THIRD_OBSOLETE)
        kStream.ReadValue(usObsolete);
}

void NiTextureEffect::ResolveLinks(NiObjectStream& kStream)
{
    NiDynamicEffect::ResolveLinks(kStream);
    // Links come back in the order their ids were read, so the base class takes its own first.
    m_spTexture = kStream.GetNextLinkedObjectAs<NiTexture>();
}

bool NiTextureEffect::RegisterWithStream(NiObjectStream& kStream)
{
    if (!NiDynamicEffect::RegisterWithStream(kStream))
        return false;
    // The texture is registered along with the effect so that WriteToStream can refer to it by
    // link id.
    if (m_spTexture)
        m_spTexture->RegisterWithStream(kStream);
    return true;
}

void NiTextureEffect::WriteToStream(NiObjectStream& kStream)
{
    NiDynamicEffect::WriteToStream(kStream);
    // Small values are snapped in copies, here and for the translation and plane below, so saving
    // does not alter the effect.
    NiMatrix3x3 kMatrix = m_kModelProjMat;
    kMatrix.SnapToZero();
    float afMatrix[9];
    for (std::uint32_t r = 0; r < 3; r++)
    {
        for (std::uint32_t c = 0; c < 3; c++)
            afMatrix[r * 3 + c] = kMatrix.GetEntry(r, c);
    }
    kStream.WriteArray(afMatrix, 9);
    float afTranslation[3] = {m_kModelProjTrans.x, m_kModelProjTrans.y, m_kModelProjTrans.z};
    for (float& fValue : afTranslation)
        NiSnapToZero(fValue);
    kStream.WriteArray(afTranslation, 3);
    kStream.WriteValue(m_uiFilter);
    kStream.WriteValue(m_uiClamp);
    kStream.WriteValue(m_uiTextureType);
    kStream.WriteValue(m_uiCoordGen);
    kStream.WriteLinkId(m_spTexture);
    kStream.WriteBool(m_bPlaneEnable);
    const NiVector3& kNormal = m_kModelPlane.GetNormal();
    float afPlane[4] = {kNormal.x, kNormal.y, kNormal.z, m_kModelPlane.GetConstant()};
    for (float& fValue : afPlane)
        NiSnapToZero(fValue);
    kStream.WriteArray(afPlane, 4);
}

bool NiTextureEffect::EqualsObject(const NiObject* pkObject) const
{
    if (!NiDynamicEffect::EqualsObject(pkObject))
        return false;
    const NiTextureEffect* pkOther = NiCastTo<NiTextureEffect>(pkObject);
    // Compares the stored settings exactly; the texture, the derived world values and the serial
    // take no part.
    return pkOther && m_kModelProjMat == pkOther->m_kModelProjMat && m_kModelProjTrans == pkOther->m_kModelProjTrans &&
           m_uiFilter == pkOther->m_uiFilter && m_uiClamp == pkOther->m_uiClamp &&
           m_uiTextureType == pkOther->m_uiTextureType && m_uiCoordGen == pkOther->m_uiCoordGen &&
           m_bPlaneEnable == pkOther->m_bPlaneEnable &&
           m_kModelPlane.GetNormal() == pkOther->m_kModelPlane.GetNormal() &&
           m_kModelPlane.GetConstant() == pkOther->m_kModelPlane.GetConstant();
}

void NiTextureEffect::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiDynamicEffect::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiTextureEffect"));
    pkStrings->Add(m_kModelProjMat.GetViewerString("m_kModelProjMat"));
    pkStrings->Add(m_kModelProjTrans.GetViewerString("m_kModelProjTrans"));
    pkStrings->Add(TextureEffectEnumLine("m_eTextureMode", m_uiTextureType, s_apcTextureTypeTexts, TEXTURE_TYPE_MAX));
    pkStrings->Add(TextureEffectEnumLine("m_eFilter", m_uiFilter, NiTexturingProperty::GetFilterTexts(),
                                         NiTexturingProperty::FILTER_MAX_MODES));
    pkStrings->Add(TextureEffectEnumLine("m_eClamp", m_uiClamp, NiTexturingProperty::GetClampTexts(),
                                         NiTexturingProperty::CLAMP_MAX_MODES));
    pkStrings->Add(TextureEffectEnumLine("m_eCoordMode", m_uiCoordGen, s_apcCoordGenTexts, NUM_COORD_GEN));
    pkStrings->Add(NiDebugBoolLine("m_bPlaneEnable", m_bPlaneEnable));
    pkStrings->Add(m_kModelPlane.GetViewerString("m_kModelPlane"));
}
