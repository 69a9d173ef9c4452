/*
 * Keeps the live state of one party member and mirrors it onto a cloned panel. Setters change the
 * fields first and then call SyncPanel, SyncIcons, LoadFace or LinkFaces, which do nothing to a
 * panel that is not there yet; the state therefore builds up before AttachPanel, which pushes all
 * of it across at once. Buffs take a longer path: the buff records yield icon names, and these
 * fill the list that the panel's icon array observes. Map types, buff records and face files come
 * from one services pointer shared by all members.
 */
#include "CAppPartyMember.h"

#include <algorithm>
#include <cstring>

#include "CAppCommandManager.h"
#include "CAppIconData.h"
#include "CAppPartyMemberServices.h"
#include "CAppUIManager.h"
#include "NiEngineFile.h"
#include "UIForm.h"
#include "UIIconArray.h"
#include "UILayer.h"
#include "UIProgressBar.h"
#include "UIStateImage.h"
#include "UIStaticImage.h"
#include "UIStaticText.h"

namespace
{
CAppPartyMemberServices* s_pkPartyMemberServices = nullptr;
// Buff groups compare their first nine characters.
constexpr std::size_t BUFF_GROUP_CHARS = 9;

UIObjectBase* PanelChild(UIForm* pkPanel, const char* pcName)
{
    return pkPanel ? pkPanel->FindChild(pcName) : nullptr;
}

void ShowChild(UIForm* pkPanel, const char* pcName, bool bShow)
{
    if (UIObjectBase* pkChild = PanelChild(pkPanel, pcName))
        pkChild->SetShow(bShow);
}

void SetChildText(UIForm* pkPanel, const char* pcName, const std::string& kText)
{
    if (auto* pkText = NiCastTo<UIStaticText>(PanelChild(pkPanel, pcName)))
        pkText->SetText(kText.c_str(), false);
}

// The range is set before the value on each call, so rates are drawn on a scale of 0 to 1 whatever
// the template form holds.
void SetBar(UIForm* pkPanel, const char* pcName, bool bShow, float fValue)
{
    auto* pkBar = NiCastTo<UIProgressBar>(PanelChild(pkPanel, pcName));
    if (!pkBar)
        return;
    pkBar->SetShow(bShow);
    pkBar->SetRange(0.0, 1.0, 0.01);
    pkBar->SetValue(fValue);
}

// The icon array shows the list through its own link, which the control owns.
void LinkIconList(UIForm* pkPanel, const char* pcName, CAppIconListData* pkList)
{
    auto* pkArray = NiCastTo<UIIconArray>(PanelChild(pkPanel, pcName));
    if (!pkArray)
        return;
    auto* pkLink = new UIIconArrayDataLink;
    pkArray->SetDataLink(pkLink);
    pkList->AddObserver(pkLink);
    // The refresh makes the array take up what the list already holds, since the link was added
    // after the list was set up.
    pkLink->Refresh();
}

void UnlinkIconList(UIForm* pkPanel, const char* pcName)
{
    if (auto* pkArray = NiCastTo<UIIconArray>(PanelChild(pkPanel, pcName)))
        pkArray->SetDataLink(nullptr);
}
} // namespace

// A null record leaves all 68 bytes zero, which reads as id 0 and online. The name is not taken
// from the record: m_kName stays empty until SetName is called.
CAppPartyMember::CAppPartyMember(const std::uint8_t* pucRecord)
{
    if (pucRecord)
        std::memcpy(m_aucRecord, pucRecord, RECORD_SIZE);
    // 0xFFFF stands in every appearance slot until SetAppearance delivers real codes.
    for (std::uint16_t& usCode : m_ausAppearance)
        usCode = 0xFFFF;
    // Byte 67 is the record's last. Later changes go to m_ucReady only, so the record keeps the
    // value it came with.
    m_ucReady = m_aucRecord[67];
    m_bReadyMark = !IsOffline();
}

// Members are destroyed in reverse order of declaration, so both icon lists go before the panel
// reference. The arrays must be unlinked here, while lists and panel still exist.
CAppPartyMember::~CAppPartyMember()
{
    if (!m_spPanel)
        return;
    // The arrays' links leave the lists before the lists go.
    UnlinkIconList(m_spPanel, "BUF");
    UnlinkIconList(m_spPanel, "DEBUF");
    if (CAppUIManager* pkUI = CAppUIManager::GetInstancePointer())
        pkUI->RemoveForm(PANEL_LAYER, m_spPanel);
}

