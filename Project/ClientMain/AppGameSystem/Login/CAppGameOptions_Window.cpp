// CAppGameOptions: the data items, their observers, the developer group and the options window's operations.
#include <algorithm>
#include <cstring>

#include "AppIniUtil.h"
#include "CAppDataRegistry.h"
#include "CAppDevDataControlManager.h"
#include "CAppDisplayModeList.h"
#include "CAppGameOptions.h"
#include "CAppGameOptionsTables.h"
#include "CAppHotKeySystem.h"
#include "CAppKeyMapTable.h"
#include "CAppOptionsTarget.h"
#include "CAppPathManager.h"
#include "CAppScalarData.h"
#include "CAppStringTable.h"
#include "CAppStructData.h"
#include "CAppUIManager.h"
#include "UIEditBox.h"
#include "UIListControl.h"
#include "UIListItem.h"
#include "UIScrollBar.h"

using namespace GameOptionTables;

namespace
{
// The values index the two item tables below, and AttachObservers casts 0 to 2 to this type.
// Changing the order means changing all of them together.
enum Channel
{
    eBgmChannel,
    eEffectChannel,
    eEnvironmentChannel
};

// Reaches the target directly and leaves the option items alone, which lets EnableObserver silence
// a channel without losing its volume. Without a target the volume is dropped.
void SendVolume(Channel eChannel, float fVolume)
{
    CAppOptionsTarget* pkTarget = CAppGameOptions::GetTarget();
    if (!pkTarget)
        return;
    if (eChannel == eBgmChannel)
        pkTarget->SetBgmVolume(fVolume);
    else if (eChannel == eEffectChannel)
        pkTarget->SetEffectVolume(fVolume);
    else
        pkTarget->SetEnvironmentVolume(fVolume);
}

// Both tables are indexed by Channel, so entry n here and entry n of the flags must belong to the
// same channel.
constexpr CAppGameOptions::Item s_aeVolumeItems[] = {CAppGameOptions::eBgmVolume, CAppGameOptions::eEffectVolume,
                                                     CAppGameOptions::eEnvironmentVolume};
constexpr CAppGameOptions::Item s_aeFlagItems[] = {CAppGameOptions::eBgmOn, CAppGameOptions::eEffectOn,
                                                   CAppGameOptions::eEnvironmentOn};

// A channel's volume reaches the sound manager at once; a volume above 0 switches a muted channel on.
class VolumeObserver : public CAppDataObserver
{
public:
    VolumeObserver(CAppGameOptions* pkOptions, Channel eChannel) : m_pkOptions(pkOptions), m_eChannel(eChannel) {}
    // The notification's arguments are ignored; the value is read back from the item, so the sound
    // manager gets what was really stored.
    void OnNotify(int32_t, uint32_t, void*) override
    {
        const float fVolume = m_pkOptions->GetFloat(s_aeVolumeItems[m_eChannel]);
        SendVolume(m_eChannel, fVolume);
        // Setting the flag can notify EnableObserver, but that one acts on a flag that is off, so
        // the two do not call each other in a loop. A volume of 0 leaves the flag as it is.
        if (fVolume > 0.0f && !m_pkOptions->GetBool(s_aeFlagItems[m_eChannel]))
            m_pkOptions->SetBool(s_aeFlagItems[m_eChannel], true);
    }

private:
    CAppGameOptions* m_pkOptions;
    Channel m_eChannel;
};

// Switching a channel off silences it; its volume item keeps the player's volume.
class EnableObserver : public CAppDataObserver
{
public:
    EnableObserver(CAppGameOptions* pkOptions, Channel eChannel) : m_pkOptions(pkOptions), m_eChannel(eChannel) {}
    // Acts on switching off alone. Switching on sends nothing from here; the kept volume goes out
    // with the next volume change or ApplySoundVolumes.
    void OnNotify(int32_t, uint32_t, void*) override
    {
        if (!m_pkOptions->GetBool(s_aeFlagItems[m_eChannel]))
            SendVolume(m_eChannel, 0.0f);
    }

private:
    CAppGameOptions* m_pkOptions;
    Channel m_eChannel;
};

// A chosen row of the resolution list becomes the resolution text; the mode changes at the next apply.
class ResolutionIndexObserver : public CAppDataObserver
{
public:
    explicit ResolutionIndexObserver(CAppGameOptions* pkOptions) : m_pkOptions(pkOptions) {}
    // Translates the row number into the mode's text, because the text is what ApplyResolution
    // looks up.
    void OnNotify(int32_t, uint32_t, void*) override
    {
        CAppOptionsTarget* pkTarget = CAppGameOptions::GetTarget();
        const CAppDisplayModeList* pkModes = CAppDisplayModeList::GetInstancePointer();
        if (!pkTarget || !pkTarget->HasClient() || !pkModes)
            return;
        const std::string kText =
            pkModes->GetModeText(static_cast<std::uint32_t>(m_pkOptions->GetInt(CAppGameOptions::eResolutionIndex)));
        // An index that yields no text leaves the previous resolution choice in place.
        if (!kText.empty())
            m_pkOptions->SetText(CAppGameOptions::eResolution, kText.c_str());
    }

private:
    CAppGameOptions* m_pkOptions;
};

// The cast is unchecked, so pkList must be a struct list or null. Callers must test the result for
// null.
CAppStructData* KeyRow(CAppDataItem* pkList, std::uint32_t uiRow)
{
    return pkList ? static_cast<CAppStructListData*>(pkList)->GetAt(uiRow) : nullptr;
}

// Member 0 of a row is the label and member 1 the key. The type is checked before the cast, and a
// missing row or non-string member reads as an empty key.
const char* KeyRowText(CAppStructData* pkRow)
{
    const CAppDataItem* pkMember = pkRow ? pkRow->GetMember(1) : nullptr;
    return pkMember && pkMember->IsDataType(eSTRING) ? static_cast<const CAppStringData*>(pkMember)->GetText() : "";
}

void RedrawList(UIListControl* pkList)
{
    if (pkList)
        pkList->RefreshRows();
}
} // namespace

