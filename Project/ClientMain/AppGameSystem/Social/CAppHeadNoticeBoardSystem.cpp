/*
 * Keeps the notice editor's type, text and byte counter in shared registry items, and turns them
 * into requests and balloons through the installed services. Writing the text item notifies this
 * object, which rewrites the counter. SendNotice only validates and sends; the own notice counts
 * as active once ShowOwnNotice runs, and stays so until RemoveNotice or ClearActive. Without
 * services, the sending and display calls do nothing, though the fold flag still flips.
 */
#include "CAppHeadNoticeBoardSystem.h"

#include <cstdio>

#include "CAppDataRegistry.h"
#include "CAppHeadNoticeServices.h"
#include "CAppScalarData.h"

namespace
{
constexpr const char* HEAD_NOTICE_TYPE = "DID_HEADNOTICETYPE";
constexpr const char* HEAD_NOTICE_COUNTER = "DID_HEADNOTICESTRINGBYTES";
constexpr const char* HEAD_NOTICE_TEXT = "DID_HEADNOTICESTRING";
} // namespace

CAppHeadNoticeBoardSystem::CAppHeadNoticeBoardSystem()
{
    ms_pkInstance = this;
    if (CAppDataItem* pkType = Item(HEAD_NOTICE_TYPE, eUINT))
        pkType->SetIntValue(0);
    // Same layout as OnNotify prints for length 0, since %2d pads the digit to two places.
    if (CAppDataItem* pkCounter = Item(HEAD_NOTICE_COUNTER, eSTRING))
        pkCounter->SetText("(  0 / 20 )");
    // From here on, each notification of the text item reaches OnNotify.
    if (CAppDataItem* pkText = Item(HEAD_NOTICE_TEXT, eSTRING))
        pkText->AddObserver(this);
}

CAppHeadNoticeBoardSystem::~CAppHeadNoticeBoardSystem() = default;

CAppHeadNoticeBoardSystem* CAppHeadNoticeBoardSystem::GetInstance()
{
    if (!ms_pkInstance)
        new CAppHeadNoticeBoardSystem();
    return ms_pkInstance;
}

// Creates the item on first use, so the order in which editor and system start does not matter.
// Gives null without a registry, which is why callers test the result.
CAppDataItem* CAppHeadNoticeBoardSystem::Item(const char* pcName, nsDataType eType) const
{
    CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer();
    return pkRegistry ? pkRegistry->GetOrCreate(pcName, eType) : nullptr;
}

void CAppHeadNoticeBoardSystem::Show(const char* pcKey) const
{
    if (m_pkServices)
        m_pkServices->ShowMessage(pcKey, {});
}

void CAppHeadNoticeBoardSystem::OnNotify(std::int32_t, std::uint32_t, void*)
{
    // The counter follows the text's length in bytes.
    char acCounter[32];
    std::snprintf(acCounter, sizeof acCounter, "( %2d / 20 )", static_cast<int>(GetText().size()));
    if (CAppDataItem* pkCounter = Item(HEAD_NOTICE_COUNTER, eSTRING))
    {
        pkCounter->SetText(acCounter);
        pkCounter->Notify(0, 0, nullptr);
    }
}

void CAppHeadNoticeBoardSystem::SetText(const std::string& kText)
{
    if (CAppDataItem* pkText = Item(HEAD_NOTICE_TEXT, eSTRING))
    {
        // The text must be stored before notifying, because OnNotify reads it back to count its
        // bytes.
        pkText->SetText(kText.c_str());
        pkText->Notify(0, 0, nullptr);
    }
}

void CAppHeadNoticeBoardSystem::SetType(std::uint32_t uiTypeItem)
{
    if (CAppDataItem* pkType = Item(HEAD_NOTICE_TYPE, eUINT))
    {
        pkType->SetIntValue(uiTypeItem);
        pkType->Notify(0, 0, nullptr);
    }
}

std::string CAppHeadNoticeBoardSystem::GetText() const
{
    const auto* pkText = static_cast<const CAppStringData*>(Item(HEAD_NOTICE_TEXT, eSTRING));
    return pkText && pkText->GetText() ? pkText->GetText() : "";
}

