// The chat's markup: item tags written from an item record and read back from other players' lines (every count
// and number checked, the text never used as a format), emoticon and item tags put into the input, clicks on
// name and item tags, the upgrade and fusion notices, and the chat log written as plain text.
#include "CAppChattingSystem.h"

#include <bit>
#include <cstdarg>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "CAppDataTableManager.h"
#include "CAppIconData.h"
#include "CAppPathManager.h"
#include "CAppStringTable.h"
#include "UIEditBox.h"
#include "UIEditMessageBox.h"
#include "UIFocusManager.h"
#include "windows.h"

namespace
{
// Item kinds: 48 is no item; upgrades belong to kinds 0-9 and 36, sockets to 0-6, 8 and 29.
constexpr std::int32_t NO_ITEM_KIND = 48;
constexpr std::size_t MAX_TAG_FIELD = 64;

bool UpgradableKind(std::int32_t iKind)
{
    return (iKind >= 0 && iKind <= 9) || iKind == 36;
}

bool SocketKind(std::int32_t iKind)
{
    return (iKind >= 0 && iKind <= 6) || iKind == 8 || iKind == 29;
}

// The item's name from the tables, or null when the tables do not know it.
const char* LinkItemName(std::int32_t iKind, std::int32_t iIndex)
{
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    if (!pkTables || iKind < 0 || iKind >= NO_ITEM_KIND || iIndex < 0 || iIndex > 0xFFFF)
        return nullptr;
    const char* pcName = pkTables->GetItemName(iKind, static_cast<std::uint16_t>(iIndex));
    return pcName && *pcName ? pcName : nullptr;
}

std::vector<std::string> SplitOn(const std::string& kText, char cSeparator)
{
    std::vector<std::string> kPieces;
    std::size_t uiStart = 0;
    for (std::size_t uiAt = kText.find(cSeparator); uiAt != std::string::npos; uiAt = kText.find(cSeparator, uiStart))
    {
        kPieces.push_back(kText.substr(uiStart, uiAt - uiStart));
        uiStart = uiAt + 1;
    }
    kPieces.push_back(kText.substr(uiStart));
    return kPieces;
}

// A whole decimal number within the bounds.
bool ParseInt(const std::string& kText, long long llMin, long long llMax, long long& llOut)
{
    if (kText.empty() || kText.size() > 20)
        return false;
    char* pcEnd = nullptr;
    errno = 0;
    const long long llValue = std::strtoll(kText.c_str(), &pcEnd, 10);
    if (errno != 0 || !pcEnd || *pcEnd != '\0' || llValue < llMin || llValue > llMax)
        return false;
    llOut = llValue;
    return true;
}

bool ParseFloat(const std::string& kText, float& fOut)
{
    if (kText.empty() || kText.size() > 32)
        return false;
    char* pcEnd = nullptr;
    const float fValue = std::strtof(kText.c_str(), &pcEnd);
    if (!pcEnd || *pcEnd != '\0' || fValue != fValue)
        return false;
    fOut = fValue;
    return true;
}

// The fields of a section ("a,b,c," gives a, b, c: the writer ends every field with a comma).
std::vector<std::string> Fields(const std::string& kSection)
{
    std::vector<std::string> kFields = SplitOn(kSection, ',');
    if (!kFields.empty() && kFields.back().empty())
        kFields.pop_back();
    return kFields;
}

void AppendFormatted(std::string& kOut, const char* pcFormat, ...)
{
    char acPiece[128];
    va_list kArgs;
    va_start(kArgs, pcFormat);
    std::vsnprintf(acPiece, sizeof acPiece, pcFormat, kArgs);
    va_end(kArgs);
    kOut += acPiece;
}
} // namespace

