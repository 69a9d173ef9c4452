/*
 * Draws a panel of named groups whose lines show data items, and lets the keyboard edit them.
 * HandleKey of the manager deals with showing and saving first, then offers the key to the
 * selected line, which edits its item through the item's setter, and last uses it to move the
 * selection. The manager owns the groups and the groups own their lines, but a line only points at
 * its item, so RemoveItem has to be called before a shown item is deleted. Rendering also stores
 * each line's text, and SaveToFile writes those stored texts.
 */
#include "CAppDevDataControlManager.h"

#include "AppIniUtil.h"
#include "CAppDataRegistry.h"
#include "CAppPathManager.h"
#include "CAppScalarData.h"
#include "win32crt.h"
#include "winbase.h"
#include "winuser_msg.h"
#include "winuser_vk.h"
#include "winuser_wnd.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
const NiColorA s_kSelectedColor(0.0f, 0.8f, 0.0f, 1.0f);
const NiColorA s_kNormalColor(1.0f, 1.0f, 1.0f, 1.0f);
constexpr float COLOR_STEP = 0.003921569f; // 1/255
// Longer lines are cut to this size by snprintf in Format.
constexpr size_t LINE_SIZE = 512;

// 5 while the keypad's multiply key is down, 0.1 while its divide key is, else 1.
float KeyMultiplier()
{
    if (GetAsyncKeyState(VK_MULTIPLY) != 0)
        return 5.0f;
    if (GetAsyncKeyState(VK_DIVIDE) != 0)
        return 0.1f;
    return 1.0f;
}

bool IsShiftDown()
{
    // The high bit says the key is down now; the low bit can report an earlier press, so it is
    // masked off.
    return (GetAsyncKeyState(VK_SHIFT) & 0x8000) != 0;
}

bool IsIncreaseKey(UINT uiKey)
{
    return uiKey == VK_RIGHT || uiKey == VK_ADD;
}

bool IsDecreaseKey(UINT uiKey)
{
    return uiKey == VK_LEFT || uiKey == VK_SUBTRACT;
}

// Moves the value by step times multiplier and stops it at the bound it moves towards. With value
// 95, step 10, multiplier 5 and maximum 100, the sum 145 becomes 100. Integer kinds drop the
// fraction, so step 5 at multiplier 0.1 moves by 0. Without a range the key is not used and the
// manager may take it.
bool HandleNumberKey(CAppNumericData* pkItem, UINT uiKey, float fMultiplier)
{
    const bool bUp = IsIncreaseKey(uiKey);
    if (!pkItem->HasRange() || (!bUp && !IsDecreaseKey(uiKey)))
        return false;
    uint32_t uiMin = 0, uiMax = 0, uiStep = 0;
    pkItem->GetRange(uiMin, uiMax, uiStep);
    switch (pkItem->GetDataType())
    {
    case eINT:
    {
        // 64-bit arithmetic: a large step never wraps past the range.
        const int64_t iStep = static_cast<int64_t>(static_cast<float>(static_cast<int32_t>(uiStep)) * fMultiplier);
        int64_t iValue = int64_t(pkItem->GetInt()) + (bUp ? iStep : -iStep);
        // The range words are unsigned, so they are cast back to signed first; otherwise a minimum
        // of -10 would compare as 4294967286.
        iValue = bUp ? std::min<int64_t>(iValue, static_cast<int32_t>(uiMax))
                     : std::max<int64_t>(iValue, static_cast<int32_t>(uiMin));
        pkItem->SetIntValue(static_cast<uint32_t>(static_cast<int32_t>(iValue)));
        return true;
    }
    case eUINT:
    {
        const uint64_t uiDelta = static_cast<uint64_t>(static_cast<float>(uiStep) * fMultiplier);
        const uint64_t uiValue = pkItem->GetUInt();
        // The comparison comes before the subtraction because unsigned values wrap below 0: value
        // 3 with a delta of 5 gives 0, which is then raised to the minimum.
        uint64_t uiNew = bUp ? std::min<uint64_t>(uiValue + uiDelta, uiMax)
                             : std::max<uint64_t>(uiValue > uiDelta ? uiValue - uiDelta : 0, uiMin);
        pkItem->SetIntValue(static_cast<uint32_t>(uiNew));
        return true;
    }
    case eFLOAT:
    {
        float fMin, fMax, fStep;
        // The range words of a float item hold the bits of floats, so they are copied byte for
        // byte; a cast would convert the number instead.
        std::memcpy(&fMin, &uiMin, 4);
        std::memcpy(&fMax, &uiMax, 4);
        std::memcpy(&fStep, &uiStep, 4);
        float fValue = pkItem->GetFloat() + (bUp ? fStep * fMultiplier : -fStep * fMultiplier);
        fValue = bUp ? std::min(fValue, fMax) : std::max(fValue, fMin);
        // SetIntValue takes the raw 32-bit word, so the float goes back as its bits.
        pkItem->SetIntValue(CAppNumericData::FloatBits(fValue));
        return true;
    }
    default:
        return false;
    }
}

