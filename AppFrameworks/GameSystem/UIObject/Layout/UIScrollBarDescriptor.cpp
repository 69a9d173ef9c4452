/*
 * Reads and writes scroll bars and spin buttons, whose parts have no names in a layout: an image
 * or command link belongs to a part by its position among its siblings. The scroll bar reader
 * counts state images and places links by that count; the spin button reader keeps a turn flag
 * that each image flips. An int thrown by a child ends the read and the caller gets null. The
 * property classes offer the scroll style and the parts' links, and set the links by position from
 * a ';'-separated list. A scroll bar's list starts with the decrease part, a spin button's with
 * the increase button.
 */
#include "UIScrollBarDescriptor.h"

#include <cstring>
#include <string>
#include <tinyxml.h>

#include "CAppCommandManager.h"
#include "UIButton.h"
#include "UICommandLink.h"
#include "UIDescriptorFamilies.h"
#include "UILayoutElement.h"
#include "UIScrollBar.h"
#include "UISpinButton.h"
#include "UIStateImage.h"
#include "UIThumb.h"
#include "UITileImage.h"

namespace
{
bool IsScrollElement(const char* pcName, const char* pcWanted)
{
    return std::strcmp(pcName, pcWanted) == 0;
}

// One "CommandLinkInfo" element of a part: false when it names no registered command or has no "id".
bool ReadPartLink(const TiXmlElement* pkElement, std::int32_t& iCommandID, const char*& pcParam)
{
    const CAppCommandManager* pkCommands = CAppCommandManager::GetInstance();
    iCommandID = -1;
    pcParam = "";
    for (const TiXmlAttribute* pkAttribute = pkElement->FirstAttribute(); pkAttribute;
         pkAttribute = pkAttribute->Next())
    {
        if (IsScrollElement(pkAttribute->Name(), "id"))
        {
            // Without a command manager every name counts as unregistered.
            iCommandID = pkCommands ? pkCommands->GetCommandID(pkAttribute->Value()) : -1;
            if (iCommandID == -1)
                return false;
        }
        else if (IsScrollElement(pkAttribute->Name(), "data"))
        {
            // Points at the attribute's own text, not at a copy, so the caller must use it while
            // the element is alive.
            pcParam = pkAttribute->Value();
        }
    }
    return iCommandID != -1;
}

// The non-empty ';'-separated pieces of a text.
std::vector<std::string> SplitLinkPieces(const char* pcText)
{
    std::vector<std::string> kPieces;
    const std::string kText(pcText ? pcText : "");
    std::size_t uiStart = 0;
    while (uiStart <= kText.size())
    {
        std::size_t uiEnd = kText.find(';', uiStart);
        // The last piece has no ';' after it and runs to the end of the text; uiStart then becomes
        // the size plus 1, which ends the loop.
        if (uiEnd == std::string::npos)
            uiEnd = kText.size();
        // Empty pieces take no position: in "a;;b" the piece "a" runs from 0 to 1, the one at 2 is
        // empty, and "b" runs from 3 to 4 and becomes piece 1.
        if (uiEnd > uiStart)
            kPieces.push_back(kText.substr(uiStart, uiEnd - uiStart));
        uiStart = uiEnd + 1;
    }
    return kPieces;
}

// Scroll-bar parts by layout index: 0 up, 1 down, 2 thumb.
void SetScrollPartLink(UIScrollBar* pkBar, std::int32_t iPart, std::int32_t iCommandID, const char* pcParam)
{
    // Other indexes are ignored: the reader passes -1 for a link that comes before the first
    // image.
    if (iPart == 0)
        pkBar->SetDecreaseLink(iCommandID, pcParam);
    else if (iPart == 1)
        pkBar->SetIncreaseLink(iCommandID, pcParam);
    else if (iPart == 2)
        pkBar->SetThumbLink(iCommandID, pcParam);
}

// A fourth image arrives as index 3 and matches no part, so it is dropped although the reader has
// counted it.
void SetScrollPartImage(UIScrollBar* pkBar, std::int32_t iPart, UIStateImage* pkImage)
{
    if (iPart == 0)
        pkBar->SetDecreaseImage(pkImage);
    else if (iPart == 1)
        pkBar->SetIncreaseImage(pkImage);
    else if (iPart == 2)
        pkBar->SetThumbImage(pkImage);
}

// A part without a link adds no entry to the list.
void AddLinkItem(UIListProperty& kProperty, const UICommandLink* pkLink)
{
    if (pkLink)
        kProperty.AddItem(CommandLinkToText(pkLink->GetCommandID(), pkLink->GetParam().GetText()).GetText(), 0.0);
}

// Offers the orientation as an enum. AddItems, GetInt and SetInt must agree on the numbers: 0 is
// vertical and 1 horizontal, and SetInt takes every value but 1 as vertical.
class UIScrollStyleProperty : public UIEnumProperty
{
public:
    UIScrollStyleProperty() : UIEnumProperty("style", "ScrollBarInfo") {}

protected:
    void AddItems() override
    {
        AddItem("ver", 0);
        AddItem("hor", 1);
    }
    bool GetInt(UIObjectBase* pkObject, std::int32_t& iValue) override
    {
        const UIScrollBar* pkBar = NiCastTo<UIScrollBar>(pkObject);
        if (!pkBar)
            return false;
        iValue = pkBar->IsHorizontal() ? 1 : 0;
        return true;
    }
    void SetInt(UIObjectBase* pkObject, std::int32_t iValue) override
    {
        if (UIScrollBar* pkBar = NiCastTo<UIScrollBar>(pkObject))
            pkBar->SetHorizontal(iValue == 1);
    }
};

// The parts' links as list entries (the value text is empty); setting gives piece i to part i.
class UIScrollLinksProperty : public UIListProperty
{
public:
    UIScrollLinksProperty() : UIListProperty("CommandLinkInfo", eUIPROP_COMMANDLINK, "CommandLinkInfo") {}
    void GetValue(NiRefString& kOut, UIObjectBase* pkObject) override
    {
        kOut = NiRefString();
        // The property object is shared by all scroll bars, so the entries of the bar asked before
        // must go. This comes ahead of the class check, so an object of another class leaves an
        // empty list.
        ClearItems();
        const UIScrollBar* pkBar = NiCastTo<UIScrollBar>(pkObject);
        if (!pkBar)
            return;
        AddLinkItem(*this, pkBar->GetDecreaseLink());
        AddLinkItem(*this, pkBar->GetIncreaseLink());
        AddLinkItem(*this, pkBar->GetThumbLink());
    }
    void SetValue(UIObjectBase* pkObject, const char* pcText) override
    {
        UIScrollBar* pkBar = NiCastTo<UIScrollBar>(pkObject);
        if (!pkBar)
            return;
        // Clearing first leaves parts without a piece with no link: "a;b" links the up and down
        // parts and not the thumb. A fourth piece is ignored.
        pkBar->ClearCommandLinks();
        const std::vector<std::string> kPieces = SplitLinkPieces(pcText);
        for (std::size_t i = 0; i < kPieces.size() && i < 3; ++i)
        {
            std::int32_t iCommandID = -1;
            NiRefString kParam;
            ParseCommandLinkText(kPieces[i].c_str(), iCommandID, kParam);
            SetScrollPartLink(pkBar, static_cast<std::int32_t>(i), iCommandID, kParam.GetText());
        }
    }
};

// The spin button's counterpart of the list above: piece 0 belongs to the increase button and
// piece 1 to the decrease button, and the entries come from each button's first link.
class UISpinLinksProperty : public UIListProperty
{
public:
    UISpinLinksProperty() : UIListProperty("CommandLinkInfo", eUIPROP_COMMANDLINK, "CommandLinkInfo") {}
    void GetValue(NiRefString& kOut, UIObjectBase* pkObject) override
    {
        kOut = NiRefString();
        ClearItems();
        const UISpinButton* pkSpin = NiCastTo<UISpinButton>(pkObject);
        if (!pkSpin)
            return;
        AddLinkItem(*this, pkSpin->GetIncreaseButton()->GetCommandLink(0));
        AddLinkItem(*this, pkSpin->GetDecreaseButton()->GetCommandLink(0));
    }
    void SetValue(UIObjectBase* pkObject, const char* pcText) override
    {
        UISpinButton* pkSpin = NiCastTo<UISpinButton>(pkObject);
        if (!pkSpin)
            return;
        pkSpin->ClearCommandLinks();
        const std::vector<std::string> kPieces = SplitLinkPieces(pcText);
        // Pieces past the second are ignored, and a single piece links the increase button only.
        for (std::size_t i = 0; i < kPieces.size() && i < 2; ++i)
        {
            std::int32_t iCommandID = -1;
            NiRefString kParam;
            ParseCommandLinkText(kPieces[i].c_str(), iCommandID, kParam);
            if (i == 0)
                pkSpin->SetIncreaseLink(iCommandID, kParam.GetText());
            else
                pkSpin->SetDecreaseLink(iCommandID, kParam.GetText());
        }
    }
};

UIScrollStyleProperty s_kScrollStyle;
UITypedDataLinkProperty<UIScrollBar, UIScrollBarDataLink> s_kScrollDataLink;
UIScrollLinksProperty s_kScrollLinks;
UITypedDataLinkProperty<UISpinButton, UISpinButtonDataLink> s_kSpinDataLink;
UISpinLinksProperty s_kSpinLinks;
} // namespace

