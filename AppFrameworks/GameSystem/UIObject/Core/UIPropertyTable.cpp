/*
 * Maps element and attribute names to property objects and passes values between their texts and
 * UI objects. Lookups by name join the two names into one key and ask the map; lookups by
 * UIPropertyKey go through m_kResolved, which is filled from the name lookup on first use. Adding,
 * removing or clearing properties empties that cache, since its answers may no longer hold.
 */
#include "UIPropertyTable.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "NiRefString.h"
#include "UIProperty.h"
#include "UIPropertyKey.h"

namespace
{
constexpr std::uint32_t kBuckets = 37;
constexpr std::size_t kKeyBuffer = 256;

// Builds element + attribute into the caller's buffer (or the long-key fallback) and answers the key text.
const char* BuildKey(char (&acBuffer)[kKeyBuffer], std::string& kLong, const char* pcAttribute, const char* pcElement)
{
    const std::size_t uiElement = std::strlen(pcElement);
    const std::size_t uiAttribute = std::strlen(pcAttribute);
    // Strictly less, to leave room for the terminator: 255 characters fit the 256-byte buffer, 256
    // go to the string. The result points into one of the two, so both must outlive its use.
    if (uiElement + uiAttribute < kKeyBuffer)
    {
        std::memcpy(acBuffer, pcElement, uiElement);
        std::memcpy(acBuffer + uiElement, pcAttribute, uiAttribute + 1);
        return acBuffer;
    }
    kLong.assign(pcElement).append(pcAttribute);
    return kLong.c_str();
}
} // namespace

// Keys are built in local buffers, so the map has to keep its own copies of them, which the second
// argument asks for.
UIPropertyTable::UIPropertyTable() : m_kProperties(kBuckets, true) {}

UIPropertyTable::~UIPropertyTable()
{
    // Clearing calls ReleaseItems on the stored properties, so they must still exist when the
    // table is destroyed.
    ClearProperties();
}

void UIPropertyTable::AddProperty(UIProperty* pkProperty)
{
    if (!pkProperty)
        return;
    pkProperty->FillItems();
    char acBuffer[kKeyBuffer];
    std::string kLong;
    const char* pcKey = BuildKey(acBuffer, kLong, pkProperty->GetAttributeName(), pkProperty->GetElementName());
    m_kProperties.SetAt(pcKey, pkProperty);
    // An upper bound only: RemoveProperty leaves it as it is, which at worst costs a lookup that
    // finds nothing.
    m_uiLongestKey = std::max(m_uiLongestKey, std::strlen(pcKey));
    m_kResolved.clear();
}

void UIPropertyTable::RemoveProperty(const char* pcAttribute, const char* pcElement)
{
    if (!pcAttribute || !pcElement)
        return;
    char acBuffer[kKeyBuffer];
    std::string kLong;
    const char* pcKey = BuildKey(acBuffer, kLong, pcAttribute, pcElement);
    UIProperty* pkProperty = nullptr;
    if (!m_kProperties.GetAt(pcKey, pkProperty))
        return;
    if (pkProperty)
        pkProperty->ReleaseItems();
    m_kProperties.RemoveAt(pcKey);
    m_kResolved.clear();
}

void UIPropertyTable::ClearProperties()
{
    for (auto kPos = m_kProperties.GetFirstPos(); kPos;)
    {
        const char* pcKey = nullptr;
        UIProperty* pkProperty = nullptr;
        m_kProperties.GetNext(kPos, pcKey, pkProperty);
        if (pkProperty)
            pkProperty->ReleaseItems();
    }
    // Emptied only after the walk, because the position in kPos belongs to the map's entries.
    m_kProperties.RemoveAll();
    m_uiLongestKey = 0;
    m_kResolved.clear();
}

UIProperty* UIPropertyTable::FindProperty(const char* pcAttribute, const char* pcElement) const
{
    // With "BaseInfoid" as the longest key, the bound is 10 and a pair of names totalling 11
    // characters is answered here.
    if (!pcAttribute || !pcElement || std::strlen(pcAttribute) + std::strlen(pcElement) > m_uiLongestKey)
        return nullptr;
    char acBuffer[kKeyBuffer];
    std::string kLong;
    UIProperty* pkProperty = nullptr;
    return m_kProperties.GetAt(BuildKey(acBuffer, kLong, pcAttribute, pcElement), pkProperty) ? pkProperty : nullptr;
}

UIProperty* UIPropertyTable::FindProperty(const UIPropertyKey& kKey) const
{
    const std::uint32_t uiIndex = kKey.GetIndex();
    // Key indexes are program-wide, so a table may first meet index 7: the vector grows to 8 and
    // slots 0 to 6 stay unresolved.
    if (uiIndex >= m_kResolved.size())
        m_kResolved.resize(uiIndex + 1);
    ResolvedKey& kResolved = m_kResolved[uiIndex];
    if (!kResolved.m_bResolved)
    {
        // A null answer is remembered too, which is why the flag is separate from the pointer. The
        // name lookup does not touch m_kResolved, so the reference stays valid across it.
        kResolved.m_pkProperty = FindProperty(kKey.GetAttributeName(), kKey.GetElementName());
        kResolved.m_bResolved = true;
    }
    return kResolved.m_pkProperty;
}

void UIPropertyTable::SetPropertyValue(UIObjectBase* pkObject, const char* pcAttribute, const char* pcElement,
                                       const char* pcValue)
{
    if (!pkObject)
        return;
    if (UIProperty* pkProperty = FindProperty(pcAttribute, pcElement))
        pkProperty->SetValue(pkObject, pcValue ? pcValue : "");
}

void UIPropertyTable::GetPropertyValue(NiRefString& kOut, UIObjectBase* pkObject, const char* pcAttribute,
                                       const char* pcElement) const
{
    // Cleared first, so no earlier text is left in kOut when the object is null or the key is
    // absent.
    kOut = NiRefString();
    if (!pkObject)
        return;
    if (UIProperty* pkProperty = FindProperty(pcAttribute, pcElement))
        pkProperty->GetValue(kOut, pkObject);
}

void UIPropertyTable::GetPropertyValue(NiRefString& kOut, UIObjectBase* pkObject, const UIPropertyKey& kKey) const
{
    kOut = NiRefString();
    if (!pkObject)
        return;
    if (UIProperty* pkProperty = FindProperty(kKey))
        pkProperty->GetValue(kOut, pkObject);
}
