/*
 * Translates between shader constant names and numeric ids using the predefined and object tables
 * of NiPredefinedShaderConstants, and derives attribute types from the ids. For a predefined name,
 * the text is split into a base name and an optional one-digit suffix, the base is looked up, and
 * the digit goes on to GetPredefinedType as its argument. Object names are looked up whole.
 * FindEffect handles the runtime side, picking the switched-on effect of a given kind and index
 * out of an effect state. Failed lookups answer false or null.
 */
#include "NiShaderConstantLookup.h"

#include "NiDynamicEffect.h"
#include "NiEffectState.h"
#include "NiPredefinedShaderConstants.h"
#include "NiShaderAttributeDescription.h"
#include "NiShaderConstantTableEntry.h"

#include <cstring>
#include <win32crt.h>

namespace
{
// Indexed directly by kind, so the position of each name is its kind number and slot 0 is null for
// the unused kind 0.
constexpr const char* s_apcObjectKindNames[NiShaderConstantLookup::OBJECT_KIND_COUNT] = {
    nullptr,     "GeneralLight",   "PointLight",         "DirectionalLight",
    "SpotLight", "EnvironmentMap", "ProjectedShadowMap", "ProjectedLightMap",
    "FogMap"};

// Linear search in which the first match wins; a null table ends the loop at once and gives null.
const NiShaderConstantTableEntry* FindLookupEntryByID(const NiShaderConstantTableEntry* pkTable, std::uint32_t uiCount,
                                                      std::uint32_t uiID)
{
    for (std::uint32_t ui = 0; pkTable && ui < uiCount; ++ui)
    {
        if (pkTable[ui].GetID() == uiID)
            return &pkTable[ui];
    }
    return nullptr;
}

// Compares without regard to case and returns the first match. Entries without a name are passed
// over, and a null pcName finds nothing.
const NiShaderConstantTableEntry* FindLookupEntryByName(const NiShaderConstantTableEntry* pkTable,
                                                        std::uint32_t uiCount, const char* pcName)
{
    for (std::uint32_t ui = 0; pkTable && pcName && ui < uiCount; ++ui)
    {
        const char* pcEntryName = pkTable[ui].GetName().GetString();
        if (pcEntryName && _stricmp(pcEntryName, pcName) == 0)
            return &pkTable[ui];
    }
    return nullptr;
}

// The walk of one effect list: the uiIndex-th switched-on effect that passes the filter.
template <class TAccept>
NiDynamicEffect* FindLookupEffectInList(const NiEffectState* pkState, NiEffectState::ListIter kIter,
                                        std::uint32_t uiIndex, TAccept kAccept)
{
    std::uint32_t uiSeen = 0;
    while (kIter)
    {
        NiDynamicEffect* pkEffect = pkState->GetNextLight(kIter);
        // The iterator has already moved on in GetNextLight, so continuing here does not stall the
        // loop. Rejected effects are not counted: with effects on, off, on, index 1 is the third
        // one.
        if (!pkEffect || !pkEffect->GetSwitch() || !kAccept(pkEffect))
            continue;
        if (uiSeen == uiIndex)
            return pkEffect;
        ++uiSeen;
    }
    return nullptr;
}
} // namespace

const char* NiShaderConstantLookup::GetObjectKindName(std::uint32_t uiKind)
{
    return uiKind < OBJECT_KIND_COUNT ? s_apcObjectKindNames[uiKind] : nullptr;
}

// uiIndex is written only when a suffix is found, so callers set a default beforehand. The buffer
// must have the full NAME_BUFFER_SIZE even for short texts, and a null text is treated as empty.
bool NiShaderConstantLookup::SplitIndexedName(const char* pcText, char* pcBuffer, std::uint32_t uiBufferSize,
                                              std::uint32_t& uiIndex)
{
    if (!pcBuffer || uiBufferSize < NAME_BUFFER_SIZE)
        return false;
    if (!pcText)
        pcText = "";
    // Longer texts are cut to NAME_BUFFER_SIZE - 1 characters, leaving room for the terminator.
    const std::size_t uiLength = strnlen(pcText, NAME_BUFFER_SIZE - 1);
    std::memcpy(pcBuffer, pcText, uiLength);
    pcBuffer[uiLength] = '\0';

    char* pcUnderscore = std::strchr(pcBuffer, '_');
    // Only the first underscore counts, and exactly one digit must end the text. "World_3" becomes
    // "World" with index 3, while "World_12" and "A_B_1" stay whole. Testing the digit first
    // ensures that the character after it exists.
    if (pcUnderscore && pcUnderscore[1] >= '0' && pcUnderscore[1] <= '9' && pcUnderscore[2] == '\0')
    {
        uiIndex = static_cast<std::uint32_t>(pcUnderscore[1] - '0');
        *pcUnderscore = '\0';
    }
    return true;
}

