/*
 * Builds a slider from its layout element and writes one back as an element. The reader walks the
 * nested elements once and hands each to a base class helper chosen by its name, so their order
 * does not matter. The result is given out only after the whole walk; a failure on the way leaves
 * the caller with null. The knob limits pass in both directions through the property object
 * registered here, which turns them into text and back.
 */
#include "UISliderBarDescriptor.h"

#include <cstring>
#include <tinyxml.h>

#include "UIDescriptorFamilies.h"
#include "UILayoutElement.h"
#include "UISliderBar.h"
#include "UIStaticImage.h"

namespace
{
bool IsSliderElement(const char* pcName, const char* pcWanted)
{
    return std::strcmp(pcName, pcWanted) == 0;
}

// Carries both knob limits as one point, x the minimum and y the maximum, so each has to fit in 16
// bits.
class UISliderRangeProperty : public UIProperty
{
public:
    UISliderRangeProperty() : UIProperty("range", eUIPROP_RANGE, "SliderBarInfo") {}
    void GetValue(NiRefString& kOut, UIObjectBase* pkObject) override
    {
        const UISliderBar* pkSlider = NiCastTo<UISliderBar>(pkObject);
        if (!pkSlider)
        {
            kOut = NiRefString();
            return;
        }
        std::int32_t iMaximum = 0;
        std::int32_t iMinimum = 0;
        // The maximum comes first here and in SetKnobLimits, while the text has the minimum first.
        pkSlider->GetKnobLimits(iMaximum, iMinimum);
        kOut = PointToText(UIPoint(static_cast<std::int16_t>(iMinimum), static_cast<std::int16_t>(iMaximum)));
    }
    void SetValue(UIObjectBase* pkObject, const char* pcText) override
    {
        if (UISliderBar* pkSlider = NiCastTo<UISliderBar>(pkObject))
        {
            // The text "10, 90" gives x = 10 and y = 90, hence SetKnobLimits(90, 10).
            const UIPoint kRange = ParsePoint(pcText);
            pkSlider->SetKnobLimits(kRange.y, kRange.x);
        }
    }
};

UISliderRangeProperty s_kSliderRange;
UITypedDataLinkProperty<UISliderBar, UISliderBarDataLink> s_kSliderDataLink;
} // namespace

UISliderBarDescriptor::UISliderBarDescriptor() : UIClassDescriptor("UISliderBar")
{
    // In a constructor the virtual call reaches this class's version, not the override of a class
    // derived from it.
    RegisterProperties();
}

void UISliderBarDescriptor::RegisterProperties()
{
    UIClassDescriptor::RegisterProperties();
    AddProperty(&s_kSliderRange);
    AddProperty(&s_kSliderDataLink);
}

void UISliderBarDescriptor::CreateObject(NiRefPtr<UIObjectBase>& spOut, const TiXmlElement* pkElement)
{
    spOut = nullptr;
    NiRefPtr<UISliderBar> spSlider = new UISliderBar;
    bool bHasThumb = false;
    try
    {
        for (const TiXmlElement* pkChild = pkElement ? pkElement->FirstChildElement() : nullptr; pkChild;
             pkChild = pkChild->NextSiblingElement())
        {
            const char* pcName = pkChild->Value();
            if (IsSliderElement(pcName, "BaseInfo"))
            {
                ReadBaseInfo(pkChild, spSlider);
            }
            else if (IsSliderElement(pcName, "class"))
            {
                NiRefPtr<UIObjectBase> spChild;
                // Throws when the nested object cannot be built, which fails the slider even if
                // its thumb is already set.
                ReadChildOrThrow(spChild, pkChild);
                if (NiCastTo<UIStaticImage>(spChild.Get()) && !bHasThumb)
                {
                    spSlider->SetKnobImage(spChild);
                    bHasThumb = true;
                }
            }
            else if (IsSliderElement(pcName, "SliderBarInfo"))
            {
                ReadInfoElement(pkChild, spSlider);
            }
            else if (IsSliderElement(pcName, "DataLinkInfo"))
            {
                ReadDataLink(pkChild, spSlider);
            }
            else if (IsSliderElement(pcName, "TooltipInfo"))
            {
                ReadTooltipInfo(pkChild, spSlider);
            }
        }
    }
    catch (int)
    {
        // spOut is still null from the start of the method; the half-built slider is released with
        // spSlider.
        return;
    }
    spOut = spSlider.Get();
}

void UISliderBarDescriptor::CreateNamedObject(NiRefPtr<UIObjectBase>& spOut, const char* pcName, std::int32_t iID)
{
    spOut = new UISliderBar;
    spOut->SetID(iID);
    spOut->SetName(pcName);
}

void UISliderBarDescriptor::WriteObject(UIObjectBase* pkObject, UILayoutElement* pkParent, const char* pcElementName)
{
    UISliderBar* pkSlider = NiCastTo<UISliderBar>(pkObject);
    if (!pkSlider || !pkParent)
        return;
    UILayoutElement* pkElement = NewObjectElement(pkParent, pcElementName);
    WriteBaseInfo(pkElement, pkSlider);
    WriteTooltipInfo(pkElement, pkSlider);
    // Name and element have to match those given to UISliderRangeProperty.
    static const UIPropertyKey s_akRange[] = {{"range", "SliderBarInfo"}};
    UILayoutElement* pkInfo = pkParent->NewElement("SliderBarInfo");
    WriteInfoAttributes(pkInfo, pkSlider, s_akRange);
    // Linked only with an attribute in it, so no empty "SliderBarInfo" gets into the layout.
    if (pkInfo->FirstAttribute())
        pkElement->LinkEndChild(pkInfo);
    if (pkSlider->GetKnobImage())
        WriteChildObject(pkElement, pkSlider->GetKnobImage());
    WriteDataLinks(pkElement, pkSlider);
    pkParent->LinkEndChild(pkElement);
}