UIScrollBarDescriptor::UIScrollBarDescriptor() : UIClassDescriptor("UIScrollBar")
{
    RegisterProperties();
}

void UIScrollBarDescriptor::RegisterProperties()
{
    UIClassDescriptor::RegisterProperties();
    // The base set's link property has the same name and element as the parts' list that replaces
    // it. The removal must stand between the base registration and the adding: later, it would
    // match the new property as well.
    RemoveProperty("CommandLinkInfo", "CommandLinkInfo");
    AddProperty(&s_kScrollStyle);
    AddProperty(&s_kScrollDataLink);
    AddProperty(&s_kScrollLinks);
}

void UIScrollBarDescriptor::CreateObject(NiRefPtr<UIObjectBase>& spOut, const TiXmlElement* pkElement)
{
    spOut = nullptr;
    NiRefPtr<UIScrollBar> spBar = new UIScrollBar;
    // One counter for images and links: after three images every link goes to the thumb; after a fourth the links
    // go round the parts from the up button.
    std::int32_t iPart = -1;
    bool bRestart = false;
    try
    {
        for (const TiXmlElement* pkChild = pkElement ? pkElement->FirstChildElement() : nullptr; pkChild;
             pkChild = pkChild->NextSiblingElement())
        {
            const char* pcName = pkChild->Value();
            if (IsScrollElement(pcName, "BaseInfo"))
            {
                ReadBaseInfo(pkChild, spBar);
            }
            else if (IsScrollElement(pcName, "class"))
            {
                NiRefPtr<UIObjectBase> spChild;
                ReadChildOrThrow(spChild, pkChild);
                if (UIStateImage* pkImage = NiCastTo<UIStateImage>(spChild.Get()))
                {
                    // The counter stops short of overflow; any value past 2 means the same.
                    if (iPart < 3)
                        ++iPart;
                    // Images fill up, down and thumb by count. In the order image, link, image,
                    // link, image, link the counter is 0, 1 and 2 at the links, so each link goes
                    // to the image before it.
                    SetScrollPartImage(spBar, iPart, pkImage);
                }
                else if (NiCastTo<UITileImage>(spChild.Get()))
                {
                    // The background leaves the counter alone, so it may stand anywhere among the
                    // parts.
                    spBar->SetBackImage(spChild);
                }
                else
                {
                    // Any other nested class fails the whole bar; the catch below leaves spOut
                    // null.
                    throw 0;
                }
            }
            else if (IsScrollElement(pcName, "DataLinkInfo"))
            {
                ReadDataLink(pkChild, spBar);
            }
            else if (IsScrollElement(pcName, "CommandLinkInfo"))
            {
                // After four images the counter is 3: the first link resets it to 0 and goes to
                // the up button, the next two go to 1 and 2, and a fourth finds 3 again and starts
                // over.
                if (iPart > 2)
                {
                    iPart = 0;
                    bRestart = true;
                }
                std::int32_t iCommandID = -1;
                const char* pcParam = "";
                // An unreadable link is skipped without moving the counter, so in a restarted
                // round the next link takes the same part.
                if (!ReadPartLink(pkChild, iCommandID, pcParam))
                    continue;
                SetScrollPartLink(spBar, iPart, iCommandID, pcParam);
                if (bRestart)
                    ++iPart;
            }
        }
    }
    catch (int)
    {
        return;
    }
    spOut = spBar.Get();
}