// Keypad 7/8/9 raise components 0/1/2, keypad 4/5/6 lower them; -1 for other keys.
int32_t KeypadComponent(UINT uiKey, bool& bUp)
{
    // The keypad codes are consecutive, so the distance from the row's first key is the component:
    // keypad 8 gives 1.
    if (uiKey >= VK_NUMPAD7 && uiKey <= VK_NUMPAD9)
    {
        bUp = true;
        return static_cast<int32_t>(uiKey - VK_NUMPAD7);
    }
    if (uiKey >= VK_NUMPAD4 && uiKey <= VK_NUMPAD6)
    {
        bUp = false;
        return static_cast<int32_t>(uiKey - VK_NUMPAD4);
    }
    return -1;
}
} // namespace

// The item is not owned and may be null; the line then ignores keys and shows the text for an
// unknown type.
CAppDevDataControl::CAppDevDataControl(CAppDataItem* pkItem, const char* pcLabel)
    : m_pkItem(pkItem), m_kLabel(pcLabel ? pcLabel : ""), m_bSelected(false)
{
}

// Answers true when the key was used on the item. False lets the manager treat the same key as a
// move of the selection.
bool CAppDevDataControl::HandleKey(HWND, UINT uiMsg, WPARAM wParam, LPARAM)
{
    if (uiMsg != WM_KEYDOWN || !m_pkItem)
        return false;
    const UINT uiKey = static_cast<UINT>(wParam);
    const float fMultiplier = KeyMultiplier();
    bool bUp = false;
    // The kind alone decides the static_casts below, so an item must be of the class that the
    // factory builds for its kind.
    switch (m_pkItem->GetDataType())
    {
    case eINT:
    case eUINT:
    case eFLOAT:
        return HandleNumberKey(static_cast<CAppNumericData*>(m_pkItem), uiKey, fMultiplier);
    case eBOOL:
        if (uiKey != VK_RETURN)
            return false;
        m_pkItem->SetBoolValue(!static_cast<CAppBoolData*>(m_pkItem)->GetValue());
        return true;
    case eEVENT:
        if (uiKey != VK_RETURN)
            return false;
        static_cast<CAppEventData*>(m_pkItem)->Fire();
        return true;
    case eNICOLOR:
    {
        const int32_t iComponent = KeypadComponent(uiKey, bUp);
        if (iComponent < 0)
            return false;
        const NiColor& kValue = static_cast<CAppColorData*>(m_pkItem)->m_kValue;
        // A copy is changed and written back whole through the setter, so that observers hear of
        // it; writing the field directly would notify nobody. The other two components go back
        // unchanged.
        float afValue[3] = {kValue.r, kValue.g, kValue.b};
        float& fComponent = afValue[iComponent];
        fComponent = bUp ? std::min(fComponent + fMultiplier * COLOR_STEP, 1.0f)
                         : std::max(fComponent - fMultiplier * COLOR_STEP, 0.0f);
        m_pkItem->SetPoint3Value(afValue[0], afValue[1], afValue[2]);
        return true;
    }
    case eNIPOINT2:
    {
        const int32_t iComponent = KeypadComponent(uiKey, bUp);
        // Keypad 9 and 6 give component 2, which would index past the two values of this kind.
        if (iComponent < 0 || iComponent > 1)
            return false;
        auto* pkPoint = static_cast<CAppPoint2Data*>(m_pkItem);
        float afValue[2] = {pkPoint->m_afValue[0], pkPoint->m_afValue[1]};
        // Each component has its own step and bounds, all taken at the same index.
        const float fStep = pkPoint->m_afStep[iComponent] * fMultiplier;
        afValue[iComponent] = bUp ? std::min(afValue[iComponent] + fStep, pkPoint->m_afMax[iComponent])
                                  : std::max(afValue[iComponent] - fStep, pkPoint->m_afMin[iComponent]);
        m_pkItem->SetPoint2Value(afValue[0], afValue[1]);
        return true;
    }
    case eNIPOINT3:
    {
        const int32_t iComponent = KeypadComponent(uiKey, bUp);
        if (iComponent < 0)
            return false;
        auto* pkPoint = static_cast<CAppPoint3Data*>(m_pkItem);
        float afValue[3] = {pkPoint->m_afValue[0], pkPoint->m_afValue[1], pkPoint->m_afValue[2]};
        const float fStep = pkPoint->m_afStep[iComponent] * fMultiplier;
        afValue[iComponent] = bUp ? std::min(afValue[iComponent] + fStep, pkPoint->m_afMax[iComponent])
                                  : std::max(afValue[iComponent] - fStep, pkPoint->m_afMin[iComponent]);
        m_pkItem->SetPoint3Value(afValue[0], afValue[1], afValue[2]);
        return true;
    }
    default:
        return false;
    }
}

