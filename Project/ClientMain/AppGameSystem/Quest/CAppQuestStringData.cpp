/*
 * Converts between the bytes of a UTF-16 little-endian profile file and sections of key and value
 * texts, and answers look-ups in them. Sections and values lie in vectors that keep file order for
 * Save, while maps from the folded name to a position serve the searches, so both must change
 * together. Load reads the bytes and hands them to Parse, which fills the table through AddSection
 * and AddValue; readers go through FindSection. Whole tables are shared by path in one static map
 * without a lock, so its callers must stay on one thread.
 */
#include "CAppQuestStringData.h"

#include <cstring>

#include <winnls.h>

#include "NiEngineFile.h"

namespace
{
std::u16string Fold(std::u16string kText)
{
    // Only A to Z change; every other character, Korean included, must match exactly.
    for (char16_t& c : kText)
        if (c >= u'A' && c <= u'Z')
            c = char16_t(c - u'A' + u'a');
    return kText;
}

std::u16string FoldAscii(const char* pcText)
{
    // Each byte becomes one unit without a code page conversion, so only ASCII keys match the
    // file's text. Section names are converted by FromSystemText instead. A null key folds to the
    // empty key.
    std::u16string kText;
    for (; pcText && *pcText; ++pcText)
        kText.push_back(char16_t(static_cast<unsigned char>(*pcText)));
    return Fold(std::move(kText));
}

bool IsBlank(char16_t c)
{
    return c == u' ' || c == u'\t';
}

std::u16string Trim(const char16_t* pBegin, const char16_t* pEnd)
{
    while (pBegin < pEnd && IsBlank(*pBegin))
        ++pBegin;
    // The bound against pBegin makes an all-blank range end as an empty string instead of running
    // past its front.
    while (pEnd > pBegin && IsBlank(pEnd[-1]))
        --pEnd;
    return std::u16string(pBegin, pEnd);
}

std::map<std::string, std::shared_ptr<const CAppQuestStringData>>& SharedTables()
{
    // Keyed by the path text as given: two spellings of one path hold two tables.
    static std::map<std::string, std::shared_ptr<const CAppQuestStringData>> s_kTables;
    return s_kTables;
}
} // namespace

void CAppQuestStringData::Clear()
{
    m_kSections.clear();
    m_kBySection.clear();
}

CAppQuestStringData::Section& CAppQuestStringData::AddSection(const std::u16string& kName)
{
    // A repeated header continues the earlier section: after "[A]", a later "[a]" adds to the
    // first one, which keeps its spelling. The returned reference points into the vector, so it
    // must not be used after another section is added or removed.
    const std::u16string kFolded = Fold(kName);
    const auto kFound = m_kBySection.find(kFolded);
    if (kFound != m_kBySection.end())
        return m_kSections[kFound->second];
    // The size before the append is the new section's position, so this must come before
    // emplace_back.
    m_kBySection.emplace(kFolded, m_kSections.size());
    Section& kSection = m_kSections.emplace_back();
    kSection.m_kName = kName;
    return kSection;
}

void CAppQuestStringData::AddValue(Section& kSection, const std::u16string& kKey, const std::u16string& kValue)
{
    // The first of a repeated key is the one a profile reader finds.
    if (kSection.m_kByKey.emplace(Fold(kKey), kSection.m_kValues.size()).second)
        kSection.m_kValues.emplace_back(kKey, kValue.substr(0, VALUE_UNITS));
}

