// UIProperty and UIListProperty: the property objects of layout files. A property object binds one attribute of
// one info element of a UI class to that class's setter and getter: reading a layout turns the attribute's value
// text into a call on the object, writing turns the object's state back into a value text (UIValueText.h holds
// the text forms).
//
// Every property class has exactly one static instance that lives for the whole program; class descriptors
// (UIClassDescriptor.h) hold pointers to it, and several descriptors may share one. A list property owns an item
// list: the name/value table of an enumeration, or the scratch entries of a list-valued getter; the list is
// shared by every descriptor holding the property. Texts that cannot be interpreted are never errors: the
// property applies what it could read, or nothing. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "UIValueText.h"

class UIObjectBase;

class UIProperty
{
public:
    UIProperty(const char* pcAttribute, std::int32_t iType, const char* pcElement);
    virtual ~UIProperty();

    UIProperty(const UIProperty&) = delete;
    UIProperty& operator=(const UIProperty&) = delete;

    // The value text of the object's state (used when writing); the base gives the empty text.
    virtual void GetValue(NiRefString& kOut, UIObjectBase* pkObject);
    // Applies the text to the object; the base does nothing.
    virtual void SetValue(UIObjectBase* pkObject, const char* pcText);
    // Fills an enumeration's item list; run each time a descriptor adds the property. The base does nothing.
    virtual void FillItems();
    // Frees the item list; the base has none.
    virtual void ReleaseItems();

    const char* GetAttributeName() const { return m_pcAttribute; }
    const char* GetElementName() const { return m_pcElement; }
    // Informational: nothing branches on it.
    std::int32_t GetType() const { return m_iType; }

private:
    const char* m_pcAttribute;
    const char* m_pcElement;
    std::int32_t m_iType;
};

class UIListProperty : public UIProperty
{
public:
    struct Item
    {
        char* m_pcItem;
        double m_dValue;
    };

    UIListProperty(const char* pcAttribute, std::int32_t iType, const char* pcElement);
    ~UIListProperty() override;

    // Empties the list (freeing every name) and deletes it.
    void ReleaseItems() override;

    // Appends an item with a copy of the name; the list is made on first use.
    void AddItem(const char* pcName, double dValue);
    // The value of the first item whose name equals the text exactly (case-sensitive).
    bool FindValue(const char* pcName, double& dValue) const;
    // The name of the first item with an equal value.
    bool FindName(double dValue, const char*& pcName) const;
    std::uint32_t GetItemCount() const;
    // False past the end or at an emptied slot.
    bool GetItemAt(std::uint32_t uiIndex, const char*& pcName, double& dValue) const;
    // Frees every item; the list stays.
    void ClearItems();
    // Empties the slot of the first item of that name; the count shrinks only when it was the last slot.
    void RemoveItem(const char* pcName);

protected:
    // The items of the shared enumerations, in their fixed order.
    void AddHorizontalAlignItems();
    void AddVerticalAlignItems();
    void AddTextStyleItems();

private:
    std::vector<Item>* m_pkItems = nullptr;
};

// An enumeration (type 12) whose value is one integer of the object: the text selects an item by exact name and
// the setter receives its value; the getter's value is written as its item's name, or the empty text.
class UIEnumProperty : public UIListProperty
{
public:
    UIEnumProperty(const char* pcAttribute, const char* pcElement);

    void GetValue(NiRefString& kOut, UIObjectBase* pkObject) override;
    void SetValue(UIObjectBase* pkObject, const char* pcText) override;
    // Empties the list and adds the items again (AddItems).
    void FillItems() override;

protected:
    virtual void AddItems() = 0;
    // False when the object is not of the property's class.
    virtual bool GetInt(UIObjectBase* pkObject, std::int32_t& iValue) = 0;
    virtual void SetInt(UIObjectBase* pkObject, std::int32_t iValue) = 0;
};
