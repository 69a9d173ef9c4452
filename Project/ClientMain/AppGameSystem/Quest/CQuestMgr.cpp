/*
 * Loads quests in stages: the XML index gives the codes, each code names a quest file that is
 * parsed into a CQuest, and the string data file then supplies the texts. m_kQuests owns the
 * records, while m_kByCode and m_kIndexed hold plain pointers to them, so a removal has to update
 * all three. m_kCodes follows the index and is edited apart from the records. The editing methods
 * parse a whole XML file, change one element and write the file back through the same pair of
 * helpers.
 */
#include "CQuestMgr.h"

#include <cstring>
#include <utility>

#include <tinyxml.h>

#include "AppTextUtil.h"
#include "CAppQuestStringData.h"
#include "NiEngineFile.h"
#include "XmlNesting.h"

CQuestMgr g_QuestMgr;

namespace
{
// The table is converted once, on first use, and is static, so the returned pointer stays valid.
// iText is not range-checked; pass only the enum values below.
const char* MgrText(int iText)
{
    static const std::string s_akTexts[] = {
        Utf8ToSystemText("CQuestMgr::LoadQuest 퀘스트인덱스파일이 없거나 읽기실패"),
        Utf8ToSystemText("CQuestMgr::LoadQuest() %s파일을 로드할수없습니다"),
        Utf8ToSystemText("%s 일기 실패"),
    };
    return s_akTexts[iText].c_str();
}
// These values index s_akTexts, so both lists must keep the same order.
enum
{
    eMgrNoIndex,
    eMgrCannotLoad,
    eMgrReadFailed
};

// For formats with a single %s. The buffer always suffices because the argument replaces the two
// characters "%s": "%s x" with "ab" reserves 4 + 2 + 1 = 7 bytes and needs 5.
std::string FormatMgrText(const char* pcFormat, const char* pcArgument)
{
    std::string kOut(std::strlen(pcFormat) + std::strlen(pcArgument) + 1, '\0');
    const int iLength = std::snprintf(kOut.data(), kOut.size(), pcFormat, pcArgument);
    kOut.resize(iLength > 0 ? std::size_t(iLength) : 0);
    return kOut;
}

// Reads the whole file into memory before parsing; a short read or a parse error gives false. An
// empty file also fails, since TinyXML reports an empty document as an error.
bool ReadDocument(const char* pcPath, TiXmlDocument& kDocument)
{
    std::unique_ptr<NiEngineFile> pkFile(pcPath ? NiEngineFile::Create(pcPath, NiEngineFile::READ_ONLY) : nullptr);
    if (!pkFile || !pkFile->IsOpen())
        return false;
    std::string kData(pkFile->GetFileSize(), '\0');
    if (pkFile->Read(kData.data(), std::uint32_t(kData.size())) != kData.size())
        return false;
    // Cuts the data at the first zero byte, where the parser would stop, so the nesting check and
    // the parser see the same text.
    kData.resize(std::strlen(kData.c_str()));
    // Must come before Parse: TinyXML descends recursively, so very deep nesting could exhaust the
    // stack.
    if (!IsXmlNestingWithin(kData.data(), kData.size(), XML_MAX_DATA_DEPTH))
        return false;
    kDocument.SetTabSize(0);
    // Legacy encoding makes TinyXML take the bytes as they are instead of as UTF-8, which suits
    // the euc-kr files written below.
    kDocument.Parse(kData.c_str(), nullptr, TIXML_ENCODING_LEGACY);
    return !kDocument.Error();
}

// The document is printed to memory first, so the number of bytes written can be compared with the
// full length. Success also needs the flush.
bool WriteDocument(const char* pcPath, const TiXmlDocument& kDocument)
{
    TiXmlPrinter kPrinter;
    kDocument.Accept(&kPrinter);
    std::unique_ptr<NiEngineFile> pkFile(pcPath ? NiEngineFile::Create(pcPath, NiEngineFile::WRITE_ONLY) : nullptr);
    if (!pkFile || !pkFile->IsOpen())
        return false;
    const std::string& kText = kPrinter.Str();
    return pkFile->Write(kText.data(), std::uint32_t(kText.size())) == kText.size() && pkFile->Flush();
}

// The quest folder, a separator (unless the folder ends with one) and "<code>.xml".
std::string QuestPath(const char* pcFolder, const std::string& kCode)
{
    // Folder "quest" and code "Q1" give "quest/Q1.xml"; "quest/" gives the same path.
    std::string kPath = pcFolder ? pcFolder : "";
    if (kPath.empty() || (kPath.back() != '/' && kPath.back() != '\\'))
        kPath += '/';
    return kPath + kCode + ".xml";
}
} // namespace

