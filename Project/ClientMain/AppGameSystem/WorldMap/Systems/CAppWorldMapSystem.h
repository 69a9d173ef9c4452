// CAppWorldMapSystem: the large map window of play ("UID_WORLDMAP_FORM"). It shows the mini-map picture of the
// current map or of the world chart "map_as1", lets the player browse islands and areas through two combo lists,
// turns the picture half transparent on request, shows which guild holds each of the chart's four towns, and
// hosts the two map views that draw the markers over the picture (the area view for sea charts, map type 3, the
// world view otherwise). Zooming between a map and its chart runs a 0.5 s transition.
//
// The stage states call Create/Release, Update, Draw and OnWindowMessage; commands and the party and quest
// systems call the rest. A window whose Create stopped early (a missing control) stays closed. An AppSingletonBase
// singleton created on first use; it owns both views, the NPC pictures and the player point. Main thread only.
#pragma once

#include "AppSingletonBase.h"
#include "CAppMapViewBase.h"
#include "NiRefPtr.h"
#include "UIRect.h"
#include "windef.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CAppDataItem;
class CAppMapInfo;
class CAppStructListData;
class CAppAreaMapView;
class CAppWorldMapView;
class NiRenderer;
class UIButton;
class UIComboBox;
class UIForm;
class UIIcon;
class UIStaticImage;

class CAppWorldMapSystem : public AppSingletonBase<CAppWorldMapSystem>
{
public:
    static constexpr float ZOOM_DELAY = 0.5f;
    static constexpr float HALF_ALPHA = 0.6f;
    // The icon kind of a conquest mark's guild icon.
    static constexpr std::int32_t GUILD_ICON_KIND = 7;

    CAppWorldMapSystem();
    ~CAppWorldMapSystem() override;
    static CAppWorldMapSystem* GetInstance();

    void Create();
    void Release();
    void Resize(std::int32_t iWidth, std::int32_t iHeight);
    // Mode 1 opens on the current map, 0 on the world chart.
    void Toggle(std::uint8_t ucMode);
    void Open();
    void Close();
    void Update(float fTime);
    void Draw(NiRenderer* pkRenderer);
    // Left button: the view's hovered area; right button: the view's click-to-move. Always false.
    bool OnWindowMessage(HWND hWnd, UINT uiMessage, WPARAM wParam, LPARAM lParam);
    void OnZoomCommand(std::int32_t iDirection);
    void ToggleAlpha();
    void ToggleWorldView();
    void SelectIsland(std::int32_t iIndex);
    void SelectAreaCombo(std::int32_t iIndex);
    void AddPartyMember(const CAppMapPartyMember& kMember);
    void RemovePartyMember(std::uint32_t uiID, bool bRemove);
    void UpdateQuestMissions(std::int32_t iQuestID, bool bAdd);
    void RemoveMission(const char* pcQuestName, std::int32_t iStep);
    void ReleaseControls();

    // A copy with A-Z turned into a-z, of at most 15 characters.
    static std::string LowercaseName(const char* pcText);

    // The NPC picture of a job kind (0..37), null outside.
    UIButton* GetNpcImage(std::int32_t iJob) const;
    const char* GetShownMapName() const { return m_kShownMapName.c_str(); }