bool CAppQuestStringData::Parse(const std::uint8_t* pucData, std::size_t uiSize)
{
    // Clearing first means that a rejected file leaves an empty table, not the previous texts. A
    // file of the mark alone is accepted and has no sections.
    Clear();
    if (pucData == nullptr || uiSize < 2 || uiSize % 2 != 0 || pucData[0] != 0xFF || pucData[1] != 0xFE)
        return false;
    std::u16string kText((uiSize - 2) / 2, u'\0');
    // The low byte comes first: 41 00 gives 0x0041. Ten bytes are the mark and four units.
    for (std::size_t i = 0; i < kText.size(); ++i)
        kText[i] = char16_t(pucData[2 + 2 * i] | (pucData[3 + 2 * i] << 8));

    // Null while no valid section is open; key lines met then are dropped.
    Section* pkSection = nullptr;
    std::size_t uiLine = 0;
    while (uiLine < kText.size())
    {
        // A last line without a line feed ends at the text's end, and uiLine then passes the size,
        // which ends the loop.
        std::size_t uiEnd = kText.find(u'\n', uiLine);
        if (uiEnd == std::u16string::npos)
            uiEnd = kText.size();
        const char16_t* pBegin = kText.data() + uiLine;
        const char16_t* pEnd = kText.data() + uiEnd;
        uiLine = uiEnd + 1;
        if (pEnd > pBegin && pEnd[-1] == u'\r')
            --pEnd;
        while (pBegin < pEnd && IsBlank(*pBegin))
            ++pBegin;
        if (pBegin == pEnd || *pBegin == u';')
            continue;
        if (*pBegin == u'[')
        {
            const char16_t* pClose = pBegin + 1;
            while (pClose < pEnd && *pClose != u']')
                ++pClose;
            // A header without "]" closes the current section, so that the keys below it do not
            // land in the section before. Text after the "]" is ignored.
            pkSection = pClose < pEnd ? &AddSection(Trim(pBegin + 1, pClose)) : nullptr;
            continue;
        }
        // The first "=" splits the line and only the key is trimmed: "desc = a=b" gives the key
        // "desc" and the value " a=b".
        const char16_t* pEqual = pBegin;
        while (pEqual < pEnd && *pEqual != u'=')
            ++pEqual;
        if (pkSection == nullptr || pEqual == pEnd)
            continue;
        AddValue(*pkSection, Trim(pBegin, pEqual), std::u16string(pEqual + 1, pEnd));
    }
    return true;
}

bool CAppQuestStringData::Load(const char* pcPath)
{
    Clear();
    if (pcPath == nullptr || !NiEngineFile::Exists(pcPath))
        return true;
    std::unique_ptr<NiEngineFile> pkFile(NiEngineFile::Create(pcPath, NiEngineFile::READ_ONLY));
    if (!pkFile || !pkFile->IsOpen())
        return false;
    std::vector<std::uint8_t> kData(pkFile->GetFileSize());
    // A short read counts as failure; the table is still empty from the Clear above.
    if (pkFile->Read(kData.data(), std::uint32_t(kData.size())) != kData.size())
        return false;
    return Parse(kData.data(), kData.size());
}

bool CAppQuestStringData::Save(const char* pcPath) const
{
    // The byte-order mark is the first unit, so the byte loop below writes it as FF FE, which
    // Parse asks for.
    std::u16string kText(1, char16_t(0xFEFF));
    for (const Section& kSection : m_kSections)
    {
        kText += u"[" + kSection.m_kName + u"]\r\n";
        for (const auto& kValue : kSection.m_kValues)
            kText += kValue.first + u"=" + kValue.second + u"\r\n";
    }
    std::string kBytes(kText.size() * 2, '\0');
    for (std::size_t i = 0; i < kText.size(); ++i)
    {
        kBytes[2 * i] = char(kText[i] & 0xFF);
        kBytes[2 * i + 1] = char(kText[i] >> 8);
    }
    std::unique_ptr<NiEngineFile> pkFile(pcPath ? NiEngineFile::Create(pcPath, NiEngineFile::WRITE_ONLY) : nullptr);
    if (!pkFile || !pkFile->IsOpen())
        return false;
    // Success needs the full byte count and a flush that worked.
    return pkFile->Write(kBytes.data(), std::uint32_t(kBytes.size())) == kBytes.size() && pkFile->Flush();
}

const CAppQuestStringData::Section* CAppQuestStringData::FindSection(const char* pcSection) const
{
    if (pcSection == nullptr)
        return nullptr;
    // The limit counts UTF-16 units, so it is tested after the conversion. The pointer returned is
    // good only until the table's sections change.
    const std::u16string kName = FromSystemText(pcSection);
    if (kName.size() > NAME_UNITS)
        return nullptr;
    const auto kFound = m_kBySection.find(Fold(kName));
    return kFound != m_kBySection.end() ? &m_kSections[kFound->second] : nullptr;
}

const std::u16string* CAppQuestStringData::Find(const char* pcSection, const char* pcKey) const
{
    const Section* pkSection = FindSection(pcSection);
    if (pkSection == nullptr)
        return nullptr;
    const auto kFound = pkSection->m_kByKey.find(FoldAscii(pcKey));
    return kFound != pkSection->m_kByKey.end() ? &pkSection->m_kValues[kFound->second].second : nullptr;
}

std::u16string CAppQuestStringData::Get(const char* pcSection, const char* pcKey) const
{
    const std::u16string* pkText = Find(pcSection, pcKey);
    return pkText ? *pkText : std::u16string(u".");
}

