// The download family's community lists: friends, refused names and the friends removed while the player was away,
// handed to the community system.
#include "CAppCommunitySystem.h"
#include "CAppDownMsgProtocolManager.h"
#include "CAppMsgReader.h"
#include "CAppWireText.h"

namespace downcommunity
{
constexpr std::uint32_t NAME_UNITS = 27;
// 27 two-byte units give 54 bytes, so a refused record takes 55 with its slot byte, and a friend
// record takes 1 + 54 + 4 + 3 = 62.
constexpr std::uint32_t NAME_BYTES = 2 * NAME_UNITS;
constexpr std::uint32_t FRIEND_RECORD = 62;
constexpr std::uint32_t REFUSED_RECORD = 1 + NAME_BYTES;

// The code and the count; false for a cut head or a count past the payload; bUse false for a non-zero code.
bool ReadListHead(CAppMsgReader& kReader, std::uint32_t uiRecord, std::uint8_t& ucCount, bool& bUse)
{
    std::uint32_t uiCode = 0;
    if (!kReader.U32(uiCode) || !kReader.U8(ucCount))
        return false;
    bUse = uiCode == 0;
    // A non-zero code passes without the size check, since the callers then read no records. With
    // code 0 the whole list is checked at once: three friends need 3 * 62 = 186 bytes. The loops
    // below rely on this and ignore the results of their own reads.
    return !bUse || kReader.Holds(ucCount, uiRecord);
}
} // namespace downcommunity

bool CAppDownMsgProtocolManager::RecvDownloadFriendList(const char* pMsg, std::uint32_t uiLength)
{
    using namespace downcommunity;
    // While suspended the message counts as handled, but it is not parsed and the kept list stays
    // as it was.
    if (ms_bSuspended)
        return true;
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint8_t ucCount = 0;
    bool bUse = false;
    if (!ReadListHead(kReader, FRIEND_RECORD, ucCount, bUse))
        return false;
    if (!bUse)
        return true;
    CAppCommunitySystem* pkCommunity = CAppCommunitySystem::GetInstance();
    // Clearing waits until the head has passed, so a cut message or a non-zero code keeps the old
    // list. A count of 0 with code 0 empties it.
    pkCommunity->ClearFriends();
    for (std::uint8_t i = 0; i < ucCount; ++i)
    {
        // u8 slot, name, u32 class, u8 land level, u8 sea level, u8 on-line.
        std::uint8_t ucSlot = 0;
        const char* pcName = nullptr;
        std::uint32_t uiClass = 0;
        std::uint8_t aucValues[3] = {};
        kReader.U8(ucSlot);
        pcName = kReader.Span(NAME_BYTES);
        kReader.U32(uiClass);
        kReader.U8(aucValues[0]);
        kReader.U8(aucValues[1]);
        kReader.U8(aucValues[2]);
        // The three trailing bytes arrive as land level, sea level and on-line flag, while
        // AddFriend takes the class between the levels and the flag.
        pkCommunity->AddFriend(ReadWireText(pcName, NAME_UNITS), aucValues[0], aucValues[1], uiClass, aucValues[2] != 0,
                               ucSlot, -1, -1);
    }
    return true;
}

bool CAppDownMsgProtocolManager::RecvDownloadRefuseList(const char* pMsg, std::uint32_t uiLength)
{
    using namespace downcommunity;
    if (ms_bSuspended)
        return true;
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint8_t ucCount = 0;
    bool bUse = false;
    if (!ReadListHead(kReader, REFUSED_RECORD, ucCount, bUse))
        return false;
    if (!bUse)
        return true;
    CAppCommunitySystem* pkCommunity = CAppCommunitySystem::GetInstance();
    // The new list replaces the old one, so this must come after both early returns and before the
    // first AddRefused.
    pkCommunity->ClearRefused();
    for (std::uint8_t i = 0; i < ucCount; ++i)
    {
        std::uint8_t ucSlot = 0;
        kReader.U8(ucSlot);
        const char* pcName = kReader.Span(NAME_BYTES);
        pkCommunity->AddRefused(ReadWireText(pcName, NAME_UNITS), ucSlot);
    }
    return true;
}

bool CAppDownMsgProtocolManager::RecvDownloadAutoDeleted(const char* pMsg, std::uint32_t uiLength)
{
    using namespace downcommunity;
    if (ms_bSuspended)
        return true;
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint8_t ucCount = 0;
    bool bUse = false;
    if (!ReadListHead(kReader, NAME_BYTES, ucCount, bUse))
        return false;
    if (!bUse)
        return true;
    // Nothing is cleared here, unlike in the two lists above: the names are added to what the
    // community system already holds, and a count of 0 changes nothing.
    for (std::uint8_t i = 0; i < ucCount; ++i)
        CAppCommunitySystem::GetInstance()->AddAutoDeleted(ReadWireText(kReader.Span(NAME_BYTES), NAME_UNITS));
    return true;
}