void UIScrollBarDescriptor::CreateNamedObject(NiRefPtr<UIObjectBase>& spOut, const char* pcName, std::int32_t iID)
{
    spOut = new UIScrollBar;
    spOut->SetID(iID);
    spOut->SetName(pcName);
}

void UIScrollBarDescriptor::WriteObject(UIObjectBase* pkObject, UILayoutElement* pkParent, const char* pcElementName)
{
    UIScrollBar* pkBar = NiCastTo<UIScrollBar>(pkObject);
    if (!pkBar || !pkParent)
        return;
    UILayoutElement* pkElement = NewObjectElement(pkParent, pcElementName);
    WriteBaseInfo(pkElement, pkBar);
    if (pkBar->GetBackImage())
        WriteChildObject(pkElement, pkBar->GetBackImage());
    // The array follows the reader's part order, up, down, thumb; another order would give the
    // images to other parts on reading.
    UIStateImage* const apkImages[] = {pkBar->GetDecreaseImage(), pkBar->GetIncreaseImage(), pkBar->GetThumbImage()};
    for (UIStateImage* pkImage : apkImages)
    {
        if (pkImage)
            WriteChildObject(pkElement, pkImage);
    }
    WriteDataLinks(pkElement, pkBar);
    WriteCommandLinks(pkElement, pkBar);
    pkParent->LinkEndChild(pkElement);
}

