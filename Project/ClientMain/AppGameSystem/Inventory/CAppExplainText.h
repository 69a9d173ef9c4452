// CAppExplainText: the helpers every tooltip builder shares: the string table's texts and formatting
// (AppStringText), the named colours of the tooltips and the layout rectangle the lines start from. Main thread
// only.
#pragma once

#include <cstdint>
#include <string>

#include "AppStringText.h"
#include "NiColorA.h"
#include "UIRect.h"

namespace ExplainText
{
// Text boxes are added with a line gap of 3.
constexpr std::int32_t TEXT_BOX_STYLE = 3;

extern const NiColorA kWhite;
extern const NiColorA kRed;
extern const NiColorA kGreen;
extern const NiColorA kLightBlue;
extern const NiColorA kMet;
extern const NiColorA kBonus;
extern const NiColorA kOrange;
extern const NiColorA kGold;
extern const NiColorA kFusionTime;
extern const NiColorA kFusionTimeNote;
extern const NiColorA kExpiry;
extern const NiColorA kExpiryNote;
extern const NiColorA kPetTerm;
extern const NiColorA kPetTermNote;
extern const NiColorA kSkillName;
extern const NiColorA kDeletableNote;

using AppStringText::Format;
using AppStringText::FormatKey;
using AppStringText::Text;

// Left 15, top 13, the window width less iInset wide, iHeight high.
UIRect LayoutRect(std::int32_t iWindowWidth, std::int32_t iInset = 25, std::int32_t iHeight = 20);

// A text field of a table record, which need not end within its columns.
std::string Field(const char* pcField, std::size_t uiSize);
} // namespace ExplainText
