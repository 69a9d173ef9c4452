/*
 * Turns the values of a list message into a letter ready to draw, then fills in text, gelt and
 * items as the detail calls arrive. The sender type is settled first, since it decides how name,
 * title and text are formed; the filtered copies are made last, from the final texts.
 */
#include "CAppNote.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "CAppNoteServices.h"

namespace
{
std::string NoteFiltered(const std::string& kText, CAppNoteServices& kServices)
{
    return kServices.IsFiltered(kText.c_str()) ? kServices.GetText("CHATTING_MSG_FILTERING") : kText;
}
} // namespace

CAppNote::CAppNote(const CAppNoteValues& kValues, CAppNoteServices& kServices)
    : m_uiMailID(kValues.m_uiMailID), m_kName(kValues.m_kName), m_kTitle(kValues.m_kTitle),
      m_kDate(kServices.FormatDate(kValues.m_uiYear, kValues.m_uiMonth, kValues.m_uiDay)),
      m_uiDaysLeft(kValues.m_uiDaysLeft), m_bRead(kValues.m_bRead), m_bReplied(kValues.m_bReplied),
      m_uiAttachState(kValues.m_uiAttachState)
{
    // The game master flag wins over the sender code, so a flagged letter keeps its own name and
    // title even with a code from -5 to -2.
    if (kValues.m_bGameMaster)
        m_eSenderType = eGameMaster;
    else if (kValues.m_iSenderCode >= -5 && kValues.m_iSenderCode <= -2)
        m_eSenderType = ePortWarNPC;
    if (m_eSenderType == ePortWarNPC)
    {
        m_uiPortWarMessage = kValues.m_uiPortWarMessage;
        m_kName = kServices.GetText("PORTWAR_NPC");
        m_kTitle = m_uiPortWarMessage <= 1 ? "To. " + kServices.GetPlayerName() : std::string();
    }
    m_kFilteredTitle = NoteFiltered(m_kTitle, kServices);
}

void CAppNote::SetDetails(const std::string& kText, double dGelt, std::uint32_t uiSlot, const CAppNoteItemSlot& kItem,
                          CAppNoteServices& kServices)
{
    if (m_eSenderType == ePortWarNPC)
    {
        // Message 0 carries a number as its text: the congratulation key of that number + 1. Only the key's
        // text is shown, never the sender's text.
        const unsigned long ulNumber = std::strtoul(kText.c_str(), nullptr, 10);
        // With message 0, the text "4" gives the key GW_CONGRATURATE_MESSAGE5. Text without a
        // leading number parses as 0 and gives GW_CONGRATURATE_MESSAGE1.
        m_kText = m_uiPortWarMessage == 0 && ulNumber < 1000
                      ? kServices.GetText(("GW_CONGRATURATE_MESSAGE" + std::to_string(ulNumber + 1)).c_str())
                      : std::string();
    }
    else
    {
        m_kText.clear();
        for (std::size_t i = 0; i < kText.size(); ++i)
        {
            // Only a '\r' directly before '\n' is dropped; a lone one stays.
            if (kText[i] == '\r' && i + 1 < kText.size() && kText[i + 1] == '\n')
                continue;
            m_kText.push_back(kText[i]);
        }
    }
    m_kFilteredText = NoteFiltered(m_kText, kServices);
    // A gelt that is not a finite amount of at least 0 counts as none.
    m_dGelt = std::isfinite(dGelt) && dGelt > 0.0 ? std::trunc(dGelt) : 0.0;
    // Each call rewrites text and gelt but fills just one slot, leaving the others as earlier
    // calls set them.
    if (uiSlot < ITEM_SLOTS)
        m_akItems[uiSlot] = kItem;
}

std::string CAppNote::GetGeltText() const
{
    char acText[32];
    // SetGelt stores its value unchecked, so the range is tested again here. NaN fails both
    // comparisons and prints "0", and values below 1e18 have at most 18 digits, which fit acText.
    std::snprintf(acText, sizeof acText, "%.0f", m_dGelt >= 0.0 && m_dGelt < 1e18 ? std::trunc(m_dGelt) : 0.0);
    return acText;
}
