// CAppGuildSystem: the emblem catalogue (EtcData rows 1 and 2), the emblem pictures cut from the emblem atlas
// ("%semb.png" in the UI icon folder: 32 x 32 cells, row-major) and the emblem selection window.
#include "CAppGuildSystem.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "CAppGuildInfo.h"
#include "CAppGuildMemberGrade.h"
#include "CAppGuildRequests.h"
#include "CAppGuildWindows.h"
#include "CAppGuildWorld.h"
#include "CAppIconData.h"
#include "CAppPathManager.h"
#include "CAppScalarData.h"
#include "CAppStringTable.h"
#include "NiPixelData.h"
#include "NiSourceTexture.h"
#include "UIStaticImage.h"

// Tab button k of the emblem window changed: CheckEmblemTab (k) when it became checked.
class CAppGuildEmblemTabObserver : public CAppDataObserver
{
public:
    explicit CAppGuildEmblemTabObserver(std::int32_t iTab) : m_iTab(iTab) {}
    void OnNotify(std::int32_t, std::uint32_t, void*) override
    {
        // The subject can be missing, so its value is read only after the null test, and a button
        // that became unchecked is ignored.
        const auto* pkItem = static_cast<const CAppBoolData*>(GetSubject(0));
        CAppGuildSystem* pkGuild = CAppGuildSystem::GetInstancePointer();
        if (pkItem && pkItem->GetValue() && pkGuild && !m_bBusy)
        {
            // CheckEmblemTab sets the check state of tab buttons itself. While it runs, the flag
            // makes a further notification to this observer do nothing, so the call cannot recurse
            // through the same tab.
            m_bBusy = true;
            pkGuild->CheckEmblemTab(m_iTab);
            m_bBusy = false;
        }
    }

private:
    std::int32_t m_iTab;
    bool m_bBusy = false;
};

namespace
{
// The position in this table and in the next one is the tab number, so both need one entry per tab
// in the same order.
const char* const s_apcEmblemTabButtons[] = {"UID_EBLEM_CHECKBT01", "UID_EBLEM_CHECKBT02", "UID_EBLEM_CHECKBT03",
                                             "UID_EBLEM_CHECKBT04", "UID_EBLEM_CHECKBT05", "UID_EBLEM_CHECKBT06"};
const char* const s_apcEmblemTabItems[] = {"DID_GUILDEMBLEM_CHECKBT1", "DID_GUILDEMBLEM_CHECKBT2",
                                           "DID_GUILDEMBLEM_CHECKBT3", "DID_GUILDEMBLEM_CHECKBT4",
                                           "DID_GUILDEMBLEM_CHECKBT5", "DID_GUILDEMBLEM_CHECKBT6"};
} // namespace

void CAppGuildSystem::LoadEmblemAtlas()
{
    if (CAppDataItem* pkItem = m_kItems.Add("DID_GUILD_EMBLEM_ICONLIST", eICONLIST))
    {
        m_pkEmblemIcons = static_cast<CAppIconListData*>(pkItem);
        // A starting size only; FillEmblemTab resizes the list to the number of emblems in the tab
        // it shows.
        m_pkEmblemIcons->SetSize(30);
    }
    for (std::int32_t k = 0; k < TAB_COUNT; ++k)
        if (CAppDataItem* pkItem = m_kItems.Add(s_apcEmblemTabItems[k], eBOOL))
        {
            // The value is set before the observer is attached, so this first change does not run
            // CheckEmblemTab.
            pkItem->SetBoolValue(true);
            m_apkTabObservers[k] = new CAppGuildEmblemTabObserver(k);
            pkItem->AddObserver(m_apkTabObservers[k]);
        }
    // Without a path manager the data items above still exist, but the atlas and the cached head
    // textures stay as they were.
    if (!g_pkAppPathManager)
        return;
    const std::string kPath = std::string(g_pkAppPathManager->m_szIconPath) + "emb.png";
    NiTexture::FormatPrefs kPrefs;
    kPrefs.m_ePixelLayout = NiTexture::PL_DEFAULT;
    kPrefs.m_eAlphaFormat = 3;
    kPrefs.m_eMipMapped = 0;
    NiSourceTexture* pkAtlas = NiSourceTexture::Create(kPath.c_str(), kPrefs);
    if (pkAtlas)
        pkAtlas->ReadPixelDataFromFile();
    // This also runs with null when the texture could not be created; MakeEmblemPixels then finds
    // no source and returns null.
    SetEmblemAtlas(pkAtlas);
}

