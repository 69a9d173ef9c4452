// The render-state numbering of binary and text shader files: names to indices 0..108 (any letter case), value
// names per state, and the conversion of indices and values to Direct3D 9 render states and values.
// Pure functions; the text shader parser uses the name tables, the state groups the conversions.
#pragma once

#include <cstdint>

constexpr std::uint32_t NSB_RENDERSTATE_DEPRECATED = 0x7FFFFFFE;
constexpr std::uint32_t NSB_RENDERSTATE_INVALID = 0x7FFFFFFF;
constexpr std::uint32_t NSB_RENDERSTATE_COUNT = 109;

// The index of a render-state name, NSB_RENDERSTATE_DEPRECATED or NSB_RENDERSTATE_INVALID.
std::uint32_t NSFRenderStateFromName(const char* pcName);
// The engine value of a value name of the state (NSB_RENDERSTATE_DEPRECATED for deprecated names).
bool NSFRenderStateValueFromName(std::uint32_t uiState, const char* pcValueName, std::uint32_t& uiValue);
// The name of an index, or null.
const char* NSFRenderStateName(std::uint32_t uiState);
bool NiD3DRenderStateToD3D(std::uint32_t uiState, std::uint32_t& uiD3DState);
bool NiD3DRenderStateValueToD3D(std::uint32_t uiState, std::uint32_t uiValue, std::uint32_t& uiD3DValue);
