/*
 * Reads and writes tab strips, tab panes and the pages inside the panes. Each reader clears its
 * output, fills a new object from the nested elements and gives it out only at the end, so a
 * caller gets a complete object or null. Nested "class" elements are built through the base class,
 * then sorted by their runtime type into images, captions, pages or plain children. A page that
 * cannot be built therefore fails the pane holding it. The writers put the parts out under the
 * element names the readers look for.
 */
#include "UITabDescriptor.h"

#include <cstring>
#include <tinyxml.h>

#include "UICheckButton.h"
#include "UIDescriptorFamilies.h"
#include "UIFrameImage.h"
#include "UILayoutElement.h"
#include "UIStateImage.h"
#include "UIStaticText.h"
#include "UITabControl.h"
#include "UITabPane.h"

namespace
{
// The comparison is exact, letter case included: "baseinfo" does not match "BaseInfo".
bool IsTabName(const char* pcName, const char* pcWanted)
{
    return std::strcmp(pcName, pcWanted) == 0;
}

class UITabGapProperty : public UIProperty
{
public:
    UITabGapProperty() : UIProperty("itemgap", eUIPROP_INT, "TabCtrlInfo") {}
    void GetValue(NiRefString& kOut, UIObjectBase* pkObject) override
    {
        const UITabControl* pkControl = NiCastTo<UITabControl>(pkObject);
        // An object of another class gives empty text, which differs from a gap of zero.
        kOut = pkControl ? IntToText(pkControl->GetItemGap()) : NiRefString("");
    }
    void SetValue(UIObjectBase* pkObject, const char* pcText) override
    {
        if (UITabControl* pkControl = NiCastTo<UITabControl>(pkObject))
            pkControl->SetItemGap(ParseInt(pcText));
    }
};

// The caption colour of one tab state (0 normal, 1 pushed); empty text while the control has none for it.
class UITabColorProperty : public UIProperty
{
public:
    UITabColorProperty(const char* pcAttribute, std::uint32_t uiState)
        : UIProperty(pcAttribute, eUIPROP_COLOR, "TabCtrlInfo"), m_uiState(uiState)
    {
    }
    void GetValue(NiRefString& kOut, UIObjectBase* pkObject) override
    {
        const UITabControl* pkControl = NiCastTo<UITabControl>(pkObject);
        // HasTabColor is asked first so that a colour never set stays distinct from one set to
        // black.
        kOut = pkControl && pkControl->HasTabColor(m_uiState) ? ColorToText(pkControl->GetTabColor(m_uiState))
                                                              : NiRefString("");
    }
    void SetValue(UIObjectBase* pkObject, const char* pcText) override
    {
        UITabControl* pkControl = NiCastTo<UITabControl>(pkObject);
        if (!pkControl)
            return;
        // All four components start at zero, so a defined colour reaches the control whatever
        // ParseColor fills in.
        NiColorA kColor(0.0f, 0.0f, 0.0f, 0.0f);
        ParseColor(pcText, kColor);
        pkControl->SetTabColor(m_uiState, kColor);
    }

private:
    // Fixed at construction: one class serves both attributes, each through its own instance with
    // its own state index.
    std::uint32_t m_uiState;
};

// The id of the page shown (0 when none is).
class UITabShowItemProperty : public UIProperty
{
public:
    // The pane's reader has no branch for "TabCtrlInfo" and its writer creates no such element, so
    // the page shown is not carried by a layout; a pane that was read starts from ShowPage(0).
    UITabShowItemProperty() : UIProperty("showitem", eUIPROP_UINT, "TabCtrlInfo") {}
    void GetValue(NiRefString& kOut, UIObjectBase* pkObject) override
    {
        const UITabPane* pkPane = NiCastTo<UITabPane>(pkObject);
        const UIObjectBase* pkPage = pkPane ? pkPane->GetCurrentPage() : nullptr;
        // The signed id is written as unsigned: -1 becomes "4294967295", and the cast in SetValue
        // turns that value back into -1.
        kOut = pkPane ? UIntToText(pkPage ? static_cast<std::uint32_t>(pkPage->GetID()) : 0u) : NiRefString("");
    }
    void SetValue(UIObjectBase* pkObject, const char* pcText) override
    {
        if (UITabPane* pkPane = NiCastTo<UITabPane>(pkObject))
            pkPane->ShowPage(static_cast<std::int32_t>(ParseUInt(pcText)));
    }
};

// The descriptors register the addresses of these objects, so they have to outlive the
// descriptors. They hold no data of a particular control; the object is passed to each call.
UITabGapProperty s_kTabGap;
UITabColorProperty s_kTabNormal("normalColor", 0);
UITabColorProperty s_kTabPushed("pushedColor", 1);
UIDataLinkProperty<UITabControl, UITabControlDataLink, false> s_kTabDataLink;
UIDataLinkProperty<UITabPane, UITabPaneDataLink, false> s_kPaneDataLink;
UITabShowItemProperty s_kPaneShowItem;

// Makes an object with no layout element behind it: apart from id and name it has what its
// constructor gives it. No tabs, pages or images are added.
template <class T> void NewNamed(NiRefPtr<UIObjectBase>& spOut, const char* pcName, std::int32_t iID)
{
    spOut = new T;
    spOut->SetID(iID);
    spOut->SetName(pcName);
}
} // namespace

