/*
 * Keeps the state of single icons and a slot array that owns its icons. SetIcon and SetColor
 * change an icon and then call Notify, while the setters for the item record only write. The
 * list's Update passes the frame time to each filled slot, where the icon's two timers advance. A
 * list has no slot array until SetSize runs, so its methods check for null first.
 */
#include "CAppIconData.h"

#include <cstring>

void CAppIconItemInfo::Reset()
{
    m_iKind = 9;
    m_iID = -1;
    m_ausWords[0] = m_ausWords[1] = 0xFFFF;
    m_iValue = -1;
    m_aucInfo[0] = m_aucInfo[1] = 0;
    // All five entries are cleared whatever the count says, so raising the count later exposes
    // empty sockets, not old ones.
    for (CAppIconSocket& kSocket : m_akSockets)
        kSocket = CAppIconSocket{0xFFFF, 0, 0};
    m_iSocketCount = 0;
    m_ucAttribute = 0;
    for (uint32_t i = 0; i < OPTION_COUNT; ++i)
    {
        m_aiOption[i][0] = m_aiOption[i][1] = -1;
        m_aiOptionValue2[i] = 0;
        m_aiOptionValue3[i] = 0;
        m_auiOptionValue4[i] = 0;
        m_aiOptionExtra[i] = -1;
    }
    m_ucInfoFlag = 0;
    m_kDetail.Reset();
    std::memset(m_acText, 0, sizeof(m_acText));
    m_iTail1 = 0;
    m_ucTail2 = 0;
    m_iTail3 = -1;
}

CAppIconData::CAppIconData(int32_t iID)
    : CAppDataItem(eICON, iID), m_acCode{}, m_uiCount(0), m_iNumber(-1), m_kInfo{}, m_kTint(1.0f, 1.0f, 1.0f),
      m_kOverlay(0.0f, 0.0f, 0.0f, 0.0f), m_fCoolTotal(0.0f), m_fCoolElapsed(0.0f), m_fSecondTotal(0.0f),
      m_fSecondElapsed(0.0f), m_afTiming{}, m_ucEffect(0), m_ucBlocked(0), m_ucLocked(0), m_ucHighlighted(0),
      m_ucMarked(0), m_ucSecondMarked(0), m_ucToggled(0), m_ucSelected(0), m_ucOutline(0), m_iMaskKind(0),
      m_ucVisible(1)
{
    // Zeroed memory is not the empty record: a socket code of 0 would count as filled, since
    // 0xFFFF marks an empty socket.
    m_kInfo.Reset();
}

namespace
{
// Counts a timer pair up; a finished pair (elapsed reached total before the step) is cleared.
void AdvanceTimer(float& fTotal, float& fElapsed, float fFrameTime)
{
    // With total 1.0 and elapsed 0.75, a step of 0.5 gives 1.25; the next call zeroes both. Until
    // then a reader can see elapsed above total.
    if (fTotal > fElapsed)
    {
        fElapsed += fFrameTime;
        return;
    }
    fTotal = 0.0f;
    fElapsed = 0.0f;
}
} // namespace

void CAppIconData::Update(float, float fFrameTime)
{
    AdvanceTimer(m_fSecondTotal, m_fSecondElapsed, fFrameTime);
    AdvanceTimer(m_fCoolTotal, m_fCoolElapsed, fFrameTime);
}

void CAppIconData::SetIcon(const char* pcCode, uint32_t uiCount, int32_t iNumber, int32_t iSocketCount)
{
    // Clearing first keeps the tail of a longer old code from surviving a shorter new one. A null
    // code leaves the picture code empty, but the numbers are still stored.
    std::memset(m_acCode, 0, sizeof(m_acCode));
    if (pcCode)
        std::memcpy(m_acCode, pcCode, strnlen(pcCode, sizeof(m_acCode)));
    m_uiCount = uiCount;
    m_iNumber = iNumber;
    m_kInfo.m_iSocketCount = iSocketCount;
    Notify(0, 0, nullptr);
}

void CAppIconData::GetIcon(char* pcCode, uint32_t& uiCount, int32_t& iNumber) const
{
    if (pcCode)
        std::memcpy(pcCode, m_acCode, sizeof(m_acCode));
    uiCount = m_uiCount;
    iNumber = m_iNumber;
}

bool CAppIconData::HasCodePrefix(const char* pcPrefix) const
{
    // The comparison includes a terminator met within six characters: "ab" does not match the code
    // "abcdef", only a code that is exactly "ab".
    return pcPrefix && std::strncmp(m_acCode, pcPrefix, 6) == 0;
}

void CAppIconData::SetColor(const NiColor& kColor)
{
    m_kTint = kColor;
    Notify(0, 0, nullptr);
}

