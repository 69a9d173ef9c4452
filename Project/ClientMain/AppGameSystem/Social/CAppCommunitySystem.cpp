/*
 * Holds the friends, the refused names and the friend requests awaiting an answer, and draws both
 * name lists into data items for the community window. Most changes to the two lists end in
 * Redraw, which rebuilds the rows from the vectors. A request lives in two lists tied by name:
 * m_kPending has the ids for the answer, m_kBoxes the count-down that Update runs. Deleting an
 * entry sends a request; the entry goes when OnFriendRemoved or OnRefusedRemoved is called for its
 * slot. BindWindows must find the window before panes, counts and row numbers can follow.
 */
#include "CAppCommunitySystem.h"

#include <algorithm>

#include "AppDataItemUtil.h"
#include "CAppCommunityServices.h"
#include "CAppDataRegistry.h"
#include "CAppScalarData.h"
#include "CAppStructData.h"
#include "CAppUIManager.h"
#include "UIForm.h"
#include "UIListControl.h"
#include "UIStaticText.h"

namespace
{
constexpr const char* FRIEND_LIST_ITEM = "DID_FRIEND_FRIENDLISTDATA";
constexpr const char* REFUSE_LIST_ITEM = "DID_FRIEND_CUTUSERLISTDATA";
constexpr const char* TAB_ITEM = "DID_FRIEND_TABDATA";
constexpr const char* FRIEND_RANGE_ITEM = "DID_FRIENDLISTRANGE";
constexpr const char* REFUSE_RANGE_ITEM = "DID_REFUSEPCLISTRANGE";
constexpr const char* WINDOW = "UID_COMMUNITYVIEW";
constexpr const char* FRIEND_LIST_CONTROL = "UID_FRIENDLIST_LISTCONTROL";
constexpr const char* REFUSE_LIST_CONTROL = "UID_REFUSEPC_LISTCONTROL";
constexpr const char* FRIEND_PANE = "UID_COMMUNITY_TABPANE";
constexpr const char* REFUSE_PANE = "UID_REFUSELIST_TABPANEPAGE";
} // namespace

CAppCommunitySystem::CAppCommunitySystem()
{
    ms_pkInstance = this;
    // The tab item, observed: the window's tab buttons write it. The scroll ranges start at 0 to 1.
    if (CAppDataItem* pkTab = AppDataItemUtil::Make<CAppDataItem>(TAB_ITEM, eINT))
        pkTab->AddObserver(&m_kTabObserver);
    for (const char* pcRange : {FRIEND_RANGE_ITEM, REFUSE_RANGE_ITEM})
        if (CAppDataItem* pkRange = AppDataItemUtil::Make<CAppDataItem>(pcRange, eUINT))
            pkRange->SetRange(0, 1, 3);
}

CAppCommunitySystem::~CAppCommunitySystem() = default;

CAppCommunitySystem* CAppCommunitySystem::GetInstance()
{
    // The result of new is not needed here: the constructor stores itself in ms_pkInstance.
    if (!ms_pkInstance)
        new CAppCommunitySystem();
    return ms_pkInstance;
}

// Messages are dropped silently while no services are set.
void CAppCommunitySystem::Show(const char* pcKey, const std::vector<std::string>& kArgs) const
{
    if (m_pkServices)
        m_pkServices->ShowMessage(pcKey, kArgs);
}

bool CAppCommunitySystem::IsRefused(const std::string& kName) const
{
    // An exact comparison: upper and lower case differ.
    return std::any_of(m_kRefused.begin(), m_kRefused.end(),
                       [&](const CAppFriendEntry& kEntry) { return kEntry.m_kName == kName; });
}

void CAppCommunitySystem::ClearFriends()
{
    // m_iSelected may keep its old row; SelectedEntry checks it against the list's size before
    // use.
    m_kFriends.clear();
    Redraw();
}

void CAppCommunitySystem::ClearRefused()
{
    m_kRefused.clear();
    Redraw();
}

