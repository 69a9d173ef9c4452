// The user ship control: keys under the focus rules, the attack-key repeat, the one-click-a-second rule and click
// steering with its fan, and battle-mode requests.
#include <cmath>
#include <string>
#include <vector>

#include "CAppAvatarShip.h"
#include "CAppCameraManager.h"
#include "CAppDataItem.h"
#include "CAppDataRegistry.h"
#include "CAppDevDataControlManager.h"
#include "CAppFrameTimer.h"
#include "CAppMonsterShip.h"
#include "CAppMouseState.h"
#include "CAppObjectLootServices.h"
#include "CAppObjectNpcServices.h"
#include "CAppObjectReservationServices.h"
#include "CAppObjectServices.h"
#include "CAppObjectWorldServices.h"
#include "CAppOceanSystem.h"
#include "CAppShipBattleMode.h"
#include "CAppShipMotion.h"
#include "CAppShipObjectManager.h"
#include "CAppSteeringFan.h"
#include "CAppTargetCamera.h"
#include "CAppUIManager.h"
#include "CAppUserShipControl.h"
#include "CSysCursor.h"
#include "CursorFileWriter.h"
#include "NiTriShape.h"
#include "NiTriShapeDynamicData.h"
#include "ShipFixture.h"
#include "TestFolder.h"
#include "UIEditBox.h"
#include "UIFocusManager.h"
#include "UIForm.h"
#include "UIIDRegistry.h"
#include "Win32WindowDetail.h"
#include "winuser_msg.h"
#include "winuser_vk.h"
#include "winuser_wnd.h"

namespace
{
class RecordingBattleMode : public CAppShipBattleMode
{
public:
    void FrontAttack() override { m_kAttacks += 'F'; }
    void LeftAttack() override { m_kAttacks += 'L'; }
    void RightAttack() override { m_kAttacks += 'R'; }
    void BackAttack() override { m_kAttacks += 'B'; }
    RecordingBattleMode() : CAppShipBattleMode(nullptr) {}
    bool OnClick(const NiVector3& kAt) override
    {
        m_kClicks.push_back(kAt);
        return true;
    }
    void Show(bool bShow) override { m_bShown = bShow; }
    void UpdateWithCursor(float, float) override { m_kFrames += 'C'; }
    void UpdateDisplay(float, float) override { m_kFrames += 'D'; }
    void OnCursorOverUI() override { m_kFrames += 'U'; }
    std::string m_kFrames;
    std::string m_kAttacks;
    std::vector<NiVector3> m_kClicks;
    bool m_bShown = false;
};

// What the object services answer the sea control: one lootable object, trades, and what was opened.
struct SeaObjectServices : public CAppObjectLootServicesAbsent,
                           public CAppObjectNpcServicesAbsent,
                           public CAppObjectReservationServicesAbsent,
                           public CAppObjectWorldServicesAbsent
{
    bool IsLootableByMe(CAppObjectBase* pkObject) override { return pkObject && pkObject == m_pkLootable; }
    void OpenLoot(CAppObjectBase* pkObject, bool bAll) override { m_kLoots.push_back({pkObject, bAll}); }
    bool IsLootSource(uint32_t uiObjectID) override
    {
        return m_pkLootable && m_pkLootable->GetObjectID() == uiObjectID;
    }
    void CloseLooting() override { ++m_iClosed; }
    int32_t GetTradeState() override { return m_iTradeState; }
    void OpenNpcDialog(uint32_t uiObjectID) override { m_kTalks.push_back(uiObjectID); }
    float GetGlobalTime() override { return m_fTime; }
    CAppObjectBase* m_pkLootable = nullptr;
    float m_fTime = 10.0f;
    std::vector<std::pair<CAppObjectBase*, bool>> m_kLoots;
    std::vector<uint32_t> m_kTalks;
    int32_t m_iClosed = 0;
    int32_t m_iTradeState = 0;
};

// An object at a place, its world transform updated.
void PlaceObject(CAppObjectBase& kObject, const NiVector3& kAt)
{
    kObject.SetupAt(kAt);
    kObject.GetNode()->SetTranslate(kAt);
    kObject.GetNode()->Update(0.0f);
}

NiVector3 g_kPickPoint;
bool g_bPickHit = true;
bool PickTestSea(NiVector3& kPoint)
{
    kPoint = g_kPickPoint;
    return g_bPickHit;
}

HWND MakeFocusWindow()
{
    static bool s_bRegistered = false;
    if (!s_bRegistered)
    {
        WNDCLASSA kClass{};
        kClass.lpfnWndProc = DefWindowProcA;
        kClass.lpszClassName = "ShipControlTestWindow";
        RegisterClassA(&kClass);
        s_bRegistered = true;
    }
    return CreateWindowExA(0, "ShipControlTestWindow", "sea", WS_POPUP, 0, 0, 640, 480, nullptr, nullptr, nullptr,
                           nullptr);
}
} // namespace