// The order matters: observers and developer entries need the items to exist, and the starting
// values are set before any observer here is attached, so they cause no sound or resolution
// reaction.
void CAppGameOptions::InitDataItems()
{
    CreateDataItems();
    AttachObservers();
    RegisterDevData();
}

void CAppGameOptions::CreateDataItems()
{
    CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer();
    // The option tab's item marks that creation has already run; a second pass would reset the
    // values and add the resolution rows again.
    if (!pkRegistry || m_apkItems[eOptionTab])
        return;
    CreateKeyList();
    const CAppDisplayModeList* pkModes = CAppDisplayModeList::GetInstancePointer();
    for (std::uint32_t i = 0; i < eItemCount; ++i)
    {
        const ItemSpec& kSpec = s_akItems[i];
        CAppDataItem* pkItem = pkRegistry->GetOrCreate(kSpec.pcName, kSpec.eType);
        m_apkItems[i] = pkItem;
        // The slot stays null when the registry gives no item, which is why later code tests
        // m_apkItems entries before using them.
        if (!pkItem)
            continue;
        if (kSpec.bRange)
        {
            // Float limits travel as bit patterns, while the limits of other types are converted
            // to whole numbers.
            if (kSpec.eType == eFLOAT)
                pkItem->SetRange(CAppNumericData::FloatBits(kSpec.fMin), CAppNumericData::FloatBits(kSpec.fMax),
                                 CAppNumericData::FloatBits(kSpec.fStep));
            else if (i == eResolutionIndex)
                pkItem->SetRange(0, pkModes ? pkModes->GetLastIndex() : 0, 1);
            else
                pkItem->SetRange(static_cast<std::uint32_t>(kSpec.fMin), static_cast<std::uint32_t>(kSpec.fMax),
                                 static_cast<std::uint32_t>(kSpec.fStep));
        }
        // Floats also take the SetIntValue branch, so m_auiInitial must hold a float's bit
        // pattern, not its rounded value. Struct lists get no starting value.
        if (kSpec.eType == eSTRING)
            pkItem->SetText(m_kInitialText.c_str());
        else if (kSpec.eType == eBOOL)
            pkItem->SetBoolValue(m_auiInitial[i] != 0);
        else if (kSpec.eType != eSTRUCTLIST)
            pkItem->SetIntValue(m_auiInitial[i]);
    }
    // Row i holds the text of mode i, so a chosen row number can go straight to GetModeText in
    // ResolutionIndexObserver.
    if (CAppDataItem* pkList = m_apkItems[eResolutionList]; pkList && pkModes)
    {
        auto* pkRows = static_cast<CAppStructListData*>(pkList);
        auto* pkLayout = new CAppStructLayout;
        pkLayout->AddMember(eSTRING);
        // The layout, a single string, has to be in place before AddStruct so that the new rows
        // have a member 0 to fill.
        pkRows->SetLayout(pkLayout);
        for (std::uint32_t i = 0; i < pkModes->GetCount(); ++i)
        {
            if (CAppStructData* pkRow = pkRows->AddStruct())
                pkRow->SetString(0, pkModes->GetModeText(i).c_str());
        }
    }
}

