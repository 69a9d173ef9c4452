// CAppExplainText: the helpers every tooltip builder shares: texts from the string table by key (copied at
// once, a missing key shows as the key), printf-style formatting into a string, the named colours of the
// tooltips and the layout rectangle the lines start from. Main thread only.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "CAppStringTable.h"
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

// The string table's text of the key.
std::string Text(const char* pcKey);

template <class... Args> std::string Format(const char* pcFormat, Args... args)
{
    char acBuffer[1024];
    std::snprintf(acBuffer, sizeof(acBuffer), pcFormat, args...);
    return acBuffer;
}

// The key's text formatted with the values by its declared arguments; the plain text for a key that takes none.
template <class... T> std::string FormatKey(const char* pcKey, const T&... kValues)
{
    const char* pcText = CAppStringTable::Get()->FormatString(pcKey, kValues...);
    if (pcText == pcKey)
        return Text(pcKey);
    return pcText != nullptr ? std::string(pcText) : std::string();
}

// Left 15, top 13, the window width less iInset wide, iHeight high.
UIRect LayoutRect(std::int32_t iWindowWidth, std::int32_t iInset = 25, std::int32_t iHeight = 20);

// A text field of a table record, which need not end within its columns.
std::string Field(const char* pcField, std::size_t uiSize);
} // namespace ExplainText