class UserShipControlTest : public ShipFixture
{
protected:
    void SetUp() override
    {
        ShipFixture::SetUp();
        CreateDataRegistries();
        CAppAvatarShip::ResetReports();
        CAppUserShipControl::SetAttackRepeatTimer(CAppUserShipControl::ATTACK_REPEAT);
        CAppUserShipControl::SetSeaPickFunction(&PickTestSea);
        g_bPickHit = true;
        m_hWnd = MakeFocusWindow();
        SetFocus(m_hWnd);
        m_upShip = std::make_unique<CAppAvatarShip>(1);
        m_upShip->SetupAt(NiVector3(0.0f, 0.0f, 0.0f));
        m_upShip->PlaceAt(NiVector3(0.0f, 0.0f, 0.0f));
        m_pkControl = &CAppOceanSystem::GetInstance()->GetUserShipControl();
        CAppOceanSystem::GetInstance()->SetUserShip(m_upShip.get());
        m_spRoot = new NiNode;
        m_pkControl->SetModeRoot(m_spRoot);
        // Past the start-up click window.
        Advance(2.0);
    }
    void TearDown() override
    {
        for (UINT uiKey : {UINT(VK_UP), UINT(VK_DOWN), UINT(VK_LEFT), UINT('A'), UINT('D'), UINT(VK_SHIFT)})
            detail::InjectKeyEvent(nullptr, uiKey, false);
        if (UIFocusManager* pkFocus = UIFocusManager::GetInstancePointer())
            pkFocus->SetFocus(nullptr);
        SetFocus(nullptr);
        DestroyWindow(m_hWnd);
        m_upShip.reset();
        CAppOceanSystem::DestroyInstance();
        CAppUserShipControl::SetSeaPickFunction(nullptr);
        CAppDevDataControlManager::DestroyInstance();
        DestroyDataRegistries();
        ShipFixture::TearDown();
    }
    static void Advance(double dSeconds) { CAppFrameTimer::GetGlobal().Advance(dSeconds); }
    RecordingBattleMode& EnterGeneralMode()
    {
        auto upMode = std::make_unique<RecordingBattleMode>();
        RecordingBattleMode& kMode = *upMode;
        m_pkControl->SetGeneralMode(std::move(upMode));
        m_pkControl->SetBattleMode(1);
        return kMode;
    }
    // The click direction at an angle from the bow, on the side's sign.
    NiVector3 Bow() const { return m_upShip->GetShipForward() * -1.0f; }
    static NiVector3 Turned(const NiVector3& kV, float fAngle)
    {
        const float c = std::cos(fAngle), s = std::sin(fAngle);
        return NiVector3(c * kV.x - s * kV.y, s * kV.x + c * kV.y, 0.0f);
    }

    HWND m_hWnd = nullptr;
    std::unique_ptr<CAppAvatarShip> m_upShip;
    CAppUserShipControl* m_pkControl = nullptr;
    NiRefPtr<NiNode> m_spRoot;
};

TEST_F(UserShipControlTest, AttackKeysFireAtMostEveryHalfSecondAndTheFrontKeyWins)
{
    RecordingBattleMode& kMode = EnterGeneralMode();
    EXPECT_TRUE(kMode.m_bShown);
    // From start-up the timer stands at 0.5 s: the front key fires once 0.5 s have gone by.
    detail::InjectKeyEvent(nullptr, VK_UP, true);
    m_pkControl->Update(0.0f, 0.3f);
    EXPECT_EQ(kMode.m_kAttacks, "");
    m_pkControl->Update(0.0f, 0.2f);
    EXPECT_EQ(kMode.m_kAttacks, "F");
    // Held, it repeats every 0.5 s; with the back key held too only the front attack fires.
    detail::InjectKeyEvent(nullptr, VK_DOWN, true);
    m_pkControl->Update(0.0f, 0.25f);
    EXPECT_EQ(kMode.m_kAttacks, "F");
    m_pkControl->Update(0.0f, 0.25f);
    EXPECT_EQ(kMode.m_kAttacks, "FF");
    // After a pause of 0.5 s or more, a press acts at once.
    detail::InjectKeyEvent(nullptr, VK_UP, false);
    detail::InjectKeyEvent(nullptr, VK_DOWN, false);
    m_pkControl->Update(0.0f, 0.7f);
    EXPECT_EQ(kMode.m_kAttacks, "FF");
    detail::InjectKeyEvent(nullptr, VK_LEFT, true);
    m_pkControl->Update(0.0f, 0.01f);
    EXPECT_EQ(kMode.m_kAttacks, "FFL");
    // Out of battle mode no attack fires.
    detail::InjectKeyEvent(nullptr, VK_LEFT, false);
    m_pkControl->SetBattleMode(0);
    EXPECT_FALSE(kMode.m_bShown);
    detail::InjectKeyEvent(nullptr, VK_UP, true);
    m_pkControl->Update(0.0f, 1.0f);
    EXPECT_EQ(kMode.m_kAttacks, "FFL");
}