// Works once per member: a second panel is ignored while one is held. The lists have to exist
// before SyncIcons, which returns early without them, and the state is synced before the panel is
// shown so that template contents do not appear.
void CAppPartyMember::AttachPanel(UIForm* pkPanel)
{
    if (!pkPanel || m_spPanel)
        return;
    m_spPanel = pkPanel;
    m_pkBuffList = std::make_unique<CAppIconListData>(-1);
    m_pkBuffList->SetSize(MAX_BUFF_ICONS);
    m_pkDebuffList = std::make_unique<CAppIconListData>(-1);
    m_pkDebuffList->SetSize(MAX_BUFF_ICONS);
    LinkIconList(pkPanel, "BUF", m_pkBuffList.get());
    LinkIconList(pkPanel, "DEBUF", m_pkDebuffList.get());
    LinkFaces();
    LoadFace();
    SetChildText(pkPanel, "Name", m_kName);
    SyncIcons();
    SyncPanel();
    pkPanel->SetShow(true);
    if (CAppUIManager* pkUI = CAppUIManager::GetInstancePointer())
        pkUI->AddForm(PANEL_LAYER, pkPanel);
}

// Hiding leaves the panel in its layer; only the destructor takes it out.
void CAppPartyMember::ShowPanel(bool bShow)
{
    if (!m_spPanel)
        return;
    m_spPanel->SetShow(bShow);
    // The harbour's windows share layer 4 and leave it emptied: a shown panel goes back in.
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    const UILayer* pkLayer = pkUI ? pkUI->GetLayer(PANEL_LAYER) : nullptr;
    if (bShow && pkLayer && !pkLayer->Contains(m_spPanel))
        pkUI->AddForm(PANEL_LAYER, m_spPanel);
}

void CAppPartyMember::SetPanelPosition(std::int16_t sX, std::int16_t sY)
{
    if (m_spPanel)
        m_spPanel->SetPos(sX, sY);
}

// The right and bottom edges lie outside: with left 100 and right 140, x 139 hits and x 140 does
// not. A hidden panel is never hit.
bool CAppPartyMember::HitTest(std::int16_t sX, std::int16_t sY) const
{
    if (!m_spPanel || !m_spPanel->IsShow())
        return false;
    for (const char* pcName : {"CharFace", "PartyMenu"})
        if (const UIObjectBase* pkChild = m_spPanel->FindChild(pcName))
        {
            const UIRect& kRect = pkChild->GetScreenRect();
            if (sX >= kRect.m_sLeft && sX < kRect.m_sRight && sY >= kRect.m_sTop && sY < kRect.m_sBottom)
                return true;
        }
    return false;
}

// Writes the whole state each time, so a setter need not know which child shows its value. The
// name, the face and the icons have their own paths.
void CAppPartyMember::SyncPanel()
{
    UIForm* pkPanel = m_spPanel;
    if (!pkPanel)
        return;
    SetChildText(pkPanel, "Level", m_kLevelText);
    SetBar(pkPanel, "HPRate", m_bHPBar, m_fHPBar);
    SetBar(pkPanel, "MPRate", m_bMPBar, m_fMPRate);
    SetBar(pkPanel, "DurRate", m_bDurBar, m_fDurBar);
    ShowChild(pkPanel, "BossImage", m_bLeaderMark);
    if (auto* pkReady = NiCastTo<UIStateImage>(PanelChild(pkPanel, "PartyBattleOk")))
    {
        pkReady->SetState(m_ucReady ? 1 : 0);
        pkReady->SetShow(m_bReadyMark);
    }
}

// AttachPanel creates both lists together, so testing the buff list covers the debuff list too.
void CAppPartyMember::SyncIcons()
{
    if (!m_pkBuffList)
        return;
    m_pkBuffList->RemoveAll();
    if (m_kBuffIcons.empty())
        m_pkDebuffList->RemoveAll();
    for (std::size_t i = 0; i < m_kBuffIcons.size() && i < MAX_BUFF_ICONS; ++i)
    {
        auto* pkIcon = new CAppIconData(-1);
        char acCode[8] = {};
        std::memcpy(acCode, m_kBuffIcons[i].data(), std::min<std::size_t>(sizeof acCode, m_kBuffIcons[i].size()));
        pkIcon->SetIcon(acCode, 1, -1, 0);
        m_pkBuffList->SetAt(static_cast<std::uint32_t>(i), pkIcon);
    }
}

// Old links are cleared first; otherwise a face would keep the command with the former id next to
// the new one. Without a command manager the command id is -1.
void CAppPartyMember::LinkFaces()
{
    CAppCommandManager* pkCommands = CAppCommandManager::GetInstancePointer();
    const std::int32_t iCommand = pkCommands ? pkCommands->GetCommandID("CID_SETTARGET") : -1;
    const std::string kID = std::to_string(GetMemberID());
    for (const char* pcName : {"CharFace", "ShipFace"})
        if (UIObjectBase* pkFace = PanelChild(m_spPanel, pcName))
        {
            pkFace->ClearCommandLinks();
            pkFace->AddCommandLink(iCommand, kID.c_str());
        }
}

