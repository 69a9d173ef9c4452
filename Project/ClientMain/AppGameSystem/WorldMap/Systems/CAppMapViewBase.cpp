/*
 * Holds the markers that lie over a map picture and draws them with their tooltips. The owner
 * first supplies the picture rectangle, the map record and the template controls; each marker is a
 * clone of a template stored in a keyed map, so adding the same key twice has no effect. The hover
 * passes place the markers, test the mouse point and collect lines in m_kTooltipLines, and
 * BuildTooltipLines then turns these into text controls for Draw. War objects come from the object
 * registry, which the view follows as a listener so that its raw object pointers are dropped when
 * an object leaves.
 */
#include "CAppMapViewBase.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "AppGameAccessors.h"
#include "AppObjectDefine.h"
#include "CAppActorBase.h"
#include "CAppAreaNavigator.h"
#include "CAppFontManager.h"
#include "CAppMapInfo.h"
#include "CAppMapInfoTable.h"
#include "CAppObjectBase.h"
#include "CAppObjectRegistry.h"
#include "CAppPathManager.h"
#include "CAppWorldMapHooks.h"
#include "CAppWorldMapSystem.h"
#include "NiColor.h"
#include "NiMBCFont.h"
#include "NiNode.h"
#include "NiRefString.h"
#include "NiScreenElements.h"
#include "UIButton.h"
#include "UIStaticImage.h"
#include "UIStaticText.h"
#include "win32crt.h"

namespace
{
// One packed entry: two 4-byte floats, 4 code bytes and two 4-byte integers, 8 + 4 + 8 = 20.
constexpr std::size_t NPC_ENTRY_SIZE = 20;

// A point packs x in the low and y in the high 16 bits, both signed. 0x0005FFFF is x = -1, y = 5;
// without the 16-bit cast x would read 65535.
std::int32_t PointX(std::int32_t iPoint)
{
    return std::int16_t(iPoint & 0xFFFF);
}
std::int32_t PointY(std::int32_t iPoint)
{
    // The shift is done on the unsigned value so that a negative y does not drag sign bits in
    // before the cast.
    return std::int16_t((std::uint32_t(iPoint) >> 16) & 0xFFFF);
}

// Merchants, guards, citizens and guild-war objects carry a job title in their tooltips and can be walked to.
bool IsServiceType(std::int32_t iType)
{
    return iType == obj_tbl_merchant || iType == obj_tbl_guard || iType == obj_tbl_citizen || iType == obj_tbl_gwobject;
}

// Changes ASCII letters alone and does not depend on the locale, so the map code comparison gives
// the same result on every system. Null becomes an empty text.
std::string UpperCode(const char* pcText)
{
    std::string k = pcText ? pcText : "";
    for (char& c : k)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return k;
}

template <class T> NiRefPtr<T> CloneMarker(UIObjectBase* pkTemplate)
{
    // A missing template, a failed clone or a clone of another control type all give null, so
    // callers test the marker's control before using it.
    if (!pkTemplate)
        return nullptr;
    NiRefPtr<UIObjectBase> spClone;
    pkTemplate->Clone(spClone);
    // The returned reference is made before spClone lets go at the end of the function, so the
    // clone is not freed in between.
    T* pkAs = spClone ? NiCastTo<T>(spClone.Get()) : nullptr;
    return pkAs;
}
} // namespace

std::string CAppMapNpcEntry::Code() const
{
    // A code that fills the whole field has no terminating zero; strnlen stops at the array's end.
    return std::string(m_acCode, strnlen(m_acCode, sizeof m_acCode));
}

// Reads one count byte followed by packed entries. The answer is false when the data holds fewer
// entries than announced, but the whole ones are still delivered in kOut. A single byte of 0 is a
// valid empty list.
bool ParseNpcEntries(const std::uint8_t* pucData, std::size_t stSize, std::vector<CAppMapNpcEntry>& kOut)
{
    kOut.clear();
    if (!pucData || stSize < 1)
        return false;
    const std::size_t stCount = pucData[0];
    // With a count of 3 and 45 bytes, (45 - 1) / 20 gives 2 whole entries; the 4 bytes left over
    // are ignored and the result is false.
    const std::size_t stWhole = std::min(stCount, (stSize - 1) / NPC_ENTRY_SIZE);
    for (std::size_t i = 0; i < stWhole; ++i)
    {
        const std::uint8_t* puc = pucData + 1 + i * NPC_ENTRY_SIZE;
        CAppMapNpcEntry kEntry;
        // The entries start at offset 1, so their floats and integers are not aligned; copying
        // avoids reading them through a cast pointer.
        std::memcpy(&kEntry.m_fX, puc, 4);
        std::memcpy(&kEntry.m_fY, puc + 4, 4);
        std::memcpy(kEntry.m_acCode, puc + 8, 4);
        std::memcpy(&kEntry.m_iValueA, puc + 12, 4);
        std::memcpy(&kEntry.m_iValueB, puc + 16, 4);
        kOut.push_back(kEntry);
    }
    return stWhole == stCount;
}

