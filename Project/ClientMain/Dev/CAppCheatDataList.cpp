/*
 * Loads, saves, edits and runs cheat entries, kept as a flat list and as named groups. Load
 * empties both, then fills them from one XML file or from a folder in which each accepted text
 * file becomes a group. RunByName searches the flat list before the groups and sends entries
 * through RunEntry. A flat entry therefore hides a group of the same name, which is why LoadXml
 * and AddGroup refuse such a group. A load that fails partway keeps what it had stored by then.
 */
#include "CAppCheatDataList.h"

#include <cstring>
#include <memory>

#include <tinyxml.h>
#include <windows.h>

#include "CAppGMLine.h"
#include "NiEngineFile.h"
#include "XmlNesting.h"

namespace
{
// The whole file when it exists and is no larger than the cap.
bool ReadCheatFile(const char* pcPath, std::string& kData)
{
    std::unique_ptr<NiEngineFile> pkFile(pcPath ? NiEngineFile::Create(pcPath, NiEngineFile::READ_ONLY) : nullptr);
    if (!pkFile || !pkFile->IsOpen())
        return false;
    const std::uint32_t uiSize = pkFile->GetFileSize();
    // Checked before the buffer is sized, so an oversized file costs no memory.
    if (uiSize > CAppCheatDataList::MAX_FILE_BYTES)
        return false;
    kData.assign(uiSize, '\0');
    // A short read counts as a failure; otherwise the zero bytes left at the end would pass as
    // file content.
    return pkFile->Read(kData.data(), uiSize) == uiSize;
}

// All three attributes must be present but may be empty: data="" is accepted, while a missing data
// attribute fails the entry and with it the whole XML load.
bool ReadCheatElement(const TiXmlElement* pkElement, CAppCheatData& kEntry)
{
    const char* pcName = pkElement->Attribute("name");
    const char* pcCode = pkElement->Attribute("code");
    const char* pcData = pkElement->Attribute("data");
    if (!pcName || !pcCode || !pcData)
        return false;
    kEntry = CAppCheatData(pcName, pcCode, pcData);
    return true;
}

// The caller must link the element into a document or parent, which then owns and deletes it.
TiXmlElement* MakeCheatElement(const CAppCheatData& kEntry)
{
    auto* pkElement = new TiXmlElement("cheatdata");
    pkElement->SetAttribute("name", kEntry.m_kName.c_str());
    pkElement->SetAttribute("code", kEntry.m_kCode.c_str());
    pkElement->SetAttribute("data", kEntry.m_kData.c_str());
    return pkElement;
}
} // namespace

void CAppCheatDataList::Clear()
{
    m_kEntries.clear();
    m_kGroups.clear();
}

// Counts flat and grouped entries together, because MAX_ENTRIES limits the store as a whole.
std::size_t CAppCheatDataList::TotalEntries() const
{
    std::size_t stCount = m_kEntries.size();
    for (const auto& kGroup : m_kGroups)
        stCount += kGroup.second.size();
    return stCount;
}

bool CAppCheatDataList::Load(const char* pcPath)
{
    // Comes before the path check, so even a null path leaves the store empty.
    Clear();
    if (!pcPath)
        return false;
    // Case-sensitive and matched anywhere in the path: "cheats.xml" goes to LoadXml, "cheats.XML"
    // to LoadFolder.
    if (!std::strstr(pcPath, ".xml"))
        return LoadFolder(pcPath);
    return LoadXml(pcPath);
}

bool CAppCheatDataList::LoadXml(const char* pcPath)
{
    std::string kData;
    if (!ReadCheatFile(pcPath, kData))
        return false;
    // Cuts the text at the first zero byte, so the nesting check sees exactly the text that Parse
    // will read.
    kData.resize(std::strlen(kData.c_str()));
    // Must come before Parse: TinyXML parses nested elements by recursion, and very deep input
    // could exhaust the stack.
    if (!IsXmlNestingWithin(kData.data(), kData.size(), XML_MAX_DATA_DEPTH))
        return false;
    TiXmlDocument kDocument;
    kDocument.SetTabSize(0);
    kDocument.Parse(kData.c_str(), nullptr, TIXML_ENCODING_LEGACY);
    if (kDocument.Error())
        return false;

    // Shared by both loops below, so flat and grouped entries use up one limit.
    std::size_t stCount = 0;
    for (const TiXmlElement* pkElement = kDocument.FirstChildElement("cheatdata"); pkElement;
         pkElement = pkElement->NextSiblingElement("cheatdata"))
    {
        CAppCheatData kEntry;
        if (!ReadCheatElement(pkElement, kEntry) || ++stCount > MAX_ENTRIES)
            return false;
        m_kEntries.push_back(std::move(kEntry));
    }
    // Groups are read after all flat entries, wherever they stand in the file, so Find can check
    // each name against the complete list.
    for (const TiXmlElement* pkGroup = kDocument.FirstChildElement("groupdata"); pkGroup;
         pkGroup = pkGroup->NextSiblingElement("groupdata"))
    {
        const char* pcName = pkGroup->Attribute("name");
        if (!pcName || Find(pcName) != NONE)
            return false;
        std::vector<CAppCheatData> kEntries;
        for (const TiXmlElement* pkElement = pkGroup->FirstChildElement("cheatdata"); pkElement;
             pkElement = pkElement->NextSiblingElement("cheatdata"))
        {
            CAppCheatData kEntry;
            if (!ReadCheatElement(pkElement, kEntry) || ++stCount > MAX_ENTRIES)
                return false;
            kEntries.push_back(std::move(kEntry));
        }
        // A repeated group name replaces the earlier group, though the entries of both have
        // counted towards the limit.
        m_kGroups[pcName] = std::move(kEntries);
    }
    return true;
}

