// The recording backend: creation through the resolver, scripted results, the call log, the state shadow,
// resources in system memory and reference counting.
#include <cstring>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "D3D9Backend.h"
#include "D3D9Recording.h"
#include "d3d9.h"

namespace
{
using detail::D3D9Recording;

// Drives the Direct3D 9 interfaces against a recording backend, so creation, state, resources and
// reference counts are checked by return codes and the call log. The fixture shares one
// D3D9Recording between the test and the backend: a test scripts results or answers on it, calls
// the device, then reads the calls back. Most tests start with CreateDevice(), which empties the
// log so that counts begin after creation. The interface pointers are raw COM references, so a
// test that gives up the fixture's device itself must also null the member before TearDown() runs.
class D3D9RecordingTest : public ::testing::Test
{
protected:
    // The backend kind and a fresh recording are installed before a test creates anything, so
    // scripted results and logged calls from an earlier test cannot show up here. The fixture
    // keeps its own shared pointer to script and inspect the same object.
    void SetUp() override
    {
        m_spRecording = std::make_shared<D3D9Recording>();
        detail::SetD3D9Backend(detail::D3D9BackendKind::Recording);
        detail::SetD3D9Recording(m_spRecording);
    }
    // The device goes before the interface that created it, and the recording is detached after
    // both. The resolver switch is turned off here too, since a failed ASSERT_ could leave a test
    // while it is still on.
    void TearDown() override
    {
        // Tests that work on local pointers, or whose creation failed, leave these members null.
        if (m_pkDevice)
            m_pkDevice->Release();
        if (m_pkD3D)
            m_pkD3D->Release();
        detail::SetD3D9Recording(nullptr);
        detail::SetDirect3DCreate9ResolverFails(false);
    }
    // A valid baseline: a 64 x 32 windowed target with an automatic depth buffer. It returns a
    // fresh copy, so tests can change single fields, such as the width for Reset().
    static D3DPRESENT_PARAMETERS Params()
    {
        D3DPRESENT_PARAMETERS kP{};
        kP.BackBufferWidth = 64;
        kP.BackBufferHeight = 32;
        kP.BackBufferFormat = D3DFMT_X8R8G8B8;
        kP.BackBufferCount = 1;
        kP.SwapEffect = D3DSWAPEFFECT_DISCARD;
        kP.Windowed = TRUE;
        kP.EnableAutoDepthStencil = TRUE;
        kP.AutoDepthStencilFormat = D3DFMT_D24S8;
        return kP;
    }
    // Creates through the resolver as a client would. Precondition: m_pkDevice holds no reference,
    // because the pointer is overwritten without a release; only m_pkD3D is released on a second
    // call.
    void CreateDevice(DWORD uiFlags = D3DCREATE_HARDWARE_VERTEXPROCESSING)
    {
        if (m_pkD3D)
            m_pkD3D->Release();
        LPDIRECT3DCREATE9 pfnCreate = detail::ResolveDirect3DCreate9("Direct3DCreate9");
        ASSERT_NE(pfnCreate, nullptr);
        m_pkD3D = pfnCreate(D3D_SDK_VERSION);
        ASSERT_NE(m_pkD3D, nullptr);
        D3DPRESENT_PARAMETERS kP = Params();
        ASSERT_EQ(m_pkD3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, uiFlags, &kP, &m_pkDevice), D3D_OK);
        // Drops what creation logged, so a test can compare the log's total size with its own
        // calls.
        m_spRecording->ClearCalls();
    }

    std::shared_ptr<D3D9Recording> m_spRecording;
    IDirect3D9* m_pkD3D = nullptr;
    IDirect3DDevice9* m_pkDevice = nullptr;
};