CAppMapViewBase::CAppMapViewBase(CAppWorldMapSystem* pkOwner) : m_pkOwner(pkOwner) {}

CAppMapViewBase::~CAppMapViewBase()
{
    // Without this the registry would go on calling a destroyed view. The pointer is null if the
    // registry detached first, see OnRegistryCleared.
    if (m_pkRegistry)
        m_pkRegistry->RemoveListener(this);
}

void CAppMapViewBase::OnObjectRegistered(AppObjectID uiObjectID, CAppObjectBase* pkObject)
{
    if (!pkObject)
        return;
    const std::int32_t iType = pkObject->GetObjectTableType();
    // Just players and guild-war objects can get a war map marker. Registering an ID again
    // replaces its entry with one that has no button, so UpdateObjectMarkers makes a new one.
    if (iType == obj_tbl_player || iType == obj_tbl_gwobject)
        m_kWarObjects[uiObjectID] = WarObject{pkObject};
}

void CAppMapViewBase::OnObjectUnregistered(AppObjectID uiObjectID)
{
    // The entry holds a raw object pointer that UpdateObjectMarkers reads on each pass, so it has
    // to go as soon as the object is unregistered, together with its button and colour.
    m_kWarObjects.erase(uiObjectID);
    m_kObjectMarkers.erase(uiObjectID);
    m_kObjectColors.erase(uiObjectID);
}

void CAppMapViewBase::OnRegistryCleared(bool bDetached)
{
    m_kWarObjects.clear();
    m_kObjectMarkers.clear();
    m_kObjectColors.clear();
    // After a detach the registry must not be touched again; a null pointer keeps the destructor
    // and FollowRegistry from calling RemoveListener on it.
    if (bDetached)
        m_pkRegistry = nullptr;
}

// Called on each marker pass, so the usual case of an unchanged registry returns at once. The new
// registry must not be null.
void CAppMapViewBase::FollowRegistry(CAppObjectRegistry* pkRegistry)
{
    if (m_pkRegistry == pkRegistry)
        return;
    if (m_pkRegistry)
        m_pkRegistry->RemoveListener(this);
    m_kWarObjects.clear();
    m_kObjectMarkers.clear();
    m_kObjectColors.clear();
    m_pkRegistry = pkRegistry;
    pkRegistry->AddListener(this);
    // The listener hears about objects from now on; those registered earlier are fetched here
    // through the same handler, so both get the same type filter.
    pkRegistry->ForEach(
        [this](CAppObjectBase* pkObject)
        {
            if (pkObject)
                OnObjectRegistered(pkObject->GetObjectID(), pkObject);
            return false;
        });
}

const char* CAppMapViewBase::GetJobKey(std::int32_t iJob)
{
    return GetNpcJobKey(iJob);
}

bool CAppMapViewBase::IsInside(std::int32_t iPoint, float fX, float fY)
{
    const float fPX = float(PointX(iPoint)), fPY = float(PointY(iPoint));
    // Both edges count as inside, so a marker at x = 100 is hit from 100 up to and including 100 +
    // MARKER_SIZE. A position that is not a number fails the comparisons and is not hit.
    return fPX >= fX && fPX <= fX + MARKER_SIZE && fPY >= fY && fPY <= fY + MARKER_SIZE;
}

std::int16_t CAppMapViewBase::PixelOf(float f)
{
    // A value that is not a number differs from itself; std::clamp would pass it through, and
    // converting it to an integer is undefined.
    if (!(f == f))
        return 0;
    // Clamping comes before the cast because an out-of-range float has no defined 16-bit value:
    // 40000 becomes 32767. Fractions are cut towards zero.
    return std::int16_t(std::clamp(f, -32768.0f, 32767.0f));
}

void CAppMapViewBase::SetScreen(float fWidth, float fHeight)
{
    m_fScreenWidth = fWidth;
    m_fScreenHeight = fHeight;
}

void CAppMapViewBase::SetGrid(std::int32_t iColumns, std::int32_t iRows)
{
    m_iGridColumns = iColumns;
    m_iGridRows = iRows;
}

// Keeps the two pointers and does not copy what they point to, so the owner must keep the
// rectangle and the ratios alive until Reset or the next SetImage.
void CAppMapViewBase::SetImage(const UIRect* pkImageRect, const float* pfRatios)
{
    m_pkImageRect = pkImageRect;
    m_pfImageRatios = pfRatios;
}

void CAppMapViewBase::SetMapInfo(const CAppMapInfo* pkRecord)
{
    m_pkMapInfo = pkRecord;
    // Without a record or a minimap rectangle the flag is false, and UpdateObjectMarkers then
    // leaves the war objects alone.
    m_bWorldRect = pkRecord && pkRecord->GetMiniMapRect(m_afWorldRect);
}

void CAppMapViewBase::SetPartyTemplate(UIButton* pkButton)
{
    m_spPartyTemplate = pkButton;
}

