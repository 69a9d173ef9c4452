// A concrete, streamable time controller for the controller tests:
//   TimeTestController  Update records the scaled time; remembers the stream's controller legacy-flags word seen
//                       while it was read; may refuse to be saved; clones through the base's member copy.
#pragma once

#include "NiCloningProcess.h"
#include "NiObjectStream.h"
#include "NiTimeController.h"

#include <cfloat>
#include <cstdint>

class TimeTestController : public NiTimeController
{
    NiDeclareTypeRecord(TimeTestController, NiTimeController)

public:
    static NiObject* Create() { return new TimeTestController; }

    void Update(float fTime) override
    {
        m_iUpdates++;
        m_fLastScaled = ComputeScaledTime(fTime);
    }
    bool IsSaved() const override { return m_bSaved; }

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override
    {
        auto* pkClone = new TimeTestController;
        CopyMembers(pkClone, kCloning);
        return pkClone;
    }

    void ReadFromStream(NiObjectStream& kStream) override
    {
        kStream.m_usControllerLegacyFlags = 0xFFFF;
        NiTimeController::ReadFromStream(kStream);
        m_usLegacyFlagsSeen = kStream.m_usControllerLegacyFlags;
    }

    // Gives tests the bits 5-7 that belong to the concrete controllers.
    void SetRawFlags(std::uint16_t usFlags) { SetFlags(usFlags); }
    float GetSpareTime() const { return m_fScaledTime; }

    int m_iUpdates = 0;
    float m_fLastScaled = 0.0f;
    bool m_bSaved = true;
    std::uint16_t m_usLegacyFlagsSeen = 0;
};