UISpinButtonDescriptor::UISpinButtonDescriptor() : UIClassDescriptor("UISpinButton")
{
    RegisterProperties();
}

void UISpinButtonDescriptor::RegisterProperties()
{
    UIClassDescriptor::RegisterProperties();
    // Removed before the new property is added, since both go by the same name and element.
    RemoveProperty("CommandLinkInfo", "CommandLinkInfo");
    AddProperty(&s_kSpinDataLink);
    AddProperty(&s_kSpinLinks);
}

void UISpinButtonDescriptor::CreateObject(NiRefPtr<UIObjectBase>& spOut, const TiXmlElement* pkElement)
{
    spOut = nullptr;
    NiRefPtr<UISpinButton> spSpin = new UISpinButton;
    // The button whose turn it is: images switch it, links do not.
    bool bFirst = true;
    try
    {
        for (const TiXmlElement* pkChild = pkElement ? pkElement->FirstChildElement() : nullptr; pkChild;
             pkChild = pkChild->NextSiblingElement())
        {
            const char* pcName = pkChild->Value();
            if (IsScrollElement(pcName, "BaseInfo"))
            {
                ReadBaseInfo(pkChild, spSpin);
            }
            else if (IsScrollElement(pcName, "class"))
            {
                NiRefPtr<UIObjectBase> spChild;
                ReadChildOrThrow(spChild, pkChild);
                UIStateImage* pkImage = NiCastTo<UIStateImage>(spChild.Get());
                if (!pkImage)
                    throw 0;
                // The first image goes to the increase button and the second to the decrease
                // button; a third would go to the increase button again.
                if (bFirst)
                    spSpin->SetIncreaseImage(pkImage);
                else
                    spSpin->SetDecreaseImage(pkImage);
                bFirst = !bFirst;
            }
            else if (IsScrollElement(pcName, "DataLinkInfo"))
            {
                ReadDataLink(pkChild, spSpin);
            }
            else if (IsScrollElement(pcName, "CommandLinkInfo"))
            {
                std::int32_t iCommandID = -1;
                const char* pcParam = "";
                // Stricter than the scroll bar, which skips such a link: here it drops the whole
                // spin button.
                if (!ReadPartLink(pkChild, iCommandID, pcParam))
                    throw 0;
                // A link goes to the button whose image comes next: the order link, image, link,
                // image gives the increase button the first pair and the decrease button the
                // second.
                if (bFirst)
                    spSpin->SetIncreaseLink(iCommandID, pcParam);
                else
                    spSpin->SetDecreaseLink(iCommandID, pcParam);
            }
            else if (IsScrollElement(pcName, "TooltipInfo"))
            {
                ReadTooltipInfo(pkChild, spSpin);
            }
        }
    }
    catch (int)
    {
        return;
    }
    spOut = spSpin.Get();
}

// Sets only the id and name; images and links are left as the constructor made them.
void UISpinButtonDescriptor::CreateNamedObject(NiRefPtr<UIObjectBase>& spOut, const char* pcName, std::int32_t iID)
{
    spOut = new UISpinButton;
    spOut->SetID(iID);
    spOut->SetName(pcName);
}

void UISpinButtonDescriptor::WriteObject(UIObjectBase* pkObject, UILayoutElement* pkParent, const char* pcElementName)
{
    UISpinButton* pkSpin = NiCastTo<UISpinButton>(pkObject);
    if (!pkSpin || !pkParent)
        return;
    UILayoutElement* pkElement = NewObjectElement(pkParent, pcElementName);
    WriteBaseInfo(pkElement, pkSpin);
    WriteTooltipInfo(pkElement, pkSpin);
    UIButton* const apkButtons[] = {pkSpin->GetIncreaseButton(), pkSpin->GetDecreaseButton()};
    for (UIButton* pkButton : apkButtons)
    {
        if (!pkButton)
            continue;
        // The links go out before the button's image because the reader passes the turn at the
        // image; written after it, they would be read as the other button's.
        WriteCommandLinks(pkElement, pkButton);
        if (pkButton->GetStateImage())
            WriteChildObject(pkElement, pkButton->GetStateImage());
    }
    WriteDataLinks(pkElement, pkSpin);
    pkParent->LinkEndChild(pkElement);
}