void CAppMapViewBase::SetMarkTemplates(UIStaticImage* pkQuest, UIStaticImage* pkClear, UIStaticImage* pkMission)
{
    m_spQuestImage = pkQuest;
    m_spClearImage = pkClear;
    m_spMissionImage = pkMission;
}

void CAppMapViewBase::BuildTooltip()
{
    // Discarding the line controls makes BuildTooltipLines create them anew and ask for the font
    // again.
    m_kLineControls.clear();
    m_uiDrawnLines = 0;
    // The box behind the lines: the region's "tooltip_notitle.png", shown 50 x 50 until lines size it.
    m_spTooltipBox = nullptr;
    NiRefString kPath;
    if (g_pkAppPathManager && g_pkAppPathManager->GetLocalizedImagePath("tooltip_notitle.png", kPath))
    {
        NiRefPtr<UIStaticImage> spBox = new UIStaticImage;
        // If the picture cannot be loaded, the box stays null and the tooltip lines are drawn
        // without a background.
        if (spBox->SetImageFile(kPath.GetText(), 0, 0, 75, 75))
        {
            spBox->SetRect(UIRect(0, 0, 50, 50));
            spBox->UpdateRect();
            m_spTooltipBox = spBox;
        }
    }
}

CAppMapViewBase::MapCase CAppMapViewBase::GetMapCase() const
{
    if (!m_pkMapInfo || !m_pkPlayerPoint)
        return eOtherMap;
    const bool bSameName = m_pkPlayerPoint->m_kResName == m_pkMapInfo->GetResName();
    const std::string kCode = UpperCode(m_pkMapInfo->GetMapCode());
    // The war test comes before the own-map test, because a war map the player stands on would
    // normally satisfy both.
    if ((kCode == "AW1" || kCode == "BW1" || kCode == "CW1" || kCode == "EW1") && bSameName)
        return eWarMap;
    if (m_pkPlayerPoint->m_iMapType == m_pkMapInfo->GetType() && bSameName)
        return eOwnMap;
    return eOtherMap;
}

// Maps a world position to a marker's corner on the picture. afRect holds the start x, start y,
// width and height. For a picture from 100 to 356 and a world width of 512 starting at 0, x = 256
// gives 100 + 256 * 256 / 512 - 8 = 220. On false the outputs are left untouched, so callers give
// them a start value.
bool CAppMapViewBase::Transform(float fX, float fY, const float afRect[4], float& fPX, float& fPY) const
{
    if (!m_pkImageRect || afRect[2] == 0.0f || afRect[3] == 0.0f)
        return false;
    const float fLr = m_pkImageRect->m_sLeft, fTr = m_pkImageRect->m_sTop;
    const float fR = m_pkImageRect->m_sRight, fB = m_pkImageRect->m_sBottom;
    // The distances are absolute: a point left of or above the rectangle is mirrored into the picture.
    fPX = fLr + std::fabs(fX - afRect[0]) * (fR - fLr) / afRect[2] - 8.0f;
    fPY = fTr + std::fabs(afRect[1] - fY) * (fB - fTr) / afRect[3] - 8.0f;
    return true;
}

void CAppMapViewBase::MoveButton(UIButton* pkButton, float fX, float fY) const
{
    if (pkButton)
    {
        pkButton->SetPos(PixelOf(fX), PixelOf(fY));
        pkButton->UpdateRect();
    }
}

void CAppMapViewBase::AddPartyMember(const CAppMapPartyMember& kMember)
{
    // A member already present keeps its marker and its old data; new data needs RemovePartyMember
    // first.
    if (m_kPartyMarkers.count(kMember.m_uiID))
        return;
    ViewMarker kMarker;
    kMarker.m_bNpc = false;
    kMarker.m_kMember = kMember;
    kMarker.m_spButton = CloneMarker<UIButton>(m_spPartyTemplate);
    // For party buttons state 1 is the idle look and 0 the hovered one, as in UpdatePartyHover.
    if (kMarker.m_spButton)
        kMarker.m_spButton->SetState(1);
    // The reference is to the copy inside the map, so the position PlaceMarker works out is kept
    // there and not in the local marker.
    ViewMarker& kStored = m_kPartyMarkers[kMember.m_uiID] = kMarker;
    PlaceMarker(kStored);
}

void CAppMapViewBase::RemovePartyMember(std::uint32_t uiID)
{
    m_kPartyMarkers.erase(uiID);
}

void CAppMapViewBase::ClearPartyMarkers()
{
    m_kPartyMarkers.clear();
}