void CAppGuildSystem::SetEmblemAtlas(NiSourceTexture* pkTexture)
{
    // The cached head textures were cut from the previous atlas, so they are dropped with it and
    // GetEmblemTexture cuts them again on demand.
    m_spEmblemAtlas = pkTexture;
    for (NiRefPtr<NiTexture>& spTexture : m_aspHeadTextures)
        spTexture = nullptr;
}

// A tab out of range counts as empty, which makes FillEmblemTab stop after clearing the list.
std::int32_t CAppGuildSystem::GetTabEmblemCount(std::int32_t iTab) const
{
    return iTab >= 0 && iTab < TAB_COUNT ? m_ausTabCount[iTab] : 0;
}

std::int32_t CAppGuildSystem::GetTabFirstEmblem(std::int32_t iTab) const
{
    return iTab >= 0 && iTab < TAB_COUNT ? m_ausTabFirst[iTab] : 0;
}

std::int32_t CAppGuildSystem::GetTabPrice(std::int32_t iTab) const
{
    return iTab >= 0 && iTab < TAB_COUNT ? m_aiTabPrice[iTab] : 0;
}

// Turns a tab and an index within it into one number across the catalogue. If tab 2 starts at 40,
// its index 3 gives 43. Tab 0 and tab values not handled below return the index unchanged. The
// result is not range-checked here; MakeEmblemPixels and GetEmblemTexture do that.
std::int32_t CAppGuildSystem::GetEmblemNumber(const CAppGuildEmblem& kEmblem) const
{
    const auto cTab = static_cast<std::int8_t>(kEmblem.GetTab());
    std::int32_t iNumber = kEmblem.GetIndex();
    if (cTab >= 1 && cTab <= 5)
        iNumber += m_ausTabFirst[cTab];
    else if (cTab == 6)
        iNumber += m_usAllTabs;
    return iNumber;
}

// Copies the head-sized part of one atlas cell into new pixel data, or returns null when the atlas
// or the number does not allow it. Callers put the result straight into a NiRefPtr, which then
// owns it.
NiPixelData* CAppGuildSystem::MakeEmblemPixels(std::int32_t iNumber) const
{
    NiPixelData* pkSource = m_spEmblemAtlas ? m_spEmblemAtlas->GetSourcePixelData() : nullptr;
    const std::uint8_t* pucPixels = pkSource ? pkSource->LevelPixels(0) : nullptr;
    if (!pucPixels || iNumber < 0)
        return nullptr;
    const std::uint32_t uiWidth = pkSource->LevelWidth(0);
    const std::uint32_t uiHeight = pkSource->LevelHeight(0);
    const std::uint32_t uiBytes = pkSource->GetPixelStride();
    // The atlas must hold whole cells and the cell must lie inside it: numbers come from the server and others.
    if (uiWidth < CELL || uiHeight < CELL || uiBytes == 0 ||
        static_cast<std::uint64_t>(uiWidth) * uiHeight * uiBytes > pkSource->LevelSize(0))
        return nullptr;
    // Integer division drops a partial cell at the right or bottom edge: a width of 100 gives 3
    // columns.
    const std::uint32_t uiColumns = uiWidth / CELL;
    const auto uiNumber = static_cast<std::uint32_t>(iNumber);
    if (uiNumber >= uiColumns * (uiHeight / CELL))
        return nullptr;
    NiPixelData* pkOut = NiPixelData::Create(HEAD_WIDTH, HEAD_HEIGHT, pkSource->GetPixelFormat(), 1, 1);
    if (!pkOut)
        return nullptr;
    const std::size_t uiRow = static_cast<std::size_t>(uiWidth) * uiBytes;
    // With an atlas 512 wide there are 16 columns, so number 18 is column 2, row 1, and its cell
    // starts at (64, 32). The fixed inset of 8 pixels and 10 rows moves the start to (72, 42).
    // Only the cell was bounds-checked, so the inset plus the head size must stay within CELL.
    const std::uint8_t* pucFrom = pucPixels + (uiNumber % uiColumns) * CELL * uiBytes +
                                  (uiNumber / uiColumns) * CELL * uiRow + 8 * uiBytes + 10 * uiRow;
    std::uint8_t* pucTo = pkOut->LevelPixels(0);
    // Source rows are a whole atlas width apart while output rows are packed, so each row is
    // copied separately. Both sides share one pixel format, so no conversion is needed.
    for (std::uint32_t y = 0; y < HEAD_HEIGHT; ++y)
        std::memcpy(pucTo + y * HEAD_WIDTH * uiBytes, pucFrom + y * uiRow, HEAD_WIDTH * uiBytes);
    return pkOut;
}

