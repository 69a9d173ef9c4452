// Small descriptors for the layout tests and the UI benchmarks: each reads and writes the
// base elements only; a container also reads and writes its nested "class" children. They stand in for the
// widget descriptors of UIButton, UIForm and UICombinationForm while this build has none of its own.
#pragma once

#include <cstring>
#include <tinyxml.h>
#include <type_traits>
#include <vector>

#include "UIButton.h"
#include "UIClassDescriptor.h"
#include "UICombinationForm.h"
#include "UIDescriptorManager.h"
#include "UIForm.h"
#include "UILayoutElement.h"
#include "UIMenuBar.h"

template <class T> class UITestDescriptor : public UIClassDescriptor
{
public:
    explicit UITestDescriptor(const char* pcClassName) : UIClassDescriptor(pcClassName) { RegisterProperties(); }

    void CreateObject(NiRefPtr<UIObjectBase>& spOut, const TiXmlElement* pkElement) override
    {
        spOut = nullptr;
        NiRefPtr<UIObjectBase> spObject = new T;
        try
        {
            for (const TiXmlElement* pkChild = pkElement ? pkElement->FirstChildElement() : nullptr; pkChild;
                 pkChild = pkChild->NextSiblingElement())
            {
                if (ReadBaseElement(pkChild, spObject))
                    continue;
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

    void WriteObject(UIObjectBase* pkObject, UILayoutElement* pkParent, const char* pcElementName) override
    {
        if (!pkObject || !pkParent)
            return;
        UILayoutElement* pkElement = NewObjectElement(pkParent, pcElementName);
        WriteBaseInfo(pkElement, pkObject);
        WriteTooltipInfo(pkElement, pkObject);
        WriteDataLinks(pkElement, pkObject);
        WriteCommandLinks(pkElement, pkObject);
        if constexpr (std::is_base_of_v<UINode, T>)
        {
            T* pkNode = static_cast<T*>(pkObject);
            for (std::uint32_t i = 0; i < pkNode->GetChildCount(); ++i)
                WriteChildObject(pkElement, pkNode->GetChildAt(i));
        }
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
    static const UIDescriptorFactory s_akFactories[] = {
        {"UIButton", &NewUIDescriptor<UITestButtonDescriptor>},
        {"UIForm", &NewUIDescriptor<UITestFormDescriptor>},
        {"UICombinationForm", &NewUIDescriptor<UITestCombinationFormDescriptor>},
    };
    uiCount = 3;
    return s_akFactories;
}

// The game's table with the test descriptors in the places of those classes when the game has no factory for
// them (the tests and benchmarks read layouts with every descriptor this build has).
inline void BuildLayoutToolFactories(std::vector<UIDescriptorFactory>& kTable)
{
    std::uint32_t uiGameCount = 0;
    const UIDescriptorFactory* pkGame = UIDescriptorManager::GetGameFactoryTable(uiGameCount);
    std::uint32_t uiTestCount = 0;
    const UIDescriptorFactory* pkTest = GetLayoutTestFactories(uiTestCount);
    kTable.assign(pkGame, pkGame + uiGameCount);
    for (UIDescriptorFactory& kEntry : kTable)
    {
        for (std::uint32_t i = 0; i < uiTestCount && !kEntry.m_pfnCreate; ++i)
        {
            if (std::strcmp(kEntry.m_pcClassName, pkTest[i].m_pcClassName) == 0)
                kEntry.m_pfnCreate = pkTest[i].m_pfnCreate;
        }
    }
}