std::string CAppHeadNoticeBoardSystem::GetCounterText() const
{
    const auto* pkCounter = static_cast<const CAppStringData*>(Item(HEAD_NOTICE_COUNTER, eSTRING));
    return pkCounter && pkCounter->GetText() ? pkCounter->GetText() : "";
}

bool CAppHeadNoticeBoardSystem::SendNotice()
{
    if (!m_pkServices)
        return false;
    const auto* pkTypeItem = static_cast<const CAppNumericData*>(Item(HEAD_NOTICE_TYPE, eUINT));
    // The item counts from 0 and the request from 1: item value 1 sends type 2. Type 0 means no
    // choice, reached when the item is missing or holds 0xFFFFFFFF, which wraps to 0.
    const std::uint32_t uiType = pkTypeItem ? pkTypeItem->GetUInt() + 1 : 0;
    // A player without a party passes, and so does a leader; only a member who follows is held
    // back.
    const bool bMemberOnly = m_pkServices->PartyHasMembers() && !m_pkServices->IsPartyLeader();
    if (uiType == 0)
    {
        Show("NOTYET");
        return false;
    }
    if (uiType == 1 && bMemberOnly)
    {
        Show("HEADNOTICE_NOTPARTYBOSS");
        return false;
    }
    if (uiType == 2 && bMemberOnly)
    {
        Show("PARTYERR_HEADNOTICE1");
        return false;
    }
    if (uiType > 2)
        return false;
    const std::string kText = GetText();
    if (kText.empty())
    {
        Show("MSGCONTENTS_EDIT");
        return false;
    }
    // Counts bytes, not characters, so ten two-byte characters fill the limit. With the
    // terminator, 20 bytes exactly fill the request's 21-byte field.
    if (kText.size() > MAX_TEXT_BYTES)
        return false;
    if (m_pkServices->IsFilteredText(kText))
    {
        Show("CHATTING_MSG_FILTERING");
        return false;
    }
    return m_pkServices->SendNotice(static_cast<std::uint8_t>(uiType), kText);
}

void CAppHeadNoticeBoardSystem::ShowOwnNotice()
{
    if (!m_pkServices)
        return;
    const std::uint32_t uiAvatar = m_pkServices->GetAvatarID();
    if (uiAvatar == 0)
        return;
    // Type and text are read again from the items, not remembered from the request, so the items
    // must still hold what was sent. A missing type item falls back to 1 here, where SendNotice
    // would refuse.
    const auto* pkTypeItem = static_cast<const CAppNumericData*>(Item(HEAD_NOTICE_TYPE, eUINT));
    const std::int32_t iType = pkTypeItem ? static_cast<std::int32_t>(pkTypeItem->GetUInt() + 1) : 1;
    m_pkServices->ShowBalloon(uiAvatar, GetText(), iType, m_bFolded);
    m_pkServices->ShowEditor(false);
    m_bActive = true;
    m_iShownType = iType;
}

void CAppHeadNoticeBoardSystem::ShowNotice(std::int32_t iType, std::uint32_t uiObjectID, const std::string& kText)
{
    if (m_pkServices)
        m_pkServices->ShowBalloon(uiObjectID, kText, iType, m_bFolded);
}

void CAppHeadNoticeBoardSystem::RemoveNotice(std::uint32_t uiObjectID)
{
    if (!m_pkServices)
        return;
    // GetAvatarID gives 0 without an avatar, so the zero test keeps an id of 0 from passing as the
    // own character.
    if (uiObjectID != 0 && uiObjectID == m_pkServices->GetAvatarID())
    {
        m_pkServices->ShowEditor(false);
        m_bActive = false;
    }
    m_pkServices->HideBalloon(uiObjectID);
}

void CAppHeadNoticeBoardSystem::CloseOwnNotice()
{
    if (!m_pkServices)
        return;
    if (!m_bActive)
    {
        m_pkServices->ShowEditor(false);
        return;
    }
    // The active flag and the balloon stay as they are until the server's answer arrives through
    // RemoveNotice.
    m_pkServices->SendCloseNotice();
}

void CAppHeadNoticeBoardSystem::ToggleFolding()
{
    // Balloons shown later take the new flag through ShowBalloon; those already up must be flipped
    // by the services.
    m_bFolded = !m_bFolded;
    if (m_pkServices)
        m_pkServices->RefoldShownBalloons();
}