// Appends without looking for an entry of the same slot, so a caller that sends the whole list
// again has to call ClearFriends first.
void CAppCommunitySystem::AddFriend(const std::string& kName, std::uint32_t uiLandLevel, std::uint32_t uiSeaLevel,
                                    std::uint32_t uiClass, bool bOnline, std::int32_t iSlot, std::int32_t iSecondID,
                                    std::int32_t iObjectID)
{
    CAppFriendEntry kEntry;
    kEntry.m_kName = kName;
    kEntry.m_kLandLevel = std::to_string(uiLandLevel);
    kEntry.m_kSeaLevel = std::to_string(uiSeaLevel);
    // Resolved once, when the friend is added: without services at that moment the class column
    // stays empty for this entry.
    kEntry.m_kClassName = m_pkServices ? m_pkServices->GetClassName(uiClass) : std::string();
    kEntry.m_bOnline = bOnline;
    kEntry.m_iSlot = iSlot;
    kEntry.m_iSecondID = iSecondID;
    kEntry.m_iObjectID = iObjectID;
    m_kFriends.push_back(kEntry);
    Redraw();
}

void CAppCommunitySystem::AddRefused(const std::string& kName, std::int32_t iSlot)
{
    // Only the name and the slot are known for a refused player; the other fields keep their
    // defaults.
    CAppFriendEntry kEntry;
    kEntry.m_kName = kName;
    kEntry.m_iSlot = iSlot;
    m_kRefused.push_back(kEntry);
    Redraw();
}

void CAppCommunitySystem::AddAutoDeleted(const std::string& kName)
{
    CAppFriendRequestEntry kEntry;
    kEntry.m_kName = kName;
    // Held back until OnWindowOpened reports it, so nothing is shown at this point.
    m_kAutoDeleted.push_back(kEntry);
}

void CAppCommunitySystem::OnWindowOpened()
{
    SetTab(0);
    // Each name is reported once; clearing the list afterwards keeps the next opening quiet.
    for (const CAppFriendRequestEntry& kEntry : m_kAutoDeleted)
        Show("FRIEND_AUTODELETE_MSG1", {kEntry.m_kName});
    m_kAutoDeleted.clear();
}

void CAppCommunitySystem::OnFriendRemoved(std::int32_t iSlot)
{
    const auto kFound = std::find_if(m_kFriends.begin(), m_kFriends.end(),
                                     [&](const CAppFriendEntry& kEntry) { return kEntry.m_iSlot == iSlot; });
    if (kFound == m_kFriends.end())
        return;
    // Has to come before the erase, which destroys the entry whose name is shown.
    Show(m_bOwnDeletion ? "FRIEND_DELETE_MSG2" : "FRIEND_DELETE_MSG3", {kFound->m_kName});
    m_kFriends.erase(kFound);
    Redraw();
}

void CAppCommunitySystem::OnRefusedRemoved(std::int32_t iSlot)
{
    const auto kFound = std::find_if(m_kRefused.begin(), m_kRefused.end(),
                                     [&](const CAppFriendEntry& kEntry) { return kEntry.m_iSlot == iSlot; });
    if (kFound == m_kRefused.end())
        return;
    // As with friends, the name is read before the entry is erased.
    Show("PCREFUSE_DELETE", {kFound->m_kName});
    m_kRefused.erase(kFound);
    Redraw();
}

void CAppCommunitySystem::OnFriendOnline(std::int32_t iSlot, std::int32_t iSecondID, std::int32_t iObjectID,
                                         bool bQuiet)
{
    for (CAppFriendEntry& kEntry : m_kFriends)
        if (kEntry.m_iSlot == iSlot)
        {
            kEntry.m_bOnline = true;
            // The ids are taken over with each log-in because InviteSelectedToParty sends the ones
            // stored here.
            kEntry.m_iSecondID = iSecondID;
            kEntry.m_iObjectID = iObjectID;
            // A quiet update changes the entry and the rows but shows no message.
            if (!bQuiet)
                Show("ON_MSG1", {kEntry.m_kName});
        }
    Redraw();
}

void CAppCommunitySystem::OnFriendOffline(std::int32_t iSlot, std::int32_t iSecondID, std::int32_t iObjectID)
{
    for (CAppFriendEntry& kEntry : m_kFriends)
        if (kEntry.m_iSlot == iSlot)
        {
            kEntry.m_bOnline = false;
            kEntry.m_iSecondID = iSecondID;
            kEntry.m_iObjectID = iObjectID;
            Show("OFF_MSG1", {kEntry.m_kName});
        }
    Redraw();
}

