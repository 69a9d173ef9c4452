#include "CAppChattingSystem.h"

CAppChattingSystem* CAppChattingSystem::GetInstance()
{
    if (!ms_pkInstance)
        ms_pkInstance = new CAppChattingSystem;
    return ms_pkInstance;
}

CAppChattingSystem::~CAppChattingSystem() = default;

void CAppChattingSystem::RecvChat(const CAppChatLineInfo& kLine)
{
    if (m_kLines.size() == MAX_LINES)
        m_kLines.pop_front();
    m_kLines.push_back(kLine);
    // The record's texts are kept terminated whatever the caller filled in.
    m_kLines.back().m_acName[sizeof kLine.m_acName - 1] = 0;
    m_kLines.back().m_acText[sizeof kLine.m_acText - 1] = 0;
}

void CAppChattingSystem::RecvObjChat(std::uint32_t uiObjectID, std::uint32_t uiLineIndex)
{
    if (m_kObjectLines.size() == MAX_LINES)
        m_kObjectLines.pop_front();
    m_kObjectLines.push_back({uiObjectID, uiLineIndex});
}
