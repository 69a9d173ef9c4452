// The texture maps of NiTexturingProperty: construction, copies, their file fields and viewer strings.
#include "NiTexTransform.h"
#include "NiTexture.h"
#include "NiTexturingProperty.h"

#include "NiDebugLines.h"
#include "NiObjectStream.h"
#include "NiSafeFormat.h"

namespace
{
// Both text tables are indexed by enumerator value, so their order must follow ClampMode and
// FilterMode in the header.
const char* const s_apcTextureClampTexts[] = {"CLAMP_S_CLAMP_T", "CLAMP_S_WRAP_T", "WRAP_S_CLAMP_T", "WRAP_S_WRAP_T"};
const char* const s_apcTextureFilterTexts[] = {"FILTER_NEAREST",         "FILTER_BILERP",
                                               "FILTER_TRILERP",         "FILTER_NEAREST_MIPNEAREST",
                                               "FILTER_NEAREST_MIPLERP", "FILTER_BILERP_MIPNEAREST"};

constexpr std::uint32_t TEXMAP_VERSION_FLAGS_WORD = 0x14010001;     // above: one u16 flags word
constexpr std::uint32_t TEXMAP_VERSION_TWO_OBSOLETE = 0x0A030004;   // below: two obsolete u16
constexpr std::uint32_t TEXMAP_VERSION_THIRD_OBSOLETE = 0x04010010; // below: one more obsolete u16
constexpr std::uint32_t TEXMAP_VERSION_TRANSFORM = 0x0A00010A;      // from: the optional transform

// Clamp goes to bits 12-13, filter to bits 8-11 and the coordinate set to bits 0-7. WRAP_S_WRAP_T
// (3), FILTER_BILERP (1) and set 0 give 0x3000 | 0x0100 = 0x3100, which is DEFAULT_MAP_FLAGS.
// Values too large for their field lose their high bits, so set 256 becomes set 0.
std::uint16_t PackTextureMapFlags(std::uint32_t uiClamp, std::uint32_t uiFilter, std::uint32_t uiSet)
{
    return static_cast<std::uint16_t>(((uiClamp & 3) << 12) | ((uiFilter & 0xF) << 8) | (uiSet & 0xFF));
}
} // namespace

const char* const* NiTexturingProperty::GetClampTexts()
{
    return s_apcTextureClampTexts;
}

const char* const* NiTexturingProperty::GetFilterTexts()
{
    return s_apcTextureFilterTexts;
}

NiTexturingProperty::Map::Map() : m_usFlags(DEFAULT_MAP_FLAGS), m_pkTransform(nullptr) {}

// The texture is shared by reference, but the transform becomes the map's own and is deleted with
// it, so the caller must pass one that no other map holds.
NiTexturingProperty::Map::Map(NiTexture* pkTexture, std::uint32_t uiTextureCoordSet, ClampMode eClamp,
                              FilterMode eFilter, NiTexTransform* pkTransform)
    : m_usFlags(PackTextureMapFlags(eClamp, eFilter, uiTextureCoordSet)), m_spTexture(pkTexture),
      m_pkTransform(pkTransform)
{
}

NiTexturingProperty::Map::Map(const Map& kOther)
    : NiHeapObject(), m_usFlags(kOther.m_usFlags), m_spTexture(kOther.m_spTexture), m_pkTransform(nullptr)
{
    // Each map deletes its transform, so the copy needs one of its own; sharing the pointer would
    // delete it twice.
    if (kOther.m_pkTransform)
    {
        const NiTexTransform& kSource = *kOther.m_pkTransform;
        m_pkTransform = new NiTexTransform(kSource.GetTranslate(), kSource.GetRotate(), kSource.GetScale(),
                                           kSource.GetCenter(), kSource.GetTransformMethod());
        m_pkTransform->GetMatrix();
    }
}

NiTexturingProperty::Map::~Map()
{
    // Only the transform needs deleting; the smart pointer gives up the texture reference itself.
    delete m_pkTransform;
}