void CAppChattingSystem::EncodeItemLink(const CAppIconItemInfo* pkInfo, std::string& kOut)
{
    if (!pkInfo || pkInfo->m_iKind < 0 || pkInfo->m_iKind >= NO_ITEM_KIND || pkInfo->m_iID < 0 ||
        pkInfo->m_iID > 0xFFFF)
        return;
    AppendFormatted(kOut, "<i|%d,%d|", pkInfo->m_iKind, pkInfo->m_iID);
    if (const auto cLevel = static_cast<std::int8_t>(pkInfo->m_aucInfo[0]); cLevel != 0)
        AppendFormatted(kOut, "|u:%d", cLevel);
    if (pkInfo->m_iSocketCount != 0)
    {
        AppendFormatted(kOut, "|s:%d,", pkInfo->m_iSocketCount);
        for (const CAppIconSocket& kSocket : pkInfo->m_akSockets)
            if (kSocket.m_usCode != 0xFFFF)
                AppendFormatted(kOut, "%d,%c,%.2f,", kSocket.m_usCode, static_cast<char>(kSocket.m_usValue),
                                static_cast<double>(std::bit_cast<float>(kSocket.m_uiValue)));
    }
    if (pkInfo->m_ucAttribute != 0)
    {
        AppendFormatted(kOut, "|f:%d,%d,", pkInfo->m_ucAttribute, pkInfo->m_aiOptionExtra[0]);
        for (std::uint32_t i = 0; i < pkInfo->m_ucAttribute && i < CAppIconItemInfo::OPTION_COUNT; ++i)
            AppendFormatted(kOut, "%d,%d,%.2f,", pkInfo->m_aiOptionValue2[i], pkInfo->m_aiOptionValue3[i],
                            static_cast<double>(std::bit_cast<float>(pkInfo->m_auiOptionValue4[i])));
    }
    if (pkInfo->m_ucInfoFlag != 0)
        kOut += "|b:";
    if (pkInfo->m_iValue != 0)
        AppendFormatted(kOut, "|d:%d", pkInfo->m_iValue);
    kOut += ">";
}

bool CAppChattingSystem::DecodeItemLink(const char* pcContent, CAppIconItemInfo& kInfo)
{
    if (!pcContent)
        return false;
    const std::vector<std::string> kSections = SplitOn(pcContent, '|');
    const std::vector<std::string> kHead = SplitOn(kSections[0], ',');
    long long llKind = 0;
    long long llIndex = 0;
    if (kHead.size() != 2 || !ParseInt(kHead[0], 0, NO_ITEM_KIND, llKind) || !ParseInt(kHead[1], 0, 0xFFFF, llIndex) ||
        llKind == NO_ITEM_KIND)
        return false;
    kInfo.Reset();
    kInfo.m_iKind = static_cast<std::int32_t>(llKind);
    kInfo.m_iID = static_cast<std::int32_t>(llIndex);
    for (std::size_t i = 1; i < kSections.size(); ++i)
    {
        const std::string& kSection = kSections[i];
        if (kSection.empty())
            continue;
        if (kSection.size() < 2 || kSection[1] != ':')
            return false;
        const std::string kBody = kSection.substr(2);
        long long llValue = 0;
        switch (kSection[0])
        {
        case 'u':
            if (!ParseInt(kBody, SCHAR_MIN, SCHAR_MAX, llValue))
                return false;
            if (UpgradableKind(kInfo.m_iKind))
                kInfo.m_aucInfo[0] = static_cast<std::uint8_t>(static_cast<std::int8_t>(llValue));
            break;
        case 's':
        {
            const std::vector<std::string> kFields = Fields(kBody);
            if (kFields.empty() || !ParseInt(kFields[0], 0, CAppIconItemInfo::SOCKET_COUNT, llValue) ||
                (kFields.size() - 1) % 3 != 0 || (kFields.size() - 1) / 3 > CAppIconItemInfo::SOCKET_COUNT)
                return false;
            if (!SocketKind(kInfo.m_iKind))
                break;
            kInfo.m_iSocketCount = static_cast<std::int32_t>(llValue);
            for (std::size_t k = 0; 1 + 3 * k < kFields.size(); ++k)
            {
                long long llCode = 0;
                float fValue = 0.0f;
                const std::string& kChar = kFields[2 + 3 * k];
                if (!ParseInt(kFields[1 + 3 * k], 0, 0xFFFE, llCode) || kChar.size() != 1 ||
                    !ParseFloat(kFields[3 + 3 * k], fValue))
                    return false;
                kInfo.m_akSockets[k].m_usCode = static_cast<std::uint16_t>(llCode);
                kInfo.m_akSockets[k].m_usValue = static_cast<std::uint8_t>(kChar[0]);
                kInfo.m_akSockets[k].m_uiValue = std::bit_cast<std::uint32_t>(fValue);
            }
            break;
        }
        case 'f':
        {
            const std::vector<std::string> kFields = Fields(kBody);
            long long llWord = 0;
            if (kFields.size() < 2 || !ParseInt(kFields[0], 0, CAppIconItemInfo::OPTION_COUNT, llValue) ||
                !ParseInt(kFields[1], INT_MIN, INT_MAX, llWord) || (kFields.size() - 2) % 3 != 0 ||
                (kFields.size() - 2) / 3 > CAppIconItemInfo::OPTION_COUNT)
                return false;
            kInfo.m_ucAttribute = static_cast<std::uint8_t>(llValue);
            for (std::size_t k = 0; 2 + 3 * k < kFields.size(); ++k)
            {
                long long llA = 0;
                long long llB = 0;
                float fValue = 0.0f;
                if (!ParseInt(kFields[2 + 3 * k], INT_MIN, INT_MAX, llA) ||
                    !ParseInt(kFields[3 + 3 * k], INT_MIN, INT_MAX, llB) || !ParseFloat(kFields[4 + 3 * k], fValue))
                    return false;
                kInfo.m_aiOptionValue2[k] = static_cast<std::int32_t>(llA);
                kInfo.m_aiOptionValue3[k] = static_cast<std::int32_t>(llB);
                kInfo.m_auiOptionValue4[k] = std::bit_cast<std::uint32_t>(fValue);
                kInfo.m_aiOptionExtra[k] = static_cast<std::int32_t>(llWord);
                kInfo.m_aiOption[k][0] = kInfo.m_aiOption[k][1] = 0;
            }
            break;
        }
        case 'b':
            kInfo.m_ucInfoFlag = 1;
            break;
        case 'p':
            // The pet's name and numbers: bounded, carried by no field of this record.
            if (kBody.size() > MAX_TAG_FIELD * 4)
                return false;
            break;
        case 'd':
            if (!ParseInt(kBody, INT_MIN, INT_MAX, llValue))
                return false;
            kInfo.m_iValue = static_cast<std::int32_t>(llValue);
            break;
        default:
            return false;
        }
    }
    return true;
}

