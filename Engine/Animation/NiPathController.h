// NiPathController: the older path animation, which moves its target along a route of position keys driven by
// progress keys and, with the follow flag, turns it along the route. The route state and its evaluation are an
// NiPathInterpolator owned by the controller; files of that form are converted into a transform controller with
// that interpolator after loading. Main thread.
#pragma once

#include "NiPathInterpolator.h"
#include "NiTimeController.h"

class NiPathController : public NiTimeController
{
    NiDeclareTypeRecord(NiPathController, NiTimeController)

public:
    NiPathController();

    // The route state (flags, data, bank, blend, axis); never null.
    NiPathInterpolator* GetRoute() const { return m_spRoute; }

    void Update(float fTime) override;
    bool ChangesTransforms() const override { return true; }
    bool HasRequiredTarget() const override;

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    bool RegisterWithStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

private:
    NiRefPtr<NiPathInterpolator> m_spRoute;
};