NiTexture* NiTexturingProperty::Map::GetTexture() const
{
    return m_spTexture;
}

// A map does not know the property that holds it, so a change counts as a change of every property.
void NiTexturingProperty::Map::SetTexture(NiTexture* pkTexture)
{
    if (m_spTexture == pkTexture)
        return;
    m_spTexture = pkTexture;
    MarkAllChanged();
}

void NiTexturingProperty::Map::SetTextureIndex(std::uint32_t uiSet)
{
    // Each of the three flag setters repacks the whole word from the two current fields and the
    // new one. From the default 0x3100, set 2 gives 0x3102. Unlike SetTexture, they mark a change
    // even when the value stays the same.
    m_usFlags = PackTextureMapFlags(GetClampMode(), GetFilterMode(), uiSet);
    MarkAllChanged();
}

void NiTexturingProperty::Map::SetClampMode(ClampMode eClamp)
{
    m_usFlags = PackTextureMapFlags(eClamp, GetFilterMode(), GetTextureIndex());
    MarkAllChanged();
}

void NiTexturingProperty::Map::SetFilterMode(FilterMode eFilter)
{
    m_usFlags = PackTextureMapFlags(GetClampMode(), eFilter, GetTextureIndex());
    MarkAllChanged();
}

void NiTexturingProperty::Map::SetTextureTransform(NiTexTransform* pkTransform)
{
    // Without this check, passing the current transform would delete it and then store the
    // dangling pointer. Null is accepted and removes the transform.
    if (pkTransform == m_pkTransform)
        return;
    delete m_pkTransform;
    m_pkTransform = pkTransform;
    MarkAllChanged();
}

// Reads the fields in file order, which depends on the version. Derived maps call this first and
// then read their own members, so it must consume exactly the bytes of the map part.
void NiTexturingProperty::Map::ReadFromStream(NiObjectStream& kStream)
{
    const std::uint32_t uiVersion = kStream.GetFileVersion();
    // The link id is only consumed here; the texture pointer is not set by this method.
    kStream.ReadLinkId();
    if (uiVersion > TEXMAP_VERSION_FLAGS_WORD)
    {
        kStream.ReadValue(m_usFlags);
        // Bits 14-15 carry nothing.
        m_usFlags &= 0x3FFF;
    }
    else
    {
        // Older files store three 32-bit values. Packing them masks each to its field, so both
        // layouts end in the same flags word.
        std::uint32_t uiClamp = 0, uiFilter = 0, uiSet = 0;
        kStream.ReadValue(uiClamp);
        kStream.ReadValue(uiFilter);
        kStream.ReadValue(uiSet);
        m_usFlags = PackTextureMapFlags(uiClamp, uiFilter, uiSet);
    }
    std::uint16_t usObsolete = 0;
    if (uiVersion < TEXMAP_VERSION_TWO_OBSOLETE)
    {
        kStream.ReadValue(usObsolete);
        kStream.ReadValue(usObsolete);
    }
    if (uiVersion < TEXMAP_VERSION_THIRD_OBSOLETE)
        kStream.ReadValue(usObsolete);
    if (uiVersion >= TEXMAP_VERSION_TRANSFORM)
    {
        std::uint8_t ucHasTransform = 0;
        kStream.ReadValue(ucHasTransform);
        if (ucHasTransform == 1)
        {
            auto* pkTransform = new NiTexTransform;
            pkTransform->ReadFields(kStream);
            // The setter takes ownership and deletes a transform the map already had. When the
            // file has none, an existing transform stays.
            SetTextureTransform(pkTransform);
        }
    }
}

void NiTexturingProperty::Map::WriteToStream(NiObjectStream& kStream)
{
    kStream.WriteLinkId(m_spTexture);
    kStream.WriteValue(m_usFlags);
    kStream.WriteValue(static_cast<std::uint8_t>(m_pkTransform ? 1 : 0));
    if (m_pkTransform)
        m_pkTransform->WriteFields(kStream);
}

