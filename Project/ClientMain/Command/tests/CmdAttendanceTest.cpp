// The combat group's registered commands and its two new server-message commands: the attendance request byte at
// a loopback peer, the region's help picture name, the camera shake only with the option and a target camera, and
// the mine explosion and push-back records, short, exact and long.
#include "CmdAttendance.h"
#include "CAppCameraManager.h"
#include "CAppGameOptions.h"
#include "CAppObjectRegistry.h"
#include "CAppOptionsFatal.h"
#include "CAppTargetCamera.h"
#include "CAppUserActor.h"
#include "CmdAct.h"
#include "CmdLobby.h"
#include "LoginExchangeFixture.h"
#include "NiCamera.h"
#include "NiNode.h"
#include "ObjectCommandTarget.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

using nettest::Bytes;
using nettest::PayloadBuilder;

namespace
{
// Copies the float's bytes into a word instead of converting the value, so 1.0f becomes 0x3F800000
// and a NaN can be placed in a record unchanged. A plain cast would turn 10.0f into the integer
// 10.
std::uint32_t Bits(float fValue)
{
    std::uint32_t uiBits = 0;
    std::memcpy(&uiBits, &fValue, sizeof uiBits);
    return uiBits;
}

class CmdAttendanceTest : public LoginExchangeFixture
{
protected:
    static constexpr DWORD SERVER = 0;

