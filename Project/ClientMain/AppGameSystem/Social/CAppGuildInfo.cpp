/*
 * Keeps the own guild's data, most of it twice: in a member for the code and in a data item for
 * the UI. The setters pass through SetInt or SetString, which write both, so the two agree.
 * Setting the grade also derives its display text and the member limit, while notice and
 * introduction go through the word filter first. Reset returns everything to the state of having
 * no guild.
 */
#include "CAppGuildInfo.h"

#include "CAppGuildMemberGrade.h"
#include "CAppScalarData.h"
#include "CAppStringTable.h"
#include "CAppWordFilter.h"

namespace
{
// The order matters: the constructor adds the first five as strings and the last five as integers.
const char* const s_apcGuildInfoItems[] = {
    "DID_GUILDNAME",  "DID_GUILDMASTERNAME",  "DID_GUILDNOTICE", "DID_GUILDINTRO",   "DID_GUILDGRADESTRING",
    "DID_GUILDGRADE", "DID_GUILDMEMBERGRADE", "DID_GUILDPOINT",  "DID_GUILDMYPOINT", "DID_GUILDMAXMEMBER"};
} // namespace

bool GuildTextIsFiltered(const std::string& kText)
{
    // Without a keyword filter, text counts as unfiltered and passes unchanged.
    const CAppWordFilter* pkFilter = CAppWordFilter::GetKeywordFilter();
    return pkFilter && pkFilter->ContainsForbiddenWord(kText.c_str());
}

std::string GuildFilteredText(const std::string& kText)
{
    // One forbidden word replaces the whole text with the table's message, not just the word.
    return GuildTextIsFiltered(kText) ? std::string(CAppStringTable::Get()->GetString("CHATTING_MSG_FILTERING"))
                                      : kText;
}

CAppGuildInfo* CAppGuildInfo::GetInstance()
{
    if (!ms_pkInstance)
        ms_pkInstance = new CAppGuildInfo;
    return ms_pkInstance;
}

CAppGuildInfo::CAppGuildInfo()
{
    for (int i = 0; i < 5; ++i)
        m_kItems.Add(s_apcGuildInfoItems[i], eSTRING);
    for (int i = 5; i < 10; ++i)
        m_kItems.Add(s_apcGuildInfoItems[i], eINT);
    if (CAppDataItem* pkPoint = m_kItems.Find("DID_GUILDPOINT"))
        pkPoint->SetRange(0, 100000, 0);
    // The same single space SetGrade uses for a grade without a text.
    m_kGradeText.assign(1, ' ');
}

CAppGuildInfo::~CAppGuildInfo() = default;

void CAppGuildInfo::SetInt(const char* pcItem, std::int32_t& iField, std::int32_t iValue)
{
    iField = iValue;
    // The cast keeps the bit pattern, so -1 is handed over as 0xFFFFFFFF.
    m_kItems.SetUInt(pcItem, static_cast<std::uint32_t>(iValue));
}

void CAppGuildInfo::SetString(const char* pcItem, std::string& kField, const std::string& kValue)
{
    kField = kValue;
    m_kItems.SetText(pcItem, kValue.c_str());
}

void CAppGuildInfo::Reset()
{
    m_iGuildID = NO_GUILD;
    m_iOwnMemberID = -1;
    SetGuildName("");
    // 5 lies just past the last text index, so the grade text becomes blank.
    SetGrade(5);
    SetMemberGrade(eGUILD_NONE);
    SetPoint(0);
    SetMyPoint(0);
    // Written directly, since an empty text needs no pass through the filter in SetNotice and
    // SetIntro.
    SetString("DID_GUILDNOTICE", m_kNotice, "");
    SetString("DID_GUILDINTRO", m_kIntro, "");
    SetMasterName("");
    m_bLoaded = false;
    m_kEmblem = CAppGuildEmblem();
}

void CAppGuildInfo::SetGuildName(const std::string& kName)
{
    SetString("DID_GUILDNAME", m_kGuildName, kName);
}

void CAppGuildInfo::SetMasterName(const std::string& kName)
{
    SetString("DID_GUILDMASTERNAME", m_kMasterName, kName);
}

void CAppGuildInfo::SetGrade(std::int32_t iGrade)
{
    static const char* const s_apcTexts[] = {"5", "4", "3", "2", "1"};
    SetInt("DID_GUILDGRADE", m_iGrade, iGrade);
    // The stored grade runs opposite to the shown one: 0 shows "5" and 4 shows "1". Values outside
    // 0 to 4 show a space.
    SetString("DID_GUILDGRADESTRING", m_kGradeText, iGrade >= 0 && iGrade <= 4 ? s_apcTexts[iGrade] : " ");
    SetMaxMember(GetMaxMembersForGrade(iGrade));
}

void CAppGuildInfo::SetMemberGrade(std::int32_t iGrade)
{
    SetInt("DID_GUILDMEMBERGRADE", m_iMemberGrade, iGrade);
}

void CAppGuildInfo::SetPoint(std::int32_t iPoint)
{
    SetInt("DID_GUILDPOINT", m_iPoint, iPoint);
}

void CAppGuildInfo::SetMyPoint(std::int32_t iPoint)
{
    SetInt("DID_GUILDMYPOINT", m_iMyPoint, iPoint);
}

void CAppGuildInfo::SetMaxMember(std::int32_t iCount)
{
    SetInt("DID_GUILDMAXMEMBER", m_iMaxMember, iCount);
}

void CAppGuildInfo::SetNotice(const std::string& kText)
{
    // Only the filtered result is kept; the original text cannot be recovered from the member.
    SetString("DID_GUILDNOTICE", m_kNotice, GuildFilteredText(kText));
}

void CAppGuildInfo::SetIntro(const std::string& kText)
{
    SetString("DID_GUILDINTRO", m_kIntro, GuildFilteredText(kText));
}