TEST_F(UserShipControlTest, TurnAndBrakeKeysFollowTheFocusRules)
{
    detail::InjectKeyEvent(nullptr, 'A', true);
    detail::InjectKeyEvent(nullptr, VK_SHIFT, true);
    m_pkControl->Update(0.0f, 0.1f);
    EXPECT_EQ(m_upShip->GetTurnState(), 0);
    EXPECT_TRUE(m_pkControl->IsBrakeHeld());
    EXPECT_EQ(m_upShip->GetHeartbeatOff(), 0);
    detail::InjectKeyEvent(nullptr, 'A', false);
    detail::InjectKeyEvent(nullptr, 'D', true);
    m_pkControl->Update(0.0f, 0.1f);
    EXPECT_EQ(m_upShip->GetTurnState(), 1);

    // An edit box with the focus: turn keys do nothing, the turn state is 2, the brake keeps its last state and
    // no message is handled.
    NiRefPtr<UIEditBox> spBox = new UIEditBox;
    UIFocusManager::GetInstance()->SetFocus(spBox.Get());
    detail::InjectKeyEvent(nullptr, VK_SHIFT, false);
    m_pkControl->Update(0.0f, 0.1f);
    EXPECT_EQ(m_upShip->GetTurnState(), 2);
    EXPECT_TRUE(m_pkControl->IsBrakeHeld());
    EXPECT_FALSE(m_pkControl->OnMessage(m_hWnd, WM_KEYDOWN, 'W', 0));
    UIFocusManager::GetInstance()->SetFocus(nullptr);

    // Without the window's keyboard focus the keys are not polled.
    SetFocus(nullptr);
    m_upShip->SetTurnState(1);
    detail::InjectKeyEvent(nullptr, 'D', false);
    m_pkControl->Update(0.0f, 0.1f);
    EXPECT_EQ(m_upShip->GetTurnState(), 1);
    SetFocus(m_hWnd);

    // Throttle by messages: W faster, S slower, key up none; a turn key ends following.
    const struct
    {
        UINT m_uiMsg;
        WPARAM m_wKey;
        bool m_bHandled;
        int32_t m_iThrottle;
    } akMessages[] = {{WM_KEYDOWN, 'W', true, 0}, {WM_KEYUP, 'W', true, 2},    {WM_KEYDOWN, 'S', true, 1},
                      {WM_KEYUP, 'X', false, 1},  {WM_KEYDOWN, 'X', false, 1}, {WM_KEYUP, 'S', true, 2}};
    for (const auto& kCase : akMessages)
    {
        EXPECT_EQ(m_pkControl->OnMessage(m_hWnd, kCase.m_uiMsg, kCase.m_wKey, 0), kCase.m_bHandled) << kCase.m_wKey;
        EXPECT_EQ(m_upShip->GetThrottleState(), kCase.m_iThrottle) << kCase.m_wKey;
    }
    // With the ship status window's auto throttle on, letting go of W keeps the throttle.
    CAppDataItem* pkAuto = CAppDataRegistry::GetInstance()->GetOrCreate("DID_SHIPAUTOTHROTTLE", eBOOL);
    ASSERT_NE(pkAuto, nullptr);
    pkAuto->SetBoolValue(true);
    EXPECT_TRUE(m_pkControl->OnMessage(m_hWnd, WM_KEYDOWN, 'W', 0));
    EXPECT_TRUE(m_pkControl->OnMessage(m_hWnd, WM_KEYUP, 'W', 0));
    EXPECT_EQ(m_upShip->GetThrottleState(), 0);
    pkAuto->SetBoolValue(false);
    EXPECT_TRUE(m_pkControl->OnMessage(m_hWnd, WM_KEYUP, 'W', 0));
    EXPECT_EQ(m_upShip->GetThrottleState(), 2);
    m_upShip->SetFollowTarget(77);
    EXPECT_TRUE(m_pkControl->OnMessage(m_hWnd, WM_KEYDOWN, 'A', 0));
    EXPECT_EQ(m_upShip->GetFollowTarget(), -1);
}

TEST_F(UserShipControlTest, OneClickASecondSteersTowardsTheSeaPointAndShowsTheFan)
{
    const NiVector3 kBow = Bow();
    g_kPickPoint = Turned(kBow, 0.35f) * 1000.0f;
    ASSERT_TRUE(m_pkControl->OnLButtonDown());
    CAppSteeringFan* pkFan = m_pkControl->GetSteeringFan();
    ASSERT_NE(pkFan, nullptr);
    EXPECT_TRUE(pkFan->IsAttached());
    EXPECT_EQ(pkFan->GetShape()->GetParent(), m_spRoot);
    const float fHeading = m_upShip->GetShipMotion()->GetDestHeading();

    // A second click 0.9 s later does nothing; 1.0 s after the handled one it steers again.
    Advance(0.9);
    g_kPickPoint = Turned(kBow, -1.0f) * 1000.0f;
    EXPECT_FALSE(m_pkControl->OnLButtonDown());
    EXPECT_EQ(m_upShip->GetShipMotion()->GetDestHeading(), fHeading);
    Advance(0.1);
    EXPECT_TRUE(m_pkControl->OnLButtonDown());
    EXPECT_NE(m_upShip->GetShipMotion()->GetDestHeading(), fHeading);

    // In battle mode the click goes to the mode.
    RecordingBattleMode& kMode = EnterGeneralMode();
    Advance(1.0);
    g_kPickPoint = NiVector3(10.0f, 20.0f, 30.0f);
    EXPECT_TRUE(m_pkControl->OnLButtonDown());
    ASSERT_EQ(kMode.m_kClicks.size(), 1u);
    EXPECT_EQ(kMode.m_kClicks[0], NiVector3(10.0f, 20.0f, 0.0f));
}

