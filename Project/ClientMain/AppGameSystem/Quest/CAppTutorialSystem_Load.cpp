// CAppTutorialSystem: reading the two tutorial tables.
#include "CAppTutorialSystem.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "AppTextUtil.h"
#include "CAppTokenizer.h"
#include "CAppTutorialServices.h"
#include "NiEngineFile.h"
#include "NiRefString.h"

// Turns the text of a tutorial table into entries the system owns. Both file loaders read the
// whole file and pass its bytes to LoadFromMemory, which converts them to multibyte text and walks
// it line by line. Fields are recognised by position, not by keyword, so the line order of the
// table is part of its format. Each complete record is gathered in a TutorialRecord and given to
// CreateEntry, which checks it, builds the entry and files it under its class and through
// AddEntry.
struct CAppTutorialSystem::TutorialRecord
{
    // Values are kept as text; title, tab and tree hold the looked-up strings, not the keys from
    // the table.
    std::string m_kCode, m_kTitle, m_kTab, m_kTree, m_kLand, m_kSea, m_kMain, m_kSub, m_kArea, m_kImage, m_kText;
};

namespace
{
// The tables' record markers are matched without regard to ASCII case ("CODE", "code", "__end").
bool TutorialSameWord(const std::string& kLine, const char* pcWord)
{
    const std::size_t stLength = std::strlen(pcWord);
    // Equal lengths are required first, which keeps both indexes in range below; a marker line
    // with a trailing blank does not match.
    if (kLine.size() != stLength)
        return false;
    for (std::size_t i = 0; i < stLength; ++i)
    {
        const char a = kLine[i] >= 'a' && kLine[i] <= 'z' ? char(kLine[i] - 'a' + 'A') : kLine[i];
        const char b = pcWord[i] >= 'a' && pcWord[i] <= 'z' ? char(pcWord[i] - 'a' + 'A') : pcWord[i];
        if (a != b)
            return false;
    }
    return true;
}

bool ReadTutorialFile(const char* pcPath, std::vector<uint8_t>& kData)
{
    if (!pcPath || !NiEngineFile::Exists(pcPath))
        return false;
    std::unique_ptr<NiEngineFile> pkFile(
        NiEngineFile::Create(pcPath, NiEngineFile::READ_ONLY, NiEngineFile::DEFAULT_BUFFER_SIZE));
    if (!pkFile || !pkFile->IsOpen())
        return false;
    kData.resize(pkFile->GetFileSize());
    // A short read counts as failure, so a partly read table is never parsed.
    return pkFile->Read(kData.data(), uint32_t(kData.size())) == kData.size();
}

// The next line token; false at the end of the text.
bool NextTutorialLine(CAppTokenizer& kTokens, std::string& kOut)
{
    const char* pcToken = nullptr;
    uint32_t uiLength = 0;
    // An empty token is treated like the end of the text, so callers stop on either.
    if (!kTokens.NextTokenView("\r\n", pcToken, uiLength) || uiLength == 0)
        return false;
    kOut.assign(pcToken, uiLength);
    return true;
}

// A keyword line skipped by position, then its value.
bool NextTutorialValue(CAppTokenizer& kTokens, std::string& kOut)
{
    std::string kKeyword;
    return NextTutorialLine(kTokens, kKeyword) && NextTutorialLine(kTokens, kOut);
}

// A code with a bit of its own in the read and new sets: 1-127 and not a multiple of 32.
bool IsTutorialCodeUsable(const std::string& kCode)
{
    // pcEnd stays at the start when there are no digits, which tells such text from a number. 31
    // and 33 pass, while 0, 32, 64, 96 and 128 are refused.
    char* pcEnd = nullptr;
    const long lCode = std::strtol(kCode.c_str(), &pcEnd, 10);
    if (pcEnd == kCode.c_str())
        return false;
    return lCode >= 1 && lCode <= 127 && lCode % 32 != 0;
}
} // namespace

bool CAppTutorialSystem::LoadTutorialFile(const char* pcPath)
{
    std::vector<uint8_t> kData;
    return ReadTutorialFile(pcPath, kData) && LoadFromMemory(kData.data(), kData.size(), false);
}

bool CAppTutorialSystem::LoadBasicTutorialFile(const char* pcPath)
{
    std::vector<uint8_t> kData;
    return ReadTutorialFile(pcPath, kData) && LoadFromMemory(kData.data(), kData.size(), true);
}