void CAppCommunitySystem::OnFriendLevel(std::int32_t iSlot, std::uint32_t uiLevelSlot, std::uint32_t uiLevel)
{
    // Level slot 0 is the land level, any other value the sea level. The number is kept as text
    // because the rows show text.
    for (CAppFriendEntry& kEntry : m_kFriends)
        if (kEntry.m_iSlot == iSlot)
            (uiLevelSlot == 0 ? kEntry.m_kLandLevel : kEntry.m_kSeaLevel) = std::to_string(uiLevel);
    Redraw();
}

// Friends are matched by their object id and pending requests by their second id. The searches are
// separate and each stops at its first match, so one call can rename an entry in both lists.
void CAppCommunitySystem::OnRenamed(std::int32_t iKey, const std::string& kName)
{
    for (CAppFriendEntry& kEntry : m_kFriends)
        if (kEntry.m_iObjectID == iKey)
        {
            kEntry.m_kName = kName;
            break;
        }
    for (CAppFriendRequestEntry& kEntry : m_kPending)
        if (kEntry.m_iSecondID == iKey)
        {
            kEntry.m_kName = kName;
            break;
        }
    Redraw();
}

// Looks the code up in a table and shows its box; a code that is not listed shows nothing. The
// caller passes no name, so rows marked true fill in m_kLastRequested: code 4 gives
// "NOT_LOGIN_MSG1" with the name typed last.
void CAppCommunitySystem::ShowFriendError(std::uint32_t uiCode)
{
    static const struct
    {
        std::uint32_t m_uiCode;
        const char* m_pcKey;
        bool m_bName;
    } s_akErrors[] = {{2, "ERR_NOEMPTYCHARSLOT", false},
                      {3, "NOTEXISTENCE", false},
                      {4, "NOT_LOGIN_MSG1", true},
                      {5, "PCREFUSE_RECORD_MSG1", true},
                      {6, "PCREFUSE_RECORD_MSG2", true},
                      {7, "PCREFUSE_EXISTENCE", true},
                      {8, "FRIEND_ONESELF_NAME", false},
                      {9, "NOTEXISTENCE", false},
                      {10, "FRIEND_ALREADY_REQUEST_DST", false},
                      {11, "FRIEND_REQUEST_STATE", false},
                      {12, "FRIEND_REQUEST_STATE_DST", false},
                      {13, "FRIEND_REQUEST_TIME_OUT", false},
                      {14, "FRIEND_NO_REQUEST_STATE", false},
                      {15, "FRIEND_FULL_SLOT_DST", false}};
    if (!m_pkServices)
        return;
    for (const auto& kError : s_akErrors)
        if (kError.m_uiCode == uiCode)
        {
            m_pkServices->ShowBox(kError.m_pcKey, kError.m_bName ? std::vector<std::string>{m_kLastRequested}
                                                                 : std::vector<std::string>{});
            return;
        }
}

void CAppCommunitySystem::OnFriendRequest(std::int32_t iFirstID, std::int32_t iSecondID, const std::string& kName)
{
    // Two requests of the same name make two entries in each list. Consent, refusal and cancel
    // work by name and therefore settle both at once.
    m_kPending.push_back({iFirstID, iSecondID, kName});
    m_kBoxes.push_back({kName, REQUEST_BOX_SECONDS});
    if (m_pkServices)
        m_pkServices->OpenRequestBox(kName);
}

// Sends answer 0 for every pending request of the name and keeps the others. Without services the
// matching entries are dropped unanswered.
void CAppCommunitySystem::ConsentRequest(const std::string& kName)
{
    std::vector<CAppFriendRequestEntry> kKept;
    for (const CAppFriendRequestEntry& kEntry : m_kPending)
    {
        if (kEntry.m_kName != kName)
            kKept.push_back(kEntry);
        else if (m_pkServices)
            m_pkServices->SendFriendAnswer(static_cast<std::uint32_t>(kEntry.m_iFirstID),
                                           static_cast<std::uint32_t>(kEntry.m_iSecondID), 0);
    }
    // The remaining requests replace the old list in one step, after the loop that reads it has
    // ended.
    m_kPending.swap(kKept);
    // The name's pending entries are already gone, so this call is left with closing the box and
    // ending its count-down.
    CancelRequest(kName);
}

