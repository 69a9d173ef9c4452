/*
 * Reads list controls and their rows from layout elements, creates them by name and writes them
 * back. Each CreateObject walks the child elements in file order, passes each to the reader for
 * its name, and fills spOut only at the end, so a failed read yields null. List settings go
 * through property objects registered with the descriptor. The chat flag decides which data link
 * class is made, so it has to be set before the link; WriteObject keeps that order by writing
 * "ListControlInfo" ahead of the links.
 */
#include "UIListControlDescriptor.h"

#include <cstring>
#include <tinyxml.h>

#include "UIDescriptorFamilies.h"
#include "UILayoutElement.h"
#include "UIListControl.h"
#include "UIListItem.h"

namespace
{
// The match is exact and case-sensitive, and both texts must be non-null.
bool IsListElement(const char* pcName, const char* pcWanted)
{
    return std::strcmp(pcName, pcWanted) == 0;
}

class UIListChatProperty : public UIProperty
{
public:
    // The property itself is a boolean, whereas the file says type="chatting"; CreateObject and
    // WriteObject translate between the two forms.
    UIListChatProperty() : UIProperty("type", eUIPROP_BOOL, "ListControlInfo") {}
    void GetValue(NiRefString& kOut, UIObjectBase* pkObject) override
    {
        // An object that is not a list control gives an empty text rather than a false value.
        const UIListControl* pkList = NiCastTo<UIListControl>(pkObject);
        kOut = pkList ? BoolToText(pkList->IsChatting()) : NiRefString("");
    }
    void SetValue(UIObjectBase* pkObject, const char* pcText) override
    {
        if (UIListControl* pkList = NiCastTo<UIListControl>(pkObject))
            pkList->SetChatting(ParseBool(pcText));
    }
};

// The chat link or the plain list link, by the chat flag when the link is set.
class UIListDataLinkProperty : public UIProperty
{
public:
    UIListDataLinkProperty() : UIProperty("DataLinkInfo", eUIPROP_DATALINK, "DataLinkInfo") {}
    void GetValue(NiRefString& kOut, UIObjectBase* pkObject) override { UIDataLinkText(kOut, pkObject); }
    void SetValue(UIObjectBase* pkObject, const char* pcText) override
    {
        UIListControl* pkList = NiCastTo<UIListControl>(pkObject);
        if (!pkList)
            return;
        // The class is picked once, here; setting the chat flag afterwards through
        // UIListChatProperty does not pass this choice again.
        UIDataLink* pkLink = pkList->IsChatting() ? new UIListControlChatDataLink : new UIListControlDataLink;
        UIAttachDataLink(pkList, pkLink, pcText, false);
    }
};

// RegisterProperties hands out the addresses of these objects, so they must not become locals of
// that function.
UIRowNumberProperty<UIListControl> s_kListRows(false);
UIRowNumberProperty<UIListControl> s_kListGap(true);
UISelectionImageProperty<UIListControl> s_kListSelection;
UIListChatProperty s_kListChat;
UIListDataLinkProperty s_kListDataLink;
const UIPropertyKey s_kListHighlightKey("HighLightImgInfo", "HighLightImgInfo");
} // namespace

UIListControlDescriptor::UIListControlDescriptor() : UIClassDescriptor("UIListControl")
{
    // A virtual call made in a constructor runs this class's version, not that of a class derived
    // from it.
    RegisterProperties();
}

void UIListControlDescriptor::RegisterProperties()
{
    UIClassDescriptor::RegisterProperties();
    AddProperty(&s_kListRows);
    AddProperty(&s_kListGap);
    AddProperty(&s_kListSelection);
    // The flag is registered ahead of the link, the order in which the link property needs them.
    AddProperty(&s_kListChat);
    AddProperty(&s_kListDataLink);
}