// Slot 0 holds the resolution observer, slots 1 to 3 the volume observers and slots 4 to 6 the
// enable observers. The test on slot 0 stops a second call from attaching another set.
void CAppGameOptions::AttachObservers()
{
    if (m_apkObservers[0])
        return;
    m_apkObservers[0] = new ResolutionIndexObserver(this);
    for (std::uint32_t i = 0; i < 3; ++i)
    {
        m_apkObservers[1 + i] = new VolumeObserver(this, static_cast<Channel>(i));
        m_apkObservers[4 + i] = new EnableObserver(this, static_cast<Channel>(i));
    }
    // This order must mirror the slots: eEffectVolume is subject 2, and slot 2 was filled by 1 + i
    // with i = 1, the effect channel.
    const Item aeSubjects[7] = {eResolutionIndex, eBgmVolume, eEffectVolume, eEnvironmentVolume,
                                eBgmOn,           eEffectOn,  eEnvironmentOn};
    for (std::uint32_t i = 0; i < 7; ++i)
    {
        if (m_apkItems[aeSubjects[i]])
            m_apkItems[aeSubjects[i]]->AddObserver(m_apkObservers[i]);
    }
}

// The panel group appears only if the developer settings file turns OPTION_INFO on; a missing
// entry counts as off. An existing group is left alone, so repeated calls add no duplicate
// entries.
void CAppGameOptions::RegisterDevData()
{
    if (!g_pkAppPathManager ||
        !GetINI_Bool(g_pkAppPathManager->m_szDevDataSettingFile, "DevData", "OPTION_INFO", false))
        return;
    CAppDevDataControlManager* pkPanel = CAppDevDataControlManager::GetInstance();
    if (!pkPanel || pkPanel->FindGroup("GameOption") || !pkPanel->AddGroup("GameOption"))
        return;
    CAppDevDataGroup* pkGroup = pkPanel->FindGroup("GameOption");
    for (const DevEntry& kEntry : s_akDevEntries)
    {
        if (m_apkItems[kEntry.eItem])
            pkGroup->AddItem(m_apkItems[kEntry.eItem], kEntry.pcLabel);
    }
}

// Moves a volume by a signed step and stops at the ends: 0.95 plus 0.1 gives 1.0, and 0.05 minus
// 0.1 gives 0.0. Anything other than the background or effect volume is sent to the environment
// channel, so pass volume items alone.
void CAppGameOptions::StepVolume(Item eVolume, float fStep)
{
    const float fNew = std::clamp(GetFloat(eVolume) + fStep, 0.0f, 1.0f);
    SetFloat(eVolume, fNew);
    // The sound manager gets the stored (clamped) volume, as the observer already gave it.
    const Channel eChannel = eVolume == eBgmVolume      ? eBgmChannel
                             : eVolume == eEffectVolume ? eEffectChannel
                                                        : eEnvironmentChannel;
    SendVolume(eChannel, fNew);
}

// Writes just the index; ResolutionIndexObserver turns it into the resolution text, and the screen
// changes when ApplyResolution runs.
void CAppGameOptions::SelectResolutionIndex(std::int32_t iIndex)
{
    SetInt(eResolutionIndex, iIndex);
}

// Reloads movement and steering keys, then rebuilds the command map for the current world. The map
// is built from the key table, so edits in the list must go through StoreKeyMapList first.
void CAppGameOptions::RebuildHotKeys()
{
    CAppOptionsTarget* pkTarget = GetTarget();
    if (pkTarget)
    {
        pkTarget->ReloadMoveKeys();
        pkTarget->ReloadSteerKeys();
    }
    CAppHotKeySystem* pkHotKeys = CAppHotKeySystem::GetInstance();
    // With no target the world is taken as 6. That and any other unlisted world keep the map that
    // was built last.
    switch (pkTarget ? pkTarget->GetWorldType() : 6)
    {
    case 0:
        pkHotKeys->BuildLandMap();
        break;
    case 1:
        pkHotKeys->BuildPortMap();
        break;
    case 2:
        pkHotKeys->BuildSeaMap();
        break;
    case 3:
        pkHotKeys->BuildDockMap();
        break;
    case 5:
        pkHotKeys->BuildSeaTutorialMap();
        break;
    default:
        break;
    }
}