TEST_F(UserShipControlTest, AFollowTargetEndsTheClickSteerAndItsFan)
{
    g_kPickPoint = Turned(Bow(), 0.35f) * 1000.0f;
    ASSERT_TRUE(m_pkControl->OnLButtonDown());
    CAppSteeringFan* pkFan = m_pkControl->GetSteeringFan();
    ASSERT_NE(pkFan, nullptr);
    // Following nothing, the click steer stays.
    m_pkControl->UpdateFollow();
    EXPECT_TRUE(pkFan->IsAttached());
    m_upShip->SetFollowTarget(77);
    m_pkControl->UpdateFollow();
    EXPECT_FALSE(pkFan->IsAttached());
    EXPECT_EQ(pkFan->GetShape()->GetParent(), nullptr);
    EXPECT_EQ(m_upShip->GetFollowTarget(), 77);
}

TEST_F(UserShipControlTest, TheFanIsAGreenSectorFromTheBowToTheClickInTenthRadianSteps)
{
    const NiVector3 kBow = Bow();
    const NiVector3 kClick = Turned(kBow, 0.35f);
    g_kPickPoint = kClick * 1000.0f;
    ASSERT_TRUE(m_pkControl->OnLButtonDown());
    CAppSteeringFan::SetPulse(0);
    m_pkControl->Update(0.0f, 0.01f);
    CAppSteeringFan* pkFan = m_pkControl->GetSteeringFan();
    NiTriShapeDynamicData* pkData = pkFan->GetData();
    // Angles 0, 0.1, 0.2, 0.3 and 0.35: ten vertices, eight triangles.
    ASSERT_EQ(pkData->GetActiveVertexCount(), 10);
    EXPECT_EQ(pkData->GetActiveTriangleCount(), 8);
    const float afAngles[5] = {0.0f, 0.1f, 0.2f, 0.3f, 0.35f};
    for (int i = 0; i < 5; i++)
    {
        const NiVector3 kRay = Turned(kBow, afAngles[i]);
        const NiVector3& kOuter = pkData->GetVertices()[2 * i];
        const NiVector3& kInner = pkData->GetVertices()[2 * i + 1];
        EXPECT_NEAR(kOuter.x, kRay.x * 2000.0f, 0.05f) << i;
        EXPECT_NEAR(kOuter.y, kRay.y * 2000.0f, 0.05f) << i;
        EXPECT_NEAR(kInner.x, kRay.x * 200.0f, 0.01f) << i;
        EXPECT_NEAR(kInner.y, kRay.y * 200.0f, 0.01f) << i;
        const NiColorA& kColor = pkData->GetColors()[2 * i];
        EXPECT_EQ(kColor.r, 0.0f);
        EXPECT_EQ(kColor.g, 1.0f);
        // Pulse 1 after one frame: (1/128 + 1) x 0.3.
        EXPECT_FLOAT_EQ(kColor.a, (1.0f / 128.0f + 1.0f) * 0.3f);
    }
    // The other side sweeps the other way.
    Advance(1.0);
    g_kPickPoint = Turned(kBow, -0.15f) * 1000.0f;
    ASSERT_TRUE(m_pkControl->OnLButtonDown());
    m_pkControl->Update(0.0f, 0.01f);
    ASSERT_EQ(pkData->GetActiveVertexCount(), 6);
    EXPECT_NEAR(pkData->GetVertices()[4].x, Turned(kBow, -0.15f).x * 2000.0f, 0.05f);

    // Straight ahead (side product 0) or too close to the bow to draw (three vertices or fewer): detached.
    const NiVector3 akAhead[2] = {kBow, NiVector3(kBow.x + 1e-5f * kBow.y, kBow.y - 1e-5f * kBow.x, 0.0f)};
    for (const NiVector3& kAhead : akAhead)
    {
        Advance(1.0);
        g_kPickPoint = kAhead * 1000.0f;
        ASSERT_TRUE(m_pkControl->OnLButtonDown());
        EXPECT_TRUE(pkFan->IsAttached());
        m_pkControl->Update(0.0f, 0.01f);
        EXPECT_FALSE(pkFan->IsAttached());
        EXPECT_EQ(pkFan->GetShape()->GetParent(), nullptr);
    }
}

TEST_F(UserShipControlTest, ModeRequestsAreSpacedHalfASecondAndRefusedWhileLocked)
{
    m_pkControl->ToggleShipMode();
    ASSERT_EQ(m_kServices.m_kBattleModes, std::vector<uint8_t>{1});
    EXPECT_EQ(m_pkControl->GetRequestedMode(), 1);
    // Unanswered and younger than 0.5 s: dropped; after 0.5 s sent again.
    Advance(0.4);
    m_pkControl->ToggleShipMode();
    EXPECT_EQ(m_kServices.m_kBattleModes.size(), 1u);
    Advance(0.1);
    m_pkControl->ToggleBattleMode();
    EXPECT_EQ(m_kServices.m_kBattleModes, (std::vector<uint8_t>{1, 1}));
    // The server's answer puts the mode in force through the avatar ship.
    EnterGeneralMode();
    m_upShip->SetWeaponMode(1);
    EXPECT_EQ(m_pkControl->GetBattleMode(), 1);
    // Without a weapon mode the battle toggle asks for nothing; the ship toggle asks for navigation.
    Advance(1.0);
    m_pkControl->ToggleBattleMode();
    EXPECT_EQ(m_kServices.m_kBattleModes.size(), 2u);
    m_upShip->SetStateFlags(CAppUserShipControl::MODE_LOCK_FLAG);
    m_pkControl->ToggleShipMode();
    EXPECT_EQ(m_kServices.m_kBattleModes.size(), 2u);
    m_upShip->SetStateFlags(0);
    m_pkControl->ToggleShipMode();
    EXPECT_EQ(m_kServices.m_kBattleModes, (std::vector<uint8_t>{1, 1, 0}));
    // In the sea tutorial the mode changes at once and nothing is sent.
    m_kServices.m_iWorldType = 5;
    Advance(1.0);
    m_pkControl->SetBattleMode(0);
    m_upShip->SetWeaponMode(0);
    m_pkControl->ToggleShipMode();
    EXPECT_EQ(m_pkControl->GetBattleMode(), 1);
    EXPECT_EQ(m_kServices.m_kBattleModes.size(), 3u);
}