void CAppMapViewBase::AddNpcMarker(const CAppMapNpcEntry& kEntry, const std::string& kKey)
{
    if (m_kNpcMarkers.count(kKey))
        return;
    ViewMarker kMarker;
    kMarker.m_bNpc = true;
    kMarker.m_fWorldX = kEntry.m_fX;
    kMarker.m_fWorldY = kEntry.m_fY;
    kMarker.m_kCode = kEntry.Code();
    // These start values stand for "no record": if the hook leaves them as they are, the job falls
    // back to 0 below.
    std::int32_t iType = 0, iJob = -1;
    std::string kName;
    CAppWorldMapHooks::Get().GetNpcInfo(kMarker.m_kCode.c_str(), iType, iJob, kName);
    // A missing record or a job outside the table shows the first job's picture.
    kMarker.m_iJob = (iJob >= 0 && iJob < JOB_COUNT) ? iJob : 0;
    kMarker.m_spButton = CloneMarker<UIButton>(m_pkOwner ? m_pkOwner->GetNpcImage(kMarker.m_iJob) : nullptr);
    // NPC buttons use other states than party buttons: 0 is idle and 2 is hovered.
    if (kMarker.m_spButton)
        kMarker.m_spButton->SetState(0);
    ViewMarker& kStored = m_kNpcMarkers[kKey] = kMarker;
    PlaceMarker(kStored);
}

// The code alone is the key, so an NPC code listed several times gets one marker, at the first
// entry's position.
void CAppMapViewBase::AddNpcMarkers(const std::vector<CAppMapNpcEntry>& kEntries)
{
    for (const CAppMapNpcEntry& kEntry : kEntries)
        AddNpcMarker(kEntry, kEntry.Code());
}

// The position is part of the key here, so the same NPC code can have a marker at several places.
void CAppMapViewBase::AddNpcMarkersAt(const std::vector<CAppMapNpcEntry>& kEntries)
{
    for (const CAppMapNpcEntry& kEntry : kEntries)
    {
        // Coordinates that are no finite number of int range keep a fixed key part instead of undefined text.
        auto AsInt = [](float f) { return std::isfinite(f) && std::fabs(f) < 2.0e9f ? int(f) : 0; };
        char acKey[64];
        // Coordinates are cut to whole numbers: code "N" at 10.7 and 20.2 gives the key "N1020".
        // Two entries with the same code and whole coordinates share one marker.
        std::snprintf(acKey, sizeof acKey, "%s%d%d", kEntry.Code().c_str(), AsInt(kEntry.m_fX), AsInt(kEntry.m_fY));
        AddNpcMarker(kEntry, acKey);
    }
}

void CAppMapViewBase::ClearNpcMarkers()
{
    m_kNpcMarkers.clear();
    // Quest marks are keyed by NPC code and copy the marker's position, so they would be left
    // behind at old places if they outlived the markers.
    m_kQuestMarks.clear();
}

void CAppMapViewBase::AddMissionMarker(const CAppMapQuest& kQuest, std::int32_t iStep)
{
    if (iStep < 0 || std::size_t(iStep) >= kQuest.m_kSteps.size())
        return;
    const CAppMapQuestStep& kStep = kQuest.m_kSteps[std::size_t(iStep)];
    char acKey[320];
    // RemoveMissionMarker has to build the same text with the same buffer size; step 2 of quest
    // "q" is "q[2]", and a name that is too long is cut alike in both.
    std::snprintf(acKey, sizeof acKey, "%s[%d]", kQuest.m_kName.c_str(), iStep);
    CAppMapInfoTable* pkMaps = CAppMapInfoTable::GetInstancePointer();
    // The goal map's name is put into lower case before it is compared with the current map's
    // code.
    const std::string kGoal = CAppWorldMapSystem::LowercaseName(kStep.m_kGoalMap.c_str());
    // A step gets a marker when its goal lies on the current map, it is not done, and it has no
    // marker yet.
    if (!pkMaps || !pkMaps->IsCurrentMapCode(kGoal.c_str()) || kStep.m_bDone || m_kMissionMarkers.count(acKey))
        return;
    MissionMarker kMarker;
    kMarker.m_spImage = CloneMarker<UIStaticImage>(m_spMissionImage);
    kMarker.m_kTitle = kQuest.m_kTitle;
    kMarker.m_kStep = kStep;
    kMarker.m_iStep = iStep;
    MissionMarker& kStored = m_kMissionMarkers[acKey] = kMarker;
    PlaceMissionMarker(kStored);
}

void CAppMapViewBase::RemoveMissionMarker(const char* pcQuestName, std::int32_t iStep)
{
    char acKey[320];
    std::snprintf(acKey, sizeof acKey, "%s[%d]", pcQuestName ? pcQuestName : "", iStep);
    m_kMissionMarkers.erase(acKey);
}

void CAppMapViewBase::AddMissionMarkersFromQuests()
{
    // Starts from an empty list, so markers of finished or abandoned quests disappear;
    // AddMissionMarker then sorts out the steps that do not belong on this map.
    ClearMissionMarkers();
    std::vector<CAppMapQuest> kQuests;
    CAppWorldMapHooks::Get().GetRunningQuests(kQuests);
    for (const CAppMapQuest& kQuest : kQuests)
        for (std::size_t i = 0; i < kQuest.m_kSteps.size(); ++i)
            AddMissionMarker(kQuest, std::int32_t(i));
}

void CAppMapViewBase::ClearMissionMarkers()
{
    m_kMissionMarkers.clear();
}

