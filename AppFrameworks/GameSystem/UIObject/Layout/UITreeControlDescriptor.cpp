/*
 * Turns a layout element into a tree control and back again. Reading walks the child elements in
 * file order and hands each to the reader that fits its name; an int thrown on the way abandons
 * the whole tree. Writing puts out matching sections, so a section added to one direction has to
 * be added to the other. The static property objects cover the tree's own attributes and are
 * registered when the descriptor is constructed.
 */
#include "UITreeControlDescriptor.h"

#include <cstring>
#include <tinyxml.h>

#include "UIDescriptorFamilies.h"
#include "UILayoutElement.h"
#include "UIListControl.h"
#include "UIListItem.h"
#include "UIStateImage.h"
#include "UIStaticText.h"
#include "UITreeControl.h"

namespace
{
// AddProperty is given the addresses of these objects; static storage keeps them valid until the
// program exits.
UIRowNumberProperty<UITreeControl> s_kTreeRows(false);
UIRowNumberProperty<UITreeControl> s_kTreeGap(true);
UISelectionImageProperty<UITreeControl> s_kTreeHighlight;
UIDataLinkProperty<UITreeControl, UITreeControlDataLink, false> s_kTreeDataLink;
const UIPropertyKey s_kTreeHighlightKey("HighLightImgInfo", "HighLightImgInfo");
} // namespace

UITreeControlDescriptor::UITreeControlDescriptor() : UIClassDescriptor("UITreeControl")
{
    // A virtual call in a constructor runs this class's version, so a class derived from this one
    // has to register its own additions itself.
    RegisterProperties();
}

void UITreeControlDescriptor::RegisterProperties()
{
    UIClassDescriptor::RegisterProperties();
    AddProperty(&s_kTreeRows);
    AddProperty(&s_kTreeGap);
    AddProperty(&s_kTreeHighlight);
    AddProperty(&s_kTreeDataLink);
}

void UITreeControlDescriptor::CreateObject(NiRefPtr<UIObjectBase>& spOut, const TiXmlElement* pkElement)
{
    // Cleared first, so the early return after a failed read leaves the caller with null.
    spOut = nullptr;
    NiRefPtr<UITreeControl> spTree = new UITreeControl;
    try
    {
        // A null element skips the loop and yields an empty tree, not a failure. Elements with
        // other names are ignored.
        for (const TiXmlElement* pkChild = pkElement ? pkElement->FirstChildElement() : nullptr; pkChild;
             pkChild = pkChild->NextSiblingElement())
        {
            const char* pcName = pkChild->Value();
            if (UIElementIs(pcName, "BaseInfo"))
            {
                ReadBaseInfo(pkChild, spTree);
            }
            else if (UIElementIs(pcName, "ListControlInfo"))
            {
                ReadInfoElement(pkChild, spTree);
            }
            else if (UIElementIs(pcName, "HighLightImgInfo"))
            {
                UIReadImageElement(*this, pkChild, spTree, true);
            }
            else if (UIElementIs(pcName, "class"))
            {
                NiRefPtr<UIObjectBase> spChild;
                ReadChildOrThrow(spChild, pkChild);
                // The object's type decides its role, not the element: a list item becomes the row
                // template, anything else an ordinary child.
                if (UIListItem* pkRow = NiCastTo<UIListItem>(spChild.Get()))
                {
                    spTree->SetRowTemplate(pkRow);
                    spTree->BuildRows();
                }
                else
                {
                    spTree->AddChildNode(spChild);
                }
            }
            else if (UIElementIs(pcName, "DataLinkInfo"))
            {
                ReadDataLink(pkChild, spTree);
            }
            else if (UIElementIs(pcName, "CommandLinkInfo"))
            {
                ReadCommandLinks(pkChild, spTree);
            }
        }
    }
    catch (int)
    {
        // The half-read tree is let go with spTree; spOut is still null.
        return;
    }
    // Done after the loop, so the link is notified once everything has been read, whatever the
    // order of the elements.
    if (UIDataLink* pkLink = spTree->GetDataLink())
        pkLink->OnNotify(0, 0, nullptr);
    spOut = spTree.Get();
}

void UITreeControlDescriptor::CreateNamedObject(NiRefPtr<UIObjectBase>& spOut, const char* pcName, std::int32_t iID)
{
    spOut = new UITreeControl;
    spOut->SetID(iID);
    spOut->SetName(pcName);
}

void UITreeControlDescriptor::WriteObject(UIObjectBase* pkObject, UILayoutElement* pkParent, const char* pcElementName)
{
    UITreeControl* pkTree = NiCastTo<UITreeControl>(pkObject);
    if (!pkTree || !pkParent)
        return;
    UILayoutElement* pkElement = NewObjectElement(pkParent, pcElementName);
    WriteBaseInfo(pkElement, pkTree);
    UILayoutElement* pkInfo = pkParent->NewElement("ListControlInfo");
    pkInfo->SetAttribute("maxitem", IntToText(pkTree->GetRowCount()).GetText());
    pkInfo->SetAttribute("itemgap", IntToText(pkTree->GetItemGap()).GetText());
    pkElement->LinkEndChild(pkInfo);
    UIWriteImageElement(*this, pkElement, pkTree, s_kTreeHighlightKey);
    WriteDataLinks(pkElement, pkTree);
    WriteCommandLinks(pkElement, pkTree);
    // Only the template goes out, because reading it back calls BuildRows, which makes the rows
    // again.
    if (pkTree->GetRowTemplate())
        WriteChildObject(pkElement, pkTree->GetRowTemplate());
    for (std::uint32_t i = 0; i < pkTree->GetChildCount(); ++i)
        WriteChildObject(pkElement, pkTree->GetChildAt(i));
    // Attached last, when all its sections are in.
    pkParent->LinkEndChild(pkElement);
}