// uiID is written only on success, but uiIndex may already hold the suffix digit when the table
// search fails.
bool NiShaderConstantLookup::FindPredefinedByName(const char* pcText, std::uint32_t& uiID, std::uint32_t& uiIndex)
{
    char acBase[NAME_BUFFER_SIZE];
    if (!pcText || !SplitIndexedName(pcText, acBase, sizeof(acBase), uiIndex))
        return false;
    const NiShaderConstantTableEntry* pkEntry = FindLookupEntryByName(
        NiPredefinedShaderConstants::GetPredefinedTable(), NiPredefinedShaderConstants::GetPredefinedCount(), acBase);
    if (!pkEntry)
        return false;
    uiID = pkEntry->GetID();
    return true;
}

bool NiShaderConstantLookup::GetPredefinedName(std::uint32_t uiID, NiInternedString& kName)
{
    const NiShaderConstantTableEntry* pkEntry = FindLookupEntryByID(
        NiPredefinedShaderConstants::GetPredefinedTable(), NiPredefinedShaderConstants::GetPredefinedCount(), uiID);
    if (!pkEntry)
        return false;
    kName = pkEntry->GetName();
    return true;
}

// Classifies by id range alone, without consulting the table. The ranges do not overlap, so the
// order of the tests does not matter.
std::uint32_t NiShaderConstantLookup::GetPredefinedType(std::uint32_t uiID, std::uint32_t uiArgument)
{
    typedef NiShaderAttributeDescription Desc;
    // Only in these ranges does the argument count: id 10 with argument 3 is a matrix3 and with
    // any other argument a transform, whereas id 25 is a transform even with 3.
    if ((uiID >= 1 && uiID <= 24) || (uiID >= 37 && uiID <= 68) || (uiID >= 88 && uiID <= 95))
        return uiArgument == 3 ? Desc::ATTRIB_TYPE_MATRIX3 : Desc::ATTRIB_TYPE_TRANSFORM;
    if ((uiID >= 25 && uiID <= 32) || uiID == 34 || uiID == 36 || (uiID >= 96 && uiID <= 99))
        return Desc::ATTRIB_TYPE_TRANSFORM;
    if (uiID == 33 || uiID == 35)
        return Desc::ATTRIB_TYPE_MATRIX3;
    if ((uiID >= 69 && uiID <= 87) || (uiID >= 100 && uiID <= 103))
        return Desc::ATTRIB_TYPE_POINT4;
    if (uiID == 104 || (uiID >= 106 && uiID <= 115))
        return Desc::ATTRIB_TYPE_POINT2;
    if (uiID == 105)
        return Desc::ATTRIB_TYPE_FLOAT;
    return Desc::ATTRIB_TYPE_UNDEFINED;
}

// Without a suffix the index stays 0, which selects the transform form for ids whose type depends
// on it. The 0 returned for an unknown name equals ATTRIB_TYPE_UNDEFINED, and an entry with id 0
// is treated the same way.
std::uint32_t NiShaderConstantLookup::GetPredefinedTypeByName(const char* pcText)
{
    std::uint32_t uiID = 0;
    std::uint32_t uiIndex = 0;
    if (!FindPredefinedByName(pcText, uiID, uiIndex) || uiID == 0)
        return 0;
    return GetPredefinedType(uiID, uiIndex);
}

// No suffix is split off here, so a text ending in "_1" matches only if the table holds that
// complete name.
bool NiShaderConstantLookup::FindObjectByName(const char* pcText, std::uint32_t& uiID)
{
    const NiShaderConstantTableEntry* pkEntry = FindLookupEntryByName(
        NiPredefinedShaderConstants::GetObjectTable(), NiPredefinedShaderConstants::GetObjectCount(), pcText);
    if (!pkEntry)
        return false;
    uiID = pkEntry->GetID();
    return true;
}

bool NiShaderConstantLookup::GetObjectName(std::uint32_t uiID, NiInternedString& kName)
{
    const NiShaderConstantTableEntry* pkEntry = FindLookupEntryByID(
        NiPredefinedShaderConstants::GetObjectTable(), NiPredefinedShaderConstants::GetObjectCount(), uiID);
    if (!pkEntry)
        return false;
    kName = pkEntry->GetName();
    return true;
}

