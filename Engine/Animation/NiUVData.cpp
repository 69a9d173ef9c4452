#include "NiUVData.h"

namespace
{
constexpr std::uint32_t UV_PAYLOADS[4] = {PAYLOAD_FLOAT, PAYLOAD_FLOAT, PAYLOAD_FLOAT, PAYLOAD_FLOAT};
constexpr const char* UV_NAMES[4] = {"m_uiNumUOffsetKeys", "m_uiNumUTilingKeys", "m_uiNumVOffsetKeys",
                                     "m_uiNumVTilingKeys"};
// The debug lines list U offset, U tiling, V offset, V tiling.
constexpr std::uint8_t UV_ORDER[4] = {0, 2, 1, 3};
} // namespace

NiUVData::NiUVData() : NiKeyChannelData(4, UV_PAYLOADS, UV_NAMES, UV_ORDER)
{
    ResetWorkingValues();
}

void NiUVData::ResetWorkingValues()
{
    m_afWorking[0] = 0.0f;
    m_afWorking[1] = 0.0f;
    m_afWorking[2] = 1.0f;
    m_afWorking[3] = 1.0f;
}
