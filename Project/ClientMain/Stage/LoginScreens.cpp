/*
 * Gives the login stage's screens free functions over the UI, scene, map, camera and stage
 * managers, which are reached by pointer and checked for null. A screen change goes through
 * LoadScreenLayout, which drops the interaction state, empties the screen layer and fills it from
 * a layout file; ClearScreenLayout does only the first two steps. For each frame or message, a
 * screen calls the scene and UI wrappers, which pass the work to whatever scene and UI manager
 * exist at that moment.
 */
#include "LoginScreens.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "CAppCameraManager.h"
#include "CAppLoginStage.h"
#include "CAppMapInfo.h"
#include "CAppMapLoader.h"
#include "CAppPathManager.h"
#include "CAppSceneBase.h"
#include "CAppSceneManager.h"
#include "CAppStageManager.h"
#include "CAppWaterManager.h"
#include "NiNode.h"
#include "UIFocusManager.h"
#include "UIImeManager.h"
#include "UILayer.h"
#include "winbase.h"

namespace LoginScreens
{
namespace
{
constexpr const char* LOGIN_MAP = "map_login";
} // namespace

void ResetInteraction()
{
    // Each manager is checked on its own, so a missing one does not keep the others from being
    // reset.
    if (UIImeManager* pkIme = UIImeManager::GetInstancePointer())
        pkIme->SetEditBox(nullptr);
    if (UIFocusManager* pkFocus = UIFocusManager::GetInstancePointer())
    {
        pkFocus->SetFocus(nullptr);
        pkFocus->ReleaseCapture();
    }
    if (CAppUIManager* pkUI = CAppUIManager::GetInstancePointer())
    {
        pkUI->SetPopup(nullptr);
        pkUI->SetModalForm(nullptr);
    }
}

bool LoadScreenLayout(const char* pcFormat)
{
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    if (!pkUI)
        return false;
    char acPath[CAppPathManager::PATH_SIZE];
    // With the folder "UI/", the format "%sLogin.xml" becomes "UI/Login.xml"; a path longer than
    // the buffer is cut.
    std::snprintf(acPath, sizeof acPath, pcFormat, g_pkAppPathManager ? g_pkAppPathManager->m_szUIXmlPath : "");
    ResetInteraction();
    // The old forms go before the load, so a layout that fails to load does not bring the previous
    // screen back.
    if (UILayer* pkLayer = pkUI->GetLayer(SCREEN_LAYER))
        pkLayer->RemoveAll();
    return pkUI->LoadLayout(acPath, SCREEN_LAYER);
}

void ClearScreenLayout()
{
    // Comes before the removal so that focus, capture, popup and modal form no longer refer to
    // forms being taken out.
    ResetInteraction();
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    if (UILayer* pkLayer = pkUI ? pkUI->GetLayer(SCREEN_LAYER) : nullptr)
        pkLayer->RemoveAll();
}

namespace
{
NiAVObject* FindNamed(NiAVObject* pkObject, const char* pcName, std::uint32_t uiDepth)
{
    // Ends the walk at empty child slots as well as at the depth limit; the starting object is
    // depth 0.
    if (!pkObject || uiDepth > 64)
        return nullptr;
    const char* pcObjectName = pkObject->GetName().GetString();
    if (pcObjectName && std::strcmp(pcObjectName, pcName) == 0)
        return pkObject;
    if (const NiNode* pkNode = NiCastTo<NiNode>(pkObject))
        for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i)
            if (NiAVObject* pkFound = FindNamed(pkNode->GetAt(i), pcName, uiDepth + 1))
                return pkFound;
    return nullptr;
}
} // namespace

CAppSceneBase* CurrentScene()
{
    CAppSceneManager* pkScenes = CAppSceneManager::GetInstancePointer();
    return pkScenes ? pkScenes->GetCurrentScene() : nullptr;
}