void CAppDevDataControl::Format(char* pcOut, size_t stSize) const
{
    const char* pcLabel = GetLabel();
    // eULONG has no case below, so a line without an item ends in the default text and no cast is
    // made on a null pointer.
    switch (m_pkItem ? m_pkItem->GetDataType() : eULONG)
    {
    case eINT:
    case eUINT:
        snprintf(pcOut, stSize, "[%s] %d", pcLabel, static_cast<CAppNumericData*>(m_pkItem)->GetInt());
        return;
    case eBOOL:
        snprintf(pcOut, stSize, "[%s] %s", pcLabel,
                 static_cast<CAppBoolData*>(m_pkItem)->m_ucValue == 1 ? "TRUE" : "FALSE");
        return;
    case eFLOAT:
        snprintf(pcOut, stSize, "[%s] %f", pcLabel, double(static_cast<CAppNumericData*>(m_pkItem)->GetFloat()));
        return;
    case eDOUBLE:
        snprintf(pcOut, stSize, "[%s] %f", pcLabel, static_cast<CAppDoubleData*>(m_pkItem)->m_dValue);
        return;
    case eNICOLOR:
    {
        const NiColor& kValue = static_cast<CAppColorData*>(m_pkItem)->m_kValue;
        // Components from 0 to 1 are shown on a scale of 255 with the fraction dropped: 0.5 gives
        // 127.
        snprintf(pcOut, stSize, "[%s] R:%d, G:%d, B:%d", pcLabel, static_cast<int>(kValue.r * 255.0f),
                 static_cast<int>(kValue.g * 255.0f), static_cast<int>(kValue.b * 255.0f));
        return;
    }
    case eSTRING:
        snprintf(pcOut, stSize, "[%s] : %s", pcLabel, static_cast<CAppStringData*>(m_pkItem)->GetText());
        return;
    case eEVENT:
        snprintf(pcOut, stSize, "[%s] : %s", pcLabel, static_cast<CAppEventData*>(m_pkItem)->m_kName.GetText());
        return;
    case eNIPOINT2:
    {
        const float* afValue = static_cast<CAppPoint2Data*>(m_pkItem)->m_afValue;
        snprintf(pcOut, stSize, "[%s] X:%f, Y:%f", pcLabel, double(afValue[0]), double(afValue[1]));
        return;
    }
    case eNIPOINT3:
    {
        const float* afValue = static_cast<CAppPoint3Data*>(m_pkItem)->m_afValue;
        snprintf(pcOut, stSize, "[%s] X:%f, Y:%f, Z:%f", pcLabel, double(afValue[0]), double(afValue[1]),
                 double(afValue[2]));
        return;
    }
    default:
        snprintf(pcOut, stSize, "[??] : Unknown Data Type");
        return;
    }
}