    void SetUp() override
    {
        LoginExchangeFixture::SetUp();
        // A failed ASSERT in SetUp makes GoogleTest skip the test body, so no command runs without
        // a connection. The wait for state 2 comes after connecting and before any test sends.
        ASSERT_TRUE(m_pkLogin->ConnectLoginServer());
        WaitState(2);
    }
};

// Zero, text that is no number, an empty text and a null pointer all give flag 0. Both 25 and -3
// give 1, so the byte tells only whether the number differs from zero, not its size or sign.
TEST_F(CmdAttendanceTest, TheRequestFlagIsOneForANonZeroNumber)
{
    const struct
    {
        const char* pcArgument;
        std::uint8_t ucFlag;
    } akCases[] = {{"0", 0}, {"x", 0}, {"", 0}, {nullptr, 0}, {"1", 1}, {"25", 1}, {"-3", 1}};
    for (const auto& kCase : akCases)
    {
        CmdSendAttendanceCheckRequest kCommand;
        EXPECT_TRUE(kCommand.SetArgument(kCase.pcArgument));
        EXPECT_EQ(0, kCommand.Execute());
        // The check sits inside the loop, so each case's request is matched before the next one is
        // sent.
        Expect(SERVER, 6, 135, Bytes{kCase.ucFlag});
    }
}

// The region goes in after an underscore and before the extension. An empty region still leaves
// the underscore, a name without an extension gets the suffix at its end, and an empty name stays
// empty.
TEST(CmdAttendanceHelpTest, TheHelpPictureIsTheRegionsVariant)
{
    EXPECT_EQ("attendance_kr.png", CmdOpenAttendanceHelpImg::RegionFileName("attendance.png", "kr"));
    EXPECT_EQ("attendance_.png", CmdOpenAttendanceHelpImg::RegionFileName("attendance.png", ""));
    EXPECT_EQ("readme_us", CmdOpenAttendanceHelpImg::RegionFileName("readme", "us"));
    EXPECT_EQ("", CmdOpenAttendanceHelpImg::RegionFileName("", "kr"));
}

TEST(CmdCameraVibrationTest, OnlyATargetCameraWithTheOptionOnShakes)
{
    CmdCameraVibration kCommand;
    const CAppCameraShakeInfo& kShake = CmdCameraVibration::GetShakeInfo();
    EXPECT_EQ(40.0f, kShake.m_fAmplitude);
    EXPECT_EQ(30.0f, kShake.m_fFrequency);
    EXPECT_EQ(32.0f, kShake.m_fAngularSpeed);

    // The do-nothing hook covers only the GetInstance call that obtains the options and is cleared
    // straight afterwards, so it does not stay in place for later code.
    SetOptionsFatalHook([](const char*, const char*) {});
    CAppGameOptions* pkOptions = CAppGameOptions::GetInstance();
    SetOptionsFatalHook(nullptr);
    CAppCameraManager* pkCameras = CAppCameraManager::GetInstance();
    NiRefPtr<NiNode> spTarget = new NiNode;
    pkCameras->AddTargetCamera(spTarget, false);
    CAppTargetCamera* pkCamera = pkCameras->GetTargetCamera();
    ASSERT_NE(nullptr, pkCamera);

    // The off case has to run first, while the amplitude is still 0. After the on case a leftover
    // 40 would hide whether the command had done anything.
    pkOptions->SetBool(CAppGameOptions::eCameraShake, false);
    kCommand.Execute();
    EXPECT_EQ(0.0f, pkCamera->m_kUpShake.m_fAmplitude);
    pkOptions->SetBool(CAppGameOptions::eCameraShake, true);
    kCommand.Execute();
    EXPECT_EQ(40.0f, pkCamera->m_kUpShake.m_fAmplitude);
    // The shake may start in either direction, so only the size of the sign is checked.
    EXPECT_EQ(1.0f, std::fabs(pkCamera->m_kUpShake.m_fSign));

    // A free camera made current does not shake.
    pkCamera->m_kUpShake = CAppCameraShakeInfo();
    NiRefPtr<NiCamera> spFree = new NiCamera;
    pkCameras->AddFreeCameraCopy(spFree);
    // The copy just added is taken to be the last camera, at index count - 1. The ASSERT below
    // confirms that the current camera really changed.
    pkCameras->SetCurrent(pkCameras->GetCameraCount() - 1);
    ASSERT_NE(pkCamera, pkCameras->GetCurrentCamera());
    kCommand.Execute();
    // The shake was reset above, so 0 shows that the target camera, though it still exists, is
    // left alone while another camera is current.
    EXPECT_EQ(0.0f, pkCamera->m_kUpShake.m_fAmplitude);
    CAppCameraManager::DestroyInstance();
    CAppGameOptions::DestroyInstance();
}

// Writes each push as "id value1 value2 x z", with x from the first point and z from the second.
// Those are the first and last floats of the record, so a shifted field would show in the text.
class RecordingPush : public ObjectCommandTarget
{
public:
    bool IsAvatarBusy(const CAppActorBase&) override { return false; }
    void UpdateShipFollow() override {}
    void PushBackAfterDamage(CAppObjectBase& kObject, std::int32_t iValue1, std::int32_t iValue2,
                             const NiVector3& kPoint1, const NiVector3& kPoint2) override
    {
        m_kCalls.push_back(std::to_string(kObject.GetObjectID()) + " " + std::to_string(iValue1) + " " +
                           std::to_string(iValue2) + " " + std::to_string(int(kPoint1.x)) + " " +
                           std::to_string(int(kPoint2.z)));
    }
    void SetDuelStance(CAppActorBase&, bool) override {}
    void PlayDuelEndPose(CAppActorBase&, bool) override {}
    std::vector<std::string> m_kCalls;
};

TEST(CmdActRecordsTest, MineAndPushRecordsAreCheckedBeforeTheyAreKept)
{
    const Bytes kMine = PayloadBuilder().U32(Bits(1.0f)).U32(Bits(2.0f)).U32(Bits(3.0f)).Get();
    // Three integers and six floats make 36 bytes. Only the first and last floats are non-zero,
    // which marks both ends of the two points.
    const Bytes kPush = PayloadBuilder()
                            .U32(8)
                            .U32(5)
                            .U32(6)
                            .U32(Bits(10.0f))
                            .U32(Bits(0))
                            .U32(Bits(0))
                            .U32(Bits(0))
                            .U32(Bits(0))
                            .U32(Bits(20.0f))
                            .Get();
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    // Each kind of record is tried one byte short, exact, too long and with a NaN. The last row is
    // 3 words, a NaN and 20 filler bytes, 36 in all, so its length is right and only the NaN can
    // cause the refusal.
    const struct
    {
        bool bMine;
        Bytes kRecord;
        bool bAccepted;
    } akCases[] = {
        {true, Bytes(kMine.begin(), kMine.end() - 1), false},
        {true, kMine, true},
        {true, PayloadBuilder().Append(kMine).U32(9).Get(), true},
        {true, PayloadBuilder().U32(Bits(fNaN)).U32(Bits(2.0f)).U32(Bits(3.0f)).Get(), false},
        {false, Bytes(kPush.begin(), kPush.end() - 1), false},
        {false, kPush, true},
        {false, PayloadBuilder().Append(kPush).U8(1).Get(), true},
        {false, PayloadBuilder().U32(8).U32(5).U32(6).U32(Bits(fNaN)).Fill(20).Get(), false},
    };
    for (std::size_t i = 0; i < std::size(akCases); ++i)
    {
        const auto& kCase = akCases[i];
        // Fresh commands for each case, so a length of 0 after a refusal cannot be confused with a
        // record kept from the case before.
        CmdExploMine kMineCommand;
        CmdPushPosAfterDamage kPushCommand;
        CmdActRecord& kCommand = kCase.bMine ? static_cast<CmdActRecord&>(kMineCommand) : kPushCommand;
        EXPECT_EQ(kCase.bAccepted, kCommand.SetRecord(kCase.kRecord.data(), std::uint32_t(kCase.kRecord.size()))) << i;
        // An accepted record keeps its own size, not the size passed in: 16 bytes for a mine still
        // give 12, and 37 for a push give 36. A refused one leaves 0.
        EXPECT_EQ(kCase.bAccepted ? (kCase.bMine ? 12u : 36u) : 0u, kCommand.GetLength()) << i;
    }

    // The push reaches the object it names; an unknown object is not pushed.
    RecordingPush kTarget;
    ObjectCommandTarget::Set(&kTarget);
    // The id matches the first word of the push record, which is how the command finds the actor.
    CAppUserActor kActor(8);
    CAppObjectRegistry::GetInstance()->Register(8, &kActor);
    CmdPushPosAfterDamage kPushCommand;
    ASSERT_TRUE(kPushCommand.SetRecord(kPush.data(), std::uint32_t(kPush.size())));
    kPushCommand.Execute();
    CAppObjectRegistry::GetInstance()->Unregister(8);
    // The same command with the same record now pushes nothing, so the object is looked up at each
    // Execute and not remembered from SetRecord.
    kPushCommand.Execute();
    EXPECT_EQ(std::vector<std::string>{"8 5 6 10 20"}, kTarget.m_kCalls);
    // The recording target is a local variable, so the global pointer to it must be cleared before
    // the test returns.
    ObjectCommandTarget::Set(nullptr);
    CAppObjectRegistry::DestroyInstance();
}
} // namespace
