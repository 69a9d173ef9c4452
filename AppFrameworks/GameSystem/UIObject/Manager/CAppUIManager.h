// CAppUIManager: the one object through which the client reaches the UI. It owns the five layers of top-level
// forms (layer 0 on top and asked first), routes the window messages to the modal form, the popup, the captured
// object and the form under the mouse, updates and draws the layers every frame, loads layouts into layers and
// finds forms and controls by "UID_" name.
//
// Ownership: layers hold their forms; the manager holds the modal form, the popup, the last clicked form and the
// tracked stage forms by reference. It creates the focus and mouse-over managers and deletes them. Lookups of
// unknown names give null ("%s Not Exist!!" in Logs\UIError.txt, once per name). A fault or C++ exception while
// routing a message is logged to the exception log and the message reported as not handled.
// Main thread only (under the global lock of the window procedure and the main loop); no locks of its own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "AppSingletonBase.h"
#include "CAppLogFile.h"
#include "NiRefPtr.h"
#include "UIObjectBase.h"
#include "windef.h"

class NiRenderer;
class UIForm;
class UILayer;

class CAppUIManager : public AppSingletonBase<CAppUIManager>
{
public:
    static constexpr std::int32_t LAYER_COUNT = 5;
    // The layer of the stage's own screen.
    static constexpr std::int32_t STAGE_LAYER = 1;

    // Reads a layout file's top-level objects in file order; false when the file cannot be read or parsed.
    using LayoutReader = bool (*)(const char* pcFile, std::vector<NiRefPtr<UIObjectBase>>& kObjects);

    // The manager, created on first use.
    static CAppUIManager* GetInstance();

    CAppUIManager();
    ~CAppUIManager() override;

    // Routes one window message; true when the UI handled it.
    bool WndProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam);
    // Per frame: the layers 0 to 4, then the UI's per-frame managers.
    void Update(float fTime, float fDelta);
    // Draws the layers 4 to 0, the tooltip and the dragged picture, when drawing is enabled.
    void Render(NiRenderer* pkRenderer);
    // Sets the UI screen size and moves the forms of layers 0, 2, 3 and 4 back inside it.
    void OnResize(std::int32_t iWidth, std::int32_t iHeight);

    // The layer 0 to 4; null for another index.
    UILayer* GetLayer(std::int32_t iLayer) const;
    void GetLayer(NiRefPtr<UILayer>& spOut, std::int32_t iLayer) const;
    bool AddForm(std::int32_t iLayer, UIForm* pkForm);
    bool RemoveForm(std::int32_t iLayer, UIForm* pkForm);
    bool HideLayer(std::int32_t iLayer);
    void ClearLayer(std::int32_t iLayer);

    // Adds every top-level object of the file, which must all be forms, to the layer; false when the file
    // cannot be read or an object is not a form (the forms before it stay). The reading runs within one load
    // budget (UILoadBudget); past it nothing is added and "UIError.txt" says which limit was passed.
    bool LoadLayout(const char* pcFile, std::int32_t iLayer);
    // The same, and the forms are remembered as stage forms for UnloadStageForms.
    bool LoadLayoutTracked(const char* pcFile, std::int32_t iLayer);
    bool UnloadStageForms(std::int32_t iLayer);
    // ResetStage, then the file into layer 1.
    bool LoadStageLayout(const char* pcFile);
    // Clears focus, mouse-over, input method, modal form, popup, layer 1, stage forms and last clicked form.
    void ResetStage();
    // The same for all five layers.
    void ClearAll();
    // Replaces the layout reader (UIStream by default); null restores UIStream.
    static void SetLayoutReader(LayoutReader pfnReader);
    void SetGameLayoutsLoaded(bool bLoaded) { m_bGameLayoutsLoaded = bLoaded; }
    bool AreGameLayoutsLoaded() const { return m_bGameLayoutsLoaded; }

    // While set, the mouse buttons and the wheel go to the modal form alone.
    void SetModalForm(UIObjectBase* pkForm);
    UIObjectBase* GetModalForm() const { return m_spModalForm; }
    // The old popup is closed and dropped, the new one held and opened.
    void SetPopup(UIObjectBase* pkPopup);
    UIObjectBase* GetPopup() const { return m_spPopup; }
    void SetLastClicked(UIObjectBase* pkForm) { m_spLastClicked = pkForm; }
    UIObjectBase* GetLastClicked() const { return m_spLastClicked; }

    // The top-most form of the top-most layer under the point and its layer; null and layer 2 when none.
    UIObjectBase* FindFormAt(std::int16_t sX, std::int16_t sY, std::int32_t& iLayer) const;
    // Layers 0 to 4, forms bottom to top, depth first; -1 finds nothing.
    UIObjectBase* FindObjectByID(std::int32_t iID);
    UIObjectBase* FindObjectByIDInLayer(std::int32_t iID, std::int32_t& iLayer);
    UIForm* FindFormByID(std::int32_t iID) const;
    // By "UID_" name; a miss is logged once per name.
    UIObjectBase* FindObject(const char* pcName);
    UIForm* FindForm(const char* pcName) const;
    // The same walk as FindObjectByIDInLayer without the id cache.
    UIObjectBase* WalkForObjectByID(std::int32_t iID, std::int32_t& iLayer) const;

    void SetShowHighlightAll(bool bShow);
    // Posts "CID_UITOGGLEVISIBLE" with the name to lane 0 of the command queue.
    void ToggleVisible(const char* pcName);
    void SetDrawEnabled(bool bEnabled) { m_bDrawEnabled = bEnabled; }
    bool IsDrawEnabled() const { return m_bDrawEnabled; }
    const CAppLogFile& GetErrorLog() const { return m_kErrorLog; }
    // One line of "UIError.txt".
    void WriteErrorLog(const char* pcText) { m_kErrorLog.Write("%s", pcText); }