int32_t CAppDevDataControl::Render(NiRenderer* pkRenderer, CAppDevDataLineDrawer* pkDrawer, int32_t iX, int32_t iY)
{
    char acLine[LINE_SIZE];
    Format(acLine, sizeof(acLine));
    // Stored before the drawer is tested, so the text for SaveToFile is refreshed even when
    // nothing can be drawn.
    m_kText = acLine;
    if (!pkDrawer)
        return 0;
    pkDrawer->DrawLine(pkRenderer, acLine, iX, iY, m_bSelected ? s_kSelectedColor : s_kNormalColor);
    return pkDrawer->GetLineHeight(acLine);
}

CAppDevDataGroup::CAppDevDataGroup(const char* pcName, bool bExpanded)
    : m_kName(pcName ? pcName : ""), m_kLines(0, 1), m_bExpanded(bExpanded), m_bSelected(false)
{
}

CAppDevDataGroup::~CAppDevDataGroup()
{
    ClearItems();
}

void CAppDevDataGroup::AddItem(CAppDataItem* pkItem, const char* pcLabel)
{
    CAppDevDataControl* pkLine = new CAppDevDataControl(pkItem, pcLabel);
    // A line the array did not take has no owner, so it is deleted here.
    if (m_kLines.Add(pkLine) == decltype(m_kLines)::INVALID_INDEX)
        delete pkLine;
}

// Deletes the lines but not their items. The manager's pointer to the selected line is not reset
// here.
void CAppDevDataGroup::ClearItems()
{
    for (uint16_t i = 0; i < m_kLines.GetSize(); ++i)
        delete m_kLines.GetAt(i);
    m_kLines.RemoveAll();
    m_kLines.Compact();
}

uint32_t CAppDevDataGroup::RemoveItem(const CAppDataItem* pkItem)
{
    uint32_t uiRemoved = 0;
    for (uint16_t i = 0; i < m_kLines.GetSize(); ++i)
    {
        CAppDevDataControl* pkLine = m_kLines.GetAt(i);
        if (pkLine && pkLine->GetItem() == pkItem)
        {
            // RemoveAt empties the slot and returns its pointer, so the positions hold still
            // during the loop. The Compact below has to close the gaps, because Render and Write
            // use every slot without a null test.
            delete m_kLines.RemoveAt(i);
            ++uiRemoved;
        }
    }
    if (uiRemoved)
        m_kLines.Compact();
    return uiRemoved;
}

CAppDevDataControl* CAppDevDataGroup::GetControl(uint32_t uiPosition) const
{
    return uiPosition < m_kLines.GetSize() ? m_kLines.GetAt(static_cast<uint16_t>(uiPosition)) : nullptr;
}

int32_t CAppDevDataGroup::Render(NiRenderer* pkRenderer, CAppDevDataLineDrawer* pkDrawer, int32_t iX, int32_t iY)
{
    if (pkDrawer)
        pkDrawer->DrawLine(pkRenderer, GetName(), iX, iY, m_bSelected ? s_kSelectedColor : s_kNormalColor);
    // The heading takes a fixed height whether or not there is a drawer; the lines below it add
    // the heights they return. The result is the y at which the next group starts.
    iY += CAppDevDataControlManager::GROUP_LINE_HEIGHT;
    if (!m_bExpanded)
        return iY;
    for (uint16_t i = 0; i < m_kLines.GetSize(); ++i)
        iY += m_kLines.GetAt(i)->Render(pkRenderer, pkDrawer, iX + CAppDevDataControlManager::LINE_INDENT, iY);
    return iY;
}

