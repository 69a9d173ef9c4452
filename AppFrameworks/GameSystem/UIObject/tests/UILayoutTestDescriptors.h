// Small descriptors for the layout tests and the layout fuzzer: each reads and writes the base elements only;
// a container also reads and writes its nested "class" children. They stand in for the widget descriptors,
// which this library builds class by class.
#pragma once

#include <cstring>
#include <tinyxml.h>
#include <type_traits>

#include "UIButton.h"
#include "UIClassDescriptor.h"
#include "UICombinationForm.h"
#include "UIDescriptorManager.h"
#include "UIForm.h"
#include "UIMenuBar.h"

// One body serves each widget class T, which needs a default constructor. Whether nested "class"
// elements are read and written is settled at compile time by testing T against UINode. The
// subclasses below only fix T and the class name.
template <class T> class UITestDescriptor : public UIClassDescriptor
{
public:
    explicit UITestDescriptor(const char* pcClassName) : UIClassDescriptor(pcClassName) { RegisterProperties(); }

    void CreateObject(NiRefPtr<UIObjectBase>& spOut, const TiXmlElement* pkElement) override
    {
        // Cleared first and assigned only at the end, so a read that throws leaves the caller with
        // null and not with a half-filled object.
        spOut = nullptr;
        NiRefPtr<UIObjectBase> spObject = new T;
        try
        {
            // With a null element the loop body doesn't run and the caller gets a default T.
            for (const TiXmlElement* pkChild = pkElement ? pkElement->FirstChildElement() : nullptr; pkChild;
                 pkChild = pkChild->NextSiblingElement())
            {
                if (ReadBaseElement(pkChild, spObject))
                    continue;
                // Needs if constexpr: for a T not built on UINode the block is discarded, so
                // AddChildNode needn't exist there.
                if constexpr (std::is_base_of_v<UINode, T>)
                {
                    if (std::strcmp(pkChild->Value(), "class") == 0)
                    {
                        NiRefPtr<UIObjectBase> spChild;
                        ReadChildOrThrow(spChild, pkChild);
                        static_cast<T*>(spObject.Get())->AddChildNode(spChild);
                    }
                }
            }
        }
        catch (int)
        {
            // An int thrown for one child gives up the whole object, and spObject releases what
            // was built so far.
            return;
        }
        spOut = spObject;
    }

    void CreateNamedObject(NiRefPtr<UIObjectBase>& spOut, const char* pcName, std::int32_t iID) override
    {
        spOut = new T;
        spOut->SetID(iID);
        spOut->SetName(pcName);
    }

    void WriteObject(UIObjectBase* pkObject, TiXmlNode* pkParent, const char* pcElementName) override
    {
        if (!pkObject || !pkParent)
            return;
        TiXmlElement* pkElement = NewObjectElement(pcElementName);
        WriteBaseInfo(pkElement, pkObject);
        WriteTooltipInfo(pkElement, pkObject);
        WriteDataLinks(pkElement, pkObject);
        WriteCommandLinks(pkElement, pkObject);
        if constexpr (std::is_base_of_v<UINode, T>)
        {
            // The cast is unchecked, so pkObject must really be a T.
            T* pkNode = static_cast<T*>(pkObject);
            for (std::uint32_t i = 0; i < pkNode->GetChildCount(); ++i)
                WriteChildObject(pkElement, pkNode->GetChildAt(i));
        }
        // Linked last, once the element is complete; from here the parent node owns it.
        pkParent->LinkEndChild(pkElement);
    }
};

class UITestButtonDescriptor : public UITestDescriptor<UIButton>
{
public:
    UITestButtonDescriptor() : UITestDescriptor("UIButton") {}
};

class UITestFormDescriptor : public UITestDescriptor<UIForm>
{
public:
    UITestFormDescriptor() : UITestDescriptor("UIForm") {}
};

class UITestCombinationFormDescriptor : public UITestDescriptor<UICombinationForm>
{
public:
    UITestCombinationFormDescriptor() : UITestDescriptor("UICombinationForm") {}
};

// The test classes; UIMenuBar has none, so a menu bar is written with no descriptor.
inline const UIDescriptorFactory* GetLayoutTestFactories(std::uint32_t& uiCount)
{
    // Static, because the caller keeps using the pointer after the return.
    static const UIDescriptorFactory s_akFactories[] = {
        {"UIButton", &NewUIDescriptor<UITestButtonDescriptor>},
        {"UIForm", &NewUIDescriptor<UITestFormDescriptor>},
        {"UICombinationForm", &NewUIDescriptor<UITestCombinationFormDescriptor>},
    };
    // Must equal the number of rows above, as it is all the caller learns of the table's length.
    uiCount = 3;
    return s_akFactories;
}
