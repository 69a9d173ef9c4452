// Queries on the GL device: events wait for the GPU, occlusion queries count the samples that passed.
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "D3D9DeviceTest.h"
#include "d3d9.h"

namespace
{
struct ScreenVertex
{
    float x, y, z, rhw;
    D3DCOLOR uiColor;
};

class D3D9QueryTest : public D3D9DeviceTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StartDevice());
        if (IsSkipped())
            return;
        m_pkDevice->SetRenderState(D3DRS_LIGHTING, FALSE);
        m_pkDevice->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESS);
        m_pkDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        m_pkDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
        m_pkDevice->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
        m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    }
    void Quad(float fX0, float fY0, float fX1, float fY1, float fZ)
    {
        ScreenVertex akQuad[] = {{fX0, fY0, fZ, 1, 0xFFFF0000},
                                 {fX1, fY0, fZ, 1, 0xFFFF0000},
                                 {fX0, fY1, fZ, 1, 0xFFFF0000},
                                 {fX1, fY1, fZ, 1, 0xFFFF0000}};
        ASSERT_EQ(m_pkDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, akQuad, sizeof(ScreenVertex)), D3D_OK);
    }
    IDirect3DQuery9* Query(D3DQUERYTYPE eType)
    {
        IDirect3DQuery9* pkQuery = nullptr;
        EXPECT_EQ(m_pkDevice->CreateQuery(eType, &pkQuery), D3D_OK);
        return Keep(pkQuery);
    }
    // Polls as a renderer does, flushing, and gives the GPU's threads time in between; S_OK and the value once
    // ready, S_FALSE after ten seconds.
    HRESULT Wait(IDirect3DQuery9* pkQuery, DWORD& uiValue)
    {
        auto kEnd = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        HRESULT hr = pkQuery->GetData(&uiValue, sizeof(uiValue), D3DGETDATA_FLUSH);
        while (hr == S_FALSE && std::chrono::steady_clock::now() < kEnd)
        {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            hr = pkQuery->GetData(&uiValue, sizeof(uiValue), D3DGETDATA_FLUSH);
        }
        return hr;
    }
};

TEST_F(D3D9QueryTest, OcclusionCountsTheSamplesThatPassed)
{
    IDirect3DQuery9* pkVisible = Query(D3DQUERYTYPE_OCCLUSION);
    IDirect3DQuery9* pkHidden = Query(D3DQUERYTYPE_OCCLUSION);
    ASSERT_TRUE(pkVisible && pkHidden);
    EXPECT_EQ(pkVisible->GetDataSize(), sizeof(DWORD));
    m_pkDevice->BeginScene();
    ASSERT_EQ(pkVisible->Issue(D3DISSUE_BEGIN), D3D_OK);
    Quad(10, 12, 20, 24, 0.5f); // 10 x 12 pixels
    ASSERT_EQ(pkVisible->Issue(D3DISSUE_END), D3D_OK);
    // Behind what is there: every sample fails the depth test; half behind: half pass.
    pkHidden->Issue(D3DISSUE_BEGIN);
    Quad(10, 12, 20, 24, 0.75f);
    Quad(15, 12, 25, 24, 0.75f);
    pkHidden->Issue(D3DISSUE_END);
    m_pkDevice->EndScene();
    DWORD uiSamples = 12345;
    ASSERT_EQ(Wait(pkVisible, uiSamples), S_OK);
    EXPECT_EQ(uiSamples, 120u);
    ASSERT_EQ(Wait(pkHidden, uiSamples), S_OK);
    EXPECT_EQ(uiSamples, 60u);

    // Issued again, a query counts afresh.
    pkVisible->Issue(D3DISSUE_BEGIN);
    Quad(0, 0, 4, 4, 0.1f);
    pkVisible->Issue(D3DISSUE_END);
    ASSERT_EQ(Wait(pkVisible, uiSamples), S_OK);
    EXPECT_EQ(uiSamples, 16u);
}