bool CQuestMgr::IsSafeCode(const char* pcCode)
{
    return pcCode && pcCode[0] && !std::strpbrk(pcCode, "/\\:") && !std::strstr(pcCode, "..");
}

bool CQuestMgr::LoadIndex(const char* pcPath)
{
    // Both lists are keyed by index position, so they are emptied together; the records in
    // m_kQuests stay.
    m_kCodes.clear();
    m_kIndexed.clear();
    TiXmlDocument kDocument;
    if (!ReadDocument(pcPath, kDocument))
        return false;
    const TiXmlElement* pkRoot = kDocument.FirstChildElement("QuestIndex");
    if (pkRoot == nullptr)
        return false;
    // Comments are skipped; any other node that is not an element ends the read. Titles in the entries are not
    // used (the texts come from the string data file) and the file is left as it is.
    for (const TiXmlNode* pkNode = pkRoot->FirstChild(); pkNode; pkNode = pkNode->NextSibling())
    {
        if (pkNode->Type() == TiXmlNode::TINYXML_COMMENT)
            continue;
        const TiXmlElement* pkEntry = pkNode->ToElement();
        if (pkEntry == nullptr || pkEntry->Attribute("QuestCode") == nullptr)
        {
            // Drops the codes gathered so far, so a failed read leaves an empty list and not a
            // partial one.
            m_kCodes.clear();
            return false;
        }
        m_kCodes.emplace_back(pkEntry->Attribute("QuestCode"));
    }
    // A root without entries is a valid index of zero quests.
    return true;
}

bool CQuestMgr::LoadQuest(const char* pcIndexPath, const char* pcQuestFolder, const char* pcStringDataPath,
                          std::string& kError)
{
    kError.clear();
    if (!LoadIndex(pcIndexPath))
    {
        kError = MgrText(eMgrNoIndex);
        return false;
    }
    for (const std::string& kCode : m_kCodes)
    {
        const std::string kPath = QuestPath(pcQuestFolder, kCode);
        CQuest kQuest;
        std::string kQuestError;
        // The code is checked first and || stops there, so a refused code opens no file. The error
        // then names the bare code instead of a path.
        if (!IsSafeCode(kCode.c_str()) || !kQuest.Load(kPath.c_str(), kQuestError))
        {
            kError = FormatMgrText(MgrText(eMgrCannotLoad), IsSafeCode(kCode.c_str()) ? kPath.c_str() : kCode.c_str());
            return false;
        }
        // Copied before the record is moved away, because the lookup below still needs it. The
        // record is stored under the code in its own file, not the one in the index.
        const std::string kOwnCode = kQuest.m_kCode;
        AddQuest(kOwnCode.c_str(), std::move(kQuest));
        // One pointer per index entry keeps m_kIndexed in step with m_kCodes. A repeated code
        // overwrites its record in place, so pointers pushed earlier stay valid.
        m_kIndexed.push_back(FindQuest(kOwnCode.c_str()));
    }
    return LoadStringData(pcStringDataPath, kError);
}

bool CQuestMgr::LoadQuest(const char* pcIndexPath, const char* pcQuestFolder, const char* pcStringDataPath, bool bTexts,
                          std::string& kError)
{
    // Without texts only the index and the quest files are read; the string data path is not used.
    if (!bTexts)
    {
        kError.clear();
        if (!LoadIndex(pcIndexPath))
        {
            kError = "CQuestMgr::LoadQuest";
            return false;
        }
        for (const std::string& kCode : m_kCodes)
        {
            CQuest kQuest;
            std::string kQuestError;
            const std::string kPath = QuestPath(pcQuestFolder, kCode);
            if (!IsSafeCode(kCode.c_str()) || !kQuest.Load(kPath.c_str(), kQuestError))
            {
                kError =
                    FormatMgrText(MgrText(eMgrCannotLoad), IsSafeCode(kCode.c_str()) ? kPath.c_str() : kCode.c_str());
                return false;
            }
            const std::string kOwnCode = kQuest.m_kCode;
            AddQuest(kOwnCode.c_str(), std::move(kQuest));
            m_kIndexed.push_back(FindQuest(kOwnCode.c_str()));
        }
        return true;
    }
    if (!LoadQuest(pcIndexPath, pcQuestFolder, pcStringDataPath, kError))
    {
        // Swaps the long index error for the short one, so this overload reports a bad index alike
        // with and without texts. The error is recognised by comparing its text.
        if (kError == MgrText(eMgrNoIndex))
            kError = "CQuestMgr::LoadQuest";
        return false;
    }
    return LoadDialogData(pcStringDataPath);
}

