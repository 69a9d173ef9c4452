#include "UIFormDescriptor.h"

#include <cstring>
#include <tinyxml.h>
#include <type_traits>

#include "UIDescriptorFamilies.h"
#include "UIForm.h"
#include "UILayoutElement.h"
#include "UISubForm.h"

namespace
{
template <class TForm> class UIMoveRectProperty : public UIProperty
{
public:
    UIMoveRectProperty() : UIProperty("MoveRect", eUIPROP_RECT, "MoveRect") {}
    void GetValue(NiRefString& kOut, UIObjectBase* pkObject) override
    {
        const TForm* pkForm = NiCastTo<TForm>(pkObject);
        const UIRect* pkRect = pkForm ? pkForm->GetMoveRect() : nullptr;
        kOut = RectToText(pkRect ? *pkRect : UIRect());
    }
    void SetValue(UIObjectBase* pkObject, const char* pcText) override
    {
        if (TForm* pkForm = NiCastTo<TForm>(pkObject))
            pkForm->SetMoveRect(ParseRect(pcText));
    }
};

template <class TForm> class UIAlwaysOnTopProperty : public UIProperty
{
public:
    UIAlwaysOnTopProperty() : UIProperty("alwaysOnTop", eUIPROP_BOOL, "FormInfo") {}
    void GetValue(NiRefString& kOut, UIObjectBase* pkObject) override
    {
        const TForm* pkForm = NiCastTo<TForm>(pkObject);
        kOut = BoolToText(pkForm && pkForm->IsAlwaysOnTop());
    }
    void SetValue(UIObjectBase* pkObject, const char* pcText) override
    {
        if (TForm* pkForm = NiCastTo<TForm>(pkObject))
            pkForm->SetAlwaysOnTop(ParseBool(pcText));
    }
};

template <class TForm> struct UIFormProperties
{
    UIMoveRectProperty<TForm> m_kMoveRect;
    UIAlignProperty<TForm, true> m_kHorizontal;
    UIAlignProperty<TForm, false> m_kVertical;
    UIPaddingProperty<TForm> m_kPadding;
    UIAlwaysOnTopProperty<TForm> m_kAlwaysOnTop;

    void Register(UIClassDescriptor& kDescriptor)
    {
        kDescriptor.AddProperty(&m_kMoveRect);
        kDescriptor.AddProperty(&m_kHorizontal);
        kDescriptor.AddProperty(&m_kVertical);
        kDescriptor.AddProperty(&m_kPadding);
        kDescriptor.AddProperty(&m_kAlwaysOnTop);
    }
};

UIFormProperties<UIForm> s_kFormProperties;
UIFormProperties<UISubForm> s_kSubFormProperties;
const UIPropertyKey s_kFormVerticalKey("ver", "AlignInfo");
const UIPropertyKey s_kFormHorizontalKey("hor", "AlignInfo");
const UIPropertyKey s_kFormPaddingKey("padding", "AlignInfo");
const UIPropertyKey s_kFormOnTopKey("alwaysOnTop", "FormInfo");
const UIPropertyKey s_kFormMoveRectKey("MoveRect", "MoveRect");

// A form and a sub-form read alike; only a form takes a nested sub-form as its extension panel.
template <class TForm>
void ReadForm(UIClassDescriptor& kDescriptor, NiRefPtr<UIObjectBase>& spOut, const TiXmlElement* pkElement)
{
    spOut = nullptr;
    NiRefPtr<TForm> spForm = new TForm;
    try
    {
        for (const TiXmlElement* pkChild = pkElement ? pkElement->FirstChildElement() : nullptr; pkChild;
             pkChild = pkChild->NextSiblingElement())
        {
            const char* pcName = pkChild->Value();
            if (std::strcmp(pcName, "BaseInfo") == 0)
            {
                kDescriptor.ReadBaseInfo(pkChild, spForm);
            }
            else if (std::strcmp(pcName, "FormInfo") == 0)
            {
                // The first attribute is the flag whatever it is called.
                if (const TiXmlAttribute* pkFirst = pkChild->FirstAttribute())
                    kDescriptor.SetPropertyValue(spForm, "alwaysOnTop", "FormInfo", pkFirst->Value());
            }
            else if (std::strcmp(pcName, "AlignInfo") == 0)
            {
                kDescriptor.ReadInfoElement(pkChild, spForm);
            }
            else if (std::strcmp(pcName, "MoveRect") == 0)
            {
                const TiXmlAttribute* pkFirst = pkChild->FirstAttribute();
                if (pkFirst && std::strcmp(pkFirst->Name(), "ltwh") == 0)
                    kDescriptor.SetPropertyValue(spForm, "MoveRect", "MoveRect", pkFirst->Value());
            }
            else if (std::strcmp(pcName, "class") == 0)
            {
                NiRefPtr<UIObjectBase> spChild;
                kDescriptor.ReadChildOrThrow(spChild, pkChild);
                UISubForm* pkSubForm = NiCastTo<UISubForm>(spChild.Get());
                if constexpr (std::is_same_v<TForm, UIForm>)
                {
                    if (pkSubForm)
                    {
                        spForm->SetSubForm(pkSubForm);
                        continue;
                    }
                }
                spForm->AddChildNode(spChild);
            }
        }
    }
    catch (int)
    {
        return;
    }
    spOut = spForm.Get();
}

void WriteFormAlignInfo(UIClassDescriptor& kDescriptor, UILayoutElement* pkParent, UIObjectBase* pkObject)
{
    NiRefString kVertical;
    NiRefString kHorizontal;
    kDescriptor.GetPropertyValue(kVertical, pkObject, s_kFormVerticalKey);
    kDescriptor.GetPropertyValue(kHorizontal, pkObject, s_kFormHorizontalKey);
    const bool bVertical = !kVertical.IsEmpty() && kVertical != "NOALIGN";
    const bool bHorizontal = !kHorizontal.IsEmpty() && kHorizontal != "NOALIGN";
    const bool bPadding = pkObject->GetAlignOffsetX() != 0 || pkObject->GetAlignOffsetY() != 0;
    if (!bVertical && !bHorizontal && !bPadding)
        return;
    UILayoutElement* pkElement = pkParent->NewElement("AlignInfo");
    if (bVertical)
        pkElement->SetAttribute("ver", kVertical.GetText());
    if (bHorizontal)
        pkElement->SetAttribute("hor", kHorizontal.GetText());
    if (bPadding)
    {
        NiRefString kPadding;
        kDescriptor.GetPropertyValue(kPadding, pkObject, s_kFormPaddingKey);
        pkElement->SetAttribute("padding", kPadding.GetText());
    }
    pkParent->LinkEndChild(pkElement);
}

template <class TForm>
void WriteForm(UIClassDescriptor& kDescriptor, UIObjectBase* pkObject, UILayoutElement* pkParent,
               const char* pcElementName)
{
    TForm* pkForm = NiCastTo<TForm>(pkObject);
    if (!pkForm || !pkParent)
        return;
    UILayoutElement* pkElement = kDescriptor.NewObjectElement(pkParent, pcElementName);
    kDescriptor.WriteBaseInfo(pkElement, pkForm);
    if (pkForm->IsAlwaysOnTop())
    {
        NiRefString kOnTop;
        kDescriptor.GetPropertyValue(kOnTop, pkForm, s_kFormOnTopKey);
        UILayoutElement* pkInfo = pkParent->NewElement("FormInfo");
        pkInfo->SetAttribute("alwaysOnTop", kOnTop.GetText());
        pkElement->LinkEndChild(pkInfo);
    }
    WriteFormAlignInfo(kDescriptor, pkElement, pkForm);
    if (pkForm->GetMoveRect())
    {
        NiRefString kMoveRect;
        kDescriptor.GetPropertyValue(kMoveRect, pkForm, s_kFormMoveRectKey);
        UILayoutElement* pkMove = pkParent->NewElement("MoveRect");
        pkMove->SetAttribute("ltwh", kMoveRect.GetText());
        pkElement->LinkEndChild(pkMove);
    }
    for (std::uint32_t i = 0; i < pkForm->GetChildCount(); ++i)
        kDescriptor.WriteChildObject(pkElement, pkForm->GetChildAt(i));
    pkParent->LinkEndChild(pkElement);
}
} // namespace

