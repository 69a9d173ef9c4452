/*
 * Builds an NPC's dialog in memory from an XML file and a separate list of page texts. Load
 * chooses the file, fetches the texts and reads the bytes; LoadFromMemory checks and parses them,
 * then creates stages, their menus and the menus' commands, each owned by its parent. Title texts
 * are looked up while a menu is being created, so the string table has to be loaded before the
 * dialog. Readers then go from data to stage to menu by index and get null when an index is out of
 * range.
 */
#include "CAppPortraitData.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <tinyxml.h>

#include "CAppPortraitScriptTable.h"
#include "CAppStringTable.h"
#include "NiEngineFile.h"
#include "XmlNesting.h"

CAppPortraitMenu::CAppPortraitMenu(const char* pcTitleKey) : m_kTitleKey(pcTitleKey ? pcTitleKey : "")
{
    // The title is looked up once and copied, so later changes to the string table do not reach
    // this menu. An unknown key gives an empty title.
    const char* pcText = CAppStringTable::Get()->GetString(m_kTitleKey.c_str());
    m_kTitleText = pcText ? pcText : "";
}

const char* CAppPortraitMenu::GetCmdID(uint32_t uiIndex) const
{
    return uiIndex < m_kCommands.size() ? m_kCommands[uiIndex].c_str() : nullptr;
}

const char* CAppPortraitMenu::GetCmdData(uint32_t uiIndex) const
{
    return uiIndex < m_kData.size() ? m_kData[uiIndex].c_str() : nullptr;
}

void CAppPortraitMenu::AddCommand(const char* pcID, const char* pcData)
{
    // Both lists grow together, so one index reads a command and its argument. Replacing a missing
    // argument by "NONE" keeps them equally long; an empty argument stays empty.
    m_kCommands.push_back(pcID ? pcID : "");
    m_kData.push_back(pcData ? pcData : "NONE");
}

CAppPortraitStage::CAppPortraitStage(uint32_t uiID, const char* pcText) : m_uiID(uiID)
{
    std::string kText = pcText ? pcText : "";
    // Removes only the "\r" of each pair: "a\r\nb" becomes "a\nb". The search resumes at the same
    // offset because the text has moved up by one; a lone "\r" stays.
    for (size_t uiAt = kText.find("\r\n"); uiAt != std::string::npos; uiAt = kText.find("\r\n", uiAt))
        kText.erase(uiAt, 1);
    m_kText = NiRefString(kText.c_str());
}

const CAppPortraitMenu* CAppPortraitStage::GetMenu(uint32_t uiSlot) const
{
    return uiSlot < eMaxMenu ? m_akMenus[uiSlot].get() : nullptr;
}

bool CAppPortraitStage::AddMenu(std::unique_ptr<CAppPortraitMenu> pkMenu)
{
    // Slots fill from the front and are never emptied, so the menus have no gaps and a reader may
    // stop at the first null.
    for (std::unique_ptr<CAppPortraitMenu>& pkSlot : m_akMenus)
    {
        if (!pkSlot)
        {
            pkSlot = std::move(pkMenu);
            return true;
        }
    }
    return false;
}

CAppPortraitData::CAppPortraitData(const char* pcNpcCode) : m_kName(pcNpcCode ? pcNpcCode : "") {}

CAppPortraitData::~CAppPortraitData() = default;

const CAppPortraitStage* CAppPortraitData::GetStage(uint32_t uiID) const
{
    // The id serves directly as index because LoadFromMemory admits a stage only when its id
    // equals the current count.
    return uiID < m_kStages.size() ? m_kStages[uiID].get() : nullptr;
}

bool CAppPortraitData::Load(const char* pcPath, const char* pcScriptKey, const char* pcFallbackName)
{
    if (!pcPath)
        return false;
    std::string kPath = pcPath;
    if (!NiEngineFile::Exists(kPath.c_str()))
    {
        // The fallback lies in the same folder.
        const size_t uiSlash = kPath.find_last_of("\\/");
        // The cut keeps the separator: for "Portrait\portrait_7.xml" uiSlash is 8 and the first 9
        // characters stay. A path without a folder leaves the fallback name alone.
        kPath = (uiSlash == std::string::npos ? std::string() : kPath.substr(0, uiSlash + 1)) +
                (pcFallbackName ? pcFallbackName : "");
        if (!pcFallbackName || !NiEngineFile::Exists(kPath.c_str()))
            return false;
    }

    std::vector<std::string> kPageTexts;
    if (const std::vector<std::string>* pkTexts = CAppPortraitScriptTable::GetInstance()->FindTexts(pcScriptKey))
        kPageTexts = *pkTexts;
    else
        kPageTexts.assign(10, "...");

    std::unique_ptr<NiEngineFile> pkFile(NiEngineFile::Create(kPath.c_str(), NiEngineFile::READ_ONLY));
    if (!pkFile || !pkFile->IsOpen())
        return false;
    std::string kData(pkFile->GetFileSize(), '\0');
    // A short read counts as failure, so a partly read dialog is never parsed.
    if (pkFile->Read(kData.data(), uint32_t(kData.size())) != kData.size())
        return false;
    return LoadFromMemory(kData.data(), kData.size(), kPageTexts);
}