bool NiTexturingProperty::Map::IsEqual(const Map& kOther) const
{
    const NiTexture* pkTexture = m_spTexture;
    const NiTexture* pkOtherTexture = kOther.m_spTexture;
    if ((pkTexture == nullptr) != (pkOtherTexture == nullptr))
        return false;
    // Different texture objects still count as equal when their contents compare equal; the
    // pointer test first avoids that comparison for a shared texture.
    if (pkTexture && pkTexture != pkOtherTexture && !pkTexture->EqualsObject(pkOtherTexture))
        return false;
    if (m_usFlags != kOther.m_usFlags)
        return false;
    if ((m_pkTransform == nullptr) != (kOther.m_pkTransform == nullptr))
        return false;
    // The check above leaves both transforms null or both present, so testing one is enough before
    // dereferencing the two.
    return !m_pkTransform || *m_pkTransform == *kOther.m_pkTransform;
}

void NiTexturingProperty::Map::AddMapDebugStrings(NiTArray<char*>* pkStrings) const
{
    pkStrings->Add(NiDebugPointerLine("m_spTexture ", m_spTexture.Get()));
    AddEnumLine(pkStrings, "Clamp Mode ", GetClampMode(), s_apcTextureClampTexts, CLAMP_MAX_MODES);
    // The filter field has four bits and can hold up to 15, but only six modes have names, so the
    // table's length is passed with it.
    AddEnumLine(pkStrings, "Filter Mode", GetFilterMode(), s_apcTextureFilterTexts, FILTER_MAX_MODES);
    pkStrings->Add(NiDebugUIntLine("Texture Coord Index ", GetTextureIndex()));
}

// --- Bump, parallax and shader maps ----------------------------------------------------------------------------

NiTexturingProperty::BumpMap::BumpMap()
{
    SetBumpDefaults();
}

NiTexturingProperty::BumpMap::BumpMap(NiTexture* pkTexture, std::uint32_t uiTextureCoordSet, ClampMode eClamp,
                                      FilterMode eFilter, NiTexTransform* pkTransform)
    : Map(pkTexture, uiTextureCoordSet, eClamp, eFilter, pkTransform)
{
    SetBumpDefaults();
}

// Copies the map part, including its own copy of the transform, and then sets the bump defaults.
// MakeCloneCopy uses it for a plain map in the bump slot.
NiTexturingProperty::BumpMap::BumpMap(const Map& kMap) : Map(kMap)
{
    SetBumpDefaults();
}

NiTexturingProperty::BumpMap::BumpMap(const BumpMap& kOther)
    : Map(kOther), m_fLumaScale(kOther.m_fLumaScale), m_fLumaOffset(kOther.m_fLumaOffset),
      m_fBumpMat00(kOther.m_fBumpMat00), m_fBumpMat01(kOther.m_fBumpMat01), m_fBumpMat10(kOther.m_fBumpMat10),
      m_fBumpMat11(kOther.m_fBumpMat11)
{
}

// The defaults are a luma scale of 1 with no offset, and a bump matrix with 0.5 on the diagonal.
// Every constructor except the BumpMap copy calls this, since the members have no initializers.
void NiTexturingProperty::BumpMap::SetBumpDefaults()
{
    m_fLumaScale = 1.0f;
    m_fLumaOffset = 0.0f;
    m_fBumpMat00 = 0.5f;
    m_fBumpMat01 = 0.0f;
    m_fBumpMat10 = 0.0f;
    m_fBumpMat11 = 0.5f;
}

void NiTexturingProperty::BumpMap::ReadFromStream(NiObjectStream& kStream)
{
    Map::ReadFromStream(kStream);
    // The starting values repeat SetBumpDefaults. The order of the six floats is the file layout
    // and must match WriteToStream.
    float afValues[6] = {1.0f, 0.0f, 0.5f, 0.0f, 0.0f, 0.5f};
    kStream.ReadArray(afValues, 6);
    m_fLumaScale = afValues[0];
    m_fLumaOffset = afValues[1];
    m_fBumpMat00 = afValues[2];
    m_fBumpMat01 = afValues[3];
    m_fBumpMat10 = afValues[4];
    m_fBumpMat11 = afValues[5];
}