// Reads class, face and offline flag from the record, so callers must update those bytes first.
// The file name is remembered even without a panel, and AttachPanel calls this again to put the
// picture on it.
void CAppPartyMember::LoadFace()
{
    if (!s_pkPartyMemberServices)
        return;
    const std::string kFile = s_pkPartyMemberServices->GetFaceFile(GetClass(), GetFace(), IsOffline());
    // A picture that does not exist leaves the face as it is.
    if (kFile.empty() || !NiEngineFile::Exists(kFile.c_str()))
        return;
    m_kFaceFile = kFile;
    if (auto* pkImage = NiCastTo<UIStaticImage>(PanelChild(m_spPanel, "CharFace")))
    {
        // The control's present size is used for the image, so the layout of the form stays as it
        // is.
        const UIPoint kSize = pkImage->GetSize();
        pkImage->SetImageFile(kFile.c_str(), 0, 0, kSize.x, kSize.y);
    }
}

// Writing into the record makes GetClass, GetFace and GetRecord return the new values as well.
void CAppPartyMember::UpdateFaces(std::uint8_t ucClass, std::uint8_t ucFace)
{
    m_aucRecord[63] = ucClass;
    m_aucRecord[64] = ucFace;
    LoadFace();
}

void CAppPartyMember::SetName(const std::string& kName)
{
    m_kName = kName;
    SetChildText(m_spPanel, "Name", m_kName);
}

void CAppPartyMember::SetMPRate(float fRate)
{
    m_fMPRate = fRate;
    SyncPanel();
}

void CAppPartyMember::SetBattleReady(std::uint8_t ucReady)
{
    m_ucReady = ucReady;
    SyncPanel();
}

void CAppPartyMember::SetLeaderMark(bool bShow)
{
    m_bLeaderMark = bShow;
    SyncPanel();
}

void CAppPartyMember::SetServices(CAppPartyMemberServices* pkServices)
{
    s_pkPartyMemberServices = pkServices;
}

CAppPartyMemberServices* CAppPartyMember::GetServices()
{
    return s_pkPartyMemberServices;
}

std::uint32_t CAppPartyMember::GetMemberID() const
{
    std::uint32_t uiID = 0;
    std::memcpy(&uiID, m_aucRecord, sizeof uiID);
    return uiID;
}

// The id is part of the face links' argument, so they are rebuilt whenever a panel exists.
void CAppPartyMember::SetMemberID(std::uint32_t uiID)
{
    std::memcpy(m_aucRecord, &uiID, sizeof uiID);
    if (m_spPanel)
        LinkFaces();
}

// Without services or before the first map code the type is -1, which counts as land.
bool CAppPartyMember::AtSea() const
{
    const std::int32_t iType =
        s_pkPartyMemberServices && !m_kMapCode.empty() ? s_pkPartyMemberServices->GetMapType(m_kMapCode) : -1;
    return iType == SEA_MAP_TYPE;
}

// Chooses bars and level slot for the new map; the aboard flag gives the sea view even on a land
// map. Slot 0 is the land level and slot 1 the sea level.
void CAppPartyMember::SetMap(const std::string& kMapCode)
{
    m_kMapCode = kMapCode;
    if (AtSea() || m_bAboard)
    {
        m_bHPBar = false;
        m_bMPBar = m_bDurBar = true;
        ShowLevel(1);
    }
    else
    {
        m_bHPBar = m_bMPBar = true;
        m_bDurBar = false;
        ShowLevel(0);
    }
    SyncPanel();
}

void CAppPartyMember::SetPosition(float fX, float fY, float fZ)
{
    m_afPosition[0] = fX;
    m_afPosition[1] = fY;
    m_afPosition[2] = fZ;
}

void CAppPartyMember::SetAboard(bool bAboard)
{
    if (bAboard == m_bAboard)
        return;
    m_bAboard = bAboard;
    // Clearing changes nothing on the panel: the next map decides.
    if (bAboard)
    {
        m_bHPBar = false;
        m_bMPBar = m_bDurBar = true;
        ShowLevel(1);
    }
    SyncPanel();
}