void CAppQuestStringData::GetTexts(const char* pcSection, const KeyTarget* pkTargets, std::size_t uiCount) const
{
    const Section* pkSection = FindSection(pcSection);
    // A missing section still gives every target its "."; a null target is skipped.
    for (std::size_t i = 0; pkTargets && i < uiCount; ++i)
    {
        const std::u16string* pkText = nullptr;
        if (pkSection)
        {
            const auto kFound = pkSection->m_kByKey.find(FoldAscii(pkTargets[i].m_pcKey));
            if (kFound != pkSection->m_kByKey.end())
                pkText = &pkSection->m_kValues[kFound->second].second;
        }
        if (pkTargets[i].m_pkText)
            *pkTargets[i].m_pkText = pkText ? *pkText : std::u16string(u".");
    }
}

bool CAppQuestStringData::HasSection(const char* pcSection) const
{
    return FindSection(pcSection) != nullptr;
}

void CAppQuestStringData::Set(const char* pcSection, const char* pcKey, const std::u16string& kValue)
{
    // AddSection finds or creates the section, so a null name writes to the section with the empty
    // name.
    Section& kSection = AddSection(FromSystemText(pcSection ? pcSection : ""));
    std::u16string kKey;
    for (const char* pc = pcKey ? pcKey : ""; *pc; ++pc)
        kKey.push_back(char16_t(static_cast<unsigned char>(*pc)));
    // An existing key is overwritten in place, unlike in AddValue, where the first value wins. A
    // new key keeps its spelling for Save; only the map holds the folded form.
    const auto kFound = kSection.m_kByKey.find(Fold(kKey));
    if (kFound != kSection.m_kByKey.end())
        kSection.m_kValues[kFound->second].second = kValue.substr(0, VALUE_UNITS);
    else
        AddValue(kSection, kKey, kValue);
}

bool CAppQuestStringData::RemoveSection(const char* pcSection)
{
    const Section* pkSection = FindSection(pcSection);
    if (pkSection == nullptr)
        return false;
    // FindSection points into the vector, so the pointer difference is the section's position.
    m_kSections.erase(m_kSections.begin() + (pkSection - m_kSections.data()));
    // Sections behind the removed one move down by one (of three, removing position 1 turns 2 into
    // 1), so the positions are rebuilt.
    m_kBySection.clear();
    for (std::size_t i = 0; i < m_kSections.size(); ++i)
        m_kBySection.emplace(Fold(m_kSections[i].m_kName), i);
    return true;
}

std::shared_ptr<const CAppQuestStringData> CAppQuestStringData::GetShared(const char* pcPath)
{
    // A failed load leaves no entry, so the next call tries the file again.
    const auto kFound = SharedTables().find(pcPath ? pcPath : "");
    return kFound != SharedTables().end() ? kFound->second : Reload(pcPath);
}

std::shared_ptr<const CAppQuestStringData> CAppQuestStringData::Reload(const char* pcPath)
{
    // The new table is filled before it replaces the old one; holders of the old table keep it
    // alive and unchanged.
    auto pkTable = std::make_shared<CAppQuestStringData>();
    if (!pkTable->Load(pcPath))
    {
        SharedTables().erase(pcPath ? pcPath : "");
        return nullptr;
    }
    SharedTables()[pcPath ? pcPath : ""] = pkTable;
    return pkTable;
}

void CAppQuestStringData::ForgetShared()
{
    // Drops only the map's references; tables still held elsewhere stay valid.
    SharedTables().clear();
}

std::string CAppQuestStringData::ToSystemText(const std::u16string& kText)
{
    if (kText.empty())
        return {};
    // The first call measures and the second fills. The length is passed explicitly, so no
    // terminator is counted or written.
    const int iSize = WideCharToMultiByte(CP_ACP, 0, reinterpret_cast<LPCWSTR>(kText.data()), int(kText.size()),
                                          nullptr, 0, nullptr, nullptr);
    if (iSize <= 0)
        return {};
    std::string kOut(std::size_t(iSize), '\0');
    WideCharToMultiByte(CP_ACP, 0, reinterpret_cast<LPCWSTR>(kText.data()), int(kText.size()), kOut.data(), iSize,
                        nullptr, nullptr);
    return kOut;
}

std::u16string CAppQuestStringData::FromSystemText(const char* pcText)
{
    const int iLength = pcText ? int(std::strlen(pcText)) : 0;
    if (iLength == 0)
        return {};
    // Measured and filled in two calls as in ToSystemText; text that cannot be converted gives an
    // empty string.
    const int iSize = MultiByteToWideChar(CP_ACP, 0, pcText, iLength, nullptr, 0);
    if (iSize <= 0)
        return {};
    std::u16string kOut(std::size_t(iSize), u'\0');
    MultiByteToWideChar(CP_ACP, 0, pcText, iLength, reinterpret_cast<LPWSTR>(kOut.data()), iSize);
    return kOut;
}