void CAppMapViewBase::BuildAreaLabels()
{
    m_kAreaLabels.clear();
    const CAppMapInfoTable* pkMaps = CAppMapInfoTable::GetInstancePointer();
    if (!m_pkMapInfo || !pkMaps || !m_pfImageRatios)
        return;
    CAppFontManager* pkFonts = CAppFontManager::GetInstance();
    NiMBCFont* pkFont = pkFonts ? pkFonts->GetDefaultFont() : nullptr;
    // Explored children whose label byte is set, at the record's child text positions.
    for (std::int32_t i = 0; i < m_pkMapInfo->GetSubAreaCount(); ++i)
    {
        const CAppMapInfo* pkChild = m_pkMapInfo->GetChild(i);
        const CAppMapInfo::Point2* pkAt = m_pkMapInfo->GetChildTextPos(i);
        if (!pkChild || !pkAt || pkChild->GetLabelFlag() == 0 || !pkMaps->IsAreaExplored(pkChild->GetAreaCode()))
            continue;
        NiRefPtr<UIStaticText> spLabel = new UIStaticText;
        if (pkFont)
            spLabel->SetFont(pkFont->GetFaceName(), pkFont->GetHeight());
        spLabel->SetTextAlign(0, 3);
        spLabel->SetText(pkChild->GetDisplayName(), true);
        // The ratios give the picture's corner as a share of the screen, and the child's text
        // position is a pixel offset from it: width 1024, ratio 0.25 and offset 30 give 286.
        spLabel->SetPos(PixelOf(m_fScreenWidth * m_pfImageRatios[0] + pkAt->m_fX),
                        PixelOf(m_pfImageRatios[1] * m_fScreenHeight + pkAt->m_fY));
        spLabel->UpdateRect();
        m_kAreaLabels.push_back(spLabel);
    }
}

// Forgets the map and what was placed on it, and drops the borrowed pointers so they are not read
// after the owner changes them. The templates, the tooltip box and the line controls stay for the
// next map.
void CAppMapViewBase::Reset()
{
    m_kAreaLabels.clear();
    m_kPartyMarkers.clear();
    m_kObjectMarkers.clear();
    m_kObjectColors.clear();
    // The war objects themselves are kept, because the registry is still followed and reports an
    // object when it registers, not again after a reset. Clearing the button makes
    // UpdateObjectMarkers clone a new one.
    for (auto& [uiID, kWar] : m_kWarObjects)
        kWar.m_pkButton = nullptr;
    m_kTooltipLines.clear();
    m_uiDrawnLines = 0;
    m_kNpcMarkers.clear();
    m_kQuestMarks.clear();
    m_pkMapInfo = nullptr;
    m_bWorldRect = false;
    m_pfImageRatios = nullptr;
    m_pkImageRect = nullptr;
    m_pkPlayerPoint = nullptr;
}

void CAppMapViewBase::UpdatePartyHover(std::int32_t iPoint)
{
    for (auto& [uiID, kMarker] : m_kPartyMarkers)
    {
        // Placed first, so the hit test below works with this pass's position and not the last
        // one.
        PlaceMarker(kMarker);
        const bool bHover = kMarker.m_bOnThisMap && IsInside(iPoint, kMarker.m_fScreenX, kMarker.m_fScreenY);
        if (kMarker.m_spButton)
            kMarker.m_spButton->SetState(bHover ? 0 : 1);
        // Lines are keyed by their subject, so hovering over several passes rewrites one line and
        // does not add more.
        if (bHover)
            m_kTooltipLines[kMarker.m_kMember.m_kName] = {0, kMarker.m_kMember.m_kName};
    }
}

// Hover pass for NPCs and missions. NPC markers are placed again here, while mission markers are
// tested at the position they were last given. OnClick relies on the positions this pass leaves
// behind.
std::int32_t CAppMapViewBase::OnMouseMove(std::int32_t iPoint)
{
    CAppWorldMapHooks& kHooks = CAppWorldMapHooks::Get();
    for (auto& [kKey, kMarker] : m_kNpcMarkers)
    {
        PlaceMarker(kMarker);
        if (IsInside(iPoint, kMarker.m_fScreenX, kMarker.m_fScreenY))
        {
            if (kMarker.m_spButton)
                kMarker.m_spButton->SetState(2);
            std::int32_t iType = 0, iJob = -1;
            std::string kName;
            kHooks.GetNpcInfo(kMarker.m_kCode.c_str(), iType, iJob, kName);
            const std::int32_t k = kMarker.m_iJob;
            std::string kText = kName;
            // Service NPCs show "<job title> <name>"; jobs 24, 25 and 33 are left out and show the
            // name alone, as do NPCs of other types.
            if (IsServiceType(iType) && k != 24 && k != 25 && k != 33)
                kText = kHooks.GetText(GetJobKey(k)) + " " + kName;
            m_kTooltipLines[kMarker.m_kCode] = {1, kText};
        }
        else if (kMarker.m_spButton)
            kMarker.m_spButton->SetState(0);
        const std::int32_t iState = kHooks.GetQuestNpcState(kMarker.m_kCode.c_str());
        // State 0 takes the quest picture and state 2 the clear picture; other states get no mark.
        if (iState == 0 || iState == 2)
            AddQuestMark(kMarker, iState);
    }
    for (auto& [kKey, kMarker] : m_kMissionMarkers)
        if (kMarker.m_spImage && kMarker.m_spImage->IsShow() &&
            IsInside(iPoint, kMarker.m_fScreenX, kMarker.m_fScreenY))
            m_kTooltipLines[kKey] = {5, kMarker.m_kTitle + " - " + kMarker.m_kStep.m_kGoalName};
    return 0;
}

