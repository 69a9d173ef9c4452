// The extra-data controllers: NiFloatExtraDataController (the float of an NiFloatExtraData),
// NiColorExtraDataController (the colour of an NiColorExtraData), NiFloatsExtraDataController (one element of an
// NiFloatsExtraData) and NiFloatsExtraDataPoint3Controller (three elements of an NiFloatsExtraData from an index).
//
// A datum of another class than the controller's, or elements past the end of the float array, are not written.
// The floats kinds are bound by "name[index]" (built once, when first asked for). Main thread.
#pragma once

#include "NiColorA.h"
#include "NiExtraDataController.h"
#include "NiVector3.h"

#include <cstdint>

class NiFloatExtraDataController : public NiExtraDataController
{
    NiDeclareTypeRecord(NiFloatExtraDataController, NiExtraDataController)

public:
    NiFloatExtraDataController() = default;

    void Update(float fTime) override;
    NiRefPtr<NiInterpolator> MakePoseInterpolator(std::uint16_t usIndex) override;
    void RefreshPoseInterpolator(NiInterpolator* pkInterp, std::uint16_t usIndex) override;
    NiRefPtr<NiBlendInterpolator> MakeBlendInterpolator(std::uint16_t usIndex, bool bManagerControlled,
                                                        bool bAccumulate, float fWeightThreshold,
                                                        std::uint8_t ucArraySize) override;
    bool InterpolatorFits(NiInterpolator* pkInterp, std::uint16_t usIndex) const override;

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    // Files older than 10.1.0.104 link float data, which becomes a float interpolator.
    void ReadFromStream(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

private:
    float ReadDatum() const;
};

class NiColorExtraDataController : public NiExtraDataController
{
    NiDeclareTypeRecord(NiColorExtraDataController, NiExtraDataController)

public:
    NiColorExtraDataController() = default;

    void Update(float fTime) override;
    NiRefPtr<NiInterpolator> MakePoseInterpolator(std::uint16_t usIndex) override;
    void RefreshPoseInterpolator(NiInterpolator* pkInterp, std::uint16_t usIndex) override;
    NiRefPtr<NiBlendInterpolator> MakeBlendInterpolator(std::uint16_t usIndex, bool bManagerControlled,
                                                        bool bAccumulate, float fWeightThreshold,
                                                        std::uint8_t ucArraySize) override;
    bool InterpolatorFits(NiInterpolator* pkInterp, std::uint16_t usIndex) const override;

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    // Files older than 10.1.0.104 link colour data, which becomes a colour interpolator.
    void ReadFromStream(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

private:
    NiColorA ReadDatum() const;
};

class NiFloatsExtraDataController : public NiExtraDataController
{
    NiDeclareTypeRecord(NiFloatsExtraDataController, NiExtraDataController)

public:
    NiFloatsExtraDataController() = default;

    std::int32_t GetFloatsExtraDataIndex() const { return m_iFloatsExtraDataIndex; }
    void SetFloatsExtraDataIndex(std::int32_t iIndex) { m_iFloatsExtraDataIndex = iIndex; }

    void Update(float fTime) override;
    // "name[index]"; null without a name.
    const char* GetBindingId() const override;
    NiRefPtr<NiInterpolator> MakePoseInterpolator(std::uint16_t usIndex) override;
    void RefreshPoseInterpolator(NiInterpolator* pkInterp, std::uint16_t usIndex) override;
    NiRefPtr<NiBlendInterpolator> MakeBlendInterpolator(std::uint16_t usIndex, bool bManagerControlled,
                                                        bool bAccumulate, float fWeightThreshold,
                                                        std::uint8_t ucArraySize) override;
    bool InterpolatorFits(NiInterpolator* pkInterp, std::uint16_t usIndex) const override;

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    // The index; files older than 10.1.0.104 then link float data, which becomes a float interpolator.
    void ReadFromStream(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

private:
    float ReadDatum() const;

    std::int32_t m_iFloatsExtraDataIndex = -1;
    mutable NiInternedString m_kBindingId;
};

class NiFloatsExtraDataPoint3Controller : public NiExtraDataController
{
    NiDeclareTypeRecord(NiFloatsExtraDataPoint3Controller, NiExtraDataController)

public:
    NiFloatsExtraDataPoint3Controller() = default;

    std::int32_t GetFloatsExtraDataIndex() const { return m_iFloatsExtraDataIndex; }
    void SetFloatsExtraDataIndex(std::int32_t iIndex) { m_iFloatsExtraDataIndex = iIndex; }

    void Update(float fTime) override;
    // "name[index]"; null without a name.
    const char* GetBindingId() const override;
    NiRefPtr<NiInterpolator> MakePoseInterpolator(std::uint16_t usIndex) override;
    void RefreshPoseInterpolator(NiInterpolator* pkInterp, std::uint16_t usIndex) override;
    NiRefPtr<NiBlendInterpolator> MakeBlendInterpolator(std::uint16_t usIndex, bool bManagerControlled,
                                                        bool bAccumulate, float fWeightThreshold,
                                                        std::uint8_t ucArraySize) override;
    bool InterpolatorFits(NiInterpolator* pkInterp, std::uint16_t usIndex) const override;

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

private:
    NiVector3 ReadDatum() const;

    std::int32_t m_iFloatsExtraDataIndex = -1;
    mutable NiInternedString m_kBindingId;
};