// Answers 1 to each pending request of the name. The messages wait until the list is settled and
// the box closed: two requests of one name are refused with two answers and then reported twice.
void CAppCommunitySystem::RefuseRequest(const std::string& kName)
{
    std::uint32_t uiAnswered = 0;
    std::vector<CAppFriendRequestEntry> kKept;
    for (const CAppFriendRequestEntry& kEntry : m_kPending)
    {
        if (kEntry.m_kName != kName)
        {
            kKept.push_back(kEntry);
            continue;
        }
        if (m_pkServices)
            m_pkServices->SendFriendAnswer(static_cast<std::uint32_t>(kEntry.m_iFirstID),
                                           static_cast<std::uint32_t>(kEntry.m_iSecondID), 1);
        ++uiAnswered;
    }
    m_kPending.swap(kKept);
    CancelRequest(kName);
    for (std::uint32_t i = 0; i < uiAnswered; ++i)
        Show("FRIENDREFUSE_MSG2", {kName});
}

// Drops the name's requests and boxes without sending an answer. ConsentRequest and RefuseRequest
// use it as their last step, after they have answered.
void CAppCommunitySystem::CancelRequest(const std::string& kName)
{
    m_kPending.erase(std::remove_if(m_kPending.begin(), m_kPending.end(),
                                    [&](const CAppFriendRequestEntry& kEntry) { return kEntry.m_kName == kName; }),
                     m_kPending.end());
    const auto kEnd =
        std::remove_if(m_kBoxes.begin(), m_kBoxes.end(), [&](const RequestBox& kBox) { return kBox.m_kName == kName; });
    // The box is closed once, however many entries the name had, and not at all when it had none.
    // kEnd is valid only while m_kBoxes stays unchanged, so the erase has to follow directly.
    if (kEnd != m_kBoxes.end() && m_pkServices)
        m_pkServices->CloseRequestBox(kName);
    m_kBoxes.erase(kEnd, m_kBoxes.end());
}

void CAppCommunitySystem::Update(float fDeltaTime)
{
    // Names are copied out first because RefuseRequest erases from m_kBoxes, which must not happen
    // while the loop walks it. When two boxes of one name run out together, the second refusal
    // finds nothing left and sends nothing.
    std::vector<std::string> kExpired;
    for (RequestBox& kBox : m_kBoxes)
    {
        kBox.m_fLeft -= fDeltaTime;
        if (kBox.m_fLeft <= 0.0f)
            kExpired.push_back(kBox.m_kName);
    }
    // The REFUSAL button fires for each box that ran out.
    for (const std::string& kName : kExpired)
        RefuseRequest(kName);
}

std::string CAppCommunitySystem::CutName(const std::string& kTyped)
{
    // Keeps the first line of the input: "Ann\r\nBob" becomes "Ann". Without a line break
    // find_first_of gives npos and the whole text stays; a leading break gives an empty name,
    // which the callers reject.
    return kTyped.substr(0, kTyped.find_first_of("\r\n"));
}

void CAppCommunitySystem::OnAddFriendOK(const std::string& kTyped)
{
    const std::string kName = CutName(kTyped);
    std::string kOwn;
    // Without the avatar's name the check against one's own name is impossible, so the input is
    // ignored.
    if (kName.empty() || !m_pkServices || !m_pkServices->GetAvatarName(kOwn))
        return;
    if (kName == kOwn)
    {
        Show("FRIEND_ONESELF_NAME", {});
        return;
    }
    // Kept for ShowFriendError, which receives just a code and takes the name from here.
    m_kLastRequested = kName;
    if (kName.size() <= MAX_NAME_BYTES)
        m_pkServices->SendFriendRequest(kName);
    Show("FRIENDREQUEST_MSG2", {kName});
}

void CAppCommunitySystem::OnAddRefusedOK(const std::string& kTyped)
{
    const std::string kName = CutName(kTyped);
    std::string kOwn;
    // Same conditions as for adding a friend: a name, the services and an existing avatar.
    if (kName.empty() || !m_pkServices || !m_pkServices->GetAvatarName(kOwn))
        return;
    if (kName == kOwn)
    {
        Show("FRIEND_ONESELF_NAME", {});
        return;
    }
    // The request's name field holds 26 bytes and a terminator: a longer name is not sent.
    if (kName.size() > MAX_NAME_BYTES)
        return;
    // Stored only for a name that is about to be sent, so a later error box names this request.
    m_kLastRequested = kName;
    m_pkServices->SendRefuseAdd(kName);
}