void CAppMapViewBase::AddQuestMark(const ViewMarker& kMarker, std::int32_t iState)
{
    // One mark per NPC code: the first one stays until ClearNpcMarkers or Reset empties the list,
    // so calling this on each mouse move costs a lookup.
    if (m_kQuestMarks.count(kMarker.m_kCode))
        return;
    UIStaticImage* pkTemplate = iState != 0 ? m_spClearImage : m_spQuestImage;
    if (!pkTemplate)
        return;
    QuestMark kMark;
    kMark.m_spImage = CloneMarker<UIStaticImage>(pkTemplate);
    kMark.m_fX = kMarker.m_fScreenX;
    kMark.m_fY = kMarker.m_fScreenY;
    if (kMark.m_spImage)
    {
        kMark.m_spImage->SetPos(PixelOf(kMark.m_fX), PixelOf(kMark.m_fY));
        kMark.m_spImage->UpdateRect();
    }
    // Stored even if the clone failed; Draw skips marks without an image.
    m_kQuestMarks[kMarker.m_kCode] = kMark;
}

void CAppMapViewBase::UpdateObjectMarkers(std::int32_t iPoint)
{
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    // Without the map's world rectangle a position cannot be turned into a place on the picture.
    if (!pkRegistry || !m_bWorldRect)
        return;
    FollowRegistry(pkRegistry);
    CAppObjectBase* pkSelf = GetAvatar();
    const CAppActorBase* pkSelfActor = pkSelf ? NiCastTo<CAppActorBase>(pkSelf) : nullptr;
    // The side is -1 when there is no avatar or it is not an actor; players whose side is also -1
    // then count as being on the same side.
    const std::int32_t iMySide = pkSelfActor ? pkSelfActor->GetCampID() : -1;
    // The avatar's point is moved when the registry still holds this very object under its ID,
    // which rules out an avatar that has left the registry.
    if (pkSelf && pkRegistry->GetObject(pkSelf->GetObjectID()) == pkSelf)
        PlacePlayerPoint();
    CAppWorldMapHooks& kHooks = CAppWorldMapHooks::Get();
    for (auto& [uiID, kWar] : m_kWarObjects)
    {
        CAppObjectBase* pkObject = kWar.m_pkObject;
        // The player's own avatar is shown by the player point and gets no button.
        if (pkObject == pkSelf)
            continue;
        const CAppActorBase* pkActor = NiCastTo<CAppActorBase>(pkObject);
        const std::int32_t iSide = pkActor ? pkActor->GetCampID() : -1;
        const std::int32_t iType = pkObject->GetObjectTableType();
        std::int32_t iJob = -1;
        // Buttons are made on the first pass that finds a reason for one. Players need to be on
        // the avatar's side and war objects need job 35, 36 or 37; the others are skipped and
        // tested again next pass.
        if (!kWar.m_pkButton)
        {
            NiRefPtr<UIButton> spButton;
            if (iType == obj_tbl_player && pkActor && iSide == iMySide)
                spButton = CloneMarker<UIButton>(m_spPartyTemplate);
            else if (iType == obj_tbl_gwobject && (iJob = kHooks.GetWarObjectJob(pkObject)) >= 35 && iJob <= 37)
                spButton = CloneMarker<UIButton>(m_pkOwner ? m_pkOwner->GetNpcImage(iJob) : nullptr);
            if (!spButton)
                continue;
            // The same button is entered in both maps: Draw goes through m_kObjectMarkers, this
            // function through m_kWarObjects. Code that removes one has to remove the other, as
            // OnObjectUnregistered does.
            m_kObjectMarkers[uiID] = spButton;
            kWar.m_pkButton = spButton;
            // All zeros match none of the side colours, whose alpha is 1, so the comparison below
            // records the colour on the first pass.
            kWar.m_afColor = {};
        }
        UIButton* pkButton = kWar.m_pkButton;
        const NiNode* pkNode = pkObject->GetNode();
        // An object without a node is placed as if it stood at the world origin.
        const NiVector3 kAt = pkNode ? pkNode->GetWorldTranslate() : NiVector3(0.0f, 0.0f, 0.0f);
        float fX = 0.0f, fY = 0.0f;
        Transform(kAt.x, kAt.y, m_afWorldRect, fX, fY);
        pkButton->SetShow(true);
        MoveButton(pkButton, fX, fY);
        // Side 0 blue, side 1 red, no side yellow.
        std::array<float, 4> afColor = {1.0f, 1.0f, 0.0f, 1.0f};
        if (iSide == 0)
            afColor = {0.07f, 0.52f, 0.92f, 1.0f};
        else if (iSide == 1)
            afColor = {1.0f, 0.0f, 0.0f, 1.0f};
        pkButton->SetTextColor(NiColorA(afColor[0], afColor[1], afColor[2], afColor[3]));
        // m_kObjectColors is written just when the colour differs from the last one, for example
        // when an object changes sides.
        if (afColor != kWar.m_afColor)
        {
            kWar.m_afColor = afColor;
            m_kObjectColors[uiID] = afColor;
        }
        if (IsInside(iPoint, fX, fY))
        {
            pkButton->SetState(0);
            const std::string& kName = pkObject->GetName();
            if (iType == obj_tbl_player)
                m_kTooltipLines[kName] = {0, kName};
            else
                m_kTooltipLines[kName] = {1, kHooks.GetText(GetJobKey(kHooks.GetWarObjectJob(pkObject))) + " " + kName};
        }
        else
            pkButton->SetState(1);
    }
}

