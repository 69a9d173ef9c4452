/*
 * Defines the shared tooltip colours and two small helpers, one for the starting layout rectangle
 * and one for reading fixed-size text fields.
 */
#include "CAppExplainText.h"

#include <cstring>


namespace ExplainText
{
// The extern declarations in the header give these constants external linkage; const objects at
// namespace scope would otherwise be private to this file.
const NiColorA kWhite(1.0f, 1.0f, 1.0f, 1.0f);
const NiColorA kRed(1.0f, 0.0f, 0.0f, 1.0f);
const NiColorA kGreen(0.0f, 1.0f, 0.0f, 1.0f);
const NiColorA kLightBlue(0.6f, 0.8f, 1.0f, 1.0f);
const NiColorA kMet(0.77f, 0.93f, 0.69f, 1.0f);
const NiColorA kBonus(0.6f, 0.8f, 0.0f, 1.0f);
const NiColorA kOrange(1.0f, 0.5f, 0.0f, 1.0f);
const NiColorA kGold(1.0f, 0.79f, 0.05f, 1.0f);
const NiColorA kFusionTime(0.9f, 0.5f, 0.3f, 1.0f);
const NiColorA kFusionTimeNote(0.8f, 0.5f, 0.4f, 1.0f);
const NiColorA kExpiry(0.92f, 0.75f, 0.75f, 1.0f);
const NiColorA kExpiryNote(0.82f, 0.65f, 0.65f, 1.0f);
const NiColorA kPetTerm(0.75f, 0.92f, 0.92f, 1.0f);
const NiColorA kPetTermNote(0.65f, 0.82f, 0.82f, 1.0f);
const NiColorA kSkillName(0.5f, 1.0f, 0.4f, 1.0f);
const NiColorA kDeletableNote(1.0f, 1.0f, 0.1f, 1.0f);

UIRect LayoutRect(std::int32_t iWindowWidth, std::int32_t iInset, std::int32_t iHeight)
{
    UIRect kRect;
    // A 300-pixel window with the default inset gives a width of 275. Sizes must fit in 16 bits.
    kRect.Set(15, 13, static_cast<std::int16_t>(iWindowWidth - iInset), static_cast<std::int16_t>(iHeight));
    return kRect;
}

std::string Field(const char* pcField, std::size_t uiSize)
{
    // The scan stops at uiSize, so a completely filled field without a terminator is read whole
    // and no further.
    return std::string(pcField, strnlen(pcField, uiSize));
}
} // namespace ExplainText