NiRefPtr<UIStaticImage> CAppGuildSystem::MakeEmblemImage(std::int32_t iNumber) const
{
    NiRefPtr<NiPixelData> spPixels = MakeEmblemPixels(iNumber);
    if (!spPixels)
        return nullptr;
    NiRefPtr<UIStaticImage> spImage = new UIStaticImage;
    spImage->SetImageFromPixelData(spPixels, HEAD_WIDTH, HEAD_HEIGHT);
    return spImage;
}

NiTexture* CAppGuildSystem::GetEmblemTexture(std::int32_t iNumber)
{
    // MAX_EMBLEM itself is accepted, so the texture array needs MAX_EMBLEM + 1 entries.
    if (iNumber < 0 || iNumber > MAX_EMBLEM)
        return nullptr;
    NiRefPtr<NiTexture>& spTexture = m_aspHeadTextures[iNumber];
    // A texture is made on first use and kept. A failed cut leaves the entry null, so the next
    // call tries again. The returned pointer is held by this cache, and SetEmblemAtlas releases
    // it.
    if (!spTexture)
        if (NiRefPtr<NiPixelData> spPixels = MakeEmblemPixels(iNumber))
            spTexture = NiSourceTexture::CreateFromPixelData(spPixels);
    return spTexture;
}

// --- The selection window ---

void CAppGuildSystem::InitEmblemForm()
{
    CAppGuildWindows* pkWindows = CAppGuildWindows::Get();
    if (!pkWindows || !pkWindows->HasForm(EMBLEM_FORM))
        return;
    // Hiding the form and resetting the buttons happens once; later calls only check the first tab
    // and refill it.
    if (!m_bEmblemFormBound)
    {
        m_bEmblemFormBound = true;
        pkWindows->ShowForm(EMBLEM_FORM, false);
        for (const char* pcButton : s_apcEmblemTabButtons)
            pkWindows->CheckControl(EMBLEM_FORM, pcButton, false);
        // The last tab is switched off and hidden here, though the tables still carry it.
        pkWindows->EnableControl(EMBLEM_FORM, s_apcEmblemTabButtons[5], false);
        pkWindows->ShowControl(EMBLEM_FORM, s_apcEmblemTabButtons[5], false);
    }
    pkWindows->CheckControl(EMBLEM_FORM, s_apcEmblemTabButtons[0], true);
    FillEmblemTab(0);
}