// Records are added to those already held; nothing is cleared here. True means the text could be
// converted, even if parsing stopped early or CreateEntry refused records.
bool CAppTutorialSystem::LoadFromMemory(const void* pvData, size_t uiSize, bool bBasic)
{
    if (!pvData || uiSize < 2)
        return false;
    // Whole UTF-16 units only, in a zero-filled buffer one unit longer, so the text is always terminated.
    const size_t uiUnits = uiSize / 2;
    std::unique_ptr<WCHAR[]> pwcText(new (std::nothrow) WCHAR[uiUnits + 1]());
    if (!pwcText)
        return false;
    std::memcpy(pwcText.get(), pvData, uiUnits * 2);
    std::unique_ptr<char[]> pcText(ConvertBomTextToMultiByte(pwcText.get()));
    if (!pcText)
        return false;

    CAppTutorialServices* pkServices = GetServices();
    auto kLookUp = [pkServices](const std::string& kKey)
    { return pkServices ? pkServices->GetString(kKey.c_str()) : kKey; };

    CAppTokenizer kTokens(pcText.get());
    std::string kLine;
    // A record that ends early breaks out before CreateEntry, so it is dropped whole while the
    // records before it stay. Refused records count towards the limit too.
    for (uint32_t uiRecords = 0; uiRecords < MAX_RECORDS; ++uiRecords)
    {
        if (!NextTutorialLine(kTokens, kLine) || !TutorialSameWord(kLine, "CODE"))
            break;
        TutorialRecord kRecord;
        if (!NextTutorialLine(kTokens, kRecord.m_kCode))
            break;
        if (bBasic)
        {
            // The && chain reads strictly left to right, so the order of the calls must match the
            // order of the lines in the table.
            if (!NextTutorialValue(kTokens, kRecord.m_kLand) || !NextTutorialValue(kTokens, kRecord.m_kSea) ||
                !NextTutorialValue(kTokens, kRecord.m_kMain) || !NextTutorialValue(kTokens, kRecord.m_kSub) ||
                !NextTutorialValue(kTokens, kRecord.m_kArea) || !NextTutorialValue(kTokens, kRecord.m_kImage))
                break;
            kRecord.m_kTitle = kRecord.m_kTab = kRecord.m_kTree = kRecord.m_kText = "NONE";
        }
        else
        {
            std::string kTitle, kTab, kTree, kTextKeyword;
            if (!NextTutorialValue(kTokens, kTitle) || !NextTutorialValue(kTokens, kTab) ||
                !NextTutorialValue(kTokens, kTree) || !NextTutorialValue(kTokens, kRecord.m_kLand) ||
                !NextTutorialValue(kTokens, kRecord.m_kSea) || !NextTutorialValue(kTokens, kRecord.m_kMain) ||
                !NextTutorialValue(kTokens, kRecord.m_kSub) || !NextTutorialValue(kTokens, kRecord.m_kArea) ||
                !NextTutorialValue(kTokens, kRecord.m_kImage) || !NextTutorialLine(kTokens, kTextKeyword))
                break;
            // Without services the key itself becomes the text. The help tree finds its tabs by
            // looked-up name, so tab names must come from the same string table.
            kRecord.m_kTitle = kLookUp(kTitle);
            kRecord.m_kTab = kLookUp(kTab);
            kRecord.m_kTree = kLookUp(kTree);
            // The loop consumes the end marker, leaving the tokenizer at the next record's first
            // line. The lines "A" and "B" give "A\nB\n"; text cut off by the end of the file is
            // kept as far as it goes.
            while (NextTutorialLine(kTokens, kLine) && !TutorialSameWord(kLine, "__END"))
                kRecord.m_kText += kLine + "\n";
        }
        CreateEntry(kRecord);
    }
    return true;
}

// Code and class are checked before anything is created, so a refused record leaves no trace. The
// entry is filed only after its levels, area, condition, picture and text are set.
void CAppTutorialSystem::CreateEntry(const TutorialRecord& kRecord)
{
    const CAppTutorialArea eArea = CAppTutorialEntry::AreaOfKeyword(kRecord.m_kArea.c_str());
    const int32_t iClass = CAppTutorialEntry::ClassOfKeyword(kRecord.m_kMain.c_str());
    if (!IsTutorialCodeUsable(kRecord.m_kCode) || iClass < 0)
        return;
    CAppTutorialEntry* pkEntry =
        CAppTutorialEntry::Create(CAppTutorialClass(iClass), kRecord.m_kCode.c_str(), kRecord.m_kTitle.c_str(),
                                  kRecord.m_kTab.c_str(), kRecord.m_kTree.c_str());
    if (!pkEntry)
        return;
    // m_kOwned holds the only owning pointer. The other lists keep raw pointers, which stay valid
    // when this vector grows because the entries themselves do not move.
    m_kOwned.emplace_back(pkEntry);
    pkEntry->SetLevelWindows(kRecord.m_kLand.c_str(), kRecord.m_kSea.c_str());
    pkEntry->SetArea(eArea);
    pkEntry->SetCondition(kRecord.m_kSub.c_str());
    // "NULL" means no picture; a picture whose localised file is missing is dropped.
    if (kRecord.m_kImage != "NULL")
    {
        CAppTutorialServices* pkServices = GetServices();
        // Without services the name stays empty, and the test below then stops before it uses the
        // null pointer.
        const std::string kName = pkServices ? pkServices->LocalizeImageName(kRecord.m_kImage.c_str()) : std::string();
        if (!kName.empty() && pkServices->TutorialImageExists(kName.c_str()))
            pkEntry->SetImageName(kName);
    }
    pkEntry->SetText(kRecord.m_kText);
    m_akAll[iClass].push_back(pkEntry);
    AddEntry(pkEntry);
}