UITabControlDescriptor::UITabControlDescriptor() : UIClassDescriptor("UITabControl")
{
    RegisterProperties();
}

void UITabControlDescriptor::RegisterProperties()
{
    UIClassDescriptor::RegisterProperties();
    AddProperty(&s_kTabGap);
    AddProperty(&s_kTabNormal);
    AddProperty(&s_kTabPushed);
    AddProperty(&s_kTabDataLink);
}

// Captions become tabs in file order, so the order of the "class" elements is the order of the
// tabs. A null element skips the loop and gives a control without tabs.
void UITabControlDescriptor::CreateObject(NiRefPtr<UIObjectBase>& spOut, const TiXmlElement* pkElement)
{
    spOut = nullptr;
    NiRefPtr<UITabControl> spControl = new UITabControl;
    try
    {
        for (const TiXmlElement* pkChild = pkElement ? pkElement->FirstChildElement() : nullptr; pkChild;
             pkChild = pkChild->NextSiblingElement())
        {
            const char* pcName = pkChild->Value();
            if (IsTabName(pcName, "class"))
            {
                NiRefPtr<UIObjectBase> spChild;
                ReadChildOrThrow(spChild, pkChild);
                // A nested object that is neither a state image nor a static text is built, then
                // dropped when spChild goes out of scope. It still has to be buildable, or the
                // control fails.
                if (UIStateImage* pkImage = NiCastTo<UIStateImage>(spChild.Get()))
                    spControl->SetTabImage(pkImage);
                else if (UIStaticText* pkCaption = NiCastTo<UIStaticText>(spChild.Get()))
                    spControl->AddTab(pkCaption);
            }
            else if (IsTabName(pcName, "TabCtrlInfo"))
            {
                ReadInfoElement(pkChild, spControl);
            }
            else
            {
                // Every other element goes to the base reader. The base info, tooltip, command
                // links and data links that WriteObject puts out have no branch of their own here,
                // so they depend on this call.
                ReadBaseElement(pkChild, spControl);
            }
        }
    }
    catch (int)
    {
        return;
    }
    // Has to follow the loop, as the captions that make up the tabs are added there. It also runs
    // when none was found.
    spControl->SelectTab(0);
    spOut = spControl.Get();
}

void UITabControlDescriptor::CreateNamedObject(NiRefPtr<UIObjectBase>& spOut, const char* pcName, std::int32_t iID)
{
    NewNamed<UITabControl>(spOut, pcName, iID);
}

void UITabControlDescriptor::WriteObject(UIObjectBase* pkObject, UILayoutElement* pkParent, const char* pcElementName)
{
    UITabControl* pkControl = NiCastTo<UITabControl>(pkObject);
    if (!pkControl || !pkParent)
        return;
    UILayoutElement* pkElement = NewObjectElement(pkParent, pcElementName);
    WriteBaseInfo(pkElement, pkControl);
    // Each pair has to match the attribute and element name of a property registered above; a new
    // "TabCtrlInfo" property needs an entry here to be saved.
    static const UIPropertyKey s_akKeys[] = {
        {"itemgap", "TabCtrlInfo"}, {"normalColor", "TabCtrlInfo"}, {"pushedColor", "TabCtrlInfo"}};
    UILayoutElement* pkInfo = pkParent->NewElement("TabCtrlInfo");
    WriteInfoAttributes(pkInfo, pkControl, s_akKeys);
    pkElement->LinkEndChild(pkInfo);
    WriteTooltipInfo(pkElement, pkControl);
    WriteCommandLinks(pkElement, pkControl);
    // The image goes before the captions, so reading the element back calls SetTabImage ahead of
    // the first AddTab.
    if (pkControl->GetTabImage())
        WriteChildObject(pkElement, pkControl->GetTabImage());
    // The child count only bounds the index; an index for which the control has no caption gives
    // null and is skipped. Captions go out by rising index, which keeps the tab order on the next
    // read.
    for (std::uint32_t i = 0; i < pkControl->GetChildCount(); ++i)
    {
        if (UIStaticText* pkCaption = pkControl->GetTabCaption(i))
            WriteChildObject(pkElement, pkCaption);
    }
    WriteDataLinks(pkElement, pkControl);
    pkParent->LinkEndChild(pkElement);
}

UITabPaneDescriptor::UITabPaneDescriptor() : UIClassDescriptor("UITabPane")
{
    RegisterProperties();
}

void UITabPaneDescriptor::RegisterProperties()
{
    UIClassDescriptor::RegisterProperties();
    AddProperty(&s_kPaneDataLink);
    AddProperty(&s_kPaneShowItem);
}

