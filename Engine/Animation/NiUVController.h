// NiUVController: the older texture-coordinate animation of a geometry: offsets and tilings of one texture set from
// the four key channels of an NiUVData. Update only marks the change pending; the geometry applies it once just
// before it is drawn (OnPreDraw), rewriting the coordinates incrementally from the values applied last, which the
// shared NiUVData keeps. Main thread.
#pragma once

#include "NiTimeController.h"
#include "NiUVData.h"

class NiUVController : public NiTimeController
{
    NiDeclareTypeRecord(NiUVController, NiTimeController)

public:
    NiUVController() = default;

    NiUVData* GetUVData() const { return m_spUVData; }
    // Stores the data, resets the key hints and takes the key time range from the data's channels.
    void SetUVData(NiUVData* pkData);
    std::uint16_t GetTextureSet() const { return m_usTextureSet; }
    void SetTextureSet(std::uint16_t usSet) { m_usTextureSet = usSet; }
    bool IsPending() const { return m_bPending; }

    void Update(float fTime) override;
    // The deferred step: applies a pending change to the target geometry's coordinates.
    void OnPreDraw() override;
    void SetTarget(NiObjectNET* pkTarget) override;
    bool ChangesVertexData() const override { return true; }
    bool HasRequiredTarget() const override;

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    bool RegisterWithStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

private:
    std::uint32_t m_auiHints[4] = {};
    std::uint16_t m_usTextureSet = 0;
    NiRefPtr<NiUVData> m_spUVData;
    bool m_bPending = false;
};
