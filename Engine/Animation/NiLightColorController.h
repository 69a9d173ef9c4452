// NiLightColorController: the controller that animates a light's colour over time; its colour-target flags say
// which colour it drives (bit 0: the ambient colour). In this form it carries its settings and targets lights;
// the colour keys and their interpolation come with the light controllers. Main thread.
#pragma once

#include "NiTimeController.h"

#include <cstdint>

class NiLightColorController : public NiTimeController
{
    NiDeclareTypeRecord(NiLightColorController, NiTimeController)

public:
    static constexpr std::uint16_t AMBIENT_TARGET = 0x0001;

    NiLightColorController();
    ~NiLightColorController() override;

    std::uint16_t GetColorTargetFlags() const { return m_usColorTargetFlags; }
    void SetColorTargetFlags(std::uint16_t usFlags) { m_usColorTargetFlags = usFlags; }

    // Keys are not carried yet: nothing changes.
    void Update(float fTime) override;
    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;

private:
    std::uint16_t m_usColorTargetFlags = 0;
};
