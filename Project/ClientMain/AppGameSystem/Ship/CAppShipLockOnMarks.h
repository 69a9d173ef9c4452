// CAppShipLockOnMarks: the lock-on marks a battle mode draws over its targeted actors. The mark is the picture of
// one control of a layout in the language's UI folder ("%sLockon2.xml" with "UID_LOCKON_02_ANIM" for the general
// mode, "%sLockon1.xml" with "UID_LOCKON_01_ANIM" for the barrage); a private clone of its screen image takes
// one rectangle per mark for each draw. A missing layout or control leaves the marks out. The owning battle mode
// keeps it; main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "NiRefPtr.h"

class NiCamera;
class NiRenderer;
class NiScreenTexture;
class UIObjectBase;

class CAppShipLockOnMarks
{
public:
    static constexpr float PROJECT_TOLERANCE = 1e-5f;

    CAppShipLockOnMarks();
    ~CAppShipLockOnMarks();
    CAppShipLockOnMarks(const CAppShipLockOnMarks&) = delete;
    CAppShipLockOnMarks& operator=(const CAppShipLockOnMarks&) = delete;

    // Loads the layout pcFormat (with the UI layout folder in place of %s) and keeps the control named pcUID of
    // its first top-level object with its screen image; false when either is missing.
    bool Load(const char* pcFormat, const char* pcUID);
    // The same from a layout file path.
    bool LoadFile(const char* pcPath, const char* pcUID);
    // The control's own animation.
    void Update(float fTime, float fDeltaTime);
    // One mark, centred, over the damage node (attach node 2, else the scene node) of each actor of the ids that
    // lies on the screen; ids of missing objects and of objects that are not actors leave the list. Answers the
    // number of marks drawn (0 without a picture, a renderer or a camera).
    uint32_t Draw(NiRenderer* pkRenderer, const NiCamera* pkCamera, std::vector<int32_t>& kIDs);

    bool IsLoaded() const { return m_spClone != nullptr; }
    UIObjectBase* GetControl() const { return m_spControl; }
    NiScreenTexture* GetImage() const { return m_spImage; }

private:
    NiRefPtr<UIObjectBase> m_spControl;
    NiRefPtr<NiScreenTexture> m_spImage;
    NiRefPtr<NiScreenTexture> m_spClone;
};
