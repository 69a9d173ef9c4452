// CAppItemServiceFrame: the frame the NPC item service windows share, driven by one row of a table per window:
// the form and its OK button, the inventory's service flag, the combat-level gate, how the form and the
// inventory window dock at the bottom of the screen, and the progress frames ("..._%d" from 1). Open checks the
// gate, keeps the inventory window's state, shows both forms, disables OK, sets the service flag, docks them and
// hides the progress frames; Close undoes it all and puts the portrait dialog back at its first stage.
//
// Each window owns one frame; the controls belong to the layouts (held by pointer while the window is open).
// Main thread only.
#pragma once

#include <cstdint>

class CAppItemBase;
class UIAniStateImage;
class UIObjectBase;

// A 16-bit value written little-endian into a request record (the item services' requests carry serials and slots
// this way).
inline void PutRequestU16(std::uint8_t* pucOut, std::uint16_t usValue)
{
    pucOut[0] = static_cast<std::uint8_t>(usValue);
    pucOut[1] = static_cast<std::uint8_t>(usValue >> 8);
}

class CAppItemServiceFrame
{
public:
    enum eWindow : std::int32_t
    {
        eUpgrade,
        eSeal,
        eReseal,
        eChange,
        eFuseOption,
        eFusionExtension,
        ePetCombine,
        eWindowCount
    };
    // Rule A: the form at (W/2, H - h - offset), the inventory left of it at the same height. Rule B: with
    // e = H - h(inventory), the inventory at (W/2 - w(inventory), e - 142) and the form at (W/2, e - 92).
    enum eDock : std::int32_t
    {
        eDockA,
        eDockB
    };
    struct Spec
    {
        const char* m_pcForm;
        const char* m_pcOkButton;
        std::int32_t m_iServiceFlag;
        std::int32_t m_iLevelGate; // 0: none
        eDock m_eDock;
        std::int32_t m_iDockOffset; // rule A only
        const char* m_pcFrames;
        std::int32_t m_iFrameCount;
        bool m_bInventoryFirst; // the inventory is shown before the form (the form lies on top)
    };
    static constexpr const char* INVENTORY_FORM = "UID_CHARINVENVIEW";
    static constexpr std::int32_t MAX_FRAMES = 8;
    static constexpr std::int32_t DOCK_B_INVENTORY_RISE = 142;
    static constexpr std::int32_t DOCK_B_FORM_RISE = 92;
    // The equipment slots an item can be given from.
    static constexpr std::int32_t EQUIP_SLOTS = 18;

    // The row of a window; null outside the table.
    static const Spec* GetSpec(std::int32_t iWindow);
    // The item a service window is given: the bag item at a bag slot, or the worn item at an equipment slot (0-17);
    // null for an empty or unknown slot, or without an inventory.
    static CAppItemBase* FindGivenItem(std::int32_t iIndex, bool bFromBag);

    explicit CAppItemServiceFrame(eWindow eWhich);

    const Spec& GetSpec() const { return *m_pkSpec; }
    // False, nothing shown, below the level gate ("IMPOSSIBLELEVEL_MSG2" with the gate, the portrait dialog back
    // at stage 0) or when the form does not exist.
    bool Open();
    // Nothing unless the form is shown.
    void Close();
    bool IsOpen() const;
    // Docks the form and the inventory window by the window's rule for the current screen.
    void Dock() const;

    UIObjectBase* GetForm() const { return m_pkForm; }
    UIObjectBase* GetInventory() const { return m_pkInventory; }
    UIObjectBase* GetOkButton() const { return m_pkOk; }
    void EnableOk(bool bEnable) const;
    bool IsOkEnabled() const;
    // Frame 1 .. count; null for another number or a frame the layout lacks.
    UIAniStateImage* GetFrame(std::int32_t iNumber) const;
    // Hides every frame; shows and plays one from the start.
    void HideFrames() const;
    void ShowFrame(std::int32_t iNumber, bool bShow) const;

private:
    void FindControls();

    const Spec* m_pkSpec;
    UIObjectBase* m_pkForm = nullptr;
    UIObjectBase* m_pkInventory = nullptr;
    UIObjectBase* m_pkOk = nullptr;
    UIAniStateImage* m_apkFrames[MAX_FRAMES] = {};
};