bool CQuestMgr::LoadStringData(const char* pcPath, std::string& kError)
{
    // The file is parsed once; every quest reads its section from the table. A missing file gives "." texts.
    const std::shared_ptr<const CAppQuestStringData> pkTexts = CAppQuestStringData::Reload(pcPath);
    if (!pkTexts)
    {
        kError = FormatMgrText(MgrText(eMgrReadFailed), pcPath ? pcPath : "");
        return false;
    }
    for (const std::unique_ptr<CQuest>& pkQuest : m_kQuests)
        pkQuest->LoadTexts(*pkTexts, false);
    return true;
}

// Second text pass, with the flag that LoadStringData passes as false. A missing table is not a
// failure: the records keep their texts and the result is still true.
bool CQuestMgr::LoadDialogData(const char* pcPath)
{
    const std::shared_ptr<const CAppQuestStringData> pkTexts = CAppQuestStringData::GetShared(pcPath);
    if (pkTexts)
        for (const std::unique_ptr<CQuest>& pkQuest : m_kQuests)
            pkQuest->LoadTexts(*pkTexts, true);
    return true;
}

// The pointer belongs to m_kCodes and may dangle once that list changes.
const char* CQuestMgr::GetCode(std::size_t uiPosition) const
{
    return uiPosition < m_kCodes.size() ? m_kCodes[uiPosition].c_str() : nullptr;
}

const CQuest* CQuestMgr::GetQuest(std::size_t uiPosition) const
{
    return uiPosition < m_kQuests.size() ? m_kQuests[uiPosition].get() : nullptr;
}

// Differs from GetQuest when codes repeat: an index of A, B, A stores two records, so GetQuest(2)
// is null while GetIndexedQuest(2) is A again.
const CQuest* CQuestMgr::GetIndexedQuest(std::size_t uiPosition) const
{
    return uiPosition < m_kIndexed.size() ? m_kIndexed[uiPosition] : nullptr;
}

// Null is looked up as the empty code, matching how AddQuest stores a null code.
CQuest* CQuestMgr::FindQuest(const char* pcCode)
{
    const auto kFound = m_kByCode.find(pcCode ? pcCode : "");
    return kFound != m_kByCode.end() ? kFound->second : nullptr;
}

void CQuestMgr::AddQuest(const char* pcCode, const CQuest& kQuest)
{
    AddQuest(pcCode, CQuest(kQuest));
}

void CQuestMgr::AddQuest(const char* pcCode, CQuest&& kQuest)
{
    const std::string kCode = pcCode ? pcCode : "";
    if (CQuest* pkExisting = FindQuest(kCode.c_str()))
    {
        *pkExisting = std::move(kQuest);
        return;
    }
    // Each record has its own allocation, so its address survives growth of the vector; the plain
    // pointers in m_kByCode and m_kIndexed depend on that.
    m_kQuests.push_back(std::make_unique<CQuest>(std::move(kQuest)));
    m_kByCode.emplace(kCode, m_kQuests.back().get());
}

bool CQuestMgr::RemoveQuest(const char* pcCode)
{
    const auto kFound = m_kByCode.find(pcCode ? pcCode : "");
    if (kFound == m_kByCode.end())
        return false;
    // Taken before the map entry goes. The owning entry is erased last, as that destroys the
    // record.
    const CQuest* pkQuest = kFound->second;
    m_kByCode.erase(kFound);
    std::erase(m_kIndexed, pkQuest);
    std::erase_if(m_kQuests, [pkQuest](const std::unique_ptr<CQuest>& pkEntry) { return pkEntry.get() == pkQuest; });
    return true;
}

// The position counts in the code list, not in the record order of GetQuest.
bool CQuestMgr::RemoveQuestAt(std::size_t uiPosition)
{
    const char* pcCode = GetCode(uiPosition);
    return pcCode && RemoveQuest(std::string(pcCode).c_str());
}