// Walks the two separate places where startup can fail: the lookup yields no function, or the
// function yields no interface. Both switches persist until cleared, so each is turned off before
// the next step.
TEST_F(D3D9RecordingTest, EntryPointResolvesByNameAndCanBeMadeToFail)
{
    EXPECT_EQ(detail::ResolveDirect3DCreate9("Direct3DCreate8"), nullptr);
    // 31 is not D3D_SDK_VERSION, which is 32, so the version check refuses it.
    EXPECT_EQ(Direct3DCreate9(31), nullptr);
    detail::SetDirect3DCreate9ResolverFails(true);
    EXPECT_EQ(detail::ResolveDirect3DCreate9("Direct3DCreate9"), nullptr);
    detail::SetDirect3DCreate9ResolverFails(false);
    detail::SetDirect3DCreate9Fails(true);
    EXPECT_EQ(Direct3DCreate9(D3D_SDK_VERSION), nullptr);
    detail::SetDirect3DCreate9Fails(false);
    // Held in a local and not in m_pkD3D, so TearDown() does not release it again. The final count
    // of 0 shows that creation hands out exactly one reference.
    IDirect3D9* pkD3D = detail::ResolveDirect3DCreate9("Direct3DCreate9")(D3D_SDK_VERSION);
    ASSERT_NE(pkD3D, nullptr);
    EXPECT_EQ(pkD3D->GetAdapterCount(), 1u);
    EXPECT_EQ(pkD3D->Release(), 0u);
}

// Creates the interface directly instead of calling the fixture's CreateDevice(), because that
// helper asserts success and clears the log, while this test needs failures and their count.
TEST_F(D3D9RecordingTest, InjectedAnswersAndScriptedCreateDeviceFailures)
{
    m_spRecording->m_kAnswers.kAdapters[0].kHalCaps.MaxTextureBlendStages = 1;
    // Replaces the depth match answer: D16 alone matches, so the D24S8 query below is refused.
    m_spRecording->m_kAnswers.kCheckDepthStencilMatch = [](UINT, D3DDEVTYPE, D3DFORMAT, D3DFORMAT, D3DFORMAT eDepth)
    { return eDepth == D3DFMT_D16 ? D3D_OK : D3DERR_NOTAVAILABLE; };
    m_spRecording->Script("CreateDevice", {D3DERR_NOTAVAILABLE, D3DERR_INVALIDCALL});
    m_pkD3D = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(m_pkD3D, nullptr);

    D3DCAPS9 kCaps{};
    ASSERT_EQ(m_pkD3D->GetDeviceCaps(0, D3DDEVTYPE_HAL, &kCaps), D3D_OK);
    EXPECT_EQ(kCaps.MaxTextureBlendStages, 1u);
    // The recording offers one adapter, so index 1 is already out of range.
    EXPECT_EQ(m_pkD3D->GetDeviceCaps(1, D3DDEVTYPE_HAL, &kCaps), D3DERR_NOTAVAILABLE);
    EXPECT_EQ(m_pkD3D->CheckDepthStencilMatch(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_D24S8),
              D3DERR_NOTAVAILABLE);
    D3DDISPLAYMODE kMode{};
    EXPECT_EQ(m_pkD3D->EnumAdapterModes(0, D3DFMT_X8R8G8B8, 2, &kMode), D3D_OK);
    EXPECT_EQ(kMode.Width, 1024u);
    EXPECT_EQ(m_pkD3D->EnumAdapterModes(0, D3DFMT_X8R8G8B8, 99, &kMode), D3DERR_INVALIDCALL);

    D3DPRESENT_PARAMETERS kP = Params();
    // The arguments are valid; the failure is the first scripted result. The next call takes the
    // second, and after that the queue is empty and the real checks decide.
    EXPECT_EQ(m_pkD3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr,
                                    D3DCREATE_PUREDEVICE | D3DCREATE_HARDWARE_VERTEXPROCESSING, &kP, &m_pkDevice),
              D3DERR_NOTAVAILABLE);
    EXPECT_EQ(m_pkD3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &kP, &m_pkDevice),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(m_pkDevice, nullptr);

    // A back-buffer count above three is lowered in the caller's parameters and the call fails.
    kP.BackBufferCount = 5;
    EXPECT_EQ(m_pkD3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_MIXED_VERTEXPROCESSING, &kP, &m_pkDevice),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(kP.BackBufferCount, 3u);
    // The same kP now passes, because the failed call lowered its count from 5 to 3. This is the
    // retry a client is expected to make.
    ASSERT_EQ(m_pkD3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_MIXED_VERTEXPROCESSING, &kP, &m_pkDevice),
              D3D_OK);
    // Two scripted failures, the back-buffer refusal and the success make four: failed calls are
    // logged as well.
    EXPECT_EQ(m_spRecording->CountCalls("CreateDevice"), 4u);
}