namespace
{
bool FirstAttributeIs(const TiXmlElement* pkElement, const char* pcName)
{
    // The order of attributes matters: an element that carries the wanted name in second place is
    // treated as if it lacked it.
    const TiXmlAttribute* pkFirst = pkElement->FirstAttribute();
    return pkFirst && std::strcmp(pkFirst->Name(), pcName) == 0;
}

bool IsNamed(const TiXmlElement* pkElement, const char* pcName)
{
    return std::strcmp(pkElement->Value(), pcName) == 0;
}
} // namespace

bool CAppPortraitData::LoadFromMemory(const char* pcData, size_t uiSize, const std::vector<std::string>& kPageTexts)
{
    // The copy supplies the terminating zero the parser needs, so pcData itself need not have one.
    // Null data becomes an empty text, which TinyXML reports as an error.
    const std::string kText(pcData ? pcData : "", pcData ? uiSize : 0);
    // A dialog nested deeper than any real one is refused before the recursive parser sees it.
    if (!IsXmlNestingWithin(kText.data(), kText.size(), XML_MAX_DATA_DEPTH))
        return false;
    TiXmlDocument kDocument;
    // The legacy setting makes TinyXML take the text byte by byte instead of as UTF-8.
    kDocument.Parse(kText.c_str(), nullptr, TIXML_ENCODING_LEGACY);
    if (kDocument.Error())
        return false;

    for (const TiXmlNode* pkNode = kDocument.FirstChild(); pkNode; pkNode = pkNode->NextSibling())
    {
        const TiXmlElement* pkPortrait = pkNode->ToElement();
        // Comments and the XML declaration are no elements and are passed over, while a foreign
        // top-level element ends the load with false.
        if (!pkPortrait)
            continue;
        if (!IsNamed(pkPortrait, "portrait") || !FirstAttributeIs(pkPortrait, "npccode"))
            return false;
        // Stages of all portrait elements go into one list that is not cleared here. If the first
        // element gave 0 and 1, the next has to go on with 2, and the same holds for a second load
        // into this object.
        for (const TiXmlElement* pkStageElement = pkPortrait->FirstChildElement("stage"); pkStageElement;
             pkStageElement = pkStageElement->NextSiblingElement("stage"))
        {
            if (!FirstAttributeIs(pkStageElement, "id"))
                continue;
            // strtoll sets errno on overflow but does not clear it, so an old error would
            // otherwise reject a good id.
            errno = 0;
            char* pcEnd = nullptr;
            const long long llID = std::strtoll(pkStageElement->FirstAttribute()->Value(), &pcEnd, 10);
            // Stages are kept only in id order 0, 1, 2 ...
            if (errno != 0 || llID != static_cast<long long>(m_kStages.size()))
                continue;
            const uint32_t uiID = uint32_t(llID);
            auto pkStage =
                std::make_unique<CAppPortraitStage>(uiID, uiID < kPageTexts.size() ? kPageTexts[uiID].c_str() : " ");
            for (const TiXmlElement* pkMenuElement = pkStageElement->FirstChildElement("menu"); pkMenuElement;
                 pkMenuElement = pkMenuElement->NextSiblingElement("menu"))
            {
                if (!FirstAttributeIs(pkMenuElement, "title"))
                    continue;
                auto pkMenu = std::make_unique<CAppPortraitMenu>(pkMenuElement->FirstAttribute()->Value());
                for (const TiXmlElement* pkCommand = pkMenuElement->FirstChildElement("command"); pkCommand;
                     pkCommand = pkCommand->NextSiblingElement("command"))
                {
                    if (!FirstAttributeIs(pkCommand, "id"))
                        continue;
                    // Only the attribute right after "id" is looked at; when it is missing or has
                    // another name, AddCommand receives null and stores "NONE".
                    const TiXmlAttribute* pkData = pkCommand->FirstAttribute()->Next();
                    pkMenu->AddCommand(pkCommand->FirstAttribute()->Value(),
                                       pkData && std::strcmp(pkData->Name(), "data") == 0 ? pkData->Value() : nullptr);
                }
                pkStage->AddMenu(std::move(pkMenu));
            }
            // Added once its menus are complete; this raises the count and so sets the id expected
            // next.
            m_kStages.push_back(std::move(pkStage));
        }
    }
    return true;
}
