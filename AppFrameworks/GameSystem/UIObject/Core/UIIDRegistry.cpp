/*
 * Maps names to ids through two name tables, one for controls and one for templates, with the sign
 * of the id telling which table it belongs to. Registration and lookup pick the table by the
 * name's prefix, and the reverse lookup picks it by the id. A control id is the bare table index,
 * so it can be used on its table directly, while a template id must have its top bit cleared
 * first.
 */
#include "UIIDRegistry.h"

#include <cstring>

namespace
{
bool IsControlName(const char* pcName)
{
    // Only three letters are compared, case-sensitively, so the underscore is not required.
    return std::strncmp(pcName, "UID", 3) == 0;
}

bool IsTemplateName(const char* pcName)
{
    return std::strncmp(pcName, "TID", 3) == 0;
}

// The table keeps an empty text at a released index; the registry answers null there.
const char* NameOrNull(const char* pcName)
{
    return pcName != nullptr && pcName[0] != '\0' ? pcName : nullptr;
}

std::int32_t TemplateID(std::int32_t iIndex)
{
    // Index 5 becomes 0x80000005, which is -2147483643 as a signed id; a negative index means no
    // entry and stays -1.
    return iIndex < 0 ? UIIDRegistry::INVALID_ID
                      : static_cast<std::int32_t>(static_cast<std::uint32_t>(iIndex) | UIIDRegistry::TEMPLATE_BIT);
}
} // namespace

UIIDRegistry* UIIDRegistry::GetInstance()
{
    if (ms_pkInstance == nullptr)
        ms_pkInstance = new UIIDRegistry;
    return ms_pkInstance;
}

UIIDRegistry::UIIDRegistry() = default;

UIIDRegistry::~UIIDRegistry() = default;

std::int32_t UIIDRegistry::RegisterID(const char* pcName)
{
    if (pcName == nullptr || std::strcmp(pcName, "UID_INVALID") == 0)
        return INVALID_ID;
    // Both reserved names also start with "UID", so they must be caught before the prefix test or
    // they would be stored as ordinary controls.
    if (std::strcmp(pcName, "UID_STATIC") == 0)
        return STATIC_ID;
    if (IsControlName(pcName))
    {
        const std::uint32_t uiIndex = m_kControls.Add(pcName);
        return uiIndex == CAppNameIndexTable::INVALID_INDEX ? INVALID_ID : static_cast<std::int32_t>(uiIndex);
    }
    if (IsTemplateName(pcName))
    {
        const std::uint32_t uiIndex = m_kTemplates.Add(pcName);
        return uiIndex == CAppNameIndexTable::INVALID_INDEX ? INVALID_ID
                                                            : TemplateID(static_cast<std::int32_t>(uiIndex));
    }
    return INVALID_ID;
}

std::int32_t UIIDRegistry::GetID(const char* pcName) const
{
    if (pcName == nullptr || std::strcmp(pcName, "UID_INVALID") == 0)
        return INVALID_ID;
    // "UID_STATIC" takes this branch too, and is not found because RegisterID returns before
    // storing it.
    if (IsControlName(pcName))
        return m_kControls.Find(pcName);
    if (IsTemplateName(pcName))
        return TemplateID(m_kTemplates.Find(pcName));
    return INVALID_ID;
}

const char* UIIDRegistry::GetName(std::int32_t iID) const
{
    if (iID >= -1)
        return NameOrNull(m_kControls.GetName(static_cast<std::uint32_t>(iID)));
    return GetTemplateName(iID);
}

void UIIDRegistry::UnregisterID(std::int32_t iID)
{
    // Read as unsigned, -1 and the template ids are at least 0x80000000, so this one comparison
    // turns them away along with indices past the end.
    if (static_cast<std::uint32_t>(iID) < m_kControls.GetUsedSize())
        m_kControls.RemoveByIndex(static_cast<std::uint32_t>(iID));
}

void UIIDRegistry::UnregisterName(const char* pcName)
{
    if (pcName != nullptr)
        m_kControls.Remove(pcName);
}

std::int32_t UIIDRegistry::GetTemplateID(const char* pcName) const
{
    if (pcName == nullptr || std::strcmp(pcName, "UID_INVALID") == 0)
        return INVALID_ID;
    // No prefix test is needed, since RegisterID puts only "TID" names into this table.
    return TemplateID(m_kTemplates.Find(pcName));
}

const char* UIIDRegistry::GetTemplateName(std::int32_t iID) const
{
    return NameOrNull(m_kTemplates.GetName(static_cast<std::uint32_t>(iID) & ~TEMPLATE_BIT));
}

void UIIDRegistry::UnregisterTemplateName(const char* pcName)
{
    if (pcName != nullptr)
        m_kTemplates.Remove(pcName);
}
