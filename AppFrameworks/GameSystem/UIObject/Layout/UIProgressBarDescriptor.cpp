/*
 * Reads a progress bar and its images from a layout element and writes it back. CreateObject fills
 * a fresh bar child by child and hands it out only when no child threw; nested images take the
 * first empty slot, so their order in the file decides their role. The data link is one file-wide
 * property object that the descriptor registers after the base set.
 */
#include "UIProgressBarDescriptor.h"

#include <cstring>
#include <tinyxml.h>

#include "UIDescriptorFamilies.h"
#include "UIFrameImage.h"
#include "UILayoutElement.h"
#include "UIProgressBar.h"
#include "UIStateImage.h"
#include "UIStaticImage.h"

namespace
{
UIDataLinkProperty<UIProgressBar, UIProgressBarDataLink, false> s_kProgressDataLink;

bool Is(const TiXmlElement* pkElement, const char* pcName)
{
    return std::strcmp(pkElement->Value(), pcName) == 0;
}

// NiIsKindOf also accepts classes derived from these three.
bool IsBarImage(const UIObjectBase* pkObject)
{
    return NiIsKindOf(UIStaticImage::ms_kTypeRecord, pkObject) || NiIsKindOf(UIFrameImage::ms_kTypeRecord, pkObject) ||
           NiIsKindOf(UIStateImage::ms_kTypeRecord, pkObject);
}
} // namespace

UIProgressBarDescriptor::UIProgressBarDescriptor() : UIClassDescriptor("UIProgressBar")
{
    RegisterProperties();
}

void UIProgressBarDescriptor::RegisterProperties()
{
    UIClassDescriptor::RegisterProperties();
    AddProperty(&s_kProgressDataLink);
}

void UIProgressBarDescriptor::CreateObject(NiRefPtr<UIObjectBase>& spOut, const TiXmlElement* pkElement)
{
    spOut = nullptr;
    NiRefPtr<UIProgressBar> spBar = new UIProgressBar;
    try
    {
        for (const TiXmlElement* pkChild = pkElement ? pkElement->FirstChildElement() : nullptr; pkChild;
             pkChild = pkChild->NextSiblingElement())
        {
            if (Is(pkChild, "BaseInfo"))
            {
                ReadBaseInfo(pkChild, spBar);
            }
            else if (Is(pkChild, "class"))
            {
                NiRefPtr<UIObjectBase> spImage;
                ReadChildOrThrow(spImage, pkChild);
                // The check comes before the slots are looked at, so a nested button fails the
                // whole bar even when all three slots are taken. The throw is caught below and
                // spOut stays null.
                if (!IsBarImage(spImage))
                    throw 0;
                // With two images the first becomes the bar image and the second the end image,
                // and the start image stays unset.
                if (!spBar->GetBarImage())
                    spBar->SetBarImage(spImage);
                else if (!spBar->GetEndImage())
                    spBar->SetEndImage(spImage);
                else if (!spBar->GetStartImage())
                    spBar->SetStartImage(spImage);
            }
            else if (Is(pkChild, "DataLinkInfo"))
            {
                ReadDataLink(pkChild, spBar);
            }
            else if (Is(pkChild, "TooltipInfo"))
            {
                ReadTooltipInfo(pkChild, spBar);
            }
        }
    }
    catch (int)
    {
        return;
    }
    spOut = spBar.Get();
}

void UIProgressBarDescriptor::CreateNamedObject(NiRefPtr<UIObjectBase>& spOut, const char* pcName, std::int32_t iID)
{
    spOut = new UIProgressBar;
    spOut->SetID(iID);
    spOut->SetName(pcName);
}

void UIProgressBarDescriptor::WriteObject(UIObjectBase* pkObject, UILayoutElement* pkParent, const char* pcElementName)
{
    UIProgressBar* pkBar = NiCastTo<UIProgressBar>(pkObject);
    // Tested before an element is made, so nothing half-written reaches the parent.
    if (!pkBar || !pkParent)
        return;
    UILayoutElement* pkElement = NewObjectElement(pkParent, pcElementName);
    WriteBaseInfo(pkElement, pkBar);
    WriteTooltipInfo(pkElement, pkBar);
    if (pkBar->GetBarImage())
        WriteChildObject(pkElement, pkBar->GetBarImage());
    WriteDataLinks(pkElement, pkBar);
    pkParent->LinkEndChild(pkElement);
}