TEST_F(UserShipControlTest, KeysComeFromTheKeyNamesOrTheirDefaults)
{
    EXPECT_EQ(m_pkControl->GetKey(CAppUserShipControl::KEY_FORWARD), uint32_t('W'));
    EXPECT_EQ(m_pkControl->GetKey(CAppUserShipControl::KEY_BRAKE), uint32_t(VK_SHIFT));
    EXPECT_EQ(m_pkControl->GetKey(CAppUserShipControl::KEY_ZOOM_OUT), uint32_t(VK_NEXT));
    CAppUserShipControl::SetKeyNameSource([](uint32_t uiEntry) -> const char* { return uiEntry == 8 ? "F5" : ""; });
    m_pkControl->LoadKeys();
    CAppUserShipControl::SetKeyNameSource(nullptr);
    EXPECT_EQ(m_pkControl->GetKey(CAppUserShipControl::KEY_FRONT_ATTACK), uint32_t(VK_F5));
    EXPECT_EQ(m_pkControl->GetKey(CAppUserShipControl::KEY_BACK_ATTACK), uint32_t(VK_DOWN));
}

// The server's cooldown record reaches the battle mode in force, and nothing without one.
TEST_F(UserShipControlTest, CooldownRecordsGoToTheCurrentMode)
{
    const uint8_t aucRecord[] = {1, 0xD0, 0x07, 0, 0}; // 2000 ms
    EXPECT_FALSE(m_pkControl->StartCooldown(aucRecord, sizeof aucRecord));
    RecordingBattleMode& kMode = EnterGeneralMode();
    EXPECT_FALSE(m_pkControl->StartCooldown(aucRecord, 4));
    EXPECT_TRUE(kMode.GetCooldown().IsReady());
    EXPECT_TRUE(m_pkControl->StartCooldown(aucRecord, sizeof aucRecord));
    EXPECT_FALSE(kMode.GetCooldown().IsReady());
    EXPECT_FLOAT_EQ(kMode.GetCooldown().m_fTotal, 2.0f);
    m_pkControl->SetBattleMode(0);
    EXPECT_FALSE(m_pkControl->StartCooldown(aucRecord, sizeof aucRecord));
}

// With the mouse on a form only the displays follow the ship and the mode hears that the cursor is over the UI;
// on the sea the mode follows the cursor. The sea tutorial aims through its windows.
TEST_F(UserShipControlTest, OverTheUIOnlyTheDisplaysFollow)
{
    RecordingBattleMode& kMode = EnterGeneralMode();
    NiRefPtr<UIForm> spForm = new UIForm;
    UIRect kRect;
    kRect.Set(0, 0, 100, 100);
    spForm->SetRect(kRect);
    ASSERT_TRUE(CAppUIManager::GetInstance()->AddForm(2, spForm));
    for (int16_t sX : {10, 500})
    {
        CAppMouseState::GetInstance()->SetPosition(sX, 10);
        m_pkControl->Update(0.0f, 0.0f);
    }
    m_kServices.m_iWorldType = 5;
    CAppMouseState::GetInstance()->SetPosition(10, 10);
    m_pkControl->Update(0.0f, 0.0f);
    EXPECT_EQ(kMode.m_kFrames, "DUCC");
    CAppMouseState::GetInstance()->SetPosition(0, 0);
    CAppUIManager::GetInstance()->RemoveForm(2, spForm);
    CAppUIManager::DestroyInstance();
}