// Unlike the tab control, a pane takes just the three element names tested below; other elements
// are passed over without failing it.
void UITabPaneDescriptor::CreateObject(NiRefPtr<UIObjectBase>& spOut, const TiXmlElement* pkElement)
{
    spOut = nullptr;
    NiRefPtr<UITabPane> spPane = new UITabPane;
    try
    {
        for (const TiXmlElement* pkChild = pkElement ? pkElement->FirstChildElement() : nullptr; pkChild;
             pkChild = pkChild->NextSiblingElement())
        {
            const char* pcName = pkChild->Value();
            if (IsTabName(pcName, "BaseInfo"))
            {
                ReadBaseInfo(pkChild, spPane);
            }
            else if (IsTabName(pcName, "class"))
            {
                NiRefPtr<UIObjectBase> spChild;
                ReadChildOrThrow(spChild, pkChild);
                // A frame image is the background and a page object is added as a page; an object
                // of another class is dropped.
                if (NiCastTo<UIFrameImage>(spChild.Get()))
                    spPane->SetBackImage(spChild);
                else if (NiCastTo<UITabPanePage>(spChild.Get()))
                    spPane->AddPage(spChild);
            }
            else if (IsTabName(pcName, "DataLinkInfo"))
            {
                ReadDataLink(pkChild, spPane);
            }
        }
    }
    catch (int)
    {
        return;
    }
    // Runs after the loop, when the pages have been added. Zero is also the value "showitem"
    // reports while no page is shown.
    spPane->ShowPage(0);
    spOut = spPane.Get();
}

void UITabPaneDescriptor::CreateNamedObject(NiRefPtr<UIObjectBase>& spOut, const char* pcName, std::int32_t iID)
{
    NewNamed<UITabPane>(spOut, pcName, iID);
}

void UITabPaneDescriptor::WriteObject(UIObjectBase* pkObject, UILayoutElement* pkParent, const char* pcElementName)
{
    UITabPane* pkPane = NiCastTo<UITabPane>(pkObject);
    if (!pkPane || !pkParent)
        return;
    UILayoutElement* pkElement = NewObjectElement(pkParent, pcElementName);
    WriteBaseInfo(pkElement, pkPane);
    if (pkPane->GetBackImage())
        WriteChildObject(pkElement, pkPane->GetBackImage());
    // Children are written in index order, after the background, so the pages are added in the
    // same order when read back.
    for (std::uint32_t i = 0; i < pkPane->GetChildCount(); ++i)
        WriteChildObject(pkElement, pkPane->GetChildAt(i));
    WriteDataLinks(pkElement, pkPane);
    pkParent->LinkEndChild(pkElement);
}

UITabPanePageDescriptor::UITabPanePageDescriptor() : UIClassDescriptor("UITabPanePage")
{
    RegisterProperties();
}

void UITabPanePageDescriptor::CreateObject(NiRefPtr<UIObjectBase>& spOut, const TiXmlElement* pkElement)
{
    spOut = nullptr;
    NiRefPtr<UITabPanePage> spPage = new UITabPanePage;
    try
    {
        for (const TiXmlElement* pkChild = pkElement ? pkElement->FirstChildElement() : nullptr; pkChild;
             pkChild = pkChild->NextSiblingElement())
        {
            const char* pcName = pkChild->Value();
            if (IsTabName(pcName, "BaseInfo"))
            {
                ReadBaseInfo(pkChild, spPage);
            }
            else if (IsTabName(pcName, "class"))
            {
                NiRefPtr<UIObjectBase> spChild;
                ReadChildOrThrow(spChild, pkChild);
                // A page takes nested objects of any class, in file order. One of them may be
                // another pane, whose reader then runs inside this one.
                spPage->AddChildNode(spChild);
            }
            else if (IsTabName(pcName, "DataLinkInfo"))
            {
                ReadDataLink(pkChild, spPage);
            }
        }
    }
    catch (int)
    {
        // Null goes back to the caller, and the children added so far are let go together with the
        // page.
        return;
    }
    spOut = spPage.Get();
}

void UITabPanePageDescriptor::CreateNamedObject(NiRefPtr<UIObjectBase>& spOut, const char* pcName, std::int32_t iID)
{
    NewNamed<UITabPanePage>(spOut, pcName, iID);
}

void UITabPanePageDescriptor::WriteObject(UIObjectBase* pkObject, UILayoutElement* pkParent, const char* pcElementName)
{
    UITabPanePage* pkPage = NiCastTo<UITabPanePage>(pkObject);
    if (!pkPage || !pkParent)
        return;
    UILayoutElement* pkElement = NewObjectElement(pkParent, pcElementName);
    WriteBaseInfo(pkElement, pkPage);
    for (std::uint32_t i = 0; i < pkPage->GetChildCount(); ++i)
        WriteChildObject(pkElement, pkPage->GetChildAt(i));
    WriteDataLinks(pkElement, pkPage);
    // Linked last, once the element is complete; the early return above leaves the parent
    // untouched.
    pkParent->LinkEndChild(pkElement);
}