std::string CAppChattingSystem::PlainText(const std::string& kText)
{
    std::string kOut = kText;
    std::size_t uiScan = 0;
    for (std::size_t uiAt = kOut.find('<'); uiAt != std::string::npos; uiAt = kOut.find('<', uiScan))
    {
        if (uiAt + 2 >= kOut.size() || kOut[uiAt + 2] != '|')
        {
            uiScan = uiAt + 1;
            continue;
        }
        const std::size_t uiEnd = kOut.find('>', uiScan);
        if (uiEnd == std::string::npos || uiEnd < uiAt)
            break; // an unterminated tag: the rest is written as it stands
        const std::string kContent = kOut.substr(uiAt + 3, uiEnd - uiAt - 3);
        std::string kShown;
        if (kOut[uiAt + 1] == 'n')
            kShown = kContent.substr(0, kContent.find('|')) + ":";
        else if (kOut[uiAt + 1] == 'i')
        {
            const std::vector<std::string> kHead = SplitOn(kContent.substr(0, kContent.find('|')), ',');
            long long llKind = -1;
            long long llIndex = -1;
            const char* pcName = kHead.size() == 2 && ParseInt(kHead[0], 0, NO_ITEM_KIND, llKind) &&
                                         ParseInt(kHead[1], 0, 0xFFFF, llIndex)
                                     ? LinkItemName(static_cast<std::int32_t>(llKind), static_cast<std::int32_t>(llIndex))
                                     : nullptr;
            kShown = "[" + std::string(pcName ? pcName : "") + "]";
        }
        kOut.replace(uiAt, uiEnd - uiAt + 1, kShown);
        uiScan = uiAt + kShown.size();
    }
    return kOut;
}

UIEditBox* CAppChattingSystem::LinkTarget() const
{
    // The shown speaker box takes the tag, else the chat input.
    if (m_pkSpeakerBox && m_pkSpeakerBox->IsShown() && m_pkSpeakerBox->GetEditBox())
        return m_pkSpeakerBox->GetEditBox();
    return m_pkInput;
}

bool CAppChattingSystem::InsertEmoticon(std::int32_t iNumber)
{
    UIEditBox* pkTarget = m_pkInput ? LinkTarget() : nullptr;
    if (!pkTarget)
        return false;
    const std::string kText = std::string(pkTarget->GetText()) + "<e|" + std::to_string(iNumber) + ">";
    if (pkTarget->GetMaxLength() > 0 && static_cast<std::int32_t>(std::strlen(pkTarget->GetDisplayText())) >=
                                            pkTarget->GetMaxLength())
        return false;
    pkTarget->SetText(kText.c_str(), 0, m_pkInput->GetTextColor());
    UIFocusManager::GetInstance()->SetFocus(pkTarget);
    return true;
}

