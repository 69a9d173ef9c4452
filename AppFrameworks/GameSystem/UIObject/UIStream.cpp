/*
 * Reads XML layouts into a list of UI objects and writes objects back out as XML text. Load and
 * LoadFromMemory meet in LoadDocument, which checks the nesting, parses the text and hands the
 * tree to ReadDocument. An include goes back through LoadFile one level deeper and appends to the
 * same m_kObjects, while m_kLoading holds the chain of documents being read. Saving runs the other
 * way: class descriptors write the objects into a UILayoutDocument, and SaveDocument prints it
 * behind the declaration.
 */
#include "UIStream.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <tinyxml.h>

#include "AppXmlNesting.h"
#include "CAppPathManager.h"
#include "NiEngineFile.h"
#include "UIClassDescriptor.h"
#include "UIDescriptorManager.h"
#include "UIForm.h"
#include "UILayer.h"
#include "UILayoutDocument.h"
#include "UILayoutPrinter.h"
#include "UIObjectBase.h"

namespace
{
// The name as compared for include cycles: one separator, one letter case.
std::string NormalizedName(const char* pcName)
{
    // A null name compares as an empty one. "UI/Main.XML" becomes "ui\main.xml"; letters outside
    // ASCII keep their case.
    std::string kName(pcName ? pcName : "");
    for (char& c : kName)
    {
        if (c == '/')
            c = '\\';
        else if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return kName;
}

const TiXmlAttribute* FirstAttributeNamedName(const TiXmlElement* pkElement)
{
    // The attribute counts only in first place: an element written with another attribute before
    // its name yields null.
    const TiXmlAttribute* pkFirst = pkElement->FirstAttribute();
    return pkFirst && std::strcmp(pkFirst->Name(), "name") == 0 ? pkFirst : nullptr;
}

// The declaration every saved layout starts with.
constexpr char s_acDeclaration[] = "<?xml version=\"1.0\" encoding=\"euc-kr\" ?>\r\n";
} // namespace

UIStream::UIStream() = default;

UIStream::~UIStream() = default;

NiRefPtr<UIObjectBase> UIStream::GetObjectAt(std::uint32_t uiIndex) const
{
    // An index past the end gives a null pointer, and so can a valid one, since ReadDocument
    // stores templates that produced no object.
    return uiIndex < m_kObjects.size() ? m_kObjects[uiIndex] : NiRefPtr<UIObjectBase>();
}

bool UIStream::Load(const char* pcPath)
{
    // Depth 0 marks the outermost document. Nothing clears m_kObjects first, so a second Load on
    // the same stream adds to the first.
    return LoadFile(pcPath, 0);
}

bool UIStream::LoadFromMemory(const char* pcData, std::size_t uiSize, const char* pcName)
{
    return LoadDocument(pcData, uiSize, pcName, 0);
}

bool UIStream::IsNestingWithinLimit(const char* pcData, std::size_t uiSize, std::uint32_t uiMax)
{
    return pcData != nullptr && IsXmlNestingWithin(pcData, uiSize, uiMax);
}

bool UIStream::LoadFile(const char* pcPath, std::uint32_t uiDepth)
{
    if (!pcPath)
        return false;
    std::unique_ptr<NiEngineFile> pkFile(NiEngineFile::Create(pcPath, NiEngineFile::READ_ONLY));
    if (!pkFile || !pkFile->IsOpen())
        return false;
    std::string kData(pkFile->GetFileSize(), '\0');
    // A short read counts as a failure, so a partly read layout never reaches the parser.
    if (pkFile->Read(kData.data(), static_cast<std::uint32_t>(kData.size())) != kData.size())
        return false;
    // The file is let go before parsing, so a chain of includes does not keep the files above it
    // open.
    pkFile.reset();
    return LoadDocument(kData.data(), kData.size(), pcPath, uiDepth);
}

bool UIStream::LoadDocument(const char* pcData, std::size_t uiSize, const char* pcName, std::uint32_t uiDepth)
{
    // The check works on the raw text because TinyXML descends recursively; a deeply nested
    // document would use up the stack during Parse itself.
    if (!pcData || !IsXmlNestingWithin(pcData, uiSize, MAX_ELEMENT_DEPTH))
        return false;
    // The parser reads up to the first zero byte; the copy ends the text there in every case.
    const std::string kText(pcData, uiSize);
    TiXmlDocument kDocument;
    // The legacy encoding makes TinyXML take the bytes as they are instead of reading them as
    // UTF-8.
    kDocument.Parse(kText.c_str(), nullptr, TIXML_ENCODING_LEGACY);
    if (kDocument.Error())
        return false;
    // The name is listed just while this document and its includes are read. Two includes of one
    // file side by side are therefore fine, and only a file that is still being read is refused.
    m_kLoading.push_back(NormalizedName(pcName));
    const bool bResult = ReadDocument(kDocument, uiDepth);
    m_kLoading.pop_back();
    return bResult;
}

bool UIStream::ReadDocument(const TiXmlDocument& kDocument, std::uint32_t uiDepth)
{
    UIDescriptorManager* pkRegistry = UIDescriptorManager::GetInstance();
    for (const TiXmlElement* pkElement = kDocument.FirstChildElement(); pkElement;
         pkElement = pkElement->NextSiblingElement())
    {
        const char* pcValue = pkElement->Value();
        const bool bClass = std::strcmp(pcValue, "class") == 0;
        const bool bTemplate = !bClass && std::strcmp(pcValue, "Template") == 0;
        if (bClass || bTemplate)
        {
            const TiXmlAttribute* pkName = FirstAttributeNamedName(pkElement);
            UIClassDescriptor* pkDescriptor = pkName ? pkRegistry->FindDescriptor(pkName->Value()) : nullptr;
            // An unknown class name or a missing one ends the reading with false, yet the objects
            // read so far stay in m_kObjects.
            if (!pkDescriptor)
                return false;
            NiRefPtr<UIObjectBase> spObject;
            pkDescriptor->CreateObject(spObject, pkElement);
            if (bClass)
            {
                // A class element must yield an object, whereas a template may yield none and
                // reading goes on.
                if (!spObject)
                    return false;
                spObject->UpdateData();
            }
            else if (spObject)
            {
                spObject->SetTemplate(true);
            }
            // A null template is stored as well, so it still takes up an index.
            m_kObjects.push_back(spObject);
        }
        else if (std::strcmp(pcValue, "include") == 0)
        {
            const TiXmlAttribute* pkName = FirstAttributeNamedName(pkElement);
            // The outer element is a group that has to be named "UIInclude"; its child elements
            // carry the file names. Other groups are passed over without an error.
            if (!pkName || std::strcmp(pkName->Value(), "UIInclude") != 0)
                continue;
            const char* pcFolder = g_pkAppPathManager ? g_pkAppPathManager->m_szUIXmlPath : "";
            for (const TiXmlElement* pkInclude = pkElement->FirstChildElement("include"); pkInclude;
                 pkInclude = pkInclude->NextSiblingElement("include"))
            {
                const char* pcFile = pkInclude->Attribute("name");
                if (!pcFile)
                    continue;
                // The parts are joined as they stand, so a separator must end the folder or begin
                // the file name.
                const std::string kPath = std::string(pcFolder) + pcFile;
                // A cycle or a chain past the depth limit is skipped like a failing include.
                if (uiDepth + 1 > MAX_INCLUDE_DEPTH ||
                    std::find(m_kLoading.begin(), m_kLoading.end(), NormalizedName(kPath.c_str())) != m_kLoading.end())
                    continue;
                // The result is dropped on purpose: a failing include does not fail the document
                // around it, and what it read before failing is kept.
                LoadFile(kPath.c_str(), uiDepth + 1);
            }
        }
    }
    return true;
}

bool UIStream::SaveDocument(const UILayoutDocument& kDocument, const char* pcPath)
{
    if (!pcPath)
        return false;
    std::string kText = s_acDeclaration;
    UILayoutPrinter::Print(kDocument, kText);
    std::unique_ptr<NiEngineFile> pkFile(NiEngineFile::Create(pcPath, NiEngineFile::WRITE_ONLY));
    if (!pkFile || !pkFile->IsOpen())
        return false;
    const std::uint32_t uiSize = static_cast<std::uint32_t>(kText.size());
    // Flush is part of the result, since data still held in a buffer after a full Write can fail
    // to reach the file.
    return pkFile->Write(kText.data(), uiSize) == uiSize && pkFile->Flush();
}

bool UIStream::Save(const char* pcPath, const UILayer& kLayer)
{
    UIDescriptorManager* pkRegistry = UIDescriptorManager::GetInstance();
    UILayoutDocument kDocument;
    for (std::uint32_t i = 0; i < kLayer.GetFormCount(); ++i)
    {
        UIForm* pkForm = kLayer.GetFormAt(i);
        if (!pkForm)
            continue;
        UIClassDescriptor* pkDescriptor = pkRegistry->FindDescriptorOf(pkForm);
        // One form without a descriptor stops the save before the file is opened, so a file
        // already at the path is left as it was.
        if (!pkDescriptor)
            return false;
        pkDescriptor->WriteObject(pkForm, &kDocument, "class");
    }
    return SaveDocument(kDocument, pcPath);
}

bool UIStream::SaveTemplates(const char* pcPath) const
{
    UIDescriptorManager* pkRegistry = UIDescriptorManager::GetInstance();
    UILayoutDocument kDocument;
    for (const NiRefPtr<UIObjectBase>& spObject : m_kObjects)
    {
        // Unlike Save, this passes over an object without a descriptor. The others are written as
        // templates, even those read from class elements or includes.
        if (UIClassDescriptor* pkDescriptor = pkRegistry->FindDescriptorOf(spObject))
            pkDescriptor->WriteObject(spObject, &kDocument, "Template");
    }
    return SaveDocument(kDocument, pcPath);
}

bool UIStream::ReadLayout(const char* pcFile, std::vector<NiRefPtr<UIObjectBase>>& kObjects)
{
    UIStream kStream;
    if (!kStream.Load(pcFile))
        return false;
    // The caller's list is replaced only after a full success. The copied references keep the
    // objects alive once the local stream is gone.
    kObjects = kStream.m_kObjects;
    return true;
}
