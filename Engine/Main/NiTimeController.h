// NiTimeController: the base of every animation controller.
//
// This is the part of the base that named objects (NiObjectNET) rely on: a controller is reference counted, a
// target keeps the first controller of its chain and every controller keeps the next one (NiRefPtr), a
// controller may refuse to be saved (IsSaved), and Update animates the target at a time. The timing members,
// the target, streaming, cloning and the tree-wide start/stop walks are completed with the scene graph.
// Main thread (the thread that updates the scene).
#pragma once

#include "NiObject.h"
#include "NiRefPtr.h"

class NiTimeController : public NiObject
{
    NiDeclareTypeRecord(NiTimeController, NiObject)

        public : NiTimeController();
    ~NiTimeController() override;

    // The following controller of the same target, or null at the end of the chain.
    NiTimeController* GetNext() const { return m_spNext; }
    void SetNext(NiTimeController* pkNext);

    // Animates the target at the given application time.
    virtual void Update(float fTime) = 0;
    // A controller answering false is skipped when links to controllers are written.
    virtual bool IsSaved() const;

    // The number of controllers from pkFirst through the next references (0 for null).
    static unsigned int CountChain(const NiTimeController* pkFirst);

private:
    NiRefPtr<NiTimeController> m_spNext;
};