TEST_F(D3D9RecordingTest, SettersRecordOneCallGettersNoneAndTheShadowAnswers)
{
    CreateDevice();
    ASSERT_EQ(m_pkDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE), D3D_OK);
    DWORD uiValue = 0;
    ASSERT_EQ(m_pkDevice->GetRenderState(D3DRS_ALPHABLENDENABLE, &uiValue), D3D_OK);
    EXPECT_EQ(uiValue, static_cast<DWORD>(TRUE));
    // One set and one get have run, so a size of 1 proves that the getter left no entry.
    auto kCalls = m_spRecording->GetCalls();
    ASSERT_EQ(kCalls.size(), 1u);
    EXPECT_STREQ(kCalls[0].pcMethod, "SetRenderState");
    EXPECT_EQ(kCalls[0].kArgs, (std::vector<uint64_t>{D3DRS_ALPHABLENDENABLE, TRUE}));

    // Defaults are the platform's.
    struct
    {
        D3DRENDERSTATETYPE eState;
        // Float states carry the float's bits, so 0x3F800000 for D3DRS_FOGEND is 1.0f. The
        // D3DRS_ZENABLE default depends on EnableAutoDepthStencil, which Params() turns on.
        DWORD uiDefault;
    } akDefaults[] = {{D3DRS_ZENABLE, D3DZB_TRUE},       {D3DRS_CULLMODE, D3DCULL_CCW},
                      {D3DRS_ZFUNC, D3DCMP_LESSEQUAL},   {D3DRS_LIGHTING, TRUE},
                      {D3DRS_COLORWRITEENABLE, 0xF},     {D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1},
                      {D3DRS_TEXTUREFACTOR, 0xFFFFFFFF}, {D3DRS_FOGEND, 0x3F800000}};
    for (const auto& k : akDefaults)
    {
        ASSERT_EQ(m_pkDevice->GetRenderState(k.eState, &uiValue), D3D_OK);
        EXPECT_EQ(uiValue, k.uiDefault) << k.eState;
    }
    EXPECT_EQ(m_pkDevice->GetTextureStageState(0, D3DTSS_COLOROP, &uiValue), D3D_OK);
    EXPECT_EQ(uiValue, static_cast<DWORD>(D3DTOP_MODULATE));
    // The default coordinate set is the stage's own number, so stage 3 answers 3 and not 0.
    EXPECT_EQ(m_pkDevice->GetTextureStageState(3, D3DTSS_TEXCOORDINDEX, &uiValue), D3D_OK);
    EXPECT_EQ(uiValue, 3u);

    // States that are no state of the family are refused.
    EXPECT_EQ(m_pkDevice->SetRenderState(static_cast<D3DRENDERSTATETYPE>(1), 0), D3DERR_INVALIDCALL);
    // Pixel samplers run from 0 to 15, so 16 is one past the end. Stage state type 12 below falls
    // in a gap of the enumeration after D3DTSS_TEXCOORDINDEX, which is 11.
    EXPECT_EQ(m_pkDevice->SetSamplerState(16, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_pkDevice->SetTextureStageState(0, static_cast<D3DTEXTURESTAGESTATETYPE>(12), 0), D3DERR_INVALIDCALL);

    // Scripted results replace one call each and store nothing.
    m_spRecording->Script("SetRenderState", {D3DERR_INVALIDCALL});
    EXPECT_EQ(m_pkDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE), D3DERR_INVALIDCALL);
    // Still TRUE from the first call: the scripted failure kept FALSE out of the shadow.
    ASSERT_EQ(m_pkDevice->GetRenderState(D3DRS_ALPHABLENDENABLE, &uiValue), D3D_OK);
    EXPECT_EQ(uiValue, static_cast<DWORD>(TRUE));
}

