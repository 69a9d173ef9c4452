// CAppMapViewBase: the common base of the world map window's two views. A view draws, over the window's map
// picture, the markers of one map record: NPC markers, party-member markers, side-coloured object markers on the
// war maps, quest marks over NPCs, mission markers of running quests and the local player's point, plus a tooltip
// of one text line per hovered marker. A right click on an NPC or mission marker walks the avatar beside it.
//
// Markers are cloned UI controls in screen pixels, placed by their top-left corner and drawn by the view (they are
// no form's children); hit tests use the 17 x 17 square at that corner. The view owns its markers; the map record,
// the image rectangle and ratios and the player point belong to the window. Main thread only.
#pragma once

#include "CAppObjectRegistry.h"
#include "NiRefPtr.h"
#include "UIRect.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CAppMapInfo;
class CAppObjectBase;
class CAppWorldMapSystem;
class NiRenderer;
class NiScreenElements;
class UIButton;
class UIStaticImage;
class UIStaticText;

// One entry of a map's NPC list: world position, the 4-byte NPC code and two further values.
struct CAppMapNpcEntry
{
    float m_fX = 0.0f;
    float m_fY = 0.0f;
    char m_acCode[4] = {};
    std::int32_t m_iValueA = 0;
    std::int32_t m_iValueB = 0;
    std::string Code() const;
};
// An NPC list as stored: a byte count, then that many 20-byte entries. False (and only the whole entries that are
// there) when the data is shorter than its count says.
bool ParseNpcEntries(const std::uint8_t* pucData, std::size_t stSize, std::vector<CAppMapNpcEntry>& kOut);

// A party member as the views see it.
struct CAppMapPartyMember
{
    std::uint32_t m_uiID = 0;
    std::string m_kName;
    std::string m_kMapCode;
    float m_fX = 0.0f;
    float m_fY = 0.0f;
};

// A step of a running quest: its goal map and name, goal position and whether it is done.
struct CAppMapQuestStep
{
    std::string m_kGoalMap;
    std::string m_kGoalName;
    float m_fX = 0.0f;
    float m_fY = 0.0f;
    bool m_bDone = false;
};
struct CAppMapQuest
{
    std::int32_t m_iID = 0;
    std::string m_kName;
    std::string m_kTitle;
    std::vector<CAppMapQuestStep> m_kSteps;
};

// The window's player point: the turned polygon and the map fields of the record the window shows.
struct CAppMapPlayerPoint
{
    NiRefPtr<NiScreenElements> m_spNode;
    float m_afCorners[4][2] = {};
    std::int32_t m_iMapType = -1;
    std::string m_kResName;
    std::string m_kParentName;
};

class CAppMapViewBase : private CAppObjectRegistryListener
{
public:
    static constexpr float MARKER_SIZE = 17.0f;
    static constexpr std::int32_t JOB_COUNT = 38;

    enum MapCase
    {
        eWarMap,
        eOwnMap,
        eOtherMap
    };

    struct ViewMarker
    {
        bool m_bNpc = false;
        bool m_bOnThisMap = false;
        NiRefPtr<UIButton> m_spButton;
        float m_fWorldX = 0.0f;
        float m_fWorldY = 0.0f;
        std::string m_kCode;
        std::int32_t m_iJob = 0;
        CAppMapPartyMember m_kMember;
        float m_fScreenX = 0.0f;
        float m_fScreenY = 0.0f;
    };
    struct TooltipLine
    {
        std::uint32_t m_uiKind = 0; // 0 player or party member, 1 NPC, 5 mission
        std::string m_kText;
    };
    struct QuestMark
    {
        NiRefPtr<UIStaticImage> m_spImage;
        float m_fX = 0.0f;
        float m_fY = 0.0f;
    };
    struct MissionMarker
    {
        NiRefPtr<UIStaticImage> m_spImage;
        std::string m_kTitle;
        CAppMapQuestStep m_kStep;
        std::int32_t m_iStep = 0;
        float m_fScreenX = 0.0f;
        float m_fScreenY = 0.0f;
    };

    explicit CAppMapViewBase(CAppWorldMapSystem* pkOwner);
    ~CAppMapViewBase() override;