private:
    bool Route(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam);
    // TAB: false when the routing must end (handled, nothing changed).
    bool MoveFocusToNextEditBox();
    bool OnKeyDown(WPARAM wParam);
    bool OnMouseMove(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam);
    bool OnLButtonDown(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam);
    bool OnLButtonUp(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam);
    bool OnLButtonDblClk(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam);
    bool OnRButtonDownOrDblClk(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam);
    bool OnRButtonUp(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam);
    bool OnMouseWheel(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam);
    // Raises the form in its layer, gives it the focus (when its flag allows) and clears the mouse-over object.
    void RaiseAndFocus(UIObjectBase* pkForm, std::int32_t iLayer, bool bClearMouseOver);
    // Drops the input method's edit box, gives focus back and releases the mouse capture.
    void ReleaseInput();
    // The popup, input method, focus and capture go back to rest after a click on no form.
    void ResetInput();
    void ClosePopupUnless(UIObjectBase* pkForm, bool bMenuBarKeeps);
    bool AddLayoutForms(const char* pcFile, std::int32_t iLayer, bool bTracked);
    void ClearLayers(const std::int32_t* piLayers, std::int32_t iCount);
    void RebuildIDCache();

    NiRefPtr<UILayer> m_aspLayers[LAYER_COUNT];
    bool m_bDrawEnabled = true;
    NiRefPtr<UIObjectBase> m_spModalForm;
    NiRefPtr<UIObjectBase> m_spPopup;
    std::vector<NiRefPtr<UIObjectBase>> m_kStageForms;
    CAppLogFile m_kErrorLog;
    NiRefPtr<UIObjectBase> m_spLastClicked;
    bool m_bGameLayoutsLoaded = false;

    // First match of every id in the lookup order, valid while the tree generation is unchanged.
    struct CachedObject
    {
        UIObjectBase* m_pkObject;
        std::int32_t m_iLayer;
    };
    std::unordered_map<std::int32_t, CachedObject> m_kIDCache;
    std::uint32_t m_uiIDCacheGeneration = 0;
    bool m_bIDCacheValid = false;
    std::unordered_set<std::string> m_kLoggedMisses;

    static LayoutReader ms_pfnLayoutReader;
};

// Shows or hides the object of that "UID_" name; nothing when there is none.
void ShowUIByName(const char* pcUID, bool bShow);