// Each query takes the next queued level, and D3D_OK returns once the two entries are used up.
// Reset() must then apply the new size to both the back buffer and the viewport.
TEST_F(D3D9RecordingTest, CooperativeLevelFollowsItsSequence)
{
    CreateDevice();
    m_spRecording->SetCooperativeLevels({D3DERR_DEVICELOST, D3DERR_DEVICENOTRESET});
    EXPECT_EQ(m_pkDevice->TestCooperativeLevel(), D3DERR_DEVICELOST);
    EXPECT_EQ(m_pkDevice->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    EXPECT_EQ(m_pkDevice->TestCooperativeLevel(), D3D_OK);
    D3DPRESENT_PARAMETERS kP = Params();
    kP.BackBufferWidth = 128;
    ASSERT_EQ(m_pkDevice->Reset(&kP), D3D_OK);
    IDirect3DSurface9* pkBack = nullptr;
    ASSERT_EQ(m_pkDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &pkBack), D3D_OK);
    D3DSURFACE_DESC kDesc{};
    pkBack->GetDesc(&kDesc);
    EXPECT_EQ(kDesc.Width, 128u);
    // GetBackBuffer() added a reference that the caller has to give back.
    pkBack->Release();
    D3DVIEWPORT9 kViewport{};
    m_pkDevice->GetViewport(&kViewport);
    EXPECT_EQ(kViewport.Width, 128u);
}

