// The layout tests' fixture: the test descriptor table installed, two registered commands, and helpers that
// build an object from an element text and write one back as text.
#pragma once

#include <string>
#include <tinyxml.h>

#include "CAppCommandBase.h"
#include "CAppCommandManager.h"
#include "CAppDataRegistry.h"
#include "CAppStringTable.h"
#include "UILayoutTestDescriptors.h"
#include "UITestSupport.h"

class CmdLayoutTest : public CAppCommandBase
{
public:
    CAppCommandBase* Clone() const override { return new CmdLayoutTest; }
    std::int32_t Execute() override { return 0; }
};

class UILayoutTest : public UITest
{
protected:
    void SetUp() override
    {
        UITest::SetUp();
        std::uint32_t uiCount = 0;
        const UIDescriptorFactory* pkTable = GetLayoutTestFactories(uiCount);
        UIDescriptorManager::SetFactoryTable(pkTable, uiCount);
        CAppCommandManager::Create();
        m_iOpen = CAppCommandManager::GetInstance()->Register("CID_OPEN", new CmdLayoutTest);
        m_iClose = CAppCommandManager::GetInstance()->Register("CID_CLOSE", new CmdLayoutTest);
    }
    void TearDown() override
    {
        UIDescriptorManager::DestroyInstance();
        UIDescriptorManager::SetFactoryTable(nullptr, 0);
        CAppCommandManager::DestroyInstance();
        CAppStringTable::DestroyInstance();
        DestroyDataRegistries();
        UITest::TearDown();
    }

    static UIDescriptorManager* Registry() { return UIDescriptorManager::GetInstance(); }

    // The object of the document's first element, built by the descriptor its "name" names; null otherwise.
    static NiRefPtr<UIObjectBase> Build(const char* pcXml)
    {
        TiXmlDocument kDocument;
        kDocument.Parse(pcXml, nullptr, TIXML_ENCODING_LEGACY);
        const TiXmlElement* pkRoot = kDocument.RootElement();
        UIClassDescriptor* pkDescriptor = pkRoot ? Registry()->FindDescriptor(pkRoot->Attribute("name")) : nullptr;
        NiRefPtr<UIObjectBase> spObject;
        if (pkDescriptor)
            pkDescriptor->CreateObject(spObject, pkRoot);
        return spObject;
    }

    // The object's element as its descriptor writes it, without line breaks or indentation.
    static std::string Write(UIObjectBase* pkObject)
    {
        TiXmlDocument kDocument;
        if (UIClassDescriptor* pkDescriptor = Registry()->FindDescriptorOf(pkObject))
            pkDescriptor->WriteObject(pkObject, &kDocument, "class");
        TiXmlPrinter kPrinter;
        kPrinter.SetStreamPrinting();
        kDocument.Accept(&kPrinter);
        return kPrinter.CStr();
    }

    std::int32_t m_iOpen = -1;
    std::int32_t m_iClose = -1;
};
