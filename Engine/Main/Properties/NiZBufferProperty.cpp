/*
 * Holds the depth test switch, depth write switch and test function in one flags word. Loading
 * gathers them from up to three places, depending on the file version, while saving writes just
 * the packed word. Cloning, comparison and debug output work on that word alone. CreateDefault and
 * ReleaseDefault set and clear the shared default instance.
 */
#include "NiZBufferProperty.h"

#include "NiDebugLines.h"
#include "NiObjectStream.h"
#include "NiTArray.h"

NiRefPtr<NiZBufferProperty> NiZBufferProperty::ms_spDefault;

namespace
{
// Indexed by TestFunction, so the order must follow the enum: value 3 shows as TEST_LESSEQUAL.
const char* const s_apcZBufferTestTexts[] = {"TEST_ALWAYS",  "TEST_LESS",     "TEST_EQUAL",        "TEST_LESSEQUAL",
                                             "TEST_GREATER", "TEST_NOTEQUAL", "TEST_GREATEREQUAL", "TEST_NEVER"};
// Bits 0-5, the two switches and the test function; differences in higher bits do not make
// properties unequal.
constexpr std::uint16_t ZBUFFER_COMPARED_BITS = 0x003F;
} // namespace

NiZBufferProperty::NiZBufferProperty() : m_usFlags(DEFAULT_FLAGS) {}

NiZBufferProperty::~NiZBufferProperty() = default;

void NiZBufferProperty::CreateDefault()
{
    ms_spDefault = new NiZBufferProperty;
}

void NiZBufferProperty::ReleaseDefault()
{
    ms_spDefault = nullptr;
}

NiObject* NiZBufferProperty::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiZBufferProperty;
    CopyMembers(pkClone, kCloning);
    pkClone->m_usFlags = m_usFlags;
    return pkClone;
}

void NiZBufferProperty::ReadFromStream(NiObjectStream& kStream)
{
    NiProperty::ReadFromStream(kStream);
    const std::uint32_t uiVersion = kStream.GetFileVersion();
    if (uiVersion > LEGACY_FLAGS_LAST_VERSION)
        kStream.ReadValue(m_usFlags);
    else
        m_usFlags =
            static_cast<std::uint16_t>(kStream.m_usPropertyLegacyFlags & (ZBUFFER_TEST_MASK | ZBUFFER_WRITE_MASK));
    // In this version range the function follows as its own u32 and replaces bits 2-5. Value 3
    // belongs there as 0x000C, which with both switches on gives 0x000F, the default word.
    if (uiVersion > 0x04010004 && uiVersion < 0x14010002)
    {
        std::uint32_t uiFunction = 0;
        kStream.ReadValue(uiFunction);
        PackLegacyField(m_usFlags, uiFunction, TEST_FUNCTION_MASK, TEST_FUNCTION_POS);
    }
}

void NiZBufferProperty::WriteToStream(NiObjectStream& kStream)
{
    NiProperty::WriteToStream(kStream);
    kStream.WriteValue(m_usFlags);
}

bool NiZBufferProperty::EqualsObject(const NiObject* pkObject) const
{
    if (!NiProperty::EqualsObject(pkObject))
        return false;
    const NiZBufferProperty* pkOther = NiCastTo<NiZBufferProperty>(pkObject);
    return pkOther && (m_usFlags & ZBUFFER_COMPARED_BITS) == (pkOther->m_usFlags & ZBUFFER_COMPARED_BITS);
}

void NiZBufferProperty::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiProperty::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiZBufferProperty"));
    pkStrings->Add(NiDebugBoolLine("m_bZTest", GetZBufferTest()));
    pkStrings->Add(NiDebugBoolLine("m_bZWrite", GetZBufferWrite()));
    AddEnumLine(pkStrings, "Test Function", GetTestFunction(), s_apcZBufferTestTexts, TEST_MAX_MODES);
}