void CAppMapViewBase::BuildTooltipLines()
{
    // The line controls are kept from frame to frame; a line only changes their texts, colours and places.
    std::uint32_t n = 0;
    for (const auto& [kKey, kLine] : m_kTooltipLines)
    {
        // A control is created when this pass has more lines than any pass since BuildTooltip;
        // otherwise an existing one is reused.
        if (n == m_kLineControls.size())
        {
            NiRefPtr<UIStaticText> spText = new UIStaticText;
            CAppFontManager* pkFonts = CAppFontManager::GetInstance();
            if (NiMBCFont* pkFont = pkFonts ? pkFonts->GetDefaultFont() : nullptr)
            {
                spText->SetFont(pkFont->GetFaceName(), pkFont->GetHeight());
                // Two pixels are left between lines, and the height is at least 1 so that lines
                // cannot collapse onto each other.
                m_sLineHeight = std::int16_t(std::max<std::int32_t>(pkFont->GetHeight() + 2, 1));
            }
            m_kLineControls.push_back(spText);
        }
        UIStaticText* pkText = m_kLineControls[n];
        // The two colours go to the text unchanged (the drawing clamps them).
        if (kLine.m_uiKind != 0)
            pkText->SetColor(NiColorA(100.0f, 100.0f, 0.0f, 100.0f));
        else
            pkText->SetColor(NiColorA(255.0f, 0.0f, 255.0f, 255.0f));
        pkText->SetText(kLine.m_kText.c_str(), true);
        // Lines are stacked from the top: with a line height of 14, the line with n = 2 spans 28
        // to 42.
        UIRect kRect(0, std::int16_t(n * m_sLineHeight), 0, std::int16_t((n + 1) * m_sLineHeight));
        // The width is measured after SetText because it depends on the new text; the minimum of 1
        // keeps the rectangle from being empty.
        kRect.m_sRight = std::int16_t(std::max<std::int32_t>(pkText->GetTextWidth(), 1));
        pkText->SetRect(kRect);
        pkText->SetShow(true);
        pkText->UpdateRect();
        ++n;
    }
    // Controls left from a pass with more lines still hold their old text; this count keeps
    // DrawTooltipLines from showing them.
    m_uiDrawnLines = n;
    // The box takes the width of the widest line and the height of the stack, 3 * 14 = 42 for
    // three lines of 14. With no lines it keeps its old size and is not drawn.
    if (m_spTooltipBox && n > 0)
    {
        std::int16_t sWidth = 1;
        for (std::uint32_t i = 0; i < n; ++i)
            sWidth = std::max(sWidth, m_kLineControls[i]->GetRect().GetWidth());
        m_spTooltipBox->SetRect(UIRect(0, 0, sWidth, std::int16_t(n * m_sLineHeight)));
        m_spTooltipBox->UpdateRect();
    }
}

void CAppMapViewBase::DrawTooltipLines(NiRenderer* pkRenderer) const
{
    // The box is drawn before the lines so that the text lies on top of it.
    if (m_spTooltipBox && m_uiDrawnLines > 0)
        m_spTooltipBox->Draw(pkRenderer);
    for (std::uint32_t n = 0; n < m_uiDrawnLines && n < m_kLineControls.size(); ++n)
        m_kLineControls[n]->Draw(pkRenderer);
}

void CAppMapViewBase::DrawPlayerPoint(NiRenderer* pkRenderer) const
{
    if (m_pkPlayerPoint && m_pkPlayerPoint->m_spNode)
        m_pkPlayerPoint->m_spNode->DrawNow(pkRenderer);
}

