/*
 * Finds the inline tags in a text and turns their parameters into numbers and item captions.
 * UIFindTag works as a cursor: the caller passes a start position and goes on from the end of the
 * tag it gets back. Parameters are views into the scanned text, so they hold only while that text
 * is unchanged. Item names come through one replaceable function pointer, the only state kept
 * here.
 */
#include "UITextTag.h"

#include "CAppDataTableManager.h"

namespace
{
constexpr std::int32_t ITEM_KIND_COUNT = 48;

// A decimal number of 1 to 9 digits with an optional minus sign, the whole view.
bool ParseNumber(std::string_view kText, std::int32_t& iValue)
{
    bool bNegative = false;
    if (!kText.empty() && kText.front() == '-')
    {
        bNegative = true;
        kText.remove_prefix(1);
    }
    // Nine digits reach at most 999999999, which fits 32 bits, so the sum below cannot overflow.
    // On failure iValue is left as it was.
    if (kText.empty() || kText.size() > 9)
        return false;
    std::int32_t iResult = 0;
    for (char c : kText)
    {
        if (c < '0' || c > '9')
            return false;
        iResult = iResult * 10 + (c - '0');
    }
    iValue = bNegative ? -iResult : iResult;
    return true;
}

const char* TableItemName(std::int32_t iKind, std::uint16_t usIndex)
{
    CAppDataTableManager* pkTables = CAppDataTableManager::GetInstance();
    return pkTables != nullptr ? pkTables->GetItemName(iKind, usIndex) : nullptr;
}

// UISetItemNameLookup puts the default back for null, so callers use this pointer without a check.
UIItemNameLookup s_pfnItemName = &TableItemName;

std::string_view Trim(std::string_view kText)
{
    while (!kText.empty() && (kText.front() == ' ' || kText.front() == '\t'))
        kText.remove_prefix(1);
    while (!kText.empty() && (kText.back() == ' ' || kText.back() == '\t'))
        kText.remove_suffix(1);
    return kText;
}
} // namespace

// In "a<b <e|5>" the "<" at 1 is skipped because position 3 holds a space. The one at 4 has its
// "|" at 6, which gives start 4, end 9 and the parameter "5". The code character is not checked,
// so unknown codes are found too.
UITagScan UIFindTag(std::string_view kText, std::size_t uiFrom, UITextTag& kTag)
{
    std::size_t uiPos = uiFrom;
    while (uiPos < kText.size())
    {
        const std::size_t uiOpen = kText.find('<', uiPos);
        if (uiOpen == std::string_view::npos)
            return UITagScan::eNone;
        if (uiOpen + 2 >= kText.size() || kText[uiOpen + 2] != '|')
        {
            uiPos = uiOpen + 1;
            continue;
        }
        const std::size_t uiClose = kText.find('>', uiOpen + 3);
        if (uiClose == std::string_view::npos)
        {
            // Only the start is set for an unclosed tag; the other fields keep their former
            // values.
            kTag.m_uiStart = uiOpen;
            return UITagScan::eUnclosed;
        }
        kTag.m_uiStart = uiOpen;
        kTag.m_uiEnd = uiClose + 1;
        kTag.m_cCode = kText[uiOpen + 1];
        kTag.m_kParam = kText.substr(uiOpen + 3, uiClose - uiOpen - 3);
        return UITagScan::eFound;
    }
    return UITagScan::eNone;
}

bool UIParseEmoticonTag(std::string_view kParam, std::int32_t& iNumber)
{
    return ParseNumber(Trim(kParam), iNumber);
}

std::string_view UITagHead(std::string_view kParam)
{
    const std::size_t uiBar = kParam.find('|');
    return uiBar == std::string_view::npos ? kParam : kParam.substr(0, uiBar);
}

bool UIParseItemTag(std::string_view kParam, std::int32_t& iKind, std::uint16_t& usIndex)
{
    const std::string_view kHead = UITagHead(kParam);
    const std::size_t uiComma = kHead.find(',');
    if (uiComma == std::string_view::npos)
        return false;
    std::int32_t iIndex = 0;
    // The kind may already be written when the index fails, so the outputs count only when the
    // result is true.
    if (!ParseNumber(Trim(kHead.substr(0, uiComma)), iKind) || !ParseNumber(Trim(kHead.substr(uiComma + 1)), iIndex))
        return false;
    if (iKind < 0 || iKind >= ITEM_KIND_COUNT || iIndex < 0 || iIndex > 0xFFFF)
        return false;
    usIndex = static_cast<std::uint16_t>(iIndex);
    return true;
}

std::string UIItemTagCaption(std::string_view kParam)
{
    std::int32_t iKind = 0;
    std::uint16_t usIndex = 0;
    // A malformed tag or an unknown item gives an empty caption, so the tag simply disappears from
    // the shown text.
    if (!UIParseItemTag(kParam, iKind, usIndex))
        return std::string();
    const char* pcName = s_pfnItemName(iKind, usIndex);
    if (pcName == nullptr || pcName[0] == '\0')
        return std::string();
    return "[" + std::string(pcName) + "]";
}

UIItemNameLookup UISetItemNameLookup(UIItemNameLookup pfnLookup)
{
    // The former lookup is returned so that a caller can put it back afterwards.
    const UIItemNameLookup pfnOld = s_pfnItemName;
    s_pfnItemName = pfnLookup != nullptr ? pfnLookup : &TableItemName;
    return pfnOld;
}