// Both counts are written on every path. A transform takes 4 registers of 4 floats, 16 in all; a
// matrix3 takes 3 padded rows, so 12 floats rather than 9.
std::uint32_t NiShaderConstantLookup::GetObjectType(std::uint32_t uiID, std::uint32_t& uiRegisterCount,
                                                    std::uint32_t& uiFloatCount)
{
    typedef NiShaderAttributeDescription Desc;
    if (uiID == 1 || uiID == 22)
    {
        uiRegisterCount = 1;
        uiFloatCount = 1;
        return Desc::ATTRIB_TYPE_FLOAT;
    }
    if (uiID == 12 || uiID == 13 || uiID == 23 || uiID == 24)
    {
        uiRegisterCount = 4;
        uiFloatCount = 16;
        return Desc::ATTRIB_TYPE_TRANSFORM;
    }
    if (uiID == 16 || uiID == 17)
    {
        uiRegisterCount = 3;
        uiFloatCount = 12;
        return Desc::ATTRIB_TYPE_MATRIX3;
    }
    // This default also stands for unknown ids, which come back undefined with 1 register and 4
    // floats. The range below spans 12, 13, 16 and 17, so it has to come after the tests that
    // single those out.
    uiRegisterCount = 1;
    uiFloatCount = 4;
    if (uiID >= 2 && uiID <= 21)
        return Desc::ATTRIB_TYPE_POINT4;
    return Desc::ATTRIB_TYPE_UNDEFINED;
}

// Ids 8, 9, 12 and 13 suit kinds 1 to 8, ids from 16 up suit kinds 5 to 8, and the remaining ids
// suit kinds 1 to 4. So id 12 with kind 6 is valid, but id 10 with kind 6 is not.
bool NiShaderConstantLookup::IsObjectValidForKind(std::uint32_t uiID, std::uint32_t uiKind)
{
    if (uiID < 1 || uiID > 24 || uiKind == 0)
        return false;
    if (uiID == 8 || uiID == 9 || uiID == 12 || uiID == 13)
        return uiKind >= 1 && uiKind <= 8;
    if (uiID >= 16)
        return uiKind >= 5 && uiKind <= 8;
    return uiKind >= 1 && uiKind <= 4;
}

// Returns a plain pointer without adding a reference. Null covers a missing state, a kind out of
// range and an index past the last matching effect.
NiDynamicEffect* NiShaderConstantLookup::FindEffect(const NiEffectState* pkState, std::uint32_t uiKind,
                                                    std::uint32_t uiIndex)
{
    if (!pkState || uiKind < OBJECT_GENERAL_LIGHT || uiKind > OBJECT_FOG_MAP)
        return nullptr;

    switch (uiKind)
    {
    case OBJECT_ENVIRONMENT_MAP:
    case OBJECT_FOG_MAP:
    {
        // The state offers a single effect for each of these two kinds, so uiIndex is ignored; an
        // effect that is switched off counts as absent.
        NiDynamicEffect* pkEffect =
            uiKind == OBJECT_ENVIRONMENT_MAP ? pkState->GetEnvironmentMap() : pkState->GetFogMap();
        return pkEffect && pkEffect->GetSwitch() ? pkEffect : nullptr;
    }
    case OBJECT_PROJECTED_SHADOW_MAP:
        // The projected shadow and projected light kinds each have their own list, so the filter
        // accepts every entry and only the switch matters.
        return FindLookupEffectInList(pkState, pkState->GetProjShadowHeadPos(), uiIndex,
                                      [](const NiDynamicEffect*) { return true; });
    case OBJECT_PROJECTED_LIGHT_MAP:
        return FindLookupEffectInList(pkState, pkState->GetProjLightHeadPos(), uiIndex,
                                      [](const NiDynamicEffect*) { return true; });
    default:
        return FindLookupEffectInList(pkState, pkState->GetLightHeadPos(), uiIndex,
                                      [uiKind](const NiDynamicEffect* pkEffect)
                                      {
                                          // A general light matches any type from 1 to
                                          // MAX_LIGHT_TYPE; other kinds are compared directly with
                                          // the effect type number. The index counts matches only:
                                          // for switched-on types 2, 1, 2, kind 2 with index 1
                                          // gives the third effect.
                                          const std::uint32_t uiEffectKind = pkEffect->GetEffectType();
                                          if (uiKind == OBJECT_GENERAL_LIGHT)
                                              return uiEffectKind >= 1 &&
                                                     uiEffectKind <= NiDynamicEffect::MAX_LIGHT_TYPE;
                                          return uiEffectKind == uiKind;
                                      });
    }
}
