// UIDragIconInfo: the record of one icon drag: a clone of the dragged picture (drawn at the mouse, offset by the
// hot spot), the control the drag started from, the dragged slot or data index and the source's set type. Icon
// sets and icon arrays make it; the drag-and-drop manager owns it while the drag runs. Main thread only.
#pragma once

#include <cstdint>

#include "NiRefPtr.h"
#include "UIPoint.h"
#include "windef.h"

class UIObjectBase;

class UIDragIconInfo
{
public:
    UIDragIconInfo();
    ~UIDragIconInfo();
    UIDragIconInfo(const UIDragIconInfo&) = delete;
    UIDragIconInfo& operator=(const UIDragIconInfo&) = delete;

    // The dragged picture becomes a clone of pkImage without parent, offset by kOffset; false for null.
    bool SetImage(UIObjectBase* pkImage, const UIPoint& kOffset);
    // Stores the source, moves the picture to the point (x low, y high 16 bits) and hands the record to the
    // drag-and-drop manager, which owns it from then on; 2 (the drag state). Without a picture 0 and nothing
    // happens (the caller keeps the record).
    std::int32_t BeginDrag(UIObjectBase* pkSource, LPARAM lParam);
    void MoveImage(LPARAM lParam);
    // Releases the picture and forgets the source.
    void ClearImage();

    UIObjectBase* GetImage() const;
    UIObjectBase* GetSource() const { return m_pkSource; }
    void SetValue(double dValue) { m_dValue = dValue; }
    double GetValue() const { return m_dValue; }
    void SetSetType(std::int32_t iType) { m_iSetType = iType; }
    std::int32_t GetSetType() const { return m_iSetType; }

private:
    NiRefPtr<UIObjectBase> m_spImage;
    UIObjectBase* m_pkSource = nullptr;
    UIPoint m_kOffset;
    double m_dValue = 0.0;
    std::int32_t m_iSetType = 0;
};