// Pointers go before the records they refer to. Any CQuest pointer a caller still holds is invalid
// afterwards.
void CQuestMgr::Clear()
{
    m_kIndexed.clear();
    m_kByCode.clear();
    m_kQuests.clear();
    m_kCodes.clear();
}

int CQuestMgr::UpdateIndexEntry(const char* pcCode, const char* pcIndexPath, std::size_t& uiPosition)
{
    const CQuest* pkQuest = FindQuest(pcCode);
    // uiPosition is left untouched on this return.
    if (pkQuest == nullptr || !IsSafeCode(pcCode))
        return 2;
    const std::string kTitle = CAppQuestStringData::ToSystemText(pkQuest->m_kTitle);
    TiXmlDocument kDocument;
    TiXmlElement* pkRoot = nullptr;
    if (ReadDocument(pcIndexPath, kDocument))
        pkRoot = kDocument.FirstChildElement("QuestIndex");
    // An absent or unparsable file, or one with another root, is started anew with a declaration
    // and an empty root. LinkEndChild hands the new nodes to the document, which frees them.
    if (pkRoot == nullptr)
    {
        kDocument.Clear();
        kDocument.LinkEndChild(new TiXmlDeclaration("1.0", "euc-kr", ""));
        pkRoot = kDocument.LinkEndChild(new TiXmlElement("QuestIndex"))->ToElement();
    }
    int iResult = 0;
    if (TiXmlElement* pkEntry = pkRoot->FirstChildElement(pcCode))
    {
        pkEntry->SetAttribute("QuestName", pkQuest->m_kCode.c_str());
        pkEntry->SetAttribute("QuestTitle", kTitle.c_str());
        // The list size stands for "not found". If no code matches, it is also the place the
        // appended code takes: with 3 codes, position 3.
        uiPosition = m_kCodes.size();
        for (std::size_t i = 0; i < m_kCodes.size(); ++i)
            if (m_kCodes[i] == pcCode)
                uiPosition = i;
        if (uiPosition == m_kCodes.size())
            m_kCodes.emplace_back(pcCode);
        iResult = 1;
    }
    else
    {
        TiXmlElement* pkNew = pkRoot->LinkEndChild(new TiXmlElement(pcCode))->ToElement();
        pkNew->SetAttribute("QuestCode", pcCode);
        pkNew->SetAttribute("QuestTitle", kTitle.c_str());
        m_kCodes.emplace_back(pcCode);
        uiPosition = m_kCodes.size() - 1;
    }
    return WriteDocument(pcIndexPath, kDocument) ? iResult : 2;
}

bool CQuestMgr::RemoveIndexEntryAt(const char* pcIndexPath, std::size_t uiPosition)
{
    const char* pcCode = GetCode(uiPosition);
    // The copy is needed: RemoveIndexEntry erases the code from m_kCodes and uses its argument
    // afterwards, when GetCode's pointer would be dangling.
    return pcCode && RemoveIndexEntry(pcIndexPath, std::string(pcCode).c_str());
}

bool CQuestMgr::RemoveIndexEntry(const char* pcIndexPath, const char* pcCode)
{
    if (!IsSafeCode(pcCode))
        return false;
    std::erase(m_kCodes, std::string(pcCode));
    TiXmlDocument kDocument;
    if (!ReadDocument(pcIndexPath, kDocument))
        return false;
    TiXmlElement* pkRoot = kDocument.FirstChildElement("QuestIndex");
    TiXmlElement* pkEntry = pkRoot ? pkRoot->FirstChildElement(pcCode) : nullptr;
    if (pkEntry == nullptr)
        return false;
    // RemoveChild also deletes the element, so pkEntry must not be used after this.
    pkRoot->RemoveChild(pkEntry);
    return WriteDocument(pcIndexPath, kDocument);
}

// Edits the file only; texts already loaded into a record stay.
bool CQuestMgr::RemoveStringDataEntry(const char* pcStringDataPath, const char* pcCode)
{
    if (!IsSafeCode(pcCode))
        return false;
    TiXmlDocument kDocument;
    if (!ReadDocument(pcStringDataPath, kDocument))
        return false;
    TiXmlElement* pkRoot = kDocument.FirstChildElement("StringData");
    TiXmlElement* pkEntry = pkRoot ? pkRoot->FirstChildElement(pcCode) : nullptr;
    if (pkEntry == nullptr)
        return false;
    pkRoot->RemoveChild(pkEntry);
    return WriteDocument(pcStringDataPath, kDocument);
}
