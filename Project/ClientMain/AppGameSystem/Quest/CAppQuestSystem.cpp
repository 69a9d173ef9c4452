#include "CAppQuestSystem.h"

namespace
{
CAppQuestNpcWorld s_kNoWorld;
CAppQuestNpcWorld* s_pkWorld = &s_kNoWorld;

constexpr std::int32_t TABLE_MERCHANT = 2;
constexpr std::int32_t TABLE_GUARD = 4;
} // namespace

CAppQuestSystem* CAppQuestSystem::GetInstance()
{
    if (!ms_pkInstance)
        ms_pkInstance = new CAppQuestSystem;
    return ms_pkInstance;
}

CAppQuestSystem::CAppQuestSystem() = default;

void CAppQuestSystem::Reset()
{
    // The quest definitions stay: they are read once at start-up.
    m_kGuards.clear();
    m_kNpcMarks.clear();
    m_fSpeechTime = 0.0f;
}

CAppQuestSystem::~CAppQuestSystem() = default;

void CAppQuestSystem::SetWorld(CAppQuestNpcWorld* pkWorld)
{
    s_pkWorld = pkWorld ? pkWorld : &s_kNoWorld;
}

void CAppQuestSystem::SetGuardInfo(std::uint32_t uiGuardID, std::int32_t iValue)
{
    m_kGuards[uiGuardID] = iValue;
}

bool CAppQuestSystem::GetGuardInfo(std::uint32_t uiGuardID, std::int32_t& iValue) const
{
    const auto kFound = m_kGuards.find(uiGuardID);
    if (kFound == m_kGuards.end())
        return false;
    iValue = kFound->second;
    return true;
}

std::int32_t CAppQuestSystem::ComputeNpcMark(const char* pcCode, std::int64_t /*iObjectID*/)
{
    std::uint32_t uiNpc = 0;
    if (pcCode && s_pkWorld->FindQuestNpc(pcCode, uiNpc))
    {
        s_pkWorld->ClearNpcBalloon(uiNpc);
        const std::string kBalloon = s_pkWorld->GetClassChangeBalloon(uiNpc);
        if (!kBalloon.empty())
            ShowNpcSpeech(uiNpc, kBalloon.c_str());
    }
    // No running or offered quests are kept yet: nothing to mark.
    return MARK_NONE;
}

void CAppQuestSystem::SetNpcMark(const char* pcCode, std::int32_t iMark)
{
    if (!pcCode)
        return;
    m_kNpcMarks[pcCode] = iMark;
    std::uint32_t uiNpc = 0;
    if (s_pkWorld->FindQuestNpc(pcCode, uiNpc))
        s_pkWorld->SetNpcQuestMark(uiNpc, iMark);
}

void CAppQuestSystem::RefreshNpcMark(std::uint32_t uiObjectID)
{
    std::string kCode;
    std::int32_t iTableType = -1;
    if (!s_pkWorld->GetObjectCode(uiObjectID, kCode, iTableType))
        return;
    SetNpcMark(kCode.c_str(), ComputeNpcMark(kCode.c_str(), uiObjectID));
}

void CAppQuestSystem::RefreshNpcMarkById(std::uint32_t uiObjectID)
{
    std::string kCode;
    std::int32_t iTableType = -1;
    if (s_pkWorld->GetObjectCode(uiObjectID, kCode, iTableType) &&
        (iTableType == TABLE_MERCHANT || iTableType == TABLE_GUARD))
        RefreshNpcMark(uiObjectID);
}

void CAppQuestSystem::RefreshAllNpcMarks()
{
    s_pkWorld->ForEachNpc([this](std::uint32_t uiObjectID) { RefreshNpcMark(uiObjectID); });
}

bool CAppQuestSystem::ShowNpcSpeech(std::uint32_t uiObjectID, const char* pcText)
{
    if (!pcText || !pcText[0] || pcText[0] == '.' || pcText[0] == ' ')
        return false;
    if (!s_pkWorld->ShowNpcBalloon(uiObjectID, pcText))
        return false;
    m_fSpeechTime = SPEECH_SECONDS;
    return true;
}

std::int32_t CAppQuestSystem::GetNpcMark(const char* pcCode) const
{
    const auto kFound = pcCode ? m_kNpcMarks.find(pcCode) : m_kNpcMarks.end();
    return kFound == m_kNpcMarks.end() ? -1 : kFound->second;
}