UIFormDescriptor::UIFormDescriptor() : UIClassDescriptor("UIForm")
{
    RegisterProperties();
}

UIFormDescriptor::UIFormDescriptor(const char* pcClassName) : UIClassDescriptor(pcClassName) {}

void UIFormDescriptor::RegisterProperties()
{
    UIClassDescriptor::RegisterProperties();
    s_kFormProperties.Register(*this);
}

void UIFormDescriptor::CreateObject(NiRefPtr<UIObjectBase>& spOut, const TiXmlElement* pkElement)
{
    ReadForm<UIForm>(*this, spOut, pkElement);
}

void UIFormDescriptor::CreateNamedObject(NiRefPtr<UIObjectBase>& spOut, const char* pcName, std::int32_t iID)
{
    spOut = new UIForm;
    spOut->SetID(iID);
    spOut->SetName(pcName);
}

void UIFormDescriptor::WriteObject(UIObjectBase* pkObject, UILayoutElement* pkParent, const char* pcElementName)
{
    WriteForm<UIForm>(*this, pkObject, pkParent, pcElementName);
}

void UIFormDescriptor::WriteAlignInfo(UILayoutElement* pkParent, UIObjectBase* pkObject)
{
    if (pkParent && pkObject)
        WriteFormAlignInfo(*this, pkParent, pkObject);
}

UISubFormDescriptor::UISubFormDescriptor() : UIClassDescriptor("UISubForm")
{
    RegisterProperties();
}

void UISubFormDescriptor::RegisterProperties()
{
    UIClassDescriptor::RegisterProperties();
    s_kSubFormProperties.Register(*this);
}

void UISubFormDescriptor::CreateObject(NiRefPtr<UIObjectBase>& spOut, const TiXmlElement* pkElement)
{
    ReadForm<UISubForm>(*this, spOut, pkElement);
}

void UISubFormDescriptor::CreateNamedObject(NiRefPtr<UIObjectBase>& spOut, const char* pcName, std::int32_t iID)
{
    spOut = new UISubForm;
    spOut->SetID(iID);
    spOut->SetName(pcName);
}

void UISubFormDescriptor::WriteObject(UIObjectBase* pkObject, UILayoutElement* pkParent, const char* pcElementName)
{
    WriteForm<UISubForm>(*this, pkObject, pkParent, pcElementName);
}
