// CAppPickManager: what a ray, a window point or a segment hits in the scene below the picker's root. It wraps one
// engine picker that collects every hit and sorts the hits nearest first; the scenes, the input controller, the
// avatar and the camera obstacle test set the root before they pick.
//
// Created by the client's start-up (or on first use) and destroyed at shut-down; owns its picker. Hits stay in the
// list until the next pick without append or ClearResults. Main thread only; a pick that finds nothing answers
// null.
#pragma once

#include "AppSingletonBase.h"

#include <memory>

class NiAVObject;
class NiCamera;
class NiRayPickHit;
class NiRayPickHitList;
class NiRayPicker;
class NiVector3;

class CAppPickManager : public AppSingletonBase<CAppPickManager>
{
public:
    CAppPickManager();
    ~CAppPickManager() override;

    static CAppPickManager* GetInstance();

    // The subtree the picks test (held by reference; null: none).
    void SetRoot(NiAVObject* pkRoot);
    NiAVObject* GetRoot() const;

    void ClearResults();
    NiRayPickHitList& GetResults();

    // The nearest hit of the ray through the window point of the camera; null for a point outside its view or
    // without a hit.
    NiRayPickHit* PickFromWindow(NiCamera* pkCamera, int iX, int iY, bool bAppend);
    // The nearest hit along origin + t direction (t >= 0); with bAppend the hits join the earlier ones and are
    // sorted with them.
    NiRayPickHit* PickRay(const NiVector3& kOrigin, const NiVector3& kDirection, bool bAppend);
    // The hits between start and end: null when the nearest lies beyond the end (the hits are dropped) and, without
    // bAppend, when nothing is hit; a failed pick with bAppend answers the unchanged list.
    NiRayPickHitList* PickSegment(const NiVector3& kStart, const NiVector3& kEnd, bool bAppend);

    NiRayPicker& GetPicker() { return *m_pkPicker; }

private:
    std::unique_ptr<NiRayPicker> m_pkPicker;
};