bool CAppCheatDataList::LoadFolder(const char* pcPath)
{
    std::string kFolder = pcPath;
    if (!kFolder.empty() && kFolder.back() != '/' && kFolder.back() != '\\')
        kFolder += '\\';
    WIN32_FIND_DATAA kFound;
    HANDLE hFind = FindFirstFileA((kFolder + "*").c_str(), &kFound);
    if (hFind == INVALID_HANDLE_VALUE)
        return false;
    bool bResult = true;
    std::size_t stFiles = 0;
    do
    {
        // In a do-while, continue jumps to the condition, so FindNextFileA still moves on past a
        // skipped name.
        if ((kFound.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN)) != 0 ||
            kFound.cFileName[0] == '.')
            continue;
        // Reaching the limit ends the scan without making the result false.
        if (++stFiles > MAX_GROUP_FILES)
            break;
        std::string kGroup = kFound.cFileName;
        // Only the last extension goes: "a.b.txt" becomes "a.b". Files "items.txt" and "items.dat"
        // share the group "items", and the one found later replaces the other.
        if (const std::size_t stDot = kGroup.rfind('.'); stDot != std::string::npos)
            kGroup.erase(stDot);
        // One unreadable file makes the result false, but the remaining files are still loaded.
        if (!LoadTextGroup(kFolder + kFound.cFileName, kGroup))
            bResult = false;
    } while (FindNextFileA(hFind, &kFound));
    FindClose(hFind);
    return bResult;
}

bool CAppCheatDataList::LoadTextGroup(const std::string& kPath, const std::string& kGroup)
{
    std::string kData;
    if (!ReadCheatFile(kPath.c_str(), kData))
        return false;
    std::vector<CAppCheatData> kEntries;
    // Starts from what earlier files have stored, so the limit holds across the folder and not per
    // file.
    std::size_t stTotal = TotalEntries();
    std::size_t stStart = 0;
    // uiLine counts comment lines too, so an entry's name is its zero-based line in the file:
    // "!a", "//- x", "!b" give entries "0" and "2".
    for (std::uint32_t uiLine = 0; stStart < kData.size(); ++uiLine)
    {
        std::size_t stEnd = kData.find('\n', stStart);
        if (stEnd == std::string::npos)
            stEnd = kData.size();
        std::string kLine = kData.substr(stStart, stEnd - stStart);
        stStart = stEnd + 1;
        // Without this, a blank line in a file with CRLF endings would still hold '\r' and would
        // not end the group.
        if (!kLine.empty() && kLine.back() == '\r')
            kLine.pop_back();
        // The first empty line ends the group.
        if (kLine.empty())
            break;
        // Done after the empty-line test, so a line that is only a comment is skipped instead of
        // ending the group. "!a 1//- note" leaves "!a 1".
        if (const std::size_t stComment = kLine.find("//-"); stComment != std::string::npos)
            kLine.erase(stComment);
        if (kLine.empty())
            continue;
        // Unlike LoadXml, going over the limit is no failure here: the group keeps the lines read
        // so far.
        if (++stTotal > MAX_ENTRIES)
            break;
        // The whole line becomes the code and the data stays empty, so arguments in the line
        // travel as part of the keyword.
        kEntries.emplace_back(std::to_string(uiLine), std::move(kLine), std::string());
    }
    m_kGroups[kGroup] = std::move(kEntries);
    return true;
}

