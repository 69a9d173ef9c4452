/*
 * Keeps the stencil state as one packed flags word plus a reference value and a mask.
 * ReadFromStream accepts two layouts, packed and field by field, and brings both to the same
 * members, while WriteToStream produces only the packed one. Cloning and comparing work on the raw
 * members, and the debug listing decodes the fields through the getters.
 */
#include "NiStencilProperty.h"

#include "NiDebugLines.h"
#include "NiObjectStream.h"
#include "NiTArray.h"

NiRefPtr<NiStencilProperty> NiStencilProperty::ms_spDefault;

namespace
{
// These tables are indexed by the decoded field values, so their order must follow the enums, and
// the limits passed to AddEnumLine must not exceed their lengths.
const char* const s_apcStencilTestTexts[] = {"TEST_NEVER",   "TEST_LESS",     "TEST_EQUAL",        "TEST_LESSEQUAL",
                                             "TEST_GREATER", "TEST_NOTEQUAL", "TEST_GREATEREQUAL", "TEST_ALWAYS"};
const char* const s_apcStencilActionTexts[] = {"ACTION_KEEP",      "ACTION_ZERO",      "ACTION_REPLACE",
                                               "ACTION_INCREMENT", "ACTION_DECREMENT", "ACTION_INVERT"};
const char* const s_apcStencilDrawTexts[] = {"DRAW_CCW_OR_BOTH", "DRAW_CCW", "DRAW_CW", "DRAW_BOTH"};
// Files up to this version store each stencil field as its own value.
constexpr std::uint32_t STENCIL_SEPARATE_FIELDS_LAST_VERSION = 0x14010001;
} // namespace

// The mask starts with all 32 bits set, so it excludes no bit until a caller or a file narrows it.
NiStencilProperty::NiStencilProperty() : m_usFlags(DEFAULT_FLAGS), m_uiRef(0), m_uiMask(0xFFFFFFFF) {}

NiStencilProperty::~NiStencilProperty() = default;

void NiStencilProperty::CreateDefault()
{
    ms_spDefault = new NiStencilProperty;
}

void NiStencilProperty::ReleaseDefault()
{
    ms_spDefault = nullptr;
}

NiObject* NiStencilProperty::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiStencilProperty;
    CopyMembers(pkClone, kCloning);
    pkClone->m_usFlags = m_usFlags;
    pkClone->m_uiRef = m_uiRef;
    pkClone->m_uiMask = m_uiMask;
    return pkClone;
}

void NiStencilProperty::ReadFromStream(NiObjectStream& kStream)
{
    // Must come first even though the legacy flags word is not used here: in files old enough to
    // have it, the base consumes it, and skipping that would shift every later read.
    NiProperty::ReadFromStream(kStream);
    if (kStream.GetFileVersion() > STENCIL_SEPARATE_FIELDS_LAST_VERSION)
    {
        kStream.ReadValue(m_usFlags);
        kStream.ReadValue(m_uiRef);
        kStream.ReadValue(m_uiMask);
        return;
    }

    // The separate layout is a one-byte switch, the test function, the reference, the mask, then
    // the fail, depth-fail and pass actions and the draw mode, each 32 bits wide. The reads must
    // keep this order.
    std::uint8_t ucEnabled = 0;
    kStream.ReadValue(ucEnabled);
    SetStencilOn(ucEnabled != 0);
    std::uint32_t uiValue = 0;
    kStream.ReadValue(uiValue);
    // Clears the field before inserting the value, so the constructor's default for it does not
    // mix with the file's. Flag bits that none of these steps touch keep their default.
    PackLegacyField(m_usFlags, uiValue, TESTFUNC_MASK, TESTFUNC_POS);
    kStream.ReadValue(m_uiRef);
    kStream.ReadValue(m_uiMask);
    kStream.ReadValue(uiValue);
    PackLegacyField(m_usFlags, uiValue, FAIL_MASK, FAIL_POS);
    kStream.ReadValue(uiValue);
    PackLegacyField(m_usFlags, uiValue, ZFAIL_MASK, ZFAIL_POS);
    kStream.ReadValue(uiValue);
    PackLegacyField(m_usFlags, uiValue, PASS_MASK, PASS_POS);
    kStream.ReadValue(uiValue);
    PackLegacyField(m_usFlags, uiValue, DRAWMODE_MASK, DRAWMODE_POS);
}

void NiStencilProperty::WriteToStream(NiObjectStream& kStream)
{
    NiProperty::WriteToStream(kStream);
    kStream.WriteValue(m_usFlags);
    kStream.WriteValue(m_uiRef);
    kStream.WriteValue(m_uiMask);
}

bool NiStencilProperty::EqualsObject(const NiObject* pkObject) const
{
    if (!NiProperty::EqualsObject(pkObject))
        return false;
    const NiStencilProperty* pkOther = NiCastTo<NiStencilProperty>(pkObject);
    // Compares the complete flags word, so a difference in any bit makes two properties unequal,
    // even one outside the listed fields.
    return pkOther && m_usFlags == pkOther->m_usFlags && m_uiRef == pkOther->m_uiRef && m_uiMask == pkOther->m_uiMask;
}

void NiStencilProperty::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiProperty::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiStencilProperty"));
    pkStrings->Add(NiDebugBoolLine("Enabled", GetStencilOn()));
    pkStrings->Add(NiDebugUIntLine("m_uiRef", m_uiRef));
    pkStrings->Add(NiDebugUIntLine("m_uiMask", m_uiMask));
    AddEnumLine(pkStrings, "Test Funtion", GetStencilFunction(), s_apcStencilTestTexts, TEST_MAX);
    // The fail, depth-fail and pass actions take their values from the same set, so they share one
    // text table.
    AddEnumLine(pkStrings, "Test Fail Action", GetStencilFailAction(), s_apcStencilActionTexts, ACTION_MAX);
    AddEnumLine(pkStrings, "Depth Fail Action", GetStencilPassZFailAction(), s_apcStencilActionTexts, ACTION_MAX);
    AddEnumLine(pkStrings, "Test Pass Action", GetStencilPassAction(), s_apcStencilActionTexts, ACTION_MAX);
    AddEnumLine(pkStrings, "Draw Mode", GetDrawMode(), s_apcStencilDrawTexts, DRAW_MAX);
}