void CAppMapViewBase::Draw(NiRenderer* pkRenderer)
{
    if (!m_pkMapInfo || !m_pkPlayerPoint || !pkRenderer)
        return;
    auto DrawButton = [pkRenderer](UIButton* pkButton)
    {
        if (pkButton)
            pkButton->Draw(pkRenderer);
    };
    auto DrawAreaLabels = [&]
    {
        for (const auto& spLabel : m_kAreaLabels)
            spLabel->Draw(pkRenderer);
    };
    auto DrawMissions = [&]
    {
        for (const auto& [kKey, kMarker] : m_kMissionMarkers)
            if (kMarker.m_spImage && kMarker.m_spImage->IsShow())
                kMarker.m_spImage->Draw(pkRenderer);
    };
    auto DrawParty = [&]
    {
        for (const auto& [uiID, kMarker] : m_kPartyMarkers)
            if (kMarker.m_bOnThisMap)
                DrawButton(kMarker.m_spButton);
    };
    // Later calls paint over earlier ones, so each case ends with the things that must stay
    // readable; changing the order changes what is covered.
    switch (GetMapCase())
    {
    case eWarMap:
        // The buttons need no null check, as UpdateObjectMarkers stores a button here after its
        // clone succeeded.
        for (const auto& [uiID, spButton] : m_kObjectMarkers)
            if (spButton->IsShow())
                DrawButton(spButton);
        DrawAreaLabels();
        DrawTooltipLines(pkRenderer);
        DrawPlayerPoint(pkRenderer);
        break;
    // On the player's own map the player point covers NPCs and quest marks, and party members,
    // labels and tooltips cover the player point.
    case eOwnMap:
        DrawMissions();
        for (const auto& [kKey, kMarker] : m_kNpcMarkers)
            DrawButton(kMarker.m_spButton);
        for (const auto& [kKey, kMark] : m_kQuestMarks)
            if (kMark.m_spImage)
                kMark.m_spImage->Draw(pkRenderer);
        DrawPlayerPoint(pkRenderer);
        DrawParty();
        DrawAreaLabels();
        DrawTooltipLines(pkRenderer);
        break;
    // Another map shows neither the player point nor NPC buttons, since the player does not stand
    // on it.
    case eOtherMap:
        DrawMissions();
        DrawParty();
        DrawAreaLabels();
        DrawTooltipLines(pkRenderer);
        break;
    }
}

// Picks a spot at approach distance around the target and walks there if a path exists, so the
// avatar stops beside the NPC or goal and not on it. Gives up after ten random directions and
// answers false, with no move started.
bool CAppMapViewBase::WalkBeside(float fX, float fY)
{
    CAppWorldMapHooks& kHooks = CAppWorldMapHooks::Get();
    CAppObjectBase* pkAvatar = GetAvatar();
    const NiNode* pkNode = pkAvatar ? pkAvatar->GetNode() : nullptr;
    if (!pkNode)
        return false;
    const NiVector3 kStart = pkNode->GetTranslate();
    const float fReach = float(kHooks.GetApproachDistance());
    for (int iTry = 0; iTry < 10; ++iTry)
    {
        // The angle is the whole number of degrees taken as radians, as the spot has always been chosen.
        const float fAngle = float(std::rand() % 360);
        // Sine and cosine of one angle keep the spot exactly fReach away: angle 0 with a reach of
        // 200 gives (fX, fY + 200).
        const NiVector3 kGoal(fX + std::sin(fAngle) * fReach, fY + std::cos(fAngle) * fReach, 0.0f);
        if (kHooks.HasPath(kStart, kGoal))
        {
            kHooks.MoveAvatar(kGoal);
            return true;
        }
    }
    return false;
}

void CAppMapViewBase::OnClick(std::int32_t iPoint)
{
    if (!GetAvatarActor() && !CAppWorldMapHooks::Get().HasAvatar())
        return;
    CAppWorldMapHooks& kHooks = CAppWorldMapHooks::Get();
    for (const auto& [kKey, kMarker] : m_kNpcMarkers)
    {
        if (!IsInside(iPoint, kMarker.m_fScreenX, kMarker.m_fScreenY))
            continue;
        std::int32_t iType = 0, iJob = -1;
        std::string kName;
        kHooks.GetNpcInfo(kMarker.m_kCode.c_str(), iType, iJob, kName);
        // A marker that cannot be walked to does not use up the click; another marker overlapping
        // it is still tried.
        if (!IsServiceType(iType))
            continue;
        // The flag tells the hook what the walk leads to: true for an NPC, false for a mission
        // goal. It is called after a move has really begun.
        if (WalkBeside(kMarker.m_fWorldX, kMarker.m_fWorldY))
            kHooks.OnClickMoveStarted(true);
        // The first service NPC under the point ends the search, even when no path to it was
        // found.
        break;
    }
    for (const auto& [kKey, kMarker] : m_kMissionMarkers)
    {
        if (!IsInside(iPoint, kMarker.m_fScreenX, kMarker.m_fScreenY))
            continue;
        if (WalkBeside(kMarker.m_kStep.m_fX, kMarker.m_kStep.m_fY))
            kHooks.OnClickMoveStarted(false);
        break;
    }
    // An active area navigation ends with the click whether or not a marker was hit.
    if (CAppAreaNavigator* pkNavigator = CAppAreaNavigator::GetInstancePointer();
        pkNavigator && pkNavigator->IsActive())
        pkNavigator->Reset();
}
