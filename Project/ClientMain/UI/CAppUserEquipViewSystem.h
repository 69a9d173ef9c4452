// CAppUserEquipViewSystem: the small window that shows what another player character wears. The request asks the
// server for the player's equipment; its answer fills the window's 18-slot icon set, titles the window with the
// player's name and opens it beside the mouse pointer.
//
// Singleton created on first use. It keeps weak handles to its four controls (the UI tree owns them), looked up
// by UI id when the game's layouts are bound and again when they are rebuilt. Answers are read by a bounded
// reader: the entry count is capped by the bytes received and slots outside 0-17 are skipped. Every failure is
// silent and leaves the window as it was. Main thread only.
#pragma once

#include <cstdint>

#include "AppSingletonBase.h"
#include "UIObjectHandle.h"

struct CAppIconItemInfo;
class UIIconSet;
class UIObjectBase;
class UIStaticText;

class CAppUserEquipViewSystem : public AppSingletonBase<CAppUserEquipViewSystem>
{
public:
    static constexpr std::uint32_t SLOT_COUNT = 18;
    static constexpr std::uint32_t ENTRY_SIZE = 390;
    static constexpr std::uint32_t HEADER_SIZE = 12;
    static constexpr std::int16_t POINTER_GAP = 4;
    static constexpr std::int16_t FLIP_GAP = 8;

    static CAppUserEquipViewSystem* GetInstance();
    ~CAppUserEquipViewSystem() override;

    // Finds "UID_USER_EQUIP_VIEW", its title, icon set and exit button, and hides the window.
    void Bind();
    // Asks the server for the equipment of the registered object (second id, object id); an unknown id sends
    // nothing.
    void RequestEquipInfo(std::int32_t iObjectID);
    // The answer: i32 result, i32 object id, u32 count, then count entries of ENTRY_SIZE bytes.
    void Show(const char* pcAnswer, std::uint32_t uiLength);

    // The icon record of one answer entry laid over the record its item code gave (kInfo in, kInfo out).
    static void ApplyEntry(const unsigned char* pucEntry, CAppIconItemInfo& kInfo);

    UIObjectBase* GetWindow() const { return m_kWindow.Get(); }
    UIStaticText* GetTitle() const;
    UIIconSet* GetIconSet() const;
    UIObjectBase* GetExitButton() const { return m_kExitButton.Get(); }

private:
    CAppUserEquipViewSystem() = default;

    // Beside the last pointer position, flipped to its other side where the window would leave the screen.
    void PlaceAtPointer(UIObjectBase* pkWindow) const;

    UIObjectHandle m_kWindow;
    UIObjectHandle m_kTitle;
    UIObjectHandle m_kIconSet;
    UIObjectHandle m_kExitButton;
};