    virtual void Draw(NiRenderer* pkRenderer);
    virtual void Update(float fTime, std::int32_t iPoint) = 0;
    // Direction 0 out, 1 in.
    virtual const CAppMapInfo* FindZoomTarget(std::int32_t iDirection) = 0;
    virtual const CAppMapInfo* GetZoomTarget(std::int32_t iDirection) = 0;
    virtual void PlaceAreaMarker() = 0;
    virtual void PlaceMarker(ViewMarker& kMarker) = 0;
    virtual void UpdateHoveredArea(std::int32_t /*iPoint*/) {}
    // Click-to-move: the avatar walks beside the NPC or mission goal under the point.
    virtual void OnClick(std::int32_t iPoint);
    virtual void SetupScale() = 0;
    virtual void PlaceMissionMarker(MissionMarker& kMarker) = 0;
    virtual void ShowMissionMarkersFor(const char* pcMapCode) = 0;
    // NPC and mission hover; returns 0.
    virtual std::int32_t OnMouseMove(std::int32_t iPoint);
    virtual void PlacePlayerPoint() = 0;

    // Set up by the window for one record.
    void SetScreen(float fWidth, float fHeight);
    void SetGrid(std::int32_t iColumns, std::int32_t iRows);
    void SetImage(const UIRect* pkImageRect, const float* pfRatios);
    void SetMapInfo(const CAppMapInfo* pkRecord);
    const CAppMapInfo* GetMapInfo() const { return m_pkMapInfo; }
    void SetPlayerPoint(CAppMapPlayerPoint* pkPoint) { m_pkPlayerPoint = pkPoint; }
    void SetPartyTemplate(UIButton* pkButton);
    void SetMarkTemplates(UIStaticImage* pkQuest, UIStaticImage* pkClear, UIStaticImage* pkMission);
    void BuildTooltip();

    void AddPartyMember(const CAppMapPartyMember& kMember);
    void RemovePartyMember(std::uint32_t uiID);
    void ClearPartyMarkers();
    void AddNpcMarkers(const std::vector<CAppMapNpcEntry>& kEntries);
    // Keyed by code and position, so that one NPC code can stand at several places.
    void AddNpcMarkersAt(const std::vector<CAppMapNpcEntry>& kEntries);
    void ClearNpcMarkers();
    void AddMissionMarker(const CAppMapQuest& kQuest, std::int32_t iStep);
    void RemoveMissionMarker(const char* pcQuestName, std::int32_t iStep);
    void AddMissionMarkersFromQuests();
    void ClearMissionMarkers();
    void BuildAreaLabels();
    void Reset();

    // The war-map object markers of the registry's players and guild-war objects. The view follows the registry
    // through its add and remove hooks (the first update takes the objects already there), so that a frame walks
    // only those objects; an object leaving the registry takes its marker with it.
    void UpdateObjectMarkers(std::int32_t iPoint);
    void UpdatePartyHover(std::int32_t iPoint);
    void ClearTooltipLines() { m_kTooltipLines.clear(); }
    void BuildTooltipLines();

    MapCase GetMapCase() const;
    // The ordinary-map transform of a world point to a marker corner, with a mini-map rectangle; false when the
    // rectangle or the image has no area.
    bool Transform(float fX, float fY, const float afRect[4], float& fPX, float& fPY) const;

    // Read-back.
    const std::map<std::string, ViewMarker>& GetNpcMarkers() const { return m_kNpcMarkers; }
    const std::map<std::uint32_t, ViewMarker>& GetPartyMarkers() const { return m_kPartyMarkers; }
    const std::map<std::uint32_t, NiRefPtr<UIButton>>& GetObjectMarkers() const { return m_kObjectMarkers; }
    // The side colour (red, green, blue, alpha) an object marker was given.
    const std::map<std::uint32_t, std::array<float, 4>>& GetObjectColors() const { return m_kObjectColors; }
    const std::map<std::string, TooltipLine>& GetTooltipLines() const { return m_kTooltipLines; }
    const std::map<std::string, QuestMark>& GetQuestMarks() const { return m_kQuestMarks; }
    const std::map<std::string, MissionMarker>& GetMissionMarkers() const { return m_kMissionMarkers; }
    const std::vector<NiRefPtr<UIStaticText>>& GetLineControls() const { return m_kLineControls; }
    const std::vector<NiRefPtr<UIStaticText>>& GetAreaLabels() const { return m_kAreaLabels; }
    std::uint32_t GetDrawnLineCount() const { return m_uiDrawnLines; }
    UIStaticImage* GetTooltipBox() const { return m_spTooltipBox; }
    float GetScaleX() const { return m_fScaleX; }
    float GetScaleY() const { return m_fScaleY; }