void CAppGuildSystem::FillEmblemTab(std::int32_t iTab)
{
    // Clearing comes before the count test, so a tab without emblems does not keep the icons of
    // the previous one.
    if (m_pkEmblemIcons)
        m_pkEmblemIcons->RemoveAll();
    const std::int32_t iCount = GetTabEmblemCount(iTab);
    if (iCount == 0)
        return;
    CAppGuildWindows* pkWindows = CAppGuildWindows::Get();
    if (m_pkEmblemIcons)
    {
        m_pkEmblemIcons->SetSize(static_cast<std::uint32_t>(iCount));
        for (std::int32_t i = 0; i < iCount; ++i)
        {
            auto* pkIcon = new CAppIconData(-1);
            char acCode[16];
            // The code uses the catalogue number, not the position in the tab: first emblem 40 and
            // i = 3 give "emb043".
            std::snprintf(acCode, sizeof acCode, "emb%03d", GetTabFirstEmblem(iTab) + i);
            pkIcon->SetIcon(acCode, 1, -1, 0);
            m_pkEmblemIcons->SetAt(static_cast<std::uint32_t>(i), pkIcon);
        }
    }
    if (!pkWindows)
        return;
    pkWindows->SetIconArrayCount(EMBLEM_FORM, "UID_GUILD_EMBLEM_ARRAY", iCount);
    std::int32_t iColumns = 0;
    std::int32_t iRows = 0;
    if (pkWindows->HasControl(EMBLEM_FORM, "UID_GUILD_EMBLEM_SCROLL") &&
        pkWindows->GetIconGrid(EMBLEM_FORM, "UID_GUILD_EMBLEM_ARRAY", iColumns, iRows) && iColumns > 0)
    {
        // The range is the rows needed, rounded up, less the rows visible. 23 emblems in 5 columns
        // with 3 visible rows give 4 + 1 - 3 = 2; 10 emblems give -1, which becomes 0.
        std::int32_t iMax = iCount / iColumns + (iCount % iColumns ? 1 : 0) - iRows;
        pkWindows->SetScrollRange(EMBLEM_FORM, "UID_GUILD_EMBLEM_SCROLL", iMax > 0 ? iMax : 0);
    }
}

void CAppGuildSystem::CheckEmblemTab(std::int32_t iTab)
{
    // A guild of grade 2 may open tabs 0 to 2. For a higher tab the button, already checked by the
    // click, is unchecked again and the current tab stays.
    if (CAppGuildInfo::GetInstance()->GetGrade() >= iTab)
    {
        SelectEmblemTab(iTab);
        return;
    }
    UncheckEmblemTab(iTab);
    ShowGuildMessage("GUILD_EMBLEM_IMPOSSIBLE_SELECT");
}

void CAppGuildSystem::SelectEmblemTab(std::int32_t iTab)
{
    if (iTab < 0 || iTab >= TAB_COUNT)
        return;
    // The selection is an index within a tab, so it means nothing in another one. Choosing the
    // same tab again keeps it.
    if (iTab != m_iCurrentTab)
        m_iSelectedEmblem = -1;
    if (CAppGuildWindows* pkWindows = CAppGuildWindows::Get())
    {
        // The old button is released before the new one is set. If both are the same tab, it still
        // ends up checked and locked.
        pkWindows->LockControl(EMBLEM_FORM, s_apcEmblemTabButtons[m_iCurrentTab], false);
        pkWindows->CheckControl(EMBLEM_FORM, s_apcEmblemTabButtons[m_iCurrentTab], false);
        pkWindows->CheckControl(EMBLEM_FORM, s_apcEmblemTabButtons[iTab], true);
        pkWindows->LockControl(EMBLEM_FORM, s_apcEmblemTabButtons[iTab], true);
    }
    // Updated only now because the button calls above need the previous tab.
    m_iCurrentTab = iTab;
    FillEmblemTab(iTab);
}

void CAppGuildSystem::UncheckEmblemTab(std::int32_t iTab)
{
    if (iTab < 0 || iTab >= TAB_COUNT)
        return;
    if (CAppGuildWindows* pkWindows = CAppGuildWindows::Get())
        pkWindows->CheckControl(EMBLEM_FORM, s_apcEmblemTabButtons[iTab], false);
}