// Writes the text each line got when it was last rendered, not a value read now. Lines of a
// collapsed group are not rendered, so their text stays as it was.
void CAppDevDataGroup::Write(FILE* pkFile) const
{
    fprintf(pkFile, "\r\n[%s]\r\n", GetName());
    for (uint16_t i = 0; i < m_kLines.GetSize(); ++i)
        fprintf(pkFile, "%s\r\n", m_kLines.GetAt(i)->GetText());
}

CAppDevDataControlManager::CAppDevDataControlManager()
    : m_bShown(false), m_kGroups(0, 1), m_iSelectedGroup(-1), m_pkSelectedGroup(nullptr), m_iSelectedLine(-1),
      m_pkSelectedLine(nullptr), m_pkOcclusionCount(nullptr), m_pkOcclusionOn(nullptr), m_pkFrameRate(nullptr),
      m_pkDrawer(nullptr)
{
    ms_pkInstance = this;
    CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstance();
    m_pkOcclusionCount = pkRegistry->GetOrCreate("Occlusion", eUINT);
    if (m_pkOcclusionCount)
    {
        // A step of 0 gives the panel's keys nothing to add, so the line serves as a display for
        // what SetOcclusionCount writes.
        m_pkOcclusionCount->SetRange(0, 1000, 0);
        m_pkOcclusionCount->SetIntValue(0);
    }
    AddGroup("Occlusion");
    m_pkOcclusionOn = pkRegistry->GetOrCreate("On/Off", eBOOL);
    if (m_pkOcclusionOn)
        m_pkOcclusionOn->SetBoolValue(true);
    if (CAppDevDataGroup* pkGroup = FindGroup("Occlusion"))
    {
        // Either item may be null when its name is already held by another kind; AddItem accepts
        // that.
        pkGroup->AddItem(m_pkOcclusionOn, "On/Off");
        pkGroup->AddItem(m_pkOcclusionCount, "Culling");
    }
    // Made whether or not the panel shows it, so SetFrameRate has an item to write and others can
    // find it by name.
    m_pkFrameRate = pkRegistry->GetOrCreate("DID_FRAMERATE", eUINT);
    if (m_pkFrameRate)
    {
        m_pkFrameRate->SetRange(0, 1000, 0);
        m_pkFrameRate->SetIntValue(0);
    }
    // AddGroup stands last in the condition, so the group is created only when the setting is on.
    if (g_pkAppPathManager && GetINI_Bool(g_pkAppPathManager->m_szDevDataSettingFile, "DevData", "FRAME_RATE", false) &&
        AddGroup("프레임"))
    {
        CAppDevDataGroup* pkGroup = FindGroup("프레임");
        pkGroup->SetExpanded(true);
        pkGroup->AddItem(m_pkFrameRate, "프레임");
    }
}

CAppDevDataControlManager::~CAppDevDataControlManager()
{
    // The groups go first, since their lines point at the items removed below.
    for (uint16_t i = 0; i < m_kGroups.GetSize(); ++i)
        delete m_kGroups.GetAt(i);
    // Both registries must still exist. Remove would create a new name map if there were none, and
    // it reads the item's id, while a destroyed map has already deleted the items it held.
    if (CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer();
        pkRegistry && CAppDataNameMap::GetInstancePointer())
    {
        pkRegistry->Remove(&m_pkOcclusionCount);
        pkRegistry->Remove(&m_pkOcclusionOn);
        pkRegistry->Remove(&m_pkFrameRate);
    }
}