void NiTexturingProperty::BumpMap::WriteToStream(NiObjectStream& kStream)
{
    Map::WriteToStream(kStream);
    const float afValues[6] = {m_fLumaScale, m_fLumaOffset, m_fBumpMat00, m_fBumpMat01, m_fBumpMat10, m_fBumpMat11};
    kStream.WriteArray(afValues, 6);
}

// Compares the bump members only; EqualsObject calls Map::IsEqual for the rest. The floats must
// match exactly, without tolerance.
bool NiTexturingProperty::BumpMap::IsBumpEqual(const BumpMap& kOther) const
{
    return m_fLumaScale == kOther.m_fLumaScale && m_fLumaOffset == kOther.m_fLumaOffset &&
           m_fBumpMat00 == kOther.m_fBumpMat00 && m_fBumpMat01 == kOther.m_fBumpMat01 &&
           m_fBumpMat10 == kOther.m_fBumpMat10 && m_fBumpMat11 == kOther.m_fBumpMat11;
}

NiTexturingProperty::ParallaxMap::ParallaxMap() : m_fParallaxOffset(0.5f) {}

NiTexturingProperty::ParallaxMap::ParallaxMap(NiTexture* pkTexture, std::uint32_t uiTextureCoordSet, ClampMode eClamp,
                                              FilterMode eFilter, NiTexTransform* pkTransform)
    : Map(pkTexture, uiTextureCoordSet, eClamp, eFilter, pkTransform), m_fParallaxOffset(0.5f)
{
}

// Serves MakeCloneCopy for a plain map in the parallax slot, which has no offset to copy and so
// gets the default 0.5.
NiTexturingProperty::ParallaxMap::ParallaxMap(const Map& kMap) : Map(kMap), m_fParallaxOffset(0.5f) {}

NiTexturingProperty::ParallaxMap::ParallaxMap(const ParallaxMap& kOther)
    : Map(kOther), m_fParallaxOffset(kOther.m_fParallaxOffset)
{
}

void NiTexturingProperty::ParallaxMap::ReadFromStream(NiObjectStream& kStream)
{
    // The offset follows the map part in the file, so the base call has to come first, here and in
    // WriteToStream.
    Map::ReadFromStream(kStream);
    kStream.ReadValue(m_fParallaxOffset);
}

void NiTexturingProperty::ParallaxMap::WriteToStream(NiObjectStream& kStream)
{
    Map::WriteToStream(kStream);
    kStream.WriteValue(m_fParallaxOffset);
}

NiTexturingProperty::ShaderMap::ShaderMap() : m_uiID(0) {}

// The id comes before the transform in the parameter list, unlike in the other map classes, so a
// caller with a transform must give an id first.
NiTexturingProperty::ShaderMap::ShaderMap(NiTexture* pkTexture, std::uint32_t uiTextureCoordSet, ClampMode eClamp,
                                          FilterMode eFilter, std::uint32_t uiID, NiTexTransform* pkTransform)
    : Map(pkTexture, uiTextureCoordSet, eClamp, eFilter, pkTransform), m_uiID(uiID)
{
}

NiTexturingProperty::ShaderMap::ShaderMap(const ShaderMap& kOther) : Map(kOther), m_uiID(kOther.m_uiID) {}

// The id is read straight into the member after the map part and, unlike SetID, marks no change of
// its own.
void NiTexturingProperty::ShaderMap::ReadFromStream(NiObjectStream& kStream)
{
    Map::ReadFromStream(kStream);
    kStream.ReadValue(m_uiID);
}

void NiTexturingProperty::ShaderMap::WriteToStream(NiObjectStream& kStream)
{
    Map::WriteToStream(kStream);
    kStream.WriteValue(m_uiID);
}
