// NiShaderConstantLookup: lookups between the names and the ids of the engine-supplied shader constants, their
// attribute types, and the dynamic effect an object constant reads.
//
// Generated programs and shader files name constants by text ("WorldViewProj", "LightPos_2"); constant maps
// bind them by id. The tables are those of NiPredefinedShaderConstants; every lookup scans them in row order, so
// an id's first row gives its name. Object constants are read from one dynamic effect picked by an object kind
// and a 0-based index among the effects of that kind. Lookups answer false, 0 or null when nothing matches. The
// tables are read-only between the main library's start-up and shut-down; callable from any thread then.
#pragma once

#include "NiInternedString.h"

#include <cstdint>

class NiDynamicEffect;
class NiEffectState;

class NiShaderConstantLookup
{
public:
    // Kinds of dynamic effect an object constant or object uniform reads.
    enum ObjectKind : std::uint32_t
    {
        OBJECT_INVALID = 0,
        OBJECT_GENERAL_LIGHT = 1, // any switched-on light but an ambient one
        OBJECT_POINT_LIGHT = 2,
        OBJECT_DIRECTIONAL_LIGHT = 3,
        OBJECT_SPOT_LIGHT = 4,
        OBJECT_ENVIRONMENT_MAP = 5,
        OBJECT_PROJECTED_SHADOW_MAP = 6,
        OBJECT_PROJECTED_LIGHT_MAP = 7,
        OBJECT_FOG_MAP = 8,
        OBJECT_KIND_COUNT = 9
    };

    // Smallest buffer SplitIndexedName works with: names of up to 259 characters plus the terminator.
    static constexpr std::uint32_t NAME_BUFFER_SIZE = 260;

    // "GeneralLight" ... "FogMap"; null for a kind outside 1-8.
    static const char* GetObjectKindName(std::uint32_t uiKind);

    // Copies the text (at most 259 characters) into the buffer; when its first '_' is followed by exactly one
    // decimal digit and nothing else, the buffer keeps only the part before the '_' and uiIndex receives the
    // digit (uiIndex is untouched otherwise). False when the buffer is smaller than NAME_BUFFER_SIZE.
    static bool SplitIndexedName(const char* pcText, char* pcBuffer, std::uint32_t uiBufferSize,
                                 std::uint32_t& uiIndex);

    // Predefined constants. FindPredefinedByName splits an index off the name first and compares the base name
    // without regard to case.
    static bool FindPredefinedByName(const char* pcText, std::uint32_t& uiID, std::uint32_t& uiIndex);
    static bool GetPredefinedName(std::uint32_t uiID, NiInternedString& kName);
    // Attribute type of a predefined constant; uiArgument 3 selects the 3x3 form of the transforms.
    static std::uint32_t GetPredefinedType(std::uint32_t uiID, std::uint32_t uiArgument);
    static std::uint32_t GetPredefinedTypeByName(const char* pcText);

    // Object constants (names compared without regard to case, no index split).
    static bool FindObjectByName(const char* pcText, std::uint32_t& uiID);
    static bool GetObjectName(std::uint32_t uiID, NiInternedString& kName);
    // Attribute type with its register and float counts; 0 (1 register, 4 floats) for an unknown id.
    static std::uint32_t GetObjectType(std::uint32_t uiID, std::uint32_t& uiRegisterCount, std::uint32_t& uiFloatCount);
    static bool IsObjectValidForKind(std::uint32_t uiID, std::uint32_t uiKind);

    // The uiIndex-th switched-on effect of that kind in the state (environment and fog maps ignore the index).
    static NiDynamicEffect* FindEffect(const NiEffectState* pkState, std::uint32_t uiKind, std::uint32_t uiIndex);

    NiShaderConstantLookup() = delete;
};