CAppDevDataControlManager* CAppDevDataControlManager::GetInstance()
{
    return ms_pkInstance ? ms_pkInstance : new CAppDevDataControlManager;
}

bool CAppDevDataControlManager::AddGroup(const char* pcName)
{
    // Group names are unique and compared with regard to case; FindGroup answers the first match,
    // so a second group of the same name could not be reached by name.
    if (!pcName || FindGroup(pcName))
        return false;
    CAppDevDataGroup* pkGroup = new CAppDevDataGroup(pcName, false);
    if (m_kGroups.Add(pkGroup) == decltype(m_kGroups)::INVALID_INDEX)
    {
        delete pkGroup;
        return false;
    }
    return true;
}

CAppDevDataGroup* CAppDevDataControlManager::FindGroup(const char* pcName) const
{
    for (uint16_t i = 0; pcName && i < m_kGroups.GetSize(); ++i)
    {
        if (std::strcmp(m_kGroups.GetAt(i)->GetName(), pcName) == 0)
            return m_kGroups.GetAt(i);
    }
    return nullptr;
}

CAppDevDataGroup* CAppDevDataControlManager::GetGroup(uint32_t uiPosition) const
{
    return uiPosition < m_kGroups.GetSize() ? m_kGroups.GetAt(static_cast<uint16_t>(uiPosition)) : nullptr;
}

void CAppDevDataControlManager::RemoveItem(const CAppDataItem* pkItem)
{
    if (!pkItem)
        return;
    // The selected line may be among those deleted: it is let go first.
    const bool bLineSelected = m_pkSelectedLine && m_pkSelectedLine->GetItem() == pkItem;
    // Select later calls SetSelected through this pointer, so it must not outlive the line.
    if (bLineSelected)
    {
        m_pkSelectedLine = nullptr;
        m_iSelectedLine = -1;
    }
    for (uint16_t i = 0; i < m_kGroups.GetSize(); ++i)
        if (CAppDevDataGroup* pkGroup = m_kGroups.GetAt(i))
            pkGroup->RemoveItem(pkItem);
    // The positions behind a deleted line moved: the selection is taken again by pointer.
    if (m_pkSelectedGroup)
    {
        int32_t iLine = -1;
        for (uint32_t i = 0; m_pkSelectedLine && i < m_pkSelectedGroup->GetControlCount(); ++i)
            if (m_pkSelectedGroup->GetControl(i) == m_pkSelectedLine)
                iLine = static_cast<int32_t>(i);
        // The selected line is gone, so the highlight passes to the heading of its group, which
        // matches the index -1 set above.
        if (bLineSelected)
            m_pkSelectedGroup->SetSelected(true);
        else
            m_iSelectedLine = iLine;
    }
}

// Moves the selection so that one thing is highlighted: a line, or its group's heading when iLine
// is -1 or past the lines. The old pointers are used before they are replaced, so they must still
// be valid.
void CAppDevDataControlManager::Select(int32_t iGroup, int32_t iLine)
{
    if (m_pkSelectedGroup)
        m_pkSelectedGroup->SetSelected(false);
    if (m_pkSelectedLine)
        m_pkSelectedLine->SetSelected(false);
    m_iSelectedGroup = iGroup;
    // A negative index becomes a huge unsigned one, for which GetGroup answers null; the selection
    // is then empty.
    m_pkSelectedGroup = GetGroup(static_cast<uint32_t>(iGroup));
    m_iSelectedLine = -1;
    m_pkSelectedLine = nullptr;
    if (!m_pkSelectedGroup)
        return;
    m_pkSelectedLine = iLine >= 0 ? m_pkSelectedGroup->GetControl(static_cast<uint32_t>(iLine)) : nullptr;
    if (m_pkSelectedLine)
    {
        m_iSelectedLine = iLine;
        m_pkSelectedLine->SetSelected(true);
    }
    else
        m_pkSelectedGroup->SetSelected(true);
}

