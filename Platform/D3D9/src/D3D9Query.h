// D3D9Query.h: query objects. EVENT queries report done once the work issued before them has finished; OCCLUSION
// queries count the samples that passed the depth and stencil tests between their begin and end. The device's
// backend carries them out (a fence and a samples-passed query on the GL device).
#pragma once

#include "D3D9DeviceChild.h"

namespace detail
{
class D3D9Query : public D3D9DeviceChild<IDirect3DQuery9>
{
public:
    enum class State : uint8_t
    {
        Signaled, // never issued
        Building, // begun, not ended (occlusion)
        Issued,   // ended: the result is pending or ready
    };

    D3D9Query(Direct3DDevice9Base* pkDevice, D3DQUERYTYPE eType) : D3D9DeviceChild(pkDevice), m_eType(eType) {}
    D3DQUERYTYPE GetType() override { return m_eType; }
    DWORD GetDataSize() override;
    HRESULT Issue(DWORD uiFlags) override;
    HRESULT GetData(void* pvData, DWORD uiSize, DWORD uiFlags) override;

    State GetState() const { return m_eState; }
    // The backend's objects: a GL query name or a fence number, with GLObjectSet's mark.
    D3D9GLSlot& GLSlot() { return m_kGL; }
    // Set by the backend when an END came without a BEGIN: the count is 0 without GL work.
    bool m_bEmpty = false;

    // Marks the GL slot of a query that holds a samples-passed query (uiName) or a fence (uiName numbers it).
    static constexpr uint32_t kOcclusionMark = 0xFFFFFFFDu;
    static constexpr uint32_t kFenceMark = 0xFFFFFFFCu;

protected:
    void* FindInterface(REFIID riid) override;
    void Destroy() override;

private:
    D3DQUERYTYPE m_eType;
    State m_eState = State::Signaled;
    D3D9GLSlot m_kGL;
};
} // namespace detail