// Saves the key table, not the list on screen, so StoreKeyMapList has to run first for list edits
// to be included.
void CAppGameOptions::SaveHotKeyFile()
{
    if (CAppKeyMapTable* pkTable = CAppKeyMapTable::GetInstancePointer())
        pkTable->Save();
}

// Prepares the page in dependent steps: labels, then controls, then the data rows, and last the
// redraw and scroll range that use them.
void CAppGameOptions::SetupKeyMapPage()
{
    if (CAppStringTable* pkStrings = CAppStringTable::GetInstancePointer())
    {
        for (std::uint32_t i = 0; i < KEY_ROWS; ++i)
            m_akKeyLabels[i] = pkStrings->GetString(s_apcKeyLabelKeys[i]);
    }
    else
    {
        // Without the string table the lookup keys themselves serve as labels, so the rows are not
        // left blank.
        for (std::uint32_t i = 0; i < KEY_ROWS; ++i)
            m_akKeyLabels[i] = s_apcKeyLabelKeys[i];
    }
    // Both pointers are cleared before the lookup, so controls found by an earlier call are not
    // kept when the UI manager or an object is absent.
    m_pkKeyListControl = nullptr;
    m_pkKeyScrollBar = nullptr;
    if (CAppUIManager* pkUI = CAppUIManager::GetInstancePointer())
    {
        m_pkKeyListControl = NiCastTo<UIListControl>(pkUI->FindObject("UID_HOTKEY_LISTCONTROL"));
        m_pkKeyScrollBar = NiCastTo<UIScrollBar>(pkUI->FindObject("UID_HOTKEY_LIST_SCROLLBAR"));
    }
    if (m_pkKeyListControl && m_pkKeyScrollBar)
    {
        // The link is made in both directions, so that the list knows its bar and the bar knows
        // which list it moves.
        m_pkKeyListControl->SetScrollBar(m_pkKeyScrollBar);
        m_pkKeyScrollBar->SetTarget(m_pkKeyListControl);
    }
    if (m_pkKeyListControl)
    {
        m_pkKeyListControl->HideSelectionImage();
        for (std::int32_t iRow = 0; iRow < m_pkKeyListControl->GetRowCount(); ++iRow)
        {
            UIListItem* pkRow = m_pkKeyListControl->GetRow(static_cast<std::uint32_t>(iRow));
            UIEditBox* pkBox = pkRow ? NiCastTo<UIEditBox>(pkRow->GetColumn(1)) : nullptr;
            if (!pkBox)
                continue;
            // Column 1 is the key column; its boxes take focus and input in the hot key style,
            // while the label column is left as it is.
            pkBox->SetStyle(UIEditBox::STYLE_HOTKEY);
            pkBox->SetReadOnly(false);
            pkBox->SetFocusEnable(true);
        }
    }
    const CAppKeyMapTable* pkTable = CAppKeyMapTable::GetInstancePointer();
    for (std::uint32_t i = 0; i < KEY_ROWS; ++i)
    {
        // Data row i, label i and key table entry i belong together; the other key map methods
        // rely on the same numbering.
        if (CAppStructData* pkRow = KeyRow(m_pkKeyList, i))
        {
            pkRow->SetColoredString(0, m_akKeyLabels[i].c_str(), 1.0f, 1.0f, 1.0f, 1.0f);
            pkRow->SetColoredString(1, pkTable ? pkTable->GetKey(i).c_str() : "", 1.0f, 1.0f, 1.0f, 1.0f);
        }
    }
    RedrawList(m_pkKeyListControl);
    if (m_pkKeyListControl && m_pkKeyScrollBar)
        m_pkKeyScrollBar->SetRange(m_pkKeyListControl->GetRowCount(), KEY_ROWS, 1.0);
}

// Copies the table's keys back over the list, which discards edits not yet stored. Without a table
// the list stays as it is.
void CAppGameOptions::RefreshKeyMapList()
{
    const CAppKeyMapTable* pkTable = CAppKeyMapTable::GetInstancePointer();
    if (!pkTable)
        return;
    for (std::uint32_t i = 0; i < KEY_ROWS; ++i)
    {
        if (CAppStructData* pkRow = KeyRow(m_pkKeyList, i))
            pkRow->SetString(1, pkTable->GetKey(i).c_str());
    }
    RedrawList(m_pkKeyListControl);
}

