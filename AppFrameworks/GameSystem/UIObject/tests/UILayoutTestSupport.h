// The layout tests' fixture: the test descriptor table installed, two registered commands, and helpers that
// build an object from an element text and write one back as text.
#pragma once

#include <string>
#include <tinyxml.h>

#include "ImageFixtureWriters.h"

#include "CAppCommandBase.h"
#include "CAppCommandManager.h"
#include "CAppDataRegistry.h"
#include "CAppFontManager.h"
#include "CAppStringTable.h"
#include "NiMBCFont.h"
#include "TestFolder.h"
#include "UIFocusManager.h"
#include "UILayoutDocument.h"
#include "UILayoutPrinter.h"
#include "UILayoutTestDescriptors.h"
#include "UITestSupport.h"
#include "UITextureCache.h"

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
        UILayoutDocument kDocument;
        if (UIClassDescriptor* pkDescriptor = Registry()->FindDescriptorOf(pkObject))
            pkDescriptor->WriteObject(pkObject, &kDocument, "class");
        std::string kText;
        UILayoutPrinter::Print(kDocument, kText, "", "");
        return kText;
    }

    std::int32_t m_iOpen = -1;
    std::int32_t m_iClose = -1;
};

// A white PNG file of the size in the current folder.
inline void WriteLayoutPng(const char* pcName, std::uint32_t uiWidth, std::uint32_t uiHeight)
{
    ImageFixtures::PNGSpec kSpec;
    kSpec.uiWidth = uiWidth;
    kSpec.uiHeight = uiHeight;
    kSpec.kRows.assign(uiWidth * uiHeight * 4, 0xFF);
    const ImageFixtures::Bytes kFile = ImageFixtures::WritePNG(kSpec);
    if (FILE* pkFile = std::fopen(pcName, "wb"))
    {
        std::fwrite(kFile.data(), 1, kFile.size(), pkFile);
        std::fclose(pkFile);
    }
}

// The index of the text in the layout text, or npos.
inline std::size_t PosOf(const std::string& kText, const char* pcPiece)
{
    return kText.find(pcPiece);
}

// The same with the game's own descriptor table, the fonts and the texture cache, in a scratch folder that is
// the current folder (image names in layouts are files there).
class UIGameLayoutTest : public UILayoutTest
{
protected:
    UIGameLayoutTest() : m_kFolder(true) {}
    void SetUp() override
    {
        UILayoutTest::SetUp();
        UIDescriptorManager::DestroyInstance();
        UIDescriptorManager::SetFactoryTable(nullptr, 0);
        CreateDataRegistries();
    }
    void TearDown() override
    {
        UIFocusManager::DestroyInstance();
        UITextureCache::DestroyInstance();
        CAppFontManager::DestroyInstance();
        UILayoutTest::TearDown();
    }

    // Written, read back and written again: the two texts must be equal.
    static std::string RoundTrip(UIObjectBase* pkObject)
    {
        const std::string kFirst = Write(pkObject);
        NiRefPtr<UIObjectBase> spAgain = Build(kFirst.c_str());
        const std::string kSecond = spAgain ? Write(spAgain) : std::string("(unreadable)");
        EXPECT_EQ(kFirst, kSecond);
        return kFirst;
    }

    // The default font's height.
    static std::uint16_t DefaultHeight() { return CAppFontManager::GetInstance()->GetDefaultFont()->GetHeight(); }

    TestFolder m_kFolder;
};