    // Read-back.
    bool IsShown() const { return m_bShown; }
    bool IsAlphaMode() const { return m_bAlphaMode; }
    bool IsWorldView() const { return m_bWorldView; }
    bool IsZoomPending() const { return m_bZoomPending; }
    std::int32_t GetZoomDirection() const { return m_iZoomDirection; }
    std::int32_t GetRequestedCursor() const { return m_iCursor; }
    std::int32_t GetIsland() const { return m_iIsland; }
    std::int32_t GetArea() const { return m_iArea; }
    const CAppMapInfo* GetShownMap() const { return m_pkShownMap; }
    CAppMapViewBase* GetCurrentView() const { return m_pkCurrentView; }
    CAppWorldMapView* GetWorldView() const { return m_pkWorldView.get(); }
    CAppAreaMapView* GetAreaView() const { return m_pkAreaView.get(); }
    const CAppMapPlayerPoint& GetPlayerPoint() const { return m_kPlayerPoint; }
    const UIRect& GetImageRect() const { return m_kImageRect; }
    const float* GetImageRatios() const { return m_afImageRatios; }
    UIStaticImage* GetImage() const { return m_spImage; }
    const std::string& GetMapImagePath() const { return m_kMapImagePath; }
    std::uint32_t GetNpcImageCount() const { return static_cast<std::uint32_t>(m_kNpcImages.size()); }
    const std::string& GetNpcImageFile(std::int32_t iJob) const { return m_kNpcImageFiles[iJob]; }

private:
    void SetMapImage(const std::string& kFile);
    void SetPlayerPointInfo();
    void SetupView(const CAppMapInfo* pkRecord);
    void UpdateConquestMarks(const CAppMapInfo* pkRecord);
    // A guild icon: kind 7 with the owner's name, the guild's mark picture when there is one.
    static NiRefPtr<UIIcon> MakeGuildIcon(const std::string& kOwner, std::uint32_t uiMark);
    void FillIslandList();
    void FillAreaList(std::int32_t iIsland);
    void SelectArea(std::int32_t iIndex);
    void SelectCurrentIsland();
    void SelectCurrentArea();
    bool IsComboOpen() const;
    void SetCursor(std::int32_t iCursor);
    NiRefPtr<UIButton> MakeStripButton(const std::string& kFile) const;
    NiRefPtr<UIStaticImage> MakeMark(const char* pcFile) const;
    void BuildPlayerPoint();
    std::string MiniMapFile(const CAppMapInfo* pkRecord) const;

    bool m_bShown = false;
    std::uint8_t m_ucOpenMode = 1;
    bool m_bCreated = false;
    std::vector<NiRefPtr<UIButton>> m_kNpcImages;
    std::vector<std::string> m_kNpcImageFiles;
    NiRefPtr<UIButton> m_spPartyTemplate;
    NiRefPtr<UIStaticImage> m_spQuestImage;
    NiRefPtr<UIStaticImage> m_spClearImage;
    NiRefPtr<UIStaticImage> m_spMissionImage;
    CAppMapViewBase* m_pkCurrentView = nullptr;
    std::unique_ptr<CAppWorldMapView> m_pkWorldView;
    std::unique_ptr<CAppAreaMapView> m_pkAreaView;
    float m_fScreenWidth = 1024.0f;
    float m_fScreenHeight = 768.0f;
    CAppMapPlayerPoint m_kPlayerPoint;
    float m_afImageRatios[4] = {};
    UIRect m_kImageRect;
    bool m_bZoomPending = false;
    float m_fZoomStartTime = 0.0f;
    std::int32_t m_iZoomDirection = -1;
    float m_fNow = 0.0f;
    std::int32_t m_iCursor = 0;
    const CAppMapInfo* m_pkShownMap = nullptr;
    std::string m_kShownMapName;
    std::string m_kMapImagePath;
    std::string m_kIniPath;
    bool m_bAlphaMode = false;
    std::int32_t m_iIsland = -1;
    std::int32_t m_iArea = -1;
    std::int32_t m_iFirstArea = 0;
    std::int32_t m_iAreaCount = 0;
    bool m_bWorldView = false;

    NiRefPtr<UIForm> m_spForm;
    NiRefPtr<UIComboBox> m_spIslandCombo;
    NiRefPtr<UIComboBox> m_spAreaCombo;
    NiRefPtr<UIStaticImage> m_spImage;
    CAppStructListData* m_pkAreaList = nullptr;
    CAppStructListData* m_pkIslandList = nullptr;
    CAppDataItem* m_pkAlphaItem = nullptr;
};