// The reverse of RefreshKeyMapList: the list's texts become the table's keys. A cleared row is
// stored as an empty key, and a missing row leaves its entry unchanged.
void CAppGameOptions::StoreKeyMapList()
{
    CAppKeyMapTable* pkTable = CAppKeyMapTable::GetInstancePointer();
    if (!pkTable)
        return;
    for (std::uint32_t i = 0; i < KEY_ROWS; ++i)
    {
        if (CAppStructData* pkRow = KeyRow(m_pkKeyList, i))
            pkTable->SetKey(i, KeyRowText(pkRow));
    }
}

// Tells whether an address is one of the list's key boxes. The address is compared and never
// dereferenced, so it may point to any object.
UIEditBox* CAppGameOptions::FindKeyBox(const void* pvAddress) const
{
    if (!m_pkKeyListControl || !pvAddress)
        return nullptr;
    for (std::int32_t iRow = 0; iRow < m_pkKeyListControl->GetRowCount(); ++iRow)
    {
        UIListItem* pkRow = m_pkKeyListControl->GetRow(static_cast<std::uint32_t>(iRow));
        UIEditBox* pkBox = pkRow && pkRow->GetColumnCount() > 1 ? NiCastTo<UIEditBox>(pkRow->GetColumn(1)) : nullptr;
        if (pkBox && static_cast<const void*>(pkBox) == pvAddress)
            return pkBox;
    }
    return nullptr;
}

// Takes the typed key into the selected row and removes it from another row, so the newest
// assignment wins. The key table is unchanged until StoreKeyMapList.
void CAppGameOptions::SetKeyFromEditBox(UIEditBox* pkEditBox)
{
    if (!m_pkKeyListControl || !pkEditBox)
        return;
    const std::int32_t iRow = m_pkKeyListControl->GetSelectedIndex();
    // The selected index is negative when there is no row to use, and must be tested before the
    // cast to unsigned.
    CAppStructData* pkRow = iRow >= 0 ? KeyRow(m_pkKeyList, static_cast<std::uint32_t>(iRow)) : nullptr;
    if (!pkRow)
        return;
    const std::string kText = pkEditBox->GetText() ? pkEditBox->GetText() : "";
    pkRow->SetString(1, kText.c_str());
    ClearDuplicateKey(kText.c_str(), iRow);
}

// Clears the first other row with exactly this text and stops, counting on one duplicate at most.
// If row 7 has just received "F" and row 3 holds it, row 3 is emptied and row 7 skipped. An empty
// key merely rewrites a blank row as blank.
void CAppGameOptions::ClearDuplicateKey(const char* pcKey, std::int32_t iSkipRow)
{
    if (!pcKey)
        return;
    for (std::uint32_t i = 0; i < KEY_ROWS; ++i)
    {
        if (static_cast<std::int32_t>(i) == iSkipRow)
            continue;
        CAppStructData* pkRow = KeyRow(m_pkKeyList, i);
        if (pkRow && std::strcmp(KeyRowText(pkRow), pcKey) == 0)
        {
            pkRow->SetString(1, "");
            RedrawList(m_pkKeyListControl);
            return;
        }
    }
}

// Lays the list's selection image over the key box that gained focus, and hides it when focus is
// lost.
void CAppGameOptions::OnKeyBoxFocus(UIObjectBase* pkControl, bool bGained)
{
    if (!m_pkKeyListControl)
        return;
    if (!bGained)
    {
        m_pkKeyListControl->HideSelectionImage();
        return;
    }
    m_pkKeyListControl->ShowSelectionImage();
    UIObjectBase* pkImage = m_pkKeyListControl->GetSelectionImage();
    if (!pkImage || !pkControl)
        return;
    const UIRect& kBox = pkControl->GetRect();
    UIRect kRect = pkImage->GetRect();
    // Only the horizontal edges follow the box; top and bottom stay the image's own. A box at left
    // 100 with width 60 gives an image from 100 to 160.
    kRect.m_sRight = static_cast<std::int16_t>(kBox.m_sLeft + kBox.GetWidth());
    kRect.m_sLeft = kBox.m_sLeft;
    pkImage->SetRect(kRect);
}