void UIListControlDescriptor::CreateObject(NiRefPtr<UIObjectBase>& spOut, const TiXmlElement* pkElement)
{
    // Cleared first, so that the early return after a failure leaves the caller with null and not
    // with an older object.
    spOut = nullptr;
    NiRefPtr<UIListControl> spList = new UIListControl;
    try
    {
        // A null element makes no pass, and the result is a list with its default settings.
        for (const TiXmlElement* pkChild = pkElement ? pkElement->FirstChildElement() : nullptr; pkChild;
             pkChild = pkChild->NextSiblingElement())
        {
            const char* pcName = pkChild->Value();
            if (IsListElement(pcName, "BaseInfo"))
            {
                ReadBaseInfo(pkChild, spList);
            }
            else if (IsListElement(pcName, "ListControlInfo"))
            {
                for (const TiXmlAttribute* pkAttribute = pkChild->FirstAttribute(); pkAttribute;
                     pkAttribute = pkAttribute->Next())
                {
                    // Every attribute but "type" is passed on under its own name. For maxitem="5"
                    // type="chatting" the calls set "maxitem" to "5" and "type" to "TRUE"; any
                    // other type value is skipped and the flag stays as it was.
                    if (!IsListElement(pkAttribute->Name(), "type"))
                        SetPropertyValue(spList, pkAttribute->Name(), "ListControlInfo", pkAttribute->Value());
                    else if (IsListElement(pkAttribute->Value(), "chatting"))
                        SetPropertyValue(spList, "type", "ListControlInfo", "TRUE");
                }
            }
            else if (IsListElement(pcName, "HighLightImgInfo"))
            {
                UIReadImageElement(*this, pkChild, spList, true);
            }
            else if (IsListElement(pcName, "class"))
            {
                NiRefPtr<UIObjectBase> spChild;
                ReadChildOrThrow(spChild, pkChild);
                // A row among the children becomes the template that the list keeps for its rows;
                // every other widget is an ordinary child node.
                if (UIListItem* pkRow = NiCastTo<UIListItem>(spChild.Get()))
                    spList->SetRowTemplate(pkRow);
                else
                    spList->AddChildNode(spChild);
            }
            else if (IsListElement(pcName, "DataLinkInfo"))
            {
                ReadDataLink(pkChild, spList);
            }
            else if (IsListElement(pcName, "CommandLinkInfo"))
            {
                ReadCommandLinks(pkChild, spList);
            }
        }
    }
    catch (int)
    {
        // One int thrown while reading drops the whole list: spOut is still null, and spList lets
        // go of the half-read object. Exceptions of other types pass on to the caller.
        return;
    }
    // The rows are built once, with the gap and count the whole element gave.
    spList->BuildRows();
    // The link is notified after BuildRows, so it finds the rows in place; a list without a link
    // skips this.
    if (UIDataLink* pkLink = spList->GetDataLink())
        pkLink->OnNotify(0, 0, nullptr);
    spOut = spList.Get();
}

void UIListControlDescriptor::CreateNamedObject(NiRefPtr<UIObjectBase>& spOut, const char* pcName, std::int32_t iID)
{
    // Unlike CreateObject, this builds no rows: the new list has neither a template nor settings
    // from a file yet.
    spOut = new UIListControl;
    spOut->SetID(iID);
    spOut->SetName(pcName);
}

