/*
 * Packs blending and testing state into one flags word plus a reference byte, and clones, streams,
 * compares and prints the two. The shared default instance is held by a static reference between
 * CreateDefault and ReleaseDefault.
 */
#include "NiAlphaProperty.h"

#include "NiDebugLines.h"
#include "NiObjectStream.h"
#include "NiTArray.h"

NiRefPtr<NiAlphaProperty> NiAlphaProperty::ms_spDefault;

namespace
{
// Indexed by AlphaFunction, so the order must match the enum. The 4-bit field can hold 0 to 15 but
// there are 11 names, which is why the count is passed along with the table.
const char* const s_apcAlphaBlendTexts[] = {"ALPHA_ONE",          "ALPHA_ZERO",        "ALPHA_SRCCOLOR",
                                            "ALPHA_INVSRCCOLOR",  "ALPHA_DESTCOLOR",   "ALPHA_INVDESTCOLOR",
                                            "ALPHA_SRCALPHA",     "ALPHA_INVSRCALPHA", "ALPHA_DESTALPHA",
                                            "ALPHA_INVDESTALPHA", "ALPHA_SRCALPHASAT"};
// Indexed by TestFunction in enum order; the eight names cover every value of the 3-bit field.
const char* const s_apcAlphaTestTexts[] = {"TEST_ALWAYS",  "TEST_LESS",     "TEST_EQUAL",        "TEST_LESSEQUAL",
                                           "TEST_GREATER", "TEST_NOTEQUAL", "TEST_GREATEREQUAL", "TEST_NEVER"};
// Bits 14-15 are reserved and take no part in comparisons.
constexpr std::uint16_t ALPHA_COMPARED_BITS = 0x3FFF;
} // namespace

// The default 0x00EC gives source (0xEC & 0x1E) >> 1 = 6, ALPHA_SRCALPHA, and destination (0xEC &
// 0x1E0) >> 5 = 7, ALPHA_INVSRCALPHA. Blending and testing are both off and the test function is
// TEST_ALWAYS.
NiAlphaProperty::NiAlphaProperty() : m_usFlags(DEFAULT_FLAGS), m_ucTestRef(0) {}

NiAlphaProperty::~NiAlphaProperty() = default;

void NiAlphaProperty::CreateDefault()
{
    ms_spDefault = new NiAlphaProperty;
}

void NiAlphaProperty::ReleaseDefault()
{
    // Drops just this reference; an active state that still holds the instance keeps it alive.
    ms_spDefault = nullptr;
}

NiObject* NiAlphaProperty::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiAlphaProperty;
    CopyMembers(pkClone, kCloning);
    pkClone->m_usFlags = m_usFlags;
    pkClone->m_ucTestRef = m_ucTestRef;
    return pkClone;
}

void NiAlphaProperty::ReadFromStream(NiObjectStream& kStream)
{
    NiProperty::ReadFromStream(kStream);
    // Newer files store the word here. For older ones it comes from the stream object, with the
    // reserved bits cleared: 0xC0ED becomes 0x00ED. The reference byte follows in both layouts.
    if (kStream.GetFileVersion() > LEGACY_FLAGS_LAST_VERSION)
        kStream.ReadValue(m_usFlags);
    else
        m_usFlags = static_cast<std::uint16_t>(kStream.m_usPropertyLegacyFlags & ALPHA_COMPARED_BITS);
    kStream.ReadValue(m_ucTestRef);
}

void NiAlphaProperty::WriteToStream(NiObjectStream& kStream)
{
    NiProperty::WriteToStream(kStream);
    kStream.WriteValue(m_usFlags);
    kStream.WriteValue(m_ucTestRef);
}

bool NiAlphaProperty::EqualsObject(const NiObject* pkObject) const
{
    if (!NiProperty::EqualsObject(pkObject))
        return false;
    const NiAlphaProperty* pkOther = NiCastTo<NiAlphaProperty>(pkObject);
    // Masking makes 0x40EC equal to 0x00EC, although the write stores all sixteen bits.
    return pkOther && (m_usFlags & ALPHA_COMPARED_BITS) == (pkOther->m_usFlags & ALPHA_COMPARED_BITS) &&
           m_ucTestRef == pkOther->m_ucTestRef;
}

void NiAlphaProperty::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiProperty::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiAlphaProperty"));
    pkStrings->Add(NiDebugBoolLine("m_bAlpha", GetAlphaBlending()));
    AddEnumLine(pkStrings, "m_eSrcBlend", GetSrcBlendMode(), s_apcAlphaBlendTexts, ALPHA_MAX_MODES);
    AddEnumLine(pkStrings, "m_eDestBlend", GetDestBlendMode(), s_apcAlphaBlendTexts, ALPHA_MAX_MODES);
    pkStrings->Add(NiDebugBoolLine("m_bAlphaTest", GetAlphaTesting()));
    AddEnumLine(pkStrings, "m_eTestMode", GetTestMode(), s_apcAlphaTestTexts, TEST_MAX_MODES);
    pkStrings->Add(NiDebugByteLine("m_ucTestRef", m_ucTestRef));
    pkStrings->Add(NiDebugBoolLine("m_bNoSorter", GetNoSorter()));
}