TEST_F(D3D9QueryTest, OverlappingAndUnpairedOcclusionQueries)
{
    IDirect3DQuery9* pkFirst = Query(D3DQUERYTYPE_OCCLUSION);
    IDirect3DQuery9* pkSecond = Query(D3DQUERYTYPE_OCCLUSION);
    ASSERT_TRUE(pkFirst && pkSecond);
    // A second begin ends the first, which keeps what it counted so far.
    pkFirst->Issue(D3DISSUE_BEGIN);
    Quad(0, 0, 2, 2, 0.5f);
    pkSecond->Issue(D3DISSUE_BEGIN);
    Quad(8, 8, 11, 11, 0.5f);
    pkFirst->Issue(D3DISSUE_END);
    pkSecond->Issue(D3DISSUE_END);
    DWORD uiSamples = 0;
    ASSERT_EQ(Wait(pkFirst, uiSamples), S_OK);
    EXPECT_EQ(uiSamples, 4u);
    ASSERT_EQ(Wait(pkSecond, uiSamples), S_OK);
    EXPECT_EQ(uiSamples, 9u);
    // An end without a begin counts nothing.
    IDirect3DQuery9* pkUnbegun = Query(D3DQUERYTYPE_OCCLUSION);
    ASSERT_EQ(pkUnbegun->Issue(D3DISSUE_END), D3D_OK);
    uiSamples = 77;
    ASSERT_EQ(Wait(pkUnbegun, uiSamples), S_OK);
    EXPECT_EQ(uiSamples, 0u);
    // A query released while counting stops counting; the next one counts on its own.
    IDirect3DQuery9* pkDropped = nullptr;
    ASSERT_EQ(m_pkDevice->CreateQuery(D3DQUERYTYPE_OCCLUSION, &pkDropped), D3D_OK);
    pkDropped->Issue(D3DISSUE_BEGIN);
    Quad(0, 0, 8, 8, 0.5f);
    pkDropped->Release();
    pkFirst->Issue(D3DISSUE_BEGIN);
    Quad(0, 0, 1, 1, 0.2f);
    pkFirst->Issue(D3DISSUE_END);
    ASSERT_EQ(Wait(pkFirst, uiSamples), S_OK);
    EXPECT_EQ(uiSamples, 1u);
}

TEST_F(D3D9QueryTest, EventIsDoneOnceTheWorkBeforeItIsFinished)
{
    IDirect3DQuery9* pkEvent = Query(D3DQUERYTYPE_EVENT);
    ASSERT_TRUE(pkEvent);
    EXPECT_EQ(pkEvent->GetDataSize(), sizeof(BOOL));
    for (int i = 0; i < 20; ++i)
        Quad(0, 0, 64, 64, 0.5f);
    ASSERT_EQ(pkEvent->Issue(D3DISSUE_END), D3D_OK);
    DWORD uiDone = FALSE;
    ASSERT_EQ(Wait(pkEvent, uiDone), S_OK);
    EXPECT_EQ(uiDone, static_cast<DWORD>(TRUE));
    // Polling without a buffer answers the state only.
    EXPECT_EQ(pkEvent->GetData(nullptr, 0, 0), S_OK);
}

TEST_F(D3D9QueryTest, MisuseIsRefused)
{
    IDirect3DQuery9* pkEvent = Query(D3DQUERYTYPE_EVENT);
    IDirect3DQuery9* pkOcclusion = Query(D3DQUERYTYPE_OCCLUSION);
    ASSERT_TRUE(pkEvent && pkOcclusion);
    DWORD uiValue = 0;
    struct Case
    {
        const char* pcWhat;
        HRESULT hr;
    };
    const Case akCases[] = {
        {"data before any issue", pkEvent->GetData(&uiValue, sizeof(uiValue), 0)},
        {"an event has no begin", pkEvent->Issue(D3DISSUE_BEGIN)},
        {"begin and end at once", pkOcclusion->Issue(D3DISSUE_BEGIN | D3DISSUE_END)},
        {"data while counting", (pkOcclusion->Issue(D3DISSUE_BEGIN), pkOcclusion->GetData(&uiValue, 4, 0))},
        {"a buffer too small", (pkOcclusion->Issue(D3DISSUE_END), pkOcclusion->GetData(&uiValue, 2, 0))},
    };
    for (const Case& kCase : akCases)
        EXPECT_EQ(kCase.hr, D3DERR_INVALIDCALL) << kCase.pcWhat;
    // Types the device does not carry out are not offered, as a support check or otherwise.
    for (D3DQUERYTYPE eType : {D3DQUERYTYPE_TIMESTAMP, D3DQUERYTYPE_VCACHE, D3DQUERYTYPE_PIPELINETIMINGS})
    {
        EXPECT_EQ(m_pkDevice->CreateQuery(eType, nullptr), D3DERR_NOTAVAILABLE) << eType;
    }
    EXPECT_EQ(m_pkDevice->CreateQuery(D3DQUERYTYPE_OCCLUSION, nullptr), D3D_OK);
}
} // namespace
