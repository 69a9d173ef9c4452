// NiParticles: geometry drawn as point sprites, one per active particle of an NiParticlesData.
// Draws through the renderer's Do_RenderPoints; its data is always VOLATILE; texture effects never reach it
// (only the lights are kept). The engine's particle systems derive from it and update the data every frame.
// Main thread.
#pragma once

#include "NiGeometry.h"

class NiParticles : public NiGeometry
{
    NiDeclareTypeRecord(NiParticles, NiGeometry)

public:
    NiParticles();
    ~NiParticles() override;

    void DrawNow(NiRenderer* pkRenderer) override;
    void PushEffectsDown(NiEffectState* pkState) override;
    // Always VOLATILE, whatever the argument.
    void ChooseDataConsistency(bool bAssumeHardwareSkinning) override;

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    bool RegisterWithStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;
};

typedef NiRefPtr<NiParticles> NiParticlesPtr;