// A right click (down and up within 100) on a lootable object within 3000 opens its loot, everything at once with
// Ctrl or the automatic acquisition; on an NPC within 4000 (heights left out) it talks unless hostile or trading.
TEST_F(UserShipControlTest, RightClicksLootWithinReachAndTalkToNpcsNearEnough)
{
    SeaObjectServices kObjects;
    CAppObjectWorldServices::Set(&kObjects);
    CAppObjectReservationServices::Set(&kObjects);
    CAppObjectNpcServices::Set(&kObjects);
    CAppObjectLootServices::Set(&kObjects);
    m_upShip->GetNode()->Update(0.0f);
    CAppMonsterShip kWreck(30, 1), kMerchant(31, 2);
    kObjects.m_pkLootable = &kWreck;
    struct Case
    {
        CAppObjectBase* m_pkObject;
        NiVector3 m_kAt;
        float m_fDrag;
        bool m_bCtrl;
        bool m_bHostile;
        int32_t m_iTrade;
        bool m_bHandled;
        const char* m_pcMessage; // "" none
        int32_t m_iLoot;         // -1 none, 0 opened, 1 everything taken
        bool m_bTalk;
    };
    const Case akCases[] = {
        {&kWreck, {2999.0f, 0.0f, 0.0f}, 99.0f, false, false, 0, true, "", 0, false},
        {&kWreck, {2999.0f, 0.0f, 0.0f}, 100.0f, false, false, 0, false, "", -1, false},
        {&kWreck, {2999.0f, 0.0f, 0.0f}, 0.0f, true, false, 0, true, "", 1, false},
        {&kWreck, {0.0f, 3000.0f, 0.0f}, 0.0f, false, false, 0, true, "ERR_SHIPLOOTINGDISTANCE", -1, false},
        {&kMerchant, {4000.0f, 0.0f, 900.0f}, 0.0f, false, false, 0, true, "", -1, true},
        {&kMerchant, {4000.5f, 0.0f, 0.0f}, 0.0f, false, false, 0, true, "BANK_SYSTEM_NO_NPC_AROUND_U_", -1, false},
        {&kMerchant, {1000.0f, 0.0f, 0.0f}, 0.0f, false, true, 0, true, "", -1, false},
        {&kMerchant, {1000.0f, 0.0f, 0.0f}, 0.0f, false, false, 1, true, "PORTRAITERROR_NOWTRADE", -1, false},
    };
    for (const Case& kCase : akCases)
    {
        const std::string kWhat = std::to_string(kCase.m_kAt.x) + " drag " + std::to_string(kCase.m_fDrag);
        PlaceObject(*kCase.m_pkObject, kCase.m_kAt);
        kObjects.m_kLoots.clear();
        kObjects.m_kTalks.clear();
        kObjects.m_iTradeState = kCase.m_iTrade;
        m_kServices.m_kMessages.clear();
        m_kServices.m_bHostile = kCase.m_bHostile;
        m_kServices.m_pkPicked = kCase.m_pkObject;
        m_kServices.m_kPickedAt = kCase.m_kAt;
        EXPECT_FALSE(m_pkControl->OnMessage(m_hWnd, WM_RBUTTONDOWN, 0, 0));
        m_kServices.m_kPickedAt = kCase.m_kAt + NiVector3(0.0f, kCase.m_fDrag, 0.0f);
        detail::InjectKeyEvent(nullptr, VK_CONTROL, kCase.m_bCtrl);
        EXPECT_EQ(m_pkControl->OnMessage(m_hWnd, WM_RBUTTONUP, 0, 0), kCase.m_bHandled) << kWhat;
        detail::InjectKeyEvent(nullptr, VK_CONTROL, false);
        EXPECT_EQ(m_kServices.m_kMessages,
                  kCase.m_pcMessage[0] ? std::vector<std::string>{kCase.m_pcMessage} : std::vector<std::string>{})
            << kWhat;
        ASSERT_EQ(kObjects.m_kLoots.size(), kCase.m_iLoot < 0 ? 0u : 1u) << kWhat;
        if (kCase.m_iLoot >= 0)
        {
            EXPECT_EQ(kObjects.m_kLoots[0].second, kCase.m_iLoot == 1) << kWhat;
        }
        EXPECT_EQ(kObjects.m_kTalks, kCase.m_bTalk ? std::vector<uint32_t>{31} : std::vector<uint32_t>{}) << kWhat;
    }
    // A merchant that was clicked is the selected target; the automatic acquisition takes everything too.
    EXPECT_EQ(m_kServices.m_pkSelected, &kMerchant);
    m_kServices.m_bAutoAcquire = true;
    m_kServices.m_pkPicked = &kWreck;
    m_kServices.m_kPickedAt = NiVector3(10.0f, 0.0f, 0.0f);
    PlaceObject(kWreck, m_kServices.m_kPickedAt);
    m_pkControl->OnRButtonDown();
    ASSERT_TRUE(m_pkControl->OnRButtonUp());
    ASSERT_EQ(kObjects.m_kLoots.size(), 1u);
    EXPECT_TRUE(kObjects.m_kLoots[0].second);
    CAppObjectWorldServices::Set(nullptr);
    CAppObjectReservationServices::Set(nullptr);
    CAppObjectNpcServices::Set(nullptr);
    CAppObjectLootServices::Set(nullptr);
}