    // The job key of a job kind (0..37), else null.
    static const char* GetJobKey(std::int32_t iJob);
    // The point (x low 16 bits, y high 16 bits, both signed) inside the 17 x 17 square at the corner.
    static bool IsInside(std::int32_t iPoint, float fX, float fY);
    // A placed coordinate as a control's pixel: truncated, held within the 16-bit range (0 for no number).
    static std::int16_t PixelOf(float f);

protected:
    void OnObjectRegistered(AppObjectID uiObjectID, CAppObjectBase* pkObject) override;
    void OnObjectUnregistered(AppObjectID uiObjectID) override;
    void OnRegistryCleared(bool bDetached) override;
    void FollowRegistry(CAppObjectRegistry* pkRegistry);
    void MoveButton(UIButton* pkButton, float fX, float fY) const;
    void AddQuestMark(const ViewMarker& kMarker, std::int32_t iState);
    void DrawPlayerPoint(NiRenderer* pkRenderer) const;
    void DrawTooltipLines(NiRenderer* pkRenderer) const;
    void AddNpcMarker(const CAppMapNpcEntry& kEntry, const std::string& kKey);
    bool WalkBeside(float fX, float fY);

    CAppWorldMapSystem* m_pkOwner = nullptr;
    const CAppMapInfo* m_pkMapInfo = nullptr;
    float m_fScreenWidth = 0.0f;
    float m_fScreenHeight = 0.0f;
    std::int32_t m_iGridColumns = 0;
    std::int32_t m_iGridRows = 0;
    const UIRect* m_pkImageRect = nullptr;
    const float* m_pfImageRatios = nullptr;
    float m_afWorldRect[4] = {};
    bool m_bWorldRect = false;
    float m_fScaleX = 0.0f;
    float m_fScaleY = 0.0f;
    float m_fImageAspect = 1.0f;
    CAppMapPlayerPoint* m_pkPlayerPoint = nullptr;

    std::map<std::uint32_t, ViewMarker> m_kPartyMarkers;
    std::map<std::uint32_t, NiRefPtr<UIButton>> m_kObjectMarkers;
    std::map<std::uint32_t, std::array<float, 4>> m_kObjectColors;
    // The registry followed (null: none yet) and its players and guild-war objects by id.
    // Each keeps its marker (held by m_kObjectMarkers) and the colour last given, so that a frame looks nothing up.
    struct WarObject
    {
        CAppObjectBase* m_pkObject = nullptr;
        UIButton* m_pkButton = nullptr;
        std::array<float, 4> m_afColor = {};
    };
    CAppObjectRegistry* m_pkRegistry = nullptr;
    std::map<AppObjectID, WarObject> m_kWarObjects;
    NiRefPtr<UIButton> m_spPartyTemplate;
    std::map<std::string, TooltipLine> m_kTooltipLines;
    NiRefPtr<UIStaticImage> m_spTooltipBox;
    // The line controls, reused frame after frame; the first m_uiDrawnLines show this frame's lines.
    std::vector<NiRefPtr<UIStaticText>> m_kLineControls;
    std::uint32_t m_uiDrawnLines = 0;
    std::int16_t m_sLineHeight = 14;
    std::map<std::string, ViewMarker> m_kNpcMarkers;
    std::map<std::string, QuestMark> m_kQuestMarks;
    NiRefPtr<UIStaticImage> m_spQuestImage;
    NiRefPtr<UIStaticImage> m_spClearImage;
    std::map<std::string, MissionMarker> m_kMissionMarkers;
    NiRefPtr<UIStaticImage> m_spMissionImage;
    std::vector<NiRefPtr<UIStaticText>> m_kAreaLabels;
};