void UpdateScene(float fAccumulateTime, float fDeltaTime, bool bCameras)
{
    if (bCameras)
        if (CAppCameraManager* pkCameras = CAppCameraManager::GetInstancePointer())
            pkCameras->Update(fAccumulateTime, fDeltaTime);
    if (CAppSceneBase* pkScene = CurrentScene())
    {
        pkScene->Update(fAccumulateTime, fDeltaTime);
        pkScene->UpdateSceneGraph(fAccumulateTime);
    }
}

void RenderScene()
{
    if (CAppSceneBase* pkScene = CurrentScene())
        pkScene->Render();
}

void EnsureLoginMap()
{
    CAppMapLoader* pkLoader = CAppMapLoader::GetInstancePointer();
    const CAppMapInfo* pkCurrent = pkLoader ? pkLoader->GetCurrentRecord() : nullptr;
    // With no map loaded the record is null and the load goes ahead.
    if (!pkLoader || (pkCurrent && std::strcmp(pkCurrent->GetResName(), LOGIN_MAP) == 0))
        return;
    if (CAppWaterManager* pkWater = CAppWaterManager::GetInstancePointer())
        pkWater->ReleaseWater();
    pkLoader->LoadMap(LOGIN_MAP, false);
    CAppMapLoader::SelectSceneCamera("main Camera");
}

NiAVObject* FindSceneObject(const char* pcName)
{
    CAppSceneBase* pkScene = CurrentScene();
    return pkScene && pcName ? FindNamed(pkScene->GetWorldRoot(), pcName, 0) : nullptr;
}

void StretchBottomBar(const char* pcBar, const char* pcFrame)
{
    UIObjectBase* pkBar = Find(pcBar);
    if (!pkBar)
        return;
    // Tied before the bar is resized below; without the frame the bar is still stretched, keeping
    // its height.
    if (UIObjectBase* pkFrame = Find(pcFrame))
        pkBar->AddResizeAnchor(pkFrame, 0.0f, 0.0f, 1.0f, 0.0f);
    pkBar->SetSize(UIObjectBase::GetScreenWidth(), pkBar->GetSize().y);
}

UIObjectBase* Find(const char* pcName)
{
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    return pkUI ? pkUI->FindObject(pcName) : nullptr;
}

void SetEnabled(const char* pcName, bool bEnabled)
{
    if (UIObjectBase* pkObject = Find(pcName))
        pkObject->SetDisable(!bEnabled);
}

void UpdateUI(float fAccumulateTime, float fDeltaTime)
{
    if (CAppUIManager* pkUI = CAppUIManager::GetInstancePointer())
        pkUI->Update(fAccumulateTime, fDeltaTime);
}

bool UIWndProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    return pkUI && pkUI->WndProc(hWnd, uiMsg, wParam, lParam);
}

void RenderUI(NiRenderer* pkRenderer)
{
    if (CAppUIManager* pkUI = CAppUIManager::GetInstancePointer())
        pkUI->Render(pkRenderer);
}

const char* CurrentStageArgument()
{
    const CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
    const CAppLoginStage* pkStage = pkStages ? NiCastTo<CAppLoginStage>(pkStages->GetCurrentStage()) : nullptr;
    // A null stage, one of another class or a null argument all end in "", so callers can use the
    // result as text without a null check.
    return pkStage && pkStage->GetArgument() ? pkStage->GetArgument() : "";
}

const char* DefaultOptionFile()
{
    // A returned pointer holds only until the next call, which rebuilds this shared string.
    static std::string s_kPath;
    s_kPath = std::string(g_pkAppPathManager ? g_pkAppPathManager->m_szSettingPath : "") + "DefualtOption.ini";
    return s_kPath.c_str();
}

void WriteDefaultOption(const char* pcSection, const char* pcKey, std::int32_t iValue)
{
    // Room for the longest value, -2147483648, which takes 11 characters and the terminator.
    char acValue[16];
    std::snprintf(acValue, sizeof acValue, "%d", iValue);
    WritePrivateProfileStringA(pcSection, pcKey, acValue, DefaultOptionFile());
}
} // namespace LoginScreens
