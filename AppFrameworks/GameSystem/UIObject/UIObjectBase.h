// UIObjectBase: the root of every UI control: its UID name and whether it is shown.
//
// Controls are owned by their parent node (forms by the UI manager) and deleted with it. Main thread only.
// Kind tests go through the engine's type records (NiIsKindOf, NiCastTo).
#pragma once

#include <string>

#include "NiTypeRecord.h"

class UIObjectBase
{
    NiDeclareRootTypeRecord(UIObjectBase)

public:
    explicit UIObjectBase(const char* pcUID);
    virtual ~UIObjectBase();

    UIObjectBase(const UIObjectBase&) = delete;
    UIObjectBase& operator=(const UIObjectBase&) = delete;

    const std::string& GetUID() const { return m_kUID; }
    virtual void SetShow(bool bShow) { m_bShow = bShow; }
    bool IsShow() const { return m_bShow; }

private:
    std::string m_kUID;
    bool m_bShow = true;
};
