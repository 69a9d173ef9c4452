/*
 * Sets up the three key channels of a transform with their payload kinds, debug names and debug
 * line order.
 */
#include "NiTransformData.h"

namespace
{
constexpr std::uint32_t TRANSFORM_PAYLOADS[3] = {PAYLOAD_ROTATION, PAYLOAD_POINT3, PAYLOAD_FLOAT};
constexpr const char* TRANSFORM_NAMES[3] = {"m_uiNumRotKeys", "m_uiNumPosKeys", "m_uiNumScaleKeys"};
constexpr std::uint8_t TRANSFORM_ORDER[3] = {0, 1, 2};
} // namespace

NiTransformData::NiTransformData() : NiKeyChannelData(3, TRANSFORM_PAYLOADS, TRANSFORM_NAMES, TRANSFORM_ORDER) {}