// Under the cursor: the port entrance (cursor 6), a lootable actor within 3000 (3 with loot left, 10 without; never
// highlighted), any other actor highlighted; a click on the port entrance asks for the port even in battle.
TEST_F(UserShipControlTest, TheCursorShowsPortAndLootAndOtherActorsAreHighlighted)
{
    TestFolder kFolder;
    kFolder.WriteFile("arrow.cur", cursorfile::Cursor32(2, 2, std::vector<uint32_t>(4, 0xFF00FF00u), 0, 0));
    CSysCursor* pkCursors = CSysCursor::GetInstance();
    for (int i = 0; i < 11; i++)
        ASSERT_EQ(pkCursors->AddCursor(kFolder.Path("arrow.cur").c_str()), i);
    SeaObjectServices kObjects;
    CAppObjectWorldServices::Set(&kObjects);
    CAppObjectReservationServices::Set(&kObjects);
    CAppObjectNpcServices::Set(&kObjects);
    CAppObjectLootServices::Set(&kObjects);
    m_upShip->GetNode()->Update(0.0f);
    CAppMonsterShip kWreck(30, 1), kMonster(32, 1);
    CAppObjectBase kPlain(33, 1);
    kObjects.m_pkLootable = &kWreck;
    PlaceObject(kMonster, NiVector3(500.0f, 0.0f, 0.0f));
    PlaceObject(kPlain, NiVector3(600.0f, 0.0f, 0.0f));
    struct Case
    {
        bool m_bPort;
        CAppObjectBase* m_pkPicked;
        float m_fWreckAt;
        bool m_bHasLoot;
        uint8_t m_ucCursor;
        bool m_bHighlighted;
        CAppObjectBase* m_pkHighlight;
    };
    const Case akCases[] = {
        {true, &kMonster, 0.0f, false, 6, true, nullptr},     {false, &kWreck, 2999.0f, true, 3, false, nullptr},
        {false, &kWreck, 2999.0f, false, 10, false, nullptr}, {false, &kWreck, 3000.0f, true, 1, false, nullptr},
        {false, &kMonster, 0.0f, false, 1, true, &kMonster},  {false, &kPlain, 0.0f, false, 1, true, nullptr},
        {false, nullptr, 0.0f, false, 1, true, nullptr},
    };
    for (const Case& kCase : akCases)
    {
        PlaceObject(kWreck, NiVector3(0.0f, kCase.m_fWreckAt, 0.0f));
        m_kServices.m_bOverPort = kCase.m_bPort;
        m_kServices.m_pkPicked = kCase.m_pkPicked;
        m_kServices.m_bHasLoot = kCase.m_bHasLoot;
        m_kServices.m_kHighlighted.clear();
        pkCursors->SetCurrentCursor(1);
        m_pkControl->Update(0.0f, 0.0f);
        EXPECT_EQ(pkCursors->GetCurrentCursor(), kCase.m_ucCursor) << (kCase.m_pkPicked ? 1 : 0) << kCase.m_fWreckAt;
        EXPECT_EQ(m_kServices.m_kHighlighted, kCase.m_bHighlighted ? std::vector<CAppObjectBase*>{kCase.m_pkHighlight}
                                                                   : std::vector<CAppObjectBase*>{});
    }

    RecordingBattleMode& kMode = EnterGeneralMode();
    m_kServices.m_bOverPort = true;
    ASSERT_TRUE(m_pkControl->OnLButtonDown());
    EXPECT_EQ(m_kServices.m_iSeaToPort, 1);
    EXPECT_TRUE(kMode.m_kClicks.empty());
    CAppObjectWorldServices::Set(nullptr);
    CAppObjectReservationServices::Set(nullptr);
    CAppObjectNpcServices::Set(nullptr);
    CAppObjectLootServices::Set(nullptr);
    CSysCursor::DestroyInstance();
}

// Battle modes show the weapon casting bar and raise the tutorial's battle events; navigation and an open NPC
// portrait hide it. The brake key lights the HUD's brake image.
TEST_F(UserShipControlTest, CastingBarTutorialEventsAndBrakeIndicatorFollowTheModes)
{
    NiRefPtr<UIForm> spBar = new UIForm;
    spBar->SetID(UIIDRegistry::GetInstance()->RegisterID("UID_SHIPWEAPON_CASTINGBAR"));
    ASSERT_TRUE(CAppUIManager::GetInstance()->AddForm(2, spBar));
    struct Step
    {
        int32_t m_iMode;
        bool m_bPortrait;
        bool m_bShown;
    };
    for (const Step& kStep : {Step{1, false, true}, Step{0, false, false}, Step{2, false, true}, Step{1, true, false}})
    {
        spBar->SetShow(!kStep.m_bShown);
        m_kServices.m_bPortraitOpen = kStep.m_bPortrait;
        m_pkControl->SetBattleMode(kStep.m_iMode);
        EXPECT_EQ(spBar->IsShow(), kStep.m_bShown) << kStep.m_iMode << kStep.m_bPortrait;
    }
    EXPECT_EQ(m_kServices.m_kTutorialEvents, (std::vector<int32_t>{4, 6, 4}));
    m_kServices.m_bPortraitOpen = false;
    m_pkControl->Reset();
    EXPECT_FALSE(spBar->IsShow());

    detail::InjectKeyEvent(nullptr, VK_SHIFT, true);
    m_pkControl->Update(0.0f, 0.1f);
    detail::InjectKeyEvent(nullptr, VK_SHIFT, false);
    m_pkControl->Update(0.0f, 0.1f);
    EXPECT_EQ(m_kServices.m_kBrakeImages, (std::vector<int32_t>{1, 0}));
    CAppUIManager::GetInstance()->RemoveForm(2, spBar);
    CAppUIManager::DestroyInstance();
}