bool CAppDevDataControlManager::HandleKey(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    const UINT uiKey = static_cast<UINT>(wParam);
    // The high word of lParam holds the key's flags, and 0x4000 in it is set when the key was
    // already down. Such repeats exceed the limit, so holding Shift and Enter toggles the panel
    // once instead of flickering.
    if (uiMsg == WM_KEYDOWN && HIWORD(lParam) < 0x3E80 && IsShiftDown())
    {
        if (uiKey == VK_RETURN)
        {
            Toggle();
            return true;
        }
        if (uiKey == VK_F1 && m_bShown)
        {
            SaveToFile();
            return true;
        }
    }
    if (!m_bShown || uiMsg != WM_KEYDOWN || !m_pkSelectedGroup)
        return false;
    if (m_pkSelectedLine)
    {
        // The line comes first, so left and right change a number instead of moving. Keys it does
        // not use, such as up and down, go on to HandleLineKey.
        if (m_pkSelectedLine->HandleKey(hWnd, uiMsg, wParam, lParam))
            return true;
        return HandleLineKey(uiKey);
    }
    return HandleGroupKey(uiKey);
}

bool CAppDevDataControlManager::HandleLineKey(UINT uiKey)
{
    const int32_t iGroupCount = m_kGroups.GetSize();
    if (uiKey == VK_UP)
    {
        Select(m_iSelectedGroup, m_iSelectedLine - 1); // from the first line to the group line
        return true;
    }
    if (uiKey == VK_DOWN)
    {
        // After the last line comes the heading of the next group, wrapping at the end: with 3
        // groups, group 2 leads to (2 + 1) % 3 = 0.
        if (m_iSelectedLine + 1 < static_cast<int32_t>(m_pkSelectedGroup->GetControlCount()))
            Select(m_iSelectedGroup, m_iSelectedLine + 1);
        else
            Select((m_iSelectedGroup + 1) % iGroupCount, -1);
        return true;
    }
    return false;
}

bool CAppDevDataControlManager::HandleGroupKey(UINT uiKey)
{
    const int32_t iGroupCount = m_kGroups.GetSize();
    CAppDevDataGroup* pkGroup = m_pkSelectedGroup;
    const bool bOpenWithLines = pkGroup->IsExpanded() && pkGroup->GetControlCount() > 0;
    switch (uiKey)
    {
    case VK_RETURN:
        pkGroup->SetExpanded(!pkGroup->IsExpanded());
        return true;
    case VK_LEFT:
        pkGroup->SetExpanded(false);
        return true;
    // The first press opens a closed group, the next one enters its lines.
    case VK_RIGHT:
        if (bOpenWithLines)
            Select(m_iSelectedGroup, 0);
        else
            pkGroup->SetExpanded(true);
        return true;
    case VK_DOWN:
        if (bOpenWithLines)
            Select(m_iSelectedGroup, 0);
        else
            Select((m_iSelectedGroup + 1) % iGroupCount, -1);
        return true;
    case VK_UP:
    {
        // The count is added before the remainder so that the result is not negative: from group 0
        // of 3, (0 + 3 - 1) % 3 = 2. The count is above 0 because a group is selected.
        const int32_t iPrevious = (m_iSelectedGroup + iGroupCount - 1) % iGroupCount;
        CAppDevDataGroup* pkPrevious = GetGroup(static_cast<uint32_t>(iPrevious));
        // Going up enters an open group from below, at its last line, which mirrors the way down.
        if (pkPrevious->IsExpanded() && pkPrevious->GetControlCount() > 0)
            Select(iPrevious, static_cast<int32_t>(pkPrevious->GetControlCount()) - 1);
        else
            Select(iPrevious, -1);
        return true;
    }
    default:
        return false;
    }
}

void CAppDevDataControlManager::Toggle()
{
    if (m_kGroups.GetSize() == 0)
        return;
    m_bShown = !m_bShown;
    // HandleKey ignores editing and moving keys without a selected group, so the first showing
    // selects the first heading. Later showings keep the selection.
    if (!m_pkSelectedGroup)
        Select(0, -1);
}