// Only the bar for the present place takes the rate; the other keeps its last value. For example,
// 0.5 at sea goes to the durability bar and leaves m_fHPBar alone.
void CAppPartyMember::SetHPRate(float fRate)
{
    m_fHPRate = fRate;
    if (AtSea() || m_bAboard)
        m_fDurBar = fRate;
    else
        m_fHPBar = fRate;
    if (fRate == 0.0f)
    {
        // A rate of zero empties the icons but not m_kBuffs, so a later RebuildIcons draws from
        // the buffs still stored.
        m_kBuffIcons.clear();
        SyncIcons();
    }
    SyncPanel();
}

// Slots 0 and 1 are stored, but the text changes only if the slot fits the present place. On land,
// level 30 for slot 1 is just kept, and SetMap shows it on reaching a sea map. A slot above 1 sets
// the text without storing anything.
void CAppPartyMember::SetLevel(std::uint32_t uiSlot, std::uint8_t ucLevel)
{
    if (uiSlot < 2)
        m_aucLevels[uiSlot] = ucLevel;
    const bool bSea = AtSea();
    if ((uiSlot == 0 && !bSea) || (uiSlot == 1 && (bSea || m_bAboard)))
        ShowLevel(uiSlot);
    else if (uiSlot > 1)
        m_kLevelText = std::to_string(ucLevel);
    SyncPanel();
}

void CAppPartyMember::ShowLevel(std::uint32_t uiSlot)
{
    m_kLevelText = std::to_string(GetLevel(uiSlot));
    SetChildText(m_spPanel, "Level", m_kLevelText);
}

// The caller must supply 13 codes, as that many are always copied; null keeps the present ones.
void CAppPartyMember::SetAppearance(const std::uint16_t* pusCodes)
{
    if (pusCodes)
        std::memcpy(m_ausAppearance, pusCodes, sizeof m_ausAppearance);
}

// Byte 4 holds the opposite of online and must be written before LoadFace, which picks the
// logged-off picture by it.
void CAppPartyMember::SetOnline(bool bOnline)
{
    m_aucRecord[4] = bOnline ? 0 : 1;
    m_bReadyMark = bOnline;
    LoadFace();
    SyncPanel();
}

// Keeps one buff per group where records are known. Groups "abcdefghi1" and "abcdefghi2" match in
// their first nine characters, so the stored list A, B becomes B, C when C shares A's group.
void CAppPartyMember::AddBuff(const Buff& kBuff)
{
    std::string kGroup;
    std::string kIcon;
    // A buff without its records replaces nothing; a stored one without them is never of the new one's group.
    if (s_pkPartyMemberServices &&
        s_pkPartyMemberServices->GetBuffInfo(kBuff.m_ucActType, kBuff.m_usIndex, kGroup, kIcon))
    {
        const std::string kKey = kGroup.substr(0, BUFF_GROUP_CHARS);
        for (const Buff& kStored : m_kBuffs)
        {
            std::string kStoredGroup;
            std::string kStoredIcon;
            if (s_pkPartyMemberServices->GetBuffInfo(kStored.m_ucActType, kStored.m_usIndex, kStoredGroup,
                                                     kStoredIcon) &&
                kStoredGroup.substr(0, BUFF_GROUP_CHARS) == kKey)
            {
                // The copy keeps RemoveBuff's argument independent of the element it erases, and
                // the loop must end after that because the erase invalidates its iterators.
                const Buff kOlder = kStored;
                RemoveBuff(kOlder);
                break;
            }
        }
    }
    m_kBuffs.push_back(kBuff);
    RebuildIcons();
}

// Removes the first buff with the same type and index; an unknown one changes nothing and causes
// no rebuild.
void CAppPartyMember::RemoveBuff(const Buff& kBuff)
{
    for (auto kIt = m_kBuffs.begin(); kIt != m_kBuffs.end(); ++kIt)
        if (kIt->m_ucActType == kBuff.m_ucActType && kIt->m_usIndex == kBuff.m_usIndex)
        {
            m_kBuffs.erase(kIt);
            RebuildIcons();
            return;
        }
}

// Derives the icons afresh from m_kBuffs, so their order follows the order of the buffs. If the
// second of three buffs has no records, only the first icon remains; without services there are
// none.
void CAppPartyMember::RebuildIcons()
{
    m_kBuffIcons.clear();
    for (const Buff& kBuff : m_kBuffs)
    {
        std::string kGroup;
        std::string kIcon;
        // The rebuild stops at the first buff whose records are missing; icons beyond the tenth are not shown.
        if (!s_pkPartyMemberServices ||
            !s_pkPartyMemberServices->GetBuffInfo(kBuff.m_ucActType, kBuff.m_usIndex, kGroup, kIcon) ||
            m_kBuffIcons.size() == MAX_BUFF_ICONS)
            break;
        m_kBuffIcons.push_back(kIcon);
    }
    SyncIcons();
}