bool CAppCheatDataList::Save(const char* pcPath) const
{
    TiXmlDocument kDocument;
    for (const CAppCheatData& kEntry : m_kEntries)
        kDocument.LinkEndChild(MakeCheatElement(kEntry));
    for (const auto& kGroup : m_kGroups)
    {
        auto* pkGroup = new TiXmlElement("groupdata");
        pkGroup->SetAttribute("name", kGroup.first.c_str());
        for (const CAppCheatData& kEntry : kGroup.second)
            pkGroup->LinkEndChild(MakeCheatElement(kEntry));
        // The document takes ownership of the group and its entries, so nothing is deleted here.
        kDocument.LinkEndChild(pkGroup);
    }
    TiXmlPrinter kPrinter;
    kDocument.Accept(&kPrinter);
    std::unique_ptr<NiEngineFile> pkFile(pcPath ? NiEngineFile::Create(pcPath, NiEngineFile::WRITE_ONLY) : nullptr);
    if (!pkFile || !pkFile->IsOpen())
        return false;
    const std::string& kText = kPrinter.Str();
    // Flush runs only after a complete write, and success needs both.
    return pkFile->Write(kText.data(), static_cast<std::uint32_t>(kText.size())) == kText.size() && pkFile->Flush();
}

// Code "!give" with data "5" sends "give" and "5"; code "give" sends nothing and returns false. An
// empty override is not null, so it replaces the data with nothing.
bool CAppCheatDataList::RunEntry(const CAppCheatData& kEntry, const char* pcOverride)
{
    if (kEntry.m_kCode.empty() || kEntry.m_kCode[0] != '!')
        return false;
    const std::string kKeyword = kEntry.m_kCode.substr(1);
    return CAppGMLine::SendCheatCommand(kKeyword.c_str(), pcOverride ? pcOverride : kEntry.m_kData.c_str());
}

// True means that the name was found, not that a command went out: the results of RunEntry are
// dropped.
bool CAppCheatDataList::RunByName(const char* pcName, const char* pcOverride) const
{
    if (!pcName)
        return false;
    if (const std::int32_t iIndex = Find(pcName); iIndex != NONE)
    {
        RunEntry(m_kEntries[static_cast<std::size_t>(iIndex)], pcOverride);
        return true;
    }
    const auto kGroup = m_kGroups.find(pcName);
    if (kGroup == m_kGroups.end())
        return false;
    // The override applies to a single entry only; entries of a group run with their own data.
    for (const CAppCheatData& kEntry : kGroup->second)
        RunEntry(kEntry, nullptr);
    return true;
}

// Names need not be unique; the first match wins.
std::int32_t CAppCheatDataList::Find(const char* pcName) const
{
    if (!pcName)
        return NONE;
    for (std::size_t i = 0; i < m_kEntries.size(); ++i)
        if (m_kEntries[i].m_kName == pcName)
            return static_cast<std::int32_t>(i);
    return NONE;
}

// The pointer leads into m_kEntries and is good only until the list changes.
const CAppCheatData* CAppCheatDataList::GetEntry(std::int32_t iIndex) const
{
    return iIndex >= 0 && iIndex < GetCount() ? &m_kEntries[static_cast<std::size_t>(iIndex)] : nullptr;
}

const char* CAppCheatDataList::GetEntryName(std::int32_t iIndex) const
{
    const CAppCheatData* pkEntry = GetEntry(iIndex);
    return pkEntry ? pkEntry->m_kName.c_str() : nullptr;
}

const char* CAppCheatDataList::GetGroupName(std::int32_t iIndex) const
{
    if (iIndex < 0 || iIndex >= GetGroupCount())
        return nullptr;
    auto kIt = m_kGroups.begin();
    std::advance(kIt, iIndex);
    return kIt->first.c_str();
}

const std::vector<CAppCheatData>* CAppCheatDataList::GetGroup(const char* pcName) const
{
    const auto kIt = pcName ? m_kGroups.find(pcName) : m_kGroups.end();
    return kIt == m_kGroups.end() ? nullptr : &kIt->second;
}

// Only a clash with a flat entry is refused; an existing group of the same name is replaced.
bool CAppCheatDataList::AddGroup(const std::string& kName, std::vector<CAppCheatData> kEntries)
{
    if (Find(kName.c_str()) != NONE)
        return false;
    m_kGroups[kName] = std::move(kEntries);
    return true;
}

bool CAppCheatDataList::RemoveAt(std::int32_t iIndex)
{
    if (iIndex < 0 || iIndex >= GetCount())
        return false;
    // Later entries move down by one, so indices and entry pointers fetched before are out of
    // date.
    m_kEntries.erase(m_kEntries.begin() + iIndex);
    return true;
}