bool CAppChattingSystem::InsertItemLink(const CAppIconItemInfo* pkInfo)
{
    if (!pkInfo || pkInfo->m_iKind == -1 || !m_pkInput || !m_pkInput->IsFocusEnable() || m_pkInput->IsReadOnly())
        return false;
    UIEditBox* pkTarget = LinkTarget();
    std::string kTag;
    EncodeItemLink(pkInfo, kTag);
    if (kTag.empty())
        return false;
    const char* pcName = LinkItemName(pkInfo->m_iKind, pkInfo->m_iID);
    const std::string kShownName = std::string("[") + (pcName ? pcName : "") + "]";
    const std::int32_t iShown = static_cast<std::int32_t>(std::strlen(pkTarget->GetDisplayText()) + kShownName.size());
    // A full box refuses the tag silently.
    if (pkTarget->GetMaxLength() > 0 && pkTarget->GetMaxLength() < iShown)
        return false;
    pkTarget->SetText((std::string(pkTarget->GetText()) + kTag).c_str(), 0, pkTarget->GetTextColor());
    UIFocusManager::GetInstance()->SetFocus(pkTarget);
    return true;
}

bool CAppChattingSystem::ShowItemLinkInfo(const char* pcContent)
{
    CAppIconItemInfo kInfo;
    if (!m_pkWorld || !DecodeItemLink(pcContent, kInfo) || !LinkItemName(kInfo.m_iKind, kInfo.m_iID))
        return false;
    m_pkWorld->ShowItemInfo(kInfo);
    return true;
}

bool CAppChattingSystem::OnNameLinkClicked(const char* pcContent)
{
    if (!pcContent || !*pcContent || !m_pkWorld)
        return false;
    const std::string kContent = pcContent;
    const std::size_t uiBar = kContent.find('|');
    const std::string kName = kContent.substr(0, uiBar);
    long long llID = 0;
    if (kName.empty() || kName == m_pkWorld->GetAvatarName() || uiBar == std::string::npos ||
        !ParseInt(kContent.substr(uiBar + 1), INT_MIN, INT_MAX, llID))
        return false;
    m_pkWorld->OpenPlayerMenu(static_cast<std::int32_t>(llID), kName.c_str());
    return true;
}

bool CAppChattingSystem::PostItemNotice(std::int32_t iMode, const CAppIconItemInfo* pkInfo)
{
    if (!pkInfo || !m_pkWorld || !m_pkWorld->HasAvatar())
        return false;
    static const char* const s_aapcKeys[2][3] = {
        {"ITEM_UPGRADE_NOTICE_MSG3", "ITEM_UPGRADE_NOTICE_MSG4", "ITEM_UPGRADE_NOTICE_MSG5"},
        {"ITEM_FUSION_NOTICE_MSG1", "ITEM_FUSION_NOTICE_MSG2", "ITEM_FUSION_NOTICE_MSG3"}};
    if (iMode != 0 && iMode != 1)
        return false;
    const std::int32_t iLevel =
        iMode == 0 ? static_cast<std::int8_t>(pkInfo->m_aucInfo[0]) : static_cast<std::int32_t>(pkInfo->m_ucAttribute);
    if (iLevel < 8 || iLevel > 10)
        return false;
    std::string kTag;
    EncodeItemLink(pkInfo, kTag);
    CAppStringTable* pkStrings = CAppStringTable::GetInstancePointer();
    const std::string kName = m_pkWorld->GetAvatarName();
    const char* pcText =
        pkStrings ? pkStrings->FormatString(s_aapcKeys[iMode][iLevel - 8], kName.c_str(), kTag.c_str(), iLevel) : nullptr;
    return pcText && m_pkSender && m_pkSender->SendChat(REINFORCE, pcText);
}

bool CAppChattingSystem::SaveChatLog(std::string* pkPath)
{
    const std::string kFolder = std::string(g_pkAppPathManager ? g_pkAppPathManager->m_szProgramPath : "") +
                                "ChattingLog\\";
    CreateDirectoryA(kFolder.c_str(), nullptr);
    SYSTEMTIME kTime = {};
    GetLocalTime(&kTime);
    char acName[96];
    std::snprintf(acName, sizeof acName, "_[%d_%d_%d][%d_%d_%d_%d].txt", kTime.wYear, kTime.wMonth, kTime.wDay,
                  kTime.wHour, kTime.wMinute, kTime.wSecond, kTime.wMilliseconds);
    const std::string kPath = kFolder + AccountFilePart() + acName;
    HANDLE hFile = CreateFileA(kPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return false;
    bool bWritten = true;
    for (const Row& kRow : m_akRows[LIST_ALL])
    {
        // Rows are data: written as they stand, each ended with CR LF.
        const std::string kLine = PlainText(kRow.m_kText) + "\r\n";
        DWORD dwWritten = 0;
        bWritten = WriteFile(hFile, kLine.data(), static_cast<DWORD>(kLine.size()), &dwWritten, nullptr) &&
                   dwWritten == kLine.size() && bWritten;
    }
    CloseHandle(hFile);
    if (pkPath)
        *pkPath = kPath;
    if (bWritten)
        ShowMessage("CHATLOG_SAVE_MSG1");
    return bWritten;
}