// The step keys turn the target camera by 30 x frame time steps (pi/64 each) and the zoom keys move it in or out.
TEST_F(UserShipControlTest, StepKeysTurnTheCameraAndZoomKeysMoveIt)
{
    CAppCameraManager* pkCameras = CAppCameraManager::GetInstance();
    pkCameras->SetAutoRevert(false);
    pkCameras->AddTargetCamera(m_upShip->GetNode(), false);
    CAppTargetCamera* pkCamera = pkCameras->GetTargetCamera();
    ASSERT_NE(pkCamera, nullptr);
    const float fYaw = pkCamera->m_fYaw;
    detail::InjectKeyEvent(nullptr, 'Q', true);
    m_pkControl->Update(0.0f, 0.5f);
    detail::InjectKeyEvent(nullptr, 'Q', false);
    EXPECT_NEAR(pkCamera->m_fYaw, fYaw - 15.0f * 3.1415927f / 64.0f, 1e-4f);
    detail::InjectKeyEvent(nullptr, 'E', true);
    m_pkControl->Update(0.0f, 0.25f);
    detail::InjectKeyEvent(nullptr, 'E', false);
    EXPECT_NEAR(pkCamera->m_fYaw, fYaw - 7.5f * 3.1415927f / 64.0f, 1e-4f);

    const float fDistance = pkCamera->m_fDesiredDistance;
    detail::InjectKeyEvent(nullptr, VK_PRIOR, true);
    EXPECT_TRUE(m_pkControl->OnMessage(m_hWnd, WM_KEYDOWN, VK_PRIOR, 0));
    detail::InjectKeyEvent(nullptr, VK_PRIOR, false);
    EXPECT_LT(pkCamera->m_fDesiredDistance, fDistance);
    detail::InjectKeyEvent(nullptr, VK_NEXT, true);
    // The zoom keys win over the key code of the message.
    EXPECT_TRUE(m_pkControl->OnMessage(m_hWnd, WM_KEYDOWN, 'W', 0));
    detail::InjectKeyEvent(nullptr, VK_NEXT, false);
    EXPECT_GT(pkCamera->m_fDesiredDistance, fDistance);
    EXPECT_EQ(m_upShip->GetThrottleState(), 2);
    CAppCameraManager::DestroyInstance();
}

// Removal kinds: kind 1 sinks a monster ship first (its loot window closed) and removes it once sunk; other kinds
// remove a ship at once; kind 6 and kinds above 8 remove nothing.
TEST_F(UserShipControlTest, RemovalKindsSinkMonsterShipsFirstAndRemoveOthersAtOnce)
{
    SeaObjectServices kObjects;
    CAppObjectWorldServices::Set(&kObjects);
    CAppObjectReservationServices::Set(&kObjects);
    CAppObjectNpcServices::Set(&kObjects);
    CAppObjectLootServices::Set(&kObjects);
    CAppShipObjectManager* pkShips = CAppShipObjectManager::GetInstance();
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstance();
    auto* pkMonster = new CAppMonsterShip(50, 1);
    auto* pkOther = new CAppMonsterShip(51, 1);
    PlaceObject(*pkMonster, NiVector3(100.0f, 0.0f, 0.0f));
    PlaceObject(*pkOther, NiVector3(200.0f, 0.0f, 0.0f));
    for (CAppMonsterShip* pkShip : {pkMonster, pkOther})
    {
        ASSERT_TRUE(pkShips->AddMonsterShip(pkShip));
        pkRegistry->Register(pkShip->GetObjectID(), pkShip);
    }
    kObjects.m_pkLootable = pkMonster;
    CAppOceanSystem* pkOcean = CAppOceanSystem::GetInstance();
    EXPECT_FALSE(pkOcean->OnRemoveObject(6, 50));
    EXPECT_FALSE(pkOcean->OnRemoveObject(9, 50));
    EXPECT_FALSE(pkOcean->OnRemoveObject(1, 99));
    EXPECT_TRUE(pkOcean->OnRemoveObject(2, 99));
    EXPECT_TRUE(pkOcean->OnRemoveObject(1, 50));
    EXPECT_EQ(kObjects.m_iClosed, 1);
    EXPECT_EQ(pkShips->FindShip(50), pkMonster);
    EXPECT_FLOAT_EQ(pkMonster->GetRemoveStartTime(), 10.0f);
    // Sunk after 2 s: the removal its sinking asks for takes it.
    pkMonster->Update(12.5f, 2.5f);
    ASSERT_TRUE(pkMonster->IsRemoved());
    EXPECT_TRUE(pkOcean->OnRemoveObject(1, 50));
    EXPECT_EQ(pkShips->FindShip(50), nullptr);
    EXPECT_TRUE(pkOcean->OnRemoveObject(3, 51));
    EXPECT_EQ(pkShips->FindShip(51), nullptr);
    // The controlled ship is never taken from under the control.
    pkRegistry->Register(m_upShip->GetObjectID(), m_upShip.get());
    EXPECT_FALSE(pkOcean->OnRemoveObject(2, m_upShip->GetObjectID()));
    pkRegistry->Unregister(m_upShip->GetObjectID());
    CAppShipObjectManager::DestroyInstance();
    CAppObjectWorldServices::Set(nullptr);
    CAppObjectReservationServices::Set(nullptr);
    CAppObjectNpcServices::Set(nullptr);
    CAppObjectLootServices::Set(nullptr);
}