void UIListControlDescriptor::WriteObject(UIObjectBase* pkObject, UILayoutElement* pkParent, const char* pcElementName)
{
    UIListControl* pkList = NiCastTo<UIListControl>(pkObject);
    // An object of another class or a null parent leaves the tree untouched.
    if (!pkList || !pkParent)
        return;
    UILayoutElement* pkElement = NewObjectElement(pkParent, pcElementName);
    WriteBaseInfo(pkElement, pkList);
    // NewElement uses the parent only to reach the document; the element has no place in the tree
    // until it is linked below.
    UILayoutElement* pkInfo = pkParent->NewElement("ListControlInfo");
    // The number texts are temporaries, which is fine because SetAttribute copies them into the
    // arena.
    pkInfo->SetAttribute("maxitem", IntToText(pkList->GetRowCount()).GetText());
    pkInfo->SetAttribute("itemgap", IntToText(pkList->GetItemGap()).GetText());
    // Written only for a chat list, since the reader takes a missing type as no change to the
    // flag.
    if (pkList->IsChatting())
        pkInfo->SetAttribute("type", "chatting");
    pkElement->LinkEndChild(pkInfo);
    UIWriteImageElement(*this, pkElement, pkList, s_kListHighlightKey);
    WriteDataLinks(pkElement, pkList);
    WriteCommandLinks(pkElement, pkList);
    // The template is held apart from the child nodes, so the loop over the children is not relied
    // on to write it.
    if (pkList->GetRowTemplate())
        WriteChildObject(pkElement, pkList->GetRowTemplate());
    for (std::uint32_t i = 0; i < pkList->GetChildCount(); ++i)
        WriteChildObject(pkElement, pkList->GetChildAt(i));
    // Linked once it is filled, the element becomes the last child of the parent, behind the
    // siblings written earlier.
    pkParent->LinkEndChild(pkElement);
}

UIListItemDescriptor::UIListItemDescriptor() : UIClassDescriptor("UIListItem")
{
    RegisterProperties();
}

void UIListItemDescriptor::CreateObject(NiRefPtr<UIObjectBase>& spOut, const TiXmlElement* pkElement)
{
    spOut = nullptr;
    NiRefPtr<UIListItem> spRow = new UIListItem;
    try
    {
        for (const TiXmlElement* pkChild = pkElement ? pkElement->FirstChildElement() : nullptr; pkChild;
             pkChild = pkChild->NextSiblingElement())
        {
            const char* pcName = pkChild->Value();
            if (IsListElement(pcName, "BaseInfo"))
            {
                ReadBaseInfo(pkChild, spRow);
            }
            else if (IsListElement(pcName, "class"))
            {
                NiRefPtr<UIObjectBase> spChild;
                ReadChildOrThrow(spChild, pkChild);
                spRow->AddChildNode(spChild);
            }
            else if (IsListElement(pcName, "SubItem"))
            {
                // Only "class" elements count as columns, added in file order; a second "SubItem"
                // adds its columns after those of the first.
                for (const TiXmlElement* pkColumn = pkChild->FirstChildElement("class"); pkColumn;
                     pkColumn = pkColumn->NextSiblingElement("class"))
                {
                    NiRefPtr<UIObjectBase> spColumn;
                    ReadChildOrThrow(spColumn, pkColumn);
                    spRow->AddColumn(spColumn);
                }
            }
        }
    }
    catch (int)
    {
        // A child or column that fails to read drops the whole row, so no row comes out with its
        // later columns shifted.
        return;
    }
    spOut = spRow.Get();
}

void UIListItemDescriptor::CreateNamedObject(NiRefPtr<UIObjectBase>& spOut, const char* pcName, std::int32_t iID)
{
    spOut = new UIListItem;
    spOut->SetID(iID);
    spOut->SetName(pcName);
}

void UIListItemDescriptor::WriteObject(UIObjectBase* pkObject, UILayoutElement* pkParent, const char* pcElementName)
{
    UIListItem* pkRow = NiCastTo<UIListItem>(pkObject);
    if (!pkRow || !pkParent)
        return;
    UILayoutElement* pkElement = NewObjectElement(pkParent, pcElementName);
    WriteBaseInfo(pkElement, pkRow);
    for (std::uint32_t i = 0; i < pkRow->GetChildCount(); ++i)
        WriteChildObject(pkElement, pkRow->GetChildAt(i));
    // A row without columns gets no "SubItem" element; the reader then adds no columns, so the row
    // reads back the same way.
    if (pkRow->GetColumnCount() > 0)
    {
        UILayoutElement* pkColumns = pkParent->NewElement("SubItem");
        for (std::uint32_t i = 0; i < pkRow->GetColumnCount(); ++i)
            WriteChildObject(pkColumns, pkRow->GetColumn(i));
        pkElement->LinkEndChild(pkColumns);
    }
    pkParent->LinkEndChild(pkElement);
}
