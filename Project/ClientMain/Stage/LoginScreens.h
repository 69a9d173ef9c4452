// Helpers the login stage's screens share: their layout loading into UI layer 1, the stretched bottom bar, the
// lookup of UI objects by name and class, and the settings file the group and server lists write.
// Main thread.
#pragma once

#include <cstdint>

#include "CAppUIManager.h"
#include "NiTypeRecord.h"
#include "UIObjectBase.h"
#include "windef.h"

class NiRenderer;

class CAppSceneBase;
class NiAVObject;

namespace LoginScreens
{
constexpr std::int32_t SCREEN_LAYER = 1;

// The UI drops its interaction state: no focus, no input-method edit box, no capture, no popup, no modal form.
void ResetInteraction();
// Formats the layout path from the language's UI layout folder ("%sLogin.xml"), resets the interaction and loads
// the file's forms into layer 1 in place of the previous screen's forms (left there, the login window would stay
// up over the barracks). False without a UI manager or when the file does not load.
bool LoadScreenLayout(const char* pcFormat);
// Removes the screen layer's forms (the login stage leaves them behind when it ends).
void ClearScreenLayout();
// The scene manager's current scene, or null.
CAppSceneBase* CurrentScene();
// The login screens' scene (the login map, or the barracks when the player came back from the selection): the
// camera manager's update when asked, then the current scene's update and its scene graph's; nothing without one.
void UpdateScene(float fAccumulateTime, float fDeltaTime, bool bCameras);
// The current scene's render operation, when a scene exists.
void RenderScene();
// The login map ("map_login") becomes the current map unless it is already: the water is reset, the map loaded
// and its "main Camera" made current. Nothing without a map loader.
void EnsureLoginMap();
// The object of the name in the current scene (depth first from its world root, at most 64 levels), or null.
NiAVObject* FindSceneObject(const char* pcName);
// The bar's frame child follows the bar's width (anchors 0, 0, 1, 0) and the bar becomes as wide as the screen.
void StretchBottomBar(const char* pcBar, const char* pcFrame);
// The UI object of the name, or null.
UIObjectBase* Find(const char* pcName);
// The object of the name when it is of the class (or derived from it), else null.
template <class T> T* FindAs(const char* pcName)
{
    UIObjectBase* pkObject = Find(pcName);
    return pkObject && NiIsKindOf(T::ms_kTypeRecord, pkObject) ? static_cast<T*>(pkObject) : nullptr;
}
void SetEnabled(const char* pcName, bool bEnabled);
// The screens' share of the UI manager, each doing nothing without one: its update, its message handling (true
// when it took the message) and its layers with the tooltips and the dragged icon.
void UpdateUI(float fAccumulateTime, float fDeltaTime);
bool UIWndProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam);
void RenderUI(NiRenderer* pkRenderer);
// The argument text of the current stage when it is the login stage (the map the return from the world names),
// else "".
const char* CurrentStageArgument();
// "DefualtOption.ini" of the settings folder: writes the integer under the section and key.
void WriteDefaultOption(const char* pcSection, const char* pcKey, std::int32_t iValue);
// The path of "DefualtOption.ini" in the settings folder.
const char* DefaultOptionFile();
} // namespace LoginScreens
