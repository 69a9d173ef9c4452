// NiPathInterpolator: moves an object along a curve through position keys (the route), driven by a progress value
// that float keys animate over time; optionally turns the object to follow the curve, banks it into turns and keeps
// a constant speed along the curve.
//
// Key channels: 0 the route (position keys, whose key times are the progress values at which the curve passes
// them), 1 the progress (float keys); other channels have no keys and the content 6. A route of fewer than two keys
// or a missing progress gives no value. Clones share both data objects. Main thread.
#pragma once

#include "NiFloatData.h"
#include "NiKeyBasedInterpolator.h"
#include "NiPosData.h"
#include "NiQuatTransform.h"

class NiMatrix3x3;

class NiPathInterpolator : public NiKeyBasedInterpolator
{
    NiDeclareTypeRecord(NiPathInterpolator, NiKeyBasedInterpolator)

public:
    static constexpr std::uint16_t ROUTE_LENGTHS_STALE = 0x0001;
    static constexpr std::uint16_t ROUTE_OPEN = 0x0002;
    static constexpr std::uint16_t ROUTE_CURVE_FRAME = 0x0004;
    static constexpr std::uint16_t ROUTE_BANK = 0x0008;
    static constexpr std::uint16_t ROUTE_CONSTANT_SPEED = 0x0010;
    static constexpr std::uint16_t ROUTE_FOLLOW = 0x0020;
    static constexpr std::uint16_t ROUTE_FLIP = 0x0040;

    NiPathInterpolator();
    NiPathInterpolator(NiPosData* pkRouteKeys, NiFloatData* pkProgressKeys);
    ~NiPathInterpolator() override;

    NiPosData* GetRouteData() const { return m_spRouteKeys; }
    NiFloatData* GetProgressData() const { return m_spProgressKeys; }
    // Replaces the route; the arc lengths are computed anew on next use and the peak curvature now.
    void SetRouteData(NiPosData* pkRouteKeys);
    void SetProgressData(NiFloatData* pkProgressKeys);
    NiTimedKey* GetRouteKeys(std::uint32_t& uiCount, std::uint32_t& uiKind, std::uint8_t& ucSize) const;

    std::uint16_t GetRouteFlags() const { return m_usRouteFlags; }
    void SetRouteFlags(std::uint16_t usFlags) { m_usRouteFlags = usFlags; }
    bool GetFlag(std::uint16_t usFlag) const { return (m_usRouteFlags & usFlag) != 0; }
    void SetFlag(std::uint16_t usFlag, bool bOn)
    {
        m_usRouteFlags = bOn ? std::uint16_t(m_usRouteFlags | usFlag) : std::uint16_t(m_usRouteFlags & ~usFlag);
    }
    // Sets constant speed and computes the arc lengths when they are stale.
    void SetConstantSpeed(bool bOn);
    std::int32_t GetBankSense() const { return m_iBankSense; }
    void SetBankSense(std::int32_t iSense) { m_iBankSense = iSense; }
    float GetBankLimit() const { return m_fBankLimit; }
    void SetBankLimit(float fLimit) { m_fBankLimit = fLimit; }
    float GetTangentBlend() const { return m_fTangentBlend; }
    void SetTangentBlend(float fBlend) { m_fTangentBlend = fBlend; }
    std::uint16_t GetAlignAxis() const { return m_usAlignAxis; }
    void SetAlignAxis(std::uint16_t usAxis) { m_usAlignAxis = usAxis; }
    float GetPeakCurvature() const { return m_fPeakCurvature; }

    // The route segment (key i0 to key i1) and the parameter on it for a progress value; false without a route of
    // at least two keys.
    bool LocateProgress(float fProgress, std::uint32_t& uiI0, std::uint32_t& uiI1, float& fU);
    // Length of segment i0..i1 from parameter 0 to fU (five-point Gauss-Legendre quadrature).
    float ArcLength(std::uint32_t uiI0, std::uint32_t uiI1, float fU) const;
    // Total arc length, computed once (with the cumulative table); 0 without a route of two keys.
    float RouteLength();
    // The object's axes in world space (columns) at parameter fU of segment i0..i1.
    NiMatrix3x3 RouteFrame(std::uint32_t uiI0, std::uint32_t uiI1, float fU) const;

    bool EvaluateTransform(float fTime, NiObjectNET* pkTarget, NiQuatTransform& kOut) override;
    bool ProducesTransform() const override { return true; }

    std::uint16_t CountKeyChannels() const override { return 2; }
    std::uint32_t CountChannelKeys(std::uint16_t usChannel) const override;
    std::uint32_t GetChannelKeyKind(std::uint16_t usChannel) const override;
    std::uint32_t GetChannelContent(std::uint16_t usChannel) const override;
    NiTimedKey* GetChannelKeys(std::uint16_t usChannel) const override;
    std::uint8_t GetChannelKeySize(std::uint16_t usChannel) const override;
    bool HoldsPoseOnly(std::uint16_t) const override { return false; }

    void ComputeTimeSpan(float& fBegin, float& fEnd) const override;
    void FoldConstantKeys() override {}
    void CoverTimeSpan(float fStart, float fEnd) override;
    NiRefPtr<NiInterpolator> MakeSubrangeCopy(float fStart, float fEnd) override;

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    bool RegisterWithStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

private:
    const NiKeyChannel* DataChannel(std::uint16_t usChannel) const;
    bool LocateByArcLength(float fProgress, std::uint32_t& uiI0, std::uint32_t& uiI1, float& fU);
    // Normal and curvature of segment i0..i1 at fU.
    void SegmentNormal(std::uint32_t uiI0, std::uint32_t uiI1, float fU, NiVector3& kNormal, float& fCurvature) const;
    void RouteLinked();

    std::uint16_t m_usRouteFlags = ROUTE_LENGTHS_STALE | ROUTE_OPEN;
    std::uint32_t m_uiRouteHint = 0;
    std::uint32_t m_uiProgressHint = 0;
    NiRefPtr<NiPosData> m_spRouteKeys;
    NiRefPtr<NiFloatData> m_spProgressKeys;
    float* m_pfSegmentArcLengths = nullptr;
    std::uint32_t m_uiArcLengthCount = 0;
    float m_fRouteLength = -1.0f;
    float m_fBankLimit = 0.0f;
    float m_fTangentBlend = 0.0f;
    std::uint16_t m_usAlignAxis = 0;
    float m_fPeakCurvature = 0.0f;
    std::int32_t m_iBankSense = 1;
    NiQuat m_kRouteRotation = NiQuatTransform::INVALID_ROTATION;
    NiVector3 m_kRoutePosition = INVALID_POINT3;
};