void CAppDevDataControlManager::Render(NiRenderer* pkRenderer, uint16_t usX, uint16_t usY)
{
    if (!m_bShown || m_kGroups.GetSize() == 0)
        return;
    int32_t iY = usY;
    // Each group answers the y below its last line, where the next one begins. The drawer may be
    // null here; the groups test for it.
    for (uint16_t i = 0; i < m_kGroups.GetSize(); ++i)
        iY = m_kGroups.GetAt(i)->Render(pkRenderer, m_pkDrawer, usX, iY);
}

void CAppDevDataControlManager::MakeDevDataFileName(char* pcOut, size_t stSize, const char* pcProgramFolder,
                                                    const char* pcTime)
{
    char acTime[16] = "";
    snprintf(acTime, sizeof(acTime), "%s", pcTime ? pcTime : "");
    // A file name on Windows cannot hold colons, so 12:34:56 becomes 12_34_56.
    std::replace(acTime, acTime + std::strlen(acTime), ':', '_');
    // No separator is put after the folder, so it must bring its own: "Bin/" with that time gives
    // "Bin\..\Data\(12_34_56)DevData.txt" once the slashes are turned below.
    snprintf(pcOut, stSize, "%s../Data/(%s)DevData.txt", pcProgramFolder ? pcProgramFolder : "", acTime);
    std::replace(pcOut, pcOut + std::strlen(pcOut), '/', '\\');
}

void CAppDevDataControlManager::SaveToFile()
{
    if (m_kGroups.GetSize() == 0)
        return;
    char acTime[16] = "";
    _strtime(acTime);
    char acFolder[1024] = "";
    if (g_pkAppPathManager)
        snprintf(acFolder, sizeof(acFolder), "%s", g_pkAppPathManager->m_szProgramPath);
    else
    {
        // Without the path manager the program file's own folder is used. The directory part from
        // _splitpath keeps its trailing backslash, which MakeDevDataFileName needs.
        char acModule[1024] = "", acDrive[_MAX_DRIVE] = "", acDir[_MAX_DIR] = "";
        GetModuleFileNameA(nullptr, acModule, sizeof(acModule));
        _splitpath(acModule, acDrive, acDir, nullptr, nullptr);
        snprintf(acFolder, sizeof(acFolder), "%s%s", acDrive, acDir);
    }
    // Room for the longest result: 1023 characters of folder, 9 before the time, up to 15 of time,
    // 12 after it and the ending zero make 1060.
    char acPath[1200];
    MakeDevDataFileName(acPath, sizeof(acPath), acFolder, acTime);
    // Binary mode with CR LF written by the groups: the file reads the same wherever it was written.
    FILE* pkFile = _fsopen(acPath, "wb", _SH_DENYNO);
    // The folder is not created here, so if it does not exist the open fails and nothing is saved;
    // HandleKey still reports the key as handled.
    if (!pkFile)
        return;
    for (uint16_t i = 0; i < m_kGroups.GetSize(); ++i)
        m_kGroups.GetAt(i)->Write(pkFile);
    fclose(pkFile);
}

void CAppDevDataControlManager::SetFrameRate(int32_t iRate)
{
    if (m_pkFrameRate)
        m_pkFrameRate->SetIntValue(static_cast<uint32_t>(iRate));
}

void CAppDevDataControlManager::SetOcclusionCount(int32_t iCount)
{
    if (m_pkOcclusionCount)
        m_pkOcclusionCount->SetIntValue(static_cast<uint32_t>(iCount));
}

bool CAppDevDataControlManager::IsOcclusionOn() const
{
    // The cast holds because GetOrCreate answers an item of the asked kind or null. Without the
    // item the answer is false, while a newly built manager starts it at true.
    return m_pkOcclusionOn && static_cast<CAppBoolData*>(m_pkOcclusionOn)->GetValue();
}