void CAppCommunitySystem::SetTab(std::int32_t iTab)
{
    // Writing the tab item redraws through its observer; without the item the tab changes here.
    CAppDataItem* pkTab = AppDataItemUtil::Make<CAppDataItem>(TAB_ITEM, eINT);
    // The -1 of ResetTab travels as 0xFFFFFFFF; OnNotify reads the item back as a signed number.
    if (pkTab)
        pkTab->SetIntValue(static_cast<std::uint32_t>(iTab));
    // When the observer has already handled the write, m_iTab equals iTab and the redraw is not
    // done twice.
    if (!pkTab || m_iTab != iTab)
        OnTabChanged(iTab);
}

void CAppCommunitySystem::ResetTab()
{
    // -1 matches neither pane, so both are hidden, and BindWindows does not apply a tab until one
    // is chosen again.
    SetTab(-1);
}

// Reads the tab that was written to the item. Find is used instead of Make so that a missing item
// is not created here.
void CAppCommunitySystem::OnNotify()
{
    CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer();
    CAppDataItem* pkTab = pkRegistry ? pkRegistry->Find(TAB_ITEM) : nullptr;
    // The type is checked before the cast, because the registry hands out a plain item that need
    // not be a numeric one.
    if (pkTab && (pkTab->GetDataType() == eINT || pkTab->GetDataType() == eUINT))
        OnTabChanged(static_cast<CAppNumericData*>(pkTab)->GetInt());
}

void CAppCommunitySystem::OnTabChanged(std::int32_t iTab)
{
    // Set first: SelectRow and Redraw below both read m_iTab to choose their list.
    m_iTab = iTab;
    if (UIForm* pkWindow = GetWindow())
    {
        if (UIObjectBase* pkPane = pkWindow->FindChildByUID(FRIEND_PANE))
            pkPane->SetShow(iTab == 0);
        if (UIObjectBase* pkPane = pkWindow->FindChildByUID(REFUSE_PANE))
            pkPane->SetShow(iTab == 1);
    }
    // The selected row belonged to the tab being left, and the same number would mean a different
    // player in the other list.
    SelectRow(-1);
    Redraw();
}

// Looks the window and its two lists up again and stores the pointers. True means the window was
// found; either list may still be null.
bool CAppCommunitySystem::BindWindows()
{
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    m_pkWindow = pkUI ? pkUI->FindForm(WINDOW) : nullptr;
    m_pkFriendList = m_pkWindow ? NiCastTo<UIListControl>(m_pkWindow->FindChildByUID(FRIEND_LIST_CONTROL)) : nullptr;
    m_pkRefuseList = m_pkWindow ? NiCastTo<UIListControl>(m_pkWindow->FindChildByUID(REFUSE_LIST_CONTROL)) : nullptr;
    // A tab chosen before the window existed has not reached its panes yet, so it is applied now.
    if (m_iTab >= 0)
        OnTabChanged(m_iTab);
    return m_pkWindow != nullptr;
}

UIForm* CAppCommunitySystem::GetWindow() const
{
    // The bound window while the UI that holds it lives (a world UI load replaces the forms).
    const CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    // The stored pointer is only compared, not followed, so a form that has been replaced does no
    // harm here.
    return m_pkWindow && pkUI && pkUI->FindForm(WINDOW) == m_pkWindow ? m_pkWindow : nullptr;
}

UIListControl* CAppCommunitySystem::LiveList(bool bFriends) const
{
    // The list pointers were taken from the bound window, so they count only while GetWindow still
    // confirms it; after a replacement this gives null until BindWindows runs again.
    return GetWindow() ? (bFriends ? m_pkFriendList : m_pkRefuseList) : nullptr;
}

void CAppCommunitySystem::ShowCount(const char* pcChild, std::size_t stCount) const
{
    UIForm* pkWindow = GetWindow();
    if (UIStaticText* pkText = pkWindow ? NiCastTo<UIStaticText>(pkWindow->FindChild(pcChild)) : nullptr)
        pkText->SetText(std::to_string(stCount).c_str(), false);
}

void CAppCommunitySystem::SetScrollRange(const char* pcItem, std::size_t stCount, std::uint32_t uiRows) const
{
    CAppDataItem* pkRange = AppDataItemUtil::Make<CAppDataItem>(pcItem, eUINT);
    if (!pkRange)
        return;
    // The rows past the ones the control shows; none when every entry fits.
    const std::uint32_t uiCount = static_cast<std::uint32_t>(std::min<std::size_t>(stCount, UINT32_MAX));
    // 30 entries in 12 rows scroll from 0 to 18. With 5 entries the range ends at 0, since the
    // unsigned subtraction would wrap.
    pkRange->SetRange(0, uiCount > uiRows ? uiCount - uiRows : 0, 1);
    // Back to the top, so a redraw of the shown tab also resets its scroll position.
    pkRange->SetIntValue(0);
}