void CAppIconData::SetInfoWord(uint16_t usWord)
{
    std::memcpy(m_kInfo.m_aucInfo, &usWord, sizeof(usWord));
}

void CAppIconData::SetSocket(const CAppIconSocket& kSocket, uint32_t uiIndex)
{
    if (uiIndex < CAppIconItemInfo::SOCKET_COUNT)
        m_kInfo.m_akSockets[uiIndex] = kSocket;
}

bool CAppIconData::HasEmptySocket() const
{
    // Looks at the first socket alone. A fresh record answers false because its count is 0; with
    // count 2 it answers true until socket 0 gets a code.
    return m_kInfo.m_iSocketCount != 0 && m_kInfo.m_akSockets[0].m_usCode == 0xFFFF;
}

void CAppIconData::SetOption(uint32_t uiIndex, int32_t iOptionID, int32_t iValue, int32_t iValue2, int32_t iValue3,
                             uint32_t uiValue4)
{
    if (uiIndex >= CAppIconItemInfo::OPTION_COUNT)
        return;
    m_kInfo.m_aiOption[uiIndex][0] = iOptionID;
    m_kInfo.m_aiOption[uiIndex][1] = iValue;
    m_kInfo.m_aiOptionValue2[uiIndex] = iValue2;
    m_kInfo.m_aiOptionValue3[uiIndex] = iValue3;
    m_kInfo.m_auiOptionValue4[uiIndex] = uiValue4;
}

void CAppIconData::SetOptionExtra(uint32_t uiIndex, int32_t iExtra)
{
    if (uiIndex < CAppIconItemInfo::OPTION_COUNT)
        m_kInfo.m_aiOptionExtra[uiIndex] = iExtra;
}

CAppIconListData::CAppIconListData(int32_t iID) : CAppDataItem(eICONLIST, iID), m_uiSize(0), m_ppkSlots(nullptr) {}

CAppIconListData::~CAppIconListData()
{
    DeleteSlots();
}

void CAppIconListData::DeleteSlots()
{
    if (!m_ppkSlots)
        return;
    for (uint32_t i = 0; i < m_uiSize; ++i)
        delete m_ppkSlots[i];
    delete[] m_ppkSlots;
    m_ppkSlots = nullptr;
    m_uiSize = 0;
}

void CAppIconListData::Update(float fTime, float fFrameTime)
{
    for (uint32_t i = 0; m_ppkSlots && i < m_uiSize; ++i)
    {
        if (m_ppkSlots[i])
            m_ppkSlots[i]->Update(fTime, fFrameTime);
    }
}

void CAppIconListData::SetSize(uint32_t uiSize)
{
    DeleteSlots();
    // The trailing parentheses zero the array, so each slot starts as null; the other methods read
    // null as empty and delete any other pointer.
    m_ppkSlots = new CAppIconData*[uiSize]();
    m_uiSize = uiSize;
}

bool CAppIconListData::SetAt(uint32_t uiSlot, CAppIconData* pkIcon)
{
    if (!m_ppkSlots || uiSlot >= m_uiSize)
        return false;
    // Deleting when the same icon is stored again would leave the slot pointing at freed memory. A
    // null icon empties the slot, still reported as event 0.
    if (m_ppkSlots[uiSlot] != pkIcon)
    {
        delete m_ppkSlots[uiSlot];
        m_ppkSlots[uiSlot] = pkIcon;
    }
    Notify(0, uiSlot, nullptr);
    return true;
}

CAppIconData* CAppIconListData::GetAt(uint32_t uiSlot) const
{
    return m_ppkSlots && uiSlot < m_uiSize ? m_ppkSlots[uiSlot] : nullptr;
}

bool CAppIconListData::RemoveAt(uint32_t uiSlot)
{
    if (!m_ppkSlots || uiSlot >= m_uiSize)
        return false;
    if (CAppIconData* pkIcon = m_ppkSlots[uiSlot])
    {
        // The slot is emptied before the delete and the notification, so an observer calling GetAt
        // gets null.
        m_ppkSlots[uiSlot] = nullptr;
        delete pkIcon;
        Notify(1, uiSlot, nullptr);
    }
    return true;
}

void CAppIconListData::RemoveAll()
{
    if (!m_ppkSlots)
        return;
    for (uint32_t i = 0; i < m_uiSize; ++i)
    {
        delete m_ppkSlots[i];
        m_ppkSlots[i] = nullptr;
    }
    // The array and its size stay, so the slots can be filled again without SetSize.
    Notify(2, 0, nullptr);
}

uint32_t CAppIconListData::GetUsedCount() const
{
    uint32_t uiUsed = 0;
    for (uint32_t i = 0; m_ppkSlots && i < m_uiSize; ++i)
        uiUsed += m_ppkSlots[i] ? 1 : 0;
    return uiUsed;
}
