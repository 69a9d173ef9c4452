#include "UIStream.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <tinyxml.h>

#include "CAppPathManager.h"
#include "NiEngineFile.h"
#include "UIClassDescriptor.h"
#include "UIDescriptorManager.h"
#include "UIForm.h"
#include "UILayer.h"
#include "UILayoutDocument.h"
#include "UILayoutPrinter.h"
#include "UILoadBudget.h"
#include "UIObjectBase.h"
#include "XmlNesting.h"
#include "winbase.h"

namespace
{
bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

// The path with "." and ".." folded out and '\' separators (a/./b/../c gives a\c); a root ("\", "C:", "C:\")
// stays in front. Leading ".." of a relative path stay; above a root they are dropped. False when the path
// climbs above its start that way, true when it stays at or below it.
bool FoldPath(const std::string& kPath, std::string& kFolded)
{
    std::size_t uiPos = 0;
    std::string kRoot;
    if (kPath.size() >= 2 && kPath[1] == ':' && ((kPath[0] | 0x20) >= 'a' && (kPath[0] | 0x20) <= 'z'))
        kRoot = kPath.substr(0, uiPos = 2);
    if (uiPos < kPath.size() && IsSeparator(kPath[uiPos]))
    {
        kRoot += '\\';
        ++uiPos;
    }
    bool bInside = true;
    std::vector<std::string> kParts;
    while (uiPos <= kPath.size())
    {
        std::size_t uiEnd = uiPos;
        while (uiEnd < kPath.size() && !IsSeparator(kPath[uiEnd]))
            ++uiEnd;
        const std::string kPart = kPath.substr(uiPos, uiEnd - uiPos);
        uiPos = uiEnd + 1;
        if (kPart.empty() || kPart == ".")
            continue;
        if (kPart != "..")
            kParts.push_back(kPart);
        else if (!kParts.empty() && kParts.back() != "..")
            kParts.pop_back();
        else
        {
            bInside = false;
            if (kRoot.empty())
                kParts.push_back(kPart);
        }
    }
    kFolded = kRoot;
    for (std::size_t i = 0; i < kParts.size(); ++i)
        kFolded += (i > 0 ? "\\" : "") + kParts[i];
    return bInside;
}

// An include name may only name a file inside the folder it is joined to: relative, not climbing out with
// "..", and naming something. The folded name, or false.
bool FoldIncludeName(const char* pcName, std::string& kFolded)
{
    const std::string kName(pcName);
    return FoldPath(kName, kFolded) && !kFolded.empty() && !IsSeparator(kFolded[0]) &&
           !(kFolded.size() >= 2 && kFolded[1] == ':');
}

// The file as the include guard compares it: folded, resolved by the path layer (the existing spelling of every
// folder and name, whatever the letter case written) and in one letter case, so every spelling of one file
// gives one key.
std::string GuardKey(const char* pcPath)
{
    std::string kFolded;
    FoldPath(pcPath ? pcPath : "", kFolded);
    std::string kKey = kFolded;
    if (!kFolded.empty())
    {
        std::string kLong(MAX_PATH, '\0');
        DWORD uiLength = GetLongPathNameA(kFolded.c_str(), kLong.data(), static_cast<DWORD>(kLong.size()));
        if (uiLength >= kLong.size())
        {
            kLong.resize(uiLength);
            uiLength = GetLongPathNameA(kFolded.c_str(), kLong.data(), static_cast<DWORD>(kLong.size()));
        }
        if (uiLength != 0 && uiLength < kLong.size())
            kKey.assign(kLong.data(), uiLength);
    }
    for (char& c : kKey)
    {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return kKey;
}

const TiXmlAttribute* FirstAttributeNamedName(const TiXmlElement* pkElement)
{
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
    return uiIndex < m_kObjects.size() ? m_kObjects[uiIndex] : NiRefPtr<UIObjectBase>();
}

bool UIStream::Load(const char* pcPath)
{
    UILoadBudget::Scope kBudget;
    const std::size_t uiBefore = m_kObjects.size();
    return EndLoad(LoadFile(pcPath, 0), uiBefore);
}

bool UIStream::LoadFromMemory(const char* pcData, std::size_t uiSize, const char* pcName)
{
    UILoadBudget::Scope kBudget;
    const std::size_t uiBefore = m_kObjects.size();
    const bool bRead = UILoadBudget::ChargeFile(uiSize) && LoadDocument(pcData, uiSize, pcName, 0);
    return EndLoad(bRead, uiBefore);
}

bool UIStream::EndLoad(bool bRead, std::size_t uiBefore)
{
    if (!UILoadBudget::IsSpent())
        return bRead;
    // Past the budget nothing of this load is kept.
    m_kObjects.resize(uiBefore);
    return false;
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
    if (!pkFile || !pkFile->IsOpen() || !UILoadBudget::ChargeFile(pkFile->GetFileSize()))
        return false;
    std::string kData(pkFile->GetFileSize(), '\0');
    if (pkFile->Read(kData.data(), static_cast<std::uint32_t>(kData.size())) != kData.size())
        return false;
    pkFile.reset();
    return LoadDocument(kData.data(), kData.size(), pcPath, uiDepth);
}

bool UIStream::LoadDocument(const char* pcData, std::size_t uiSize, const char* pcName, std::uint32_t uiDepth)
{
    if (!pcData || !IsXmlNestingWithin(pcData, uiSize, MAX_ELEMENT_DEPTH))
        return false;
    // The parser reads up to the first zero byte; the copy ends the text there in every case.
    const std::string kText(pcData, uiSize);
    TiXmlDocument kDocument;
    kDocument.Parse(kText.c_str(), nullptr, TIXML_ENCODING_LEGACY);
    if (kDocument.Error())
        return false;
    m_kLoading.push_back(GuardKey(pcName));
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
            if (!pkDescriptor)
                return false;
            NiRefPtr<UIObjectBase> spObject;
            pkDescriptor->CreateObject(spObject, pkElement);
            if (UILoadBudget::IsSpent())
                return false;
            if (bClass)
            {
                if (!spObject)
                    return false;
                spObject->UpdateData();
            }
            else if (spObject)
            {
                spObject->SetTemplate(true);
            }
            m_kObjects.push_back(spObject);
        }
        else if (std::strcmp(pcValue, "include") == 0)
        {
            const TiXmlAttribute* pkName = FirstAttributeNamedName(pkElement);
            if (!pkName || std::strcmp(pkName->Value(), "UIInclude") != 0)
                continue;
            const char* pcFolder = g_pkAppPathManager ? g_pkAppPathManager->m_szUIXmlPath : "";
            for (const TiXmlElement* pkInclude = pkElement->FirstChildElement("include"); pkInclude;
                 pkInclude = pkInclude->NextSiblingElement("include"))
            {
                const char* pcFile = pkInclude->Attribute("name");
                std::string kName;
                // A name that leaves the layout folder, a cycle (however the file is spelled) or a chain past the
                // depth limit is skipped like a failing include.
                if (!pcFile || !FoldIncludeName(pcFile, kName) || uiDepth + 1 > MAX_INCLUDE_DEPTH)
                    continue;
                const std::string kPath = pcFolder + kName;
                if (std::find(m_kLoading.begin(), m_kLoading.end(), GuardKey(kPath.c_str())) != m_kLoading.end())
                    continue;
                LoadFile(kPath.c_str(), uiDepth + 1);
                // The budget is the whole load's: past it the including file fails too.
                if (UILoadBudget::IsSpent())
                    return false;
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
    kObjects = kStream.m_kObjects;
    return true;
}