// Any row without an entry clears the selection. The refuse list has blank filler rows, so row 5
// with three names gives -1. Every tab other than 0 is measured against the refused names.
void CAppCommunitySystem::SelectRow(std::int32_t iRow)
{
    const std::size_t stCount = m_iTab == 0 ? m_kFriends.size() : m_kRefused.size();
    m_iSelected = iRow < 0 || static_cast<std::size_t>(iRow) >= stCount ? -1 : iRow;
}

// Checks the row again because entries may have been removed since it was selected. The pointer
// leads into the vector and is good only until that list changes.
const CAppFriendEntry* CAppCommunitySystem::SelectedEntry() const
{
    const std::vector<CAppFriendEntry>& kList = m_iTab == 0 ? m_kFriends : m_kRefused;
    return m_iSelected >= 0 && static_cast<std::size_t>(m_iSelected) < kList.size() ? &kList[m_iSelected] : nullptr;
}

bool CAppCommunitySystem::DeleteSelectedFriend()
{
    const CAppFriendEntry* pkEntry = m_iTab == 0 ? SelectedEntry() : nullptr;
    if (!pkEntry || !m_pkServices)
        return false;
    m_bOwnDeletion = true;
    // The slot goes out as one byte, so it has to lie within 0 to 255. The entry itself stays
    // listed for now.
    return m_pkServices->SendDeleteFriend(static_cast<std::uint8_t>(pkEntry->m_iSlot));
}

bool CAppCommunitySystem::DeleteSelectedRefused()
{
    // The tab has to be tested here, since SelectedEntry falls back to the refused names for every
    // tab but 0.
    const CAppFriendEntry* pkEntry = m_iTab == 1 ? SelectedEntry() : nullptr;
    return pkEntry && m_pkServices && m_pkServices->SendRefuseDelete(static_cast<std::uint8_t>(pkEntry->m_iSlot));
}

void CAppCommunitySystem::WhisperToSelected()
{
    const CAppFriendEntry* pkEntry = m_iTab == 0 ? SelectedEntry() : nullptr;
    if (!pkEntry || !m_pkServices)
        return;
    // The online flag comes from the last report for this friend; an offline one gets a message
    // instead of an open chat input.
    if (pkEntry->m_bOnline)
        m_pkServices->StartWhisper(pkEntry->m_kName);
    else
        Show("NOT_LOGIN_MSG1", {pkEntry->m_kName});
}

// Unlike whisper and invitation this does not ask for the friend to be online.
void CAppCommunitySystem::MailToSelected()
{
    const CAppFriendEntry* pkEntry = m_iTab == 0 ? SelectedEntry() : nullptr;
    if (pkEntry && m_pkServices)
        m_pkServices->OpenMailTo(pkEntry->m_kName);
}

void CAppCommunitySystem::InviteSelectedToParty()
{
    const CAppFriendEntry* pkEntry = m_iTab == 0 ? SelectedEntry() : nullptr;
    if (!pkEntry || !m_pkServices)
        return;
    if (!pkEntry->m_bOnline)
    {
        Show("NOT_LOGIN_MSG1", {pkEntry->m_kName});
        return;
    }
    // -1 means an id is not known; cast to unsigned it would go out as 0xFFFFFFFF.
    if (pkEntry->m_iSecondID == -1 || pkEntry->m_iObjectID == -1)
        return;
    Show("PARTY_PARTYMAKE", {pkEntry->m_kName});
    // The party state is asked at the moment of sending and decides which of the two invitations
    // goes out.
    m_pkServices->SendPartyInvite(m_pkServices->PartyHasMembers(), static_cast<std::uint32_t>(pkEntry->m_iSecondID),
                                  static_cast<std::uint32_t>(pkEntry->m_iObjectID));
}

