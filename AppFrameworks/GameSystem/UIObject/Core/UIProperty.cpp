/*
 * Gives layout properties their empty defaults and implements the name/value list behind
 * enumerations. Reading a layout takes a text through FindValue to SetInt as a whole number;
 * writing takes the number from GetInt back through FindName. The list sits behind a pointer that
 * is null until the first AddItem and again after ReleaseItems, so the list methods check it
 * before use. Item names are heap copies, freed by hand.
 */
#include "UIProperty.h"

#include <cmath>
#include <cstring>

namespace
{
char* CopyName(const char* pcName)
{
    // A null name is stored as the empty text, so a null m_pcItem has one meaning: a slot emptied
    // by RemoveItem.
    const char* pcText = pcName ? pcName : "";
    const std::size_t uiLength = std::strlen(pcText) + 1;
    char* pcCopy = new char[uiLength];
    std::memcpy(pcCopy, pcText, uiLength);
    return pcCopy;
}
} // namespace

// Both names are kept as pointers, so their text must outlive the property. Null becomes the empty
// text, which lets UIPropertyTable measure the names without a check.
UIProperty::UIProperty(const char* pcAttribute, std::int32_t iType, const char* pcElement)
    : m_pcAttribute(pcAttribute ? pcAttribute : ""), m_pcElement(pcElement ? pcElement : ""), m_iType(iType)
{
}

UIProperty::~UIProperty() = default;

void UIProperty::GetValue(NiRefString& kOut, UIObjectBase*)
{
    kOut = "";
}

void UIProperty::SetValue(UIObjectBase*, const char*) {}

void UIProperty::FillItems() {}

void UIProperty::ReleaseItems() {}

UIListProperty::UIListProperty(const char* pcAttribute, std::int32_t iType, const char* pcElement)
    : UIProperty(pcAttribute, iType, pcElement)
{
}

UIListProperty::~UIListProperty()
{
    UIListProperty::ReleaseItems();
}

void UIListProperty::ReleaseItems()
{
    if (!m_pkItems)
        return;
    // An Item has no destructor, so the names must be freed before the vector goes. With the
    // pointer reset, a second release does nothing and a later AddItem starts a new list.
    ClearItems();
    delete m_pkItems;
    m_pkItems = nullptr;
}

void UIListProperty::AddItem(const char* pcName, double dValue)
{
    if (!m_pkItems)
        m_pkItems = new std::vector<Item>;
    m_pkItems->push_back(Item{CopyName(pcName), dValue});
}

bool UIListProperty::FindValue(const char* pcName, double& dValue) const
{
    if (!m_pkItems || !pcName)
        return false;
    for (const Item& kItem : *m_pkItems)
    {
        if (kItem.m_pcItem && std::strcmp(kItem.m_pcItem, pcName) == 0)
        {
            dValue = kItem.m_dValue;
            return true;
        }
    }
    return false;
}

bool UIListProperty::FindName(double dValue, const char*& pcName) const
{
    if (!m_pkItems)
        return false;
    for (const Item& kItem : *m_pkItems)
    {
        if (kItem.m_pcItem && kItem.m_dValue == dValue)
        {
            pcName = kItem.m_pcItem;
            return true;
        }
    }
    return false;
}

std::uint32_t UIListProperty::GetItemCount() const
{
    return m_pkItems ? static_cast<std::uint32_t>(m_pkItems->size()) : 0u;
}

bool UIListProperty::GetItemAt(std::uint32_t uiIndex, const char*& pcName, double& dValue) const
{
    if (!m_pkItems || uiIndex >= m_pkItems->size() || !(*m_pkItems)[uiIndex].m_pcItem)
        return false;
    pcName = (*m_pkItems)[uiIndex].m_pcItem;
    dValue = (*m_pkItems)[uiIndex].m_dValue;
    return true;
}

void UIListProperty::ClearItems()
{
    if (!m_pkItems)
        return;
    for (Item& kItem : *m_pkItems)
        delete[] kItem.m_pcItem;
    m_pkItems->clear();
}

void UIListProperty::RemoveItem(const char* pcName)
{
    if (!m_pkItems || !pcName)
        return;
    for (std::size_t i = 0; i < m_pkItems->size(); ++i)
    {
        Item& kItem = (*m_pkItems)[i];
        if (kItem.m_pcItem && std::strcmp(kItem.m_pcItem, pcName) == 0)
        {
            delete[] kItem.m_pcItem;
            kItem.m_pcItem = nullptr;
            // Later items keep their indexes. Removing B from A, B, C leaves a count of 3 with
            // slot 1 empty; removing C then pops only slot 2, for a count of 2.
            if (i + 1 == m_pkItems->size())
                m_pkItems->pop_back();
            return;
        }
    }
}

void UIListProperty::AddHorizontalAlignItems()
{
    AddItem("NOALIGN", 0);
    AddItem("LEFT", 1);
    AddItem("CENTER", 5);
    AddItem("RIGHT", 3);
}

void UIListProperty::AddVerticalAlignItems()
{
    AddItem("NOALIGN", 0);
    AddItem("TOP", 2);
    AddItem("CENTER", 5);
    AddItem("BOTTOM", 4);
}

void UIListProperty::AddTextStyleItems()
{
    AddItem("normal", 0);
    AddItem("bold", 1);
    AddItem("underline", 2);
    AddItem("outline", 3);
}

UIEnumProperty::UIEnumProperty(const char* pcAttribute, const char* pcElement)
    : UIListProperty(pcAttribute, eUIPROP_ENUM, pcElement)
{
}

void UIEnumProperty::GetValue(NiRefString& kOut, UIObjectBase* pkObject)
{
    kOut = "";
    std::int32_t iValue = 0;
    const char* pcName = nullptr;
    if (GetInt(pkObject, iValue) && FindName(static_cast<double>(iValue), pcName))
        kOut = pcName;
}

void UIEnumProperty::SetValue(UIObjectBase* pkObject, const char* pcText)
{
    double dValue = 0.0;
    if (!FindValue(pcText, dValue))
        return;
    // Item values are small whole numbers; the truncation keeps any other within the int range.
    const double dTruncated = std::trunc(dValue);
    // Converting a double outside the int range is undefined. Written as a negated range test, it
    // also turns away NaN, for which both comparisons are false; 2147483647.5 truncates to
    // 2147483647 and passes.
    if (!(dTruncated >= -2147483648.0 && dTruncated <= 2147483647.0))
        return;
    SetInt(pkObject, static_cast<std::int32_t>(dTruncated));
}

void UIEnumProperty::FillItems()
{
    // Several tables may add the same property and each runs this, so without the clearing the
    // items would pile up.
    ClearItems();
    AddItems();
}
