// NiExtraDataController: the abstract base of the controllers that animate the value of a named extra datum of
// their target.
//
// The controller keeps the name of the datum and holds the target's datum of that name (reference-counted), found
// again whenever the target changes and once every link of a loaded file is resolved; while there is none, updates
// write nothing. A sequence binds the controller by the datum's name (GetBindingId). Main thread.
#pragma once

#include "NiExtraData.h"
#include "NiInternedString.h"
#include "NiSingleInterpController.h"

class NiExtraDataController : public NiSingleInterpController
{
    NiDeclareTypeRecord(NiExtraDataController, NiSingleInterpController)

public:
    const NiInternedString& GetExtraDataName() const { return m_kExtraDataName; }
    // Names the datum to animate and looks it up on the current target.
    void SetExtraDataName(const NiInternedString& kName);
    NiExtraData* GetExtraData() const { return m_spExtraData; }

    // Releases the datum, moves to the new target, then finds the new target's datum of the name.
    void SetTarget(NiObjectNET* pkTarget) override;
    // True when the target has an extra datum of exactly this name.
    bool TargetFits(NiObjectNET* pkTarget) const override;
    const char* GetBindingId() const override { return m_kExtraDataName.GetString(); }

    void ReadFromStream(NiObjectStream& kStream) override;
    void AfterResolveLinks(NiObjectStream& kStream) override;
    bool RegisterWithStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;
    void FinishClone(NiCloningProcess& kCloning) override;

protected:
    NiExtraDataController() = default;

    void CopyMembers(NiExtraDataController* pkClone, NiCloningProcess& kCloning);
    void FindExtraData();
    // The update gate, then the datum's check: true when the interpolator is to be evaluated at the scaled time
    // and written into the datum.
    bool PassesUpdateGateWithDatum(float fTime);

    NiInternedString m_kExtraDataName;
    NiRefPtr<NiExtraData> m_spExtraData;
};