// Rebuilds the rows of both lists whichever tab is open, while count and scroll range follow the
// open tab alone. The vectors are the source; rows are not read back. Without a bound window both
// row counts are 0, and the data items are still filled.
void CAppCommunitySystem::Redraw()
{
    static constexpr float ONLINE[3] = {213.0f / 255.0f, 251.0f / 255.0f, 202.0f / 255.0f};
    static constexpr float OFFLINE[3] = {179.0f / 255.0f, 179.0f / 255.0f, 179.0f / 255.0f};
    const UIListControl* pkFriendControl = LiveList(true);
    const UIListControl* pkRefuseControl = LiveList(false);
    // A negative row count is raised to 0 before the cast, which would otherwise turn it into
    // billions of blank rows.
    const std::uint32_t uiFriendRows =
        pkFriendControl ? static_cast<std::uint32_t>(std::max(pkFriendControl->GetRowCount(), 0)) : 0;
    const std::uint32_t uiRefuseRows =
        pkRefuseControl ? static_cast<std::uint32_t>(std::max(pkRefuseControl->GetRowCount(), 0)) : 0;
    if (CAppStructListData* pkList =
            AppDataItemUtil::MakeRowList(FRIEND_LIST_ITEM, {eSTRING, eSTRING, eSTRING, eSTRING, eSTRING, eUINT}))
    {
        // The control's rows are first cleared by blank rows, then the friends follow.
        pkList->RemoveAll();
        for (std::uint32_t i = 0; i < uiFriendRows; ++i)
            if (CAppStructData* pkRow = pkList->AddStruct())
            {
                pkRow->SetUInt(5, 0);
                pkRow->SetUserData(static_cast<std::int32_t>(i));
            }
        if (uiFriendRows > 0)
            pkList->Notify(0, 0, nullptr);
        // The blanks have been announced, so they are removed before the real rows are added.
        pkList->RemoveAll();
        std::int32_t iRow = 0;
        for (const CAppFriendEntry& kEntry : m_kFriends)
        {
            CAppStructData* pkRow = pkList->AddStruct();
            if (!pkRow)
                break;
            const float* pfColour = kEntry.m_bOnline ? ONLINE : OFFLINE;
            // Follows the columns 0 to 4 of the row list; the null entry leaves column 2 an empty
            // text.
            const std::string* apkTexts[] = {&kEntry.m_kName, &kEntry.m_kLandLevel, nullptr, &kEntry.m_kSeaLevel,
                                             &kEntry.m_kClassName};
            for (std::uint32_t i = 0; i < 5; ++i)
                pkRow->SetColoredString(i, apkTexts[i] ? apkTexts[i]->c_str() : "", pfColour[0], pfColour[1],
                                        pfColour[2], 1.0f);
            pkRow->SetUInt(5, kEntry.m_bOnline ? 1u : 0u);
            // The row's user data is its index in m_kFriends, the same numbering SelectedEntry
            // uses.
            pkRow->SetUserData(iRow++);
        }
        pkList->Notify(0, 0, nullptr);
    }
    if (CAppStructListData* pkList = AppDataItemUtil::MakeRowList(REFUSE_LIST_ITEM, {eSTRING}))
    {
        pkList->RemoveAll();
        // Runs on through both loops: with 3 names and 10 visible rows the names take 0 to 2 and
        // the blanks 3 to 9.
        std::int32_t iRow = 0;
        for (const CAppFriendEntry& kEntry : m_kRefused)
        {
            CAppStructData* pkRow = pkList->AddStruct();
            if (!pkRow)
                break;
            pkRow->SetString(0, kEntry.m_kName.c_str());
            pkRow->SetUserData(iRow++);
        }
        // Blank rows fill the control's rows below the names.
        for (; static_cast<std::uint32_t>(iRow) < uiRefuseRows; ++iRow)
            if (CAppStructData* pkRow = pkList->AddStruct())
                pkRow->SetUserData(iRow);
        pkList->Notify(0, 0, nullptr);
    }
    // The other tab's count and range are brought up to date when it is opened, since OnTabChanged
    // ends in this method.
    if (m_iTab == 0)
    {
        ShowCount("CURFIRENDNUM", m_kFriends.size());
        SetScrollRange(FRIEND_RANGE_ITEM, m_kFriends.size(), uiFriendRows);
    }
    else if (m_iTab == 1)
    {
        ShowCount("CUTUSERCOUNT", m_kRefused.size());
        SetScrollRange(REFUSE_RANGE_ITEM, m_kRefused.size(), uiRefuseRows);
    }
}