void CAppGuildSystem::ShowEmblemForm(bool bShow)
{
    CAppGuildWindows* pkWindows = CAppGuildWindows::Get();
    if (!pkWindows || !pkWindows->HasForm(EMBLEM_FORM))
        return;
    CAppGuildWorld* pkWorld = CAppGuildWorld::Get();
    // The grade is checked only for opening, so hiding the form works for every member. Both a
    // refusal and a close put the NPC dialog back to stage 0.
    if (bShow && CAppGuildInfo::GetInstance()->GetMemberGrade() != eGUILD_MASTER)
    {
        ShowGuildMessage("GUILD_EMBLEM_NOTMASTER");
        if (pkWorld)
            pkWorld->SetNpcDialogStage(0);
        return;
    }
    if (!bShow && pkWorld)
        pkWorld->SetNpcDialogStage(0);
    pkWindows->ShowForm(EMBLEM_FORM, bShow);
}

void CAppGuildSystem::SelectEmblem(std::int32_t iIndex)
{
    m_iSelectedEmblem = iIndex;
}

void CAppGuildSystem::OpenEmblemConfirm()
{
    // SelectEmblemTab sets -1 when the tab changes, so an emblem must be picked again before the
    // price box can open.
    if (m_iSelectedEmblem < 0)
    {
        ShowGuildMessage("GUILD_EMBLEM_NOSELECT");
        return;
    }
    CAppGuildWindows* pkWindows = CAppGuildWindows::Get();
    if (!pkWindows)
        return;
    char acPrice[16];
    std::snprintf(acPrice, sizeof acPrice, "%d", GetTabPrice(m_iCurrentTab));
    // The box number is kept so that CloseEmblemConfirm can close this box later.
    m_iEmblemBox =
        pkWindows->ShowBox(" ", CAppStringTable::Get()->FormatString("GUILD_EMBLEM_SELECT_COST", acPrice), 1, 1, true,
                           {{"CID_GUILD_EMBLEM_CONFIRMOPEN", ""}}, {{"CID_GUILD_EMBLEM_CONFIRMCLOSE", ""}});
}

// Only sends the choice, packed as tab and index; the avatar and the guild info change in
// ApplyEmblem.
void CAppGuildSystem::SendEmblem()
{
    CloseEmblemConfirm();
    if (CAppGuildRequests* pkRequests = CAppGuildRequests::Get())
        pkRequests->SendSelectEmblem(CAppGuildEmblem::Make(static_cast<std::uint8_t>(m_iCurrentTab),
                                                           static_cast<std::int16_t>(m_iSelectedEmblem))
                                         .m_uiValue);
}

void CAppGuildSystem::CloseEmblemConfirm()
{
    if (CAppGuildWindows* pkWindows = CAppGuildWindows::Get(); pkWindows && m_iEmblemBox >= 0)
        pkWindows->CloseBox(m_iEmblemBox);
    // Reset even when there is no window manager, so a repeated call closes nothing.
    m_iEmblemBox = -1;
}

void CAppGuildSystem::ApplyEmblem()
{
    CAppGuildWorld* pkWorld = CAppGuildWorld::Get();
    // Without an avatar the guild info is left alone too, and the form stays open.
    if (!pkWorld || !pkWorld->HasAvatarActor())
        return;
    // Built from the same two fields that SendEmblem packs, so tab and selection must still hold
    // the emblem that was sent.
    const CAppGuildEmblem kEmblem =
        CAppGuildEmblem::Make(static_cast<std::uint8_t>(m_iCurrentTab), static_cast<std::int16_t>(m_iSelectedEmblem));
    pkWorld->SetAvatarHeadEmblem(kEmblem.m_uiValue);
    CAppGuildInfo::GetInstance()->SetEmblem(kEmblem);
    ShowEmblemForm(false);
}