TEST_F(D3D9RecordingTest, TexturesLockSystemMemoryAndRespectPools)
{
    CreateDevice();
    IDirect3DTexture9* pkTexture = nullptr;
    ASSERT_EQ(m_pkDevice->CreateTexture(16, 8, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &pkTexture, nullptr), D3D_OK);
    // Zero levels asks for the full chain: 16x8, 8x4, 4x2, 2x1 and 1x1.
    EXPECT_EQ(pkTexture->GetLevelCount(), 5u);
    D3DLOCKED_RECT kLocked{};
    RECT kRect = {4, 2, 8, 4};
    ASSERT_EQ(pkTexture->LockRect(0, &kLocked, &kRect, 0), D3D_OK);
    // The pitch is that of the whole level, 16 texels of 4 bytes, although the rectangle is only 4
    // texels wide.
    EXPECT_EQ(kLocked.Pitch, 64);
    // 16 bytes fill the rectangle's first row, 4 texels of 4 bytes.
    std::memset(kLocked.pBits, 0xAB, 16);
    EXPECT_EQ(pkTexture->LockRect(0, &kLocked, nullptr, 0), D3DERR_INVALIDCALL); // already locked
    ASSERT_EQ(pkTexture->UnlockRect(0), D3D_OK);
    ASSERT_EQ(pkTexture->LockRect(0, &kLocked, nullptr, D3DLOCK_READONLY), D3D_OK);
    // Seen from the level's origin, the rectangle starts at row 2, column 4: byte 2 * 64 + 4 * 4 =
    // 144.
    EXPECT_EQ(static_cast<uint8_t*>(kLocked.pBits)[2 * 64 + 4 * 4], 0xAB);
    pkTexture->UnlockRect(0);
    RECT kOutside = {0, 0, 17, 1};
    EXPECT_EQ(pkTexture->LockRect(0, &kLocked, &kOutside, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(pkTexture->LockRect(5, &kLocked, nullptr, 0), D3DERR_INVALIDCALL);

    // A level's references are its texture's: the texture outlives the last texture reference while a level is
    // held, and the device outlives both.
    IDirect3DSurface9* pkLevel = nullptr;
    ASSERT_EQ(pkTexture->GetSurfaceLevel(1, &pkLevel), D3D_OK);
    EXPECT_EQ(pkTexture->Release(), 1u);
    D3DSURFACE_DESC kDesc{};
    pkLevel->GetDesc(&kDesc);
    EXPECT_EQ(kDesc.Width, 8u);
    IDirect3DTexture9* pkContainer = nullptr;
    ASSERT_EQ(pkLevel->GetContainer(IID_IDirect3DTexture9, reinterpret_cast<void**>(&pkContainer)), D3D_OK);
    EXPECT_EQ(pkContainer, pkTexture);
    pkContainer->Release();
    // The fixture's reference goes while the level is still held. Nulling the member keeps
    // TearDown() from releasing it again and meets the precondition of the second CreateDevice()
    // below.
    m_pkDevice->Release();
    m_pkDevice = nullptr;
    EXPECT_EQ(pkLevel->Release(), 0u);

    CreateDevice();
    EXPECT_EQ(m_pkDevice->CreateTexture(16, 16, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &pkTexture, nullptr), D3D_OK);
    EXPECT_EQ(pkTexture->LockRect(0, &kLocked, nullptr, 0), D3DERR_INVALIDCALL); // DEFAULT, not dynamic
    pkTexture->Release();
    EXPECT_EQ(m_pkDevice->CreateTexture(16, 16, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &pkTexture,
                                        nullptr),
              D3DERR_INVALIDCALL);
    // The pointer still held the released texture's address, so null here shows that a failed
    // creation clears the output.
    EXPECT_EQ(pkTexture, nullptr);
    ASSERT_EQ(m_pkDevice->CreateTexture(8, 8, 1, 0, D3DFMT_DXT1, D3DPOOL_SYSTEMMEM, &pkTexture, nullptr), D3D_OK);
    // DXT1 stores 4x4 blocks; a left edge at 2 would cut through one.
    RECT kUnaligned = {2, 0, 6, 4};
    EXPECT_EQ(pkTexture->LockRect(0, &kLocked, &kUnaligned, 0), D3DERR_INVALIDCALL);
    ASSERT_EQ(pkTexture->LockRect(0, &kLocked, nullptr, 0), D3D_OK);
    // 8 texels are 2 blocks of 8 bytes, so the pitch counts a row of blocks, not of texels.
    EXPECT_EQ(kLocked.Pitch, 16);
    BYTE* pucWhole = static_cast<BYTE*>(kLocked.pBits);
    pkTexture->UnlockRect(0);
    // A rectangle on block edges starts at its block: one row of 2 blocks down, one 8-byte block across.
    RECT kSecondBlock = {4, 4, 8, 8};
    ASSERT_EQ(pkTexture->LockRect(0, &kLocked, &kSecondBlock, 0), D3D_OK);
    EXPECT_EQ(static_cast<BYTE*>(kLocked.pBits) - pucWhole, 16 + 8);
    pkTexture->UnlockRect(0);
    EXPECT_EQ(m_pkDevice->SetTexture(0, pkTexture), D3DERR_INVALIDCALL); // system memory cannot be drawn
    pkTexture->Release();
}

TEST_F(D3D9RecordingTest, BuffersLockRangesAndBindingsHoldReferences)
{
    CreateDevice();
    IDirect3DVertexBuffer9* pkVB = nullptr;
    ASSERT_EQ(m_pkDevice->CreateVertexBuffer(256, D3DUSAGE_WRITEONLY | D3DUSAGE_DYNAMIC, D3DFVF_XYZ, D3DPOOL_DEFAULT,
                                             &pkVB, nullptr),
              D3D_OK);
    void* pvData = nullptr;
    ASSERT_EQ(pkVB->Lock(64, 32, &pvData, D3DLOCK_DISCARD), D3D_OK);
    ASSERT_EQ(pkVB->Unlock(), D3D_OK);
    EXPECT_EQ(pkVB->Unlock(), D3DERR_INVALIDCALL);
    // 250 + 16 = 266 runs past the 256 bytes. The output pointer is cleared too, so the address
    // from the earlier lock does not survive.
    EXPECT_EQ(pkVB->Lock(250, 16, &pvData, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(pvData, nullptr);
    D3DVERTEXBUFFER_DESC kDesc{};
    pkVB->GetDesc(&kDesc);
    EXPECT_EQ(kDesc.FVF, static_cast<DWORD>(D3DFVF_XYZ));
    EXPECT_EQ(kDesc.Size, 256u);

    ASSERT_EQ(m_pkDevice->SetStreamSource(0, pkVB, 0, 12), D3D_OK);
    EXPECT_EQ(pkVB->Release(), 1u); // the binding holds its own reference
    IDirect3DVertexBuffer9* pkBound = nullptr;
    UINT uiOffset = 0, uiStride = 0;
    ASSERT_EQ(m_pkDevice->GetStreamSource(0, &pkBound, &uiOffset, &uiStride), D3D_OK);
    ASSERT_NE(pkBound, nullptr);
    EXPECT_EQ(uiStride, 12u);
    // Gives back the reference GetStreamSource() added. The binding on stream 0 still keeps the
    // buffer alive for the draws below.
    pkBound->Release();

    // A draw without a vertex layout is refused; with one it reaches the device once.
    EXPECT_EQ(m_pkDevice->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3DERR_INVALIDCALL);
    m_pkDevice->SetFVF(D3DFVF_XYZ);
    // Removes the SetFVF() entry and what came before, so the total of 1 below covers the draw
    // alone.
    m_spRecording->ClearCalls();
    EXPECT_EQ(m_pkDevice->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3D_OK);
    EXPECT_EQ(m_spRecording->CountCalls("DrawPrimitive"), 1u);
    EXPECT_EQ(m_spRecording->GetCalls().size(), 1u);
}

TEST_F(D3D9RecordingTest, DeclarationsShadersAndQueriesAreValidated)
{
    CreateDevice();
    D3DVERTEXELEMENT9 akElements[] = {{0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
                                      {0, 12, D3DDECLTYPE_D3DCOLOR, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_COLOR, 0},
                                      D3DDECL_END()};
    IDirect3DVertexDeclaration9* pkDecl = nullptr;
    ASSERT_EQ(m_pkDevice->CreateVertexDeclaration(akElements, &pkDecl), D3D_OK);
    UINT uiCount = 0;
    // A null array asks for the count only. It includes the end marker: two elements and
    // D3DDECL_END() make 3.
    ASSERT_EQ(pkDecl->GetDeclaration(nullptr, &uiCount), D3D_OK);
    EXPECT_EQ(uiCount, 3u);
    pkDecl->Release();
    // 40 lies beyond the D3DDECLTYPE values, the highest of which is 17.
    akElements[1].Type = 40;
    EXPECT_EQ(m_pkDevice->CreateVertexDeclaration(akElements, &pkDecl), D3DERR_INVALIDCALL);

    // Direct3D byte code is checked: an empty program is code, an unknown version is not.
    const DWORD auiVS[] = {D3DVS_VERSION(1, 1), 0x0000FFFF};
    const DWORD auiBadVS[] = {D3DVS_VERSION(4, 0), 0x0000FFFF};
    IDirect3DVertexShader9* pkVS = nullptr;
    EXPECT_EQ(m_pkDevice->CreateVertexShader(auiBadVS, &pkVS), D3DERR_INVALIDCALL);
    EXPECT_EQ(pkVS, nullptr);
    ASSERT_EQ(m_pkDevice->CreateVertexShader(auiVS, &pkVS), D3D_OK);
    pkVS->Release();

    IDirect3DQuery9* pkQuery = nullptr;
    // A null output only asks whether the type is supported, and creates nothing.
    EXPECT_EQ(m_pkDevice->CreateQuery(D3DQUERYTYPE_OCCLUSION, nullptr), D3DERR_NOTAVAILABLE);
    ASSERT_EQ(m_pkDevice->CreateQuery(D3DQUERYTYPE_EVENT, &pkQuery), D3D_OK);
    pkQuery->Issue(D3DISSUE_END);
    BOOL bDone = FALSE;
    // S_OK, not S_FALSE: the event counts as finished at the first poll after Issue(), so no loop
    // is needed.
    EXPECT_EQ(pkQuery->GetData(&bDone, sizeof(bDone), D3DGETDATA_FLUSH), S_OK);
    EXPECT_TRUE(bDone);
    pkQuery->Release();
}

// Two threads create, bind and release on one device; D3DCREATE_MULTITHREADED is what permits
// this. Logging is off so that thousands of calls do not pile up in the recording.
TEST_F(D3D9RecordingTest, MultithreadedDeviceSerialisesCalls)
{
    CreateDevice(D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_MULTITHREADED);
    m_spRecording->SetRecordCalls(false);
    auto Work = [this](DWORD uiBase)
    {
        for (DWORD ui = 0; ui < 2000; ++ui)
        {
            IDirect3DVertexBuffer9* pkVB = nullptr;
            if (SUCCEEDED(m_pkDevice->CreateVertexBuffer(64, 0, 0, D3DPOOL_MANAGED, &pkVB, nullptr)))
            {
                // Each thread uses its own stream. After the release below the binding is the
                // buffer's last owner, so the next round's binding destroys it while the other
                // thread is working.
                m_pkDevice->SetStreamSource(uiBase, pkVB, 0, 16);
                pkVB->Release();
            }
            m_pkDevice->SetRenderState(D3DRS_ALPHAREF, uiBase + ui);
        }
    };
    std::thread kA(Work, 0), kB(Work, 1);
    kA.join();
    kB.join();
    DWORD uiRef = 0;
    m_pkDevice->GetRenderState(D3DRS_ALPHAREF, &uiRef);
    // The last write overall is the last write of one of the threads: 0 + 1999 or 1 + 1999. A
    // smaller value would mean a lost or misordered write.
    EXPECT_GE(uiRef, 1999u);
}
} // namespace
