/*
 * Builds a small installation on disk, sets up the client's singletons over it and drives a
 * scripted sea scene that can be drawn from above. Start has to succeed before Run. It writes the
 * tables and models that the singletons then load, and creates the ships. Run sets off the
 * scripted events by frame number and hands each frame to Step, which updates ships and effects
 * and then the scene graph under the shared root. Ships call back into this object through the
 * installed services, and their effect requests become markers under that root. The destructor
 * takes down what Start set up.
 */
#include "SeaDemo.h"
#include "CAppShipWindowHooks.h"

#include "AppCharacterTables.h"
#include "AppGameAccessors.h"
#include "AppItemTables.h"
#include "CAppActorFactory.h"
#include "CAppActorManager.h"
#include "CAppActorPool.h"
#include "CAppAvatarShip.h"
#include "CAppDataRegistry.h"
#include "CAppDataTableManager.h"
#include "CAppDataTableSkeleton.h"
#include "CAppDevDataControlManager.h"
#include "CAppEffectManager.h"
#include "CAppFrameTimer.h"
#include "CAppLandMarkEffectManager.h"
#include "CAppObjectRegistry.h"
#include "CAppOceanSystem.h"
#include "CAppPathManager.h"
#include "CAppProjectileEffect.h"
#include "CAppSailSprayEffect.h"
#include "CAppSceneBase.h"
#include "CAppSceneManager.h"
#include "CAppShipBattleMode.h"
#include "CAppShipModelCache.h"
#include "CAppShipObjectManager.h"
#include "CAppShipRecords.h"
#include "CAppUserShipControl.h"
#include "CAppWaterManager.h"
#include "CAppWeaponRecords.h"
#include "EffectFixtures.h"
#include "NiCamera.h"
#include "NiEngineAlloc.h"
#include "NiNode.h"
#include "NiTriShape.h"
#include "SceneView.h"
#include "ShipModels.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string_view>

namespace
{
// The monster's sea-skill projectile model.
constexpr const char* SEA_SKILL_SHOT = "proj_seaskill.nif";

// The demo's scene as the ground markers see it: only its landmark group.
class DemoMarkerScene : public CAppSceneBase
{
public:
    explicit DemoMarkerScene(NiNode* pkGroup) { AddGroupNode(GROUP_LANDMARK, pkGroup); }
};

// Takes its argument by value, so the caller's path keeps its backslashes and only the returned
// copy is changed for use with the file functions.
std::string Native(std::string kPath)
{
    std::replace(kPath.begin(), kPath.end(), '\\', '/');
    return kPath;
}

// A flat unlit square of the half size at the height.
NiTriShape* Square(float fHalf, float fZ, const NiColor& kColor)
{
    // Both arrays come from the engine's allocator and are passed to the shape as they are. They
    // are not freed here, so do not replace them with stack or vector storage.
    auto* pkVertices = static_cast<NiVector3*>(NiEngineAlloc(sizeof(NiVector3) * 4));
    pkVertices[0] = NiVector3(-fHalf, -fHalf, fZ);
    pkVertices[1] = NiVector3(fHalf, -fHalf, fZ);
    pkVertices[2] = NiVector3(fHalf, fHalf, fZ);
    pkVertices[3] = NiVector3(-fHalf, fHalf, fZ);
    auto* pusList = static_cast<std::uint16_t*>(NiEngineAlloc(sizeof(std::uint16_t) * 6));
    // Two triangles share the diagonal from corner 0 to corner 2. Both run counter-clockwise seen
    // from +z, the side Draw looks from; reversing the order would turn their faces downwards.
    const std::uint16_t ausList[6] = {0, 1, 2, 0, 2, 3};
    std::copy(ausList, ausList + 6, pusList);
    NiTriShape* pkShape = new NiTriShape(4, pkVertices, nullptr, nullptr, nullptr, 0, 0, 2, pusList);
    pkShape->AddRenderProperty(ShipModels::Unlit(kColor));
    return pkShape;
}

// The first match wins and case counts: a name with both "fire" and "water" gives yellow, and
// "Fire" alone falls through to orange.
NiColor MarkerColor(const std::string& kFile)
{
    if (kFile.find("fire") != std::string::npos)
        return NiColor(1.0f, 1.0f, 0.0f);
    if (kFile.find("water") != std::string::npos)
        return NiColor(1.0f, 1.0f, 1.0f);
    return NiColor(1.0f, 0.5f, 0.0f);
}

// The sea point the demo's click steer picks.
NiVector3 g_kDemoClick;
// Stands in for picking under the mouse: it hands out the stored point and reports a hit each
// time. Run must therefore set g_kDemoClick before it presses the button.
bool PickDemoSea(NiVector3& kPoint)
{
    kPoint = g_kDemoClick;
    return true;
}

// Answers null while the spray prototype is not loaded, so a ship then gets no wake object from
// here. The 81 is the same number Start passes when it writes the spray model; change the two
// together.
FxSailWake* MakeDemoWake(NiNode* pkNode, float fScale)
{
    return CAppSailSprayEffect::HasPrototype() ? new CAppSailSprayEffect(pkNode, fScale, 81) : nullptr;
}

// The second id is the object id plus 1000, so ship 200 gets 1200 and ship 300 gets 1300; new ids
// must not run into that range. The ship uses record 1 of the given table type and starts at full
// health, 100 of 100.
CAppObjectFactoryBase::CreateInfo ShipInfo(uint32_t uiID, int32_t iType, const NiVector3& kAt, float fHeading)
{
    CAppObjectFactoryBase::CreateInfo kInfo;
    kInfo.m_uiObjectID = uiID;
    kInfo.m_uiSecondID = uiID + 1000;
    kInfo.m_iTableType = iType;
    kInfo.m_usTableRecord = 1;
    kInfo.m_afPosition[0] = kAt.x;
    kInfo.m_afPosition[1] = kAt.y;
    kInfo.m_afPosition[2] = kAt.z;
    kInfo.m_iMaxHP = 100;
    kInfo.m_iHP = 100;
    kInfo.m_fHeading = fHeading;
    return kInfo;
}
} // namespace

SeaDemo::SeaDemo() : m_spRoot(new NiNode(0)), m_spMarkers(new NiNode(0)), m_upView(std::make_unique<SceneView>())
{
    m_spRoot->SetName("sea demo");
    m_spRoot->AddChildNode(m_spMarkers);
}

SeaDemo::~SeaDemo()
{
    // Without a call to Start none of the singletons were made by this object, so there is nothing
    // to take down.
    if (!m_bStarted)
        return;
    // Comes first because it needs the avatar alive: it may have to move the avatar's node from
    // the harbour back under the sea root, and it drops the hooks that hold the avatar's pointer.
    ReleaseHarbour();
    // The global avatar pointer is cleared before the ship it points to is deleted.
    SetAvatar(nullptr);
    delete m_pkAvatar;
    CAppOceanSystem::DestroyInstance();
    // The pick function and the wake factory are plain function pointers set by Start, so they are
    // taken out again here.
    CAppUserShipControl::SetSeaPickFunction(nullptr);
    CAppShipBase::SetSailWakeFactory(nullptr);
    CAppSailSprayEffect::ReleaseStatics();
    CAppLandMarkEffectManager::DestroyInstance();
    CAppSceneManager::DestroyInstance();
    CAppEffectManager::DestroyInstance();
    // The frame timer made the developer panel.
    CAppDevDataControlManager::DestroyInstance();
    // From here the order is roughly Start's in reverse: ships go before the model cache, then the
    // actor manager, the actor pool and the object registry.
    CAppShipObjectManager::DestroyInstance();
    CAppShipModelCache::DestroyInstance();
    CAppActorManager::DestroyInstance();
    CAppActorPool::DestroyInstance();
    CAppObjectRegistry::DestroyInstance();
    CAppWaterManager::DestroyInstance();
    // The services refer to this object, so they must be cleared before it is gone. They stay
    // installed until the ship manager has been destroyed.
    SetShipServices({});
    DestroyDataTableSingletons();
    DestroyDataRegistries();
    CAppPathManager::Destroy();
}

bool SeaDemo::Start(const std::string& kScratch, std::string& kError)
{
    // Set before anything is made, so that the destructor also cleans up after a Start that failed
    // half way.
    m_bStarted = true;
    CreateDataRegistries();
    SetShipServices(CAppShipServices::AllOf(*this));
    CAppPathManager::Create();
    g_pkAppPathManager->m_iRegion = 2;
    // The module name is made up. It lies in the scratch folder's Bin, beside the Data folder
    // written below, so that the paths built from it stay inside the scratch folder.
    g_pkAppPathManager->BuildFromModuleFileName((kScratch + "/Bin/seademo").c_str());
    CAppDataTableSkeleton::Options kOptions;
    kOptions.m_uiRecords = 5;
    // The tables are loaded only if writing them succeeded. Everything below depends on them, as
    // the model names are read from their records.
    if (!CAppDataTableSkeleton::Write((kScratch + "/Data/DataTable").c_str(), kOptions) ||
        !CAppDataTableManager::GetInstance()->LoadAllTables())
    {
        kError = "cannot write or load the data tables in " + kScratch;
        return false;
    }
    CAppDataTableManager* pkTables = CAppDataTableManager::GetInstance();
    // The skeleton's monsters walk on land; the demo's monster record is a ship.
    const_cast<CAppCharacterRecord*>(pkTables->GetCharacterRecord(1, 1))->m_iShipShaped = 1;

    // The ship models under the records' model names: the monster, the citizen NPC and the player's hull.
    struct Model
    {
        const char* pcFolder;
        const char* pcName;
        NiColor kColor;
    } akModels[] = {
        {g_pkAppPathManager->m_szMonsterPath, pkTables->GetCharacterResRecord(1, 1)->m_acModel,
         NiColor(0.2f, 0.2f, 0.2f)},
        {g_pkAppPathManager->m_szCitizenPath, pkTables->GetCharacterResRecord(5, 1)->m_acModel,
         NiColor(0.1f, 0.6f, 0.2f)},
        {g_pkAppPathManager->m_aszShipPartPath[0],
         reinterpret_cast<const CAppItemResRecord*>(pkTables->GetItemResRecord(10, 1))->m_acModel,
         NiColor(0.55f, 0.35f, 0.15f)},
    };
    // Each file is written under the name its record holds, because the ships are later looked up
    // by record. This has to be done before the model cache is asked for the hull and before the
    // factory makes the other two ships.
    for (const Model& kModel : akModels)
    {
        const std::string kName(kModel.pcName);
        if (!ShipModels::WriteFiles(Native(kModel.pcFolder) + kName, ShipModels::HullFiles(kName, kModel.kColor)))
        {
            kError = "cannot write the ship model " + kName;
            return false;
        }
    }

    // The sea.
    // The sea plane lies just below the water line, where wakes are drawn.
    m_spRoot->AddChildNode(Square(20000.0f, -2.0f, NiColor(0.1f, 0.3f, 0.6f)));
    // These calls are made for their side effect of creating the singletons, and their results are
    // not used.
    CAppObjectRegistry::GetInstance();
    CAppActorPool::GetInstance();
    CAppActorManager::GetInstance();
    CAppShipObjectManager* pkShips = CAppShipObjectManager::GetInstance();
    // Hanging the manager's three groups under the root brings the ships in them into the scene
    // that Step updates and Draw shows.
    for (int32_t iKind = 0; iKind < 3; iKind++)
        pkShips->GetGroup(static_cast<CAppShipObjectManager::Kind>(iKind))->AttachTo(m_spRoot);

    // The wake prototype in the effect folder; the ships' wakes hang under the effect root.
    const std::string kSpray = Native(std::string(g_pkAppPathManager->m_szEffectPath) + "SailSpray.nif");
    if (!EffectFixtures::WriteModel(kSpray, EffectFixtures::MakeSailSprayModel(81, NiColor(0.9f, 0.95f, 1.0f))))
    {
        kError = "cannot write " + kSpray;
        return false;
    }
    CAppEffectManager::GetInstance()->AttachToScene(m_spRoot);
    // Runs after the spray model has been written and the effect manager attached, and before the
    // first wake is asked for, since MakeDemoWake checks for the prototype.
    CAppSailSprayEffect::InitStatics();
    // The ground markers and the sea-skill projectile: flat quads, so that they show from above.
    const std::string kEffects = std::string(g_pkAppPathManager->m_szEffectPath);
    for (const auto& [pcFile, kColor] :
         {std::pair{CAppLandMarkEffectManager::LANDMARK_FILE, NiColor(0.0f, 1.0f, 0.0f)},
          std::pair{CAppLandMarkEffectManager::HIT_RANGE_FILE, NiColor(1.0f, 0.0f, 0.0f)},
          std::pair{SEA_SKILL_SHOT, NiColor(1.0f, 0.0f, 1.0f)}})
    {
        // This compares pointers, not text. It works because the pair holds a copy of the
        // SEA_SKILL_SHOT pointer itself; a separate literal with the same letters might not match.
        // The projectile's quad becomes 120 units wide, the two ground markers 2.
        const float fHalfSize = pcFile == SEA_SKILL_SHOT ? 60.0f : 1.0f;
        if (!EffectFixtures::WriteModel(Native(kEffects + pcFile), EffectFixtures::MakeMarkerModel(kColor, fHalfSize)))
        {
            kError = "cannot write " + kEffects + pcFile;
            return false;
        }
    }
    m_spLandmarkGroup = new NiNode(0);
    m_spRoot->AddChildNode(m_spLandmarkGroup);
    CAppSceneManager::GetInstance()->SetScene(new DemoMarkerScene(m_spLandmarkGroup));
    CAppShipBase::SetSailWakeFactory(&MakeDemoWake);

    // The local player's ship from the cache's hull of its record.
    NiRefPtr<NiActorManager> spHull;
    if (!CAppShipModelCache::GetInstance()->GetHullActorManager(spHull, 0, 1, true))
    {
        kError = "the ship model cache has no hull for record 1";
        return false;
    }
    // Owned by this object through a raw pointer and deleted in the destructor, unlike the two
    // factory ships, which GetShip finds through the ship manager.
    m_pkAvatar = new CAppAvatarShip(AVATAR_ID);
    m_pkAvatar->SetupAt(NiVector3(0.0f, 0.0f, 0.0f));
    m_pkAvatar->PlaceAt(NiVector3(0.0f, 0.0f, 0.0f));
    // The hull goes on before GetPartRow is asked for part 0 below, as that row belongs to the
    // attached part.
    m_pkAvatar->AttachPartModel(0, 1, nullptr, spHull);
    // The demo hull is a mine layer: its special weapon is the mine controller.
    if (const CAppShipItemRecord* pkHull = m_pkAvatar->GetPartRow(0))
    {
        // The row is changed in place through the const pointer, and ahead of CreateWeaponCtrl, so
        // that the controller is made with the class letter already set.
        const_cast<CAppShipItemRecord*>(pkHull)->m_acClass[0] = 'M';
        m_pkAvatar->CreateWeaponCtrl();
    }
    m_spRoot->AddChildNode(m_pkAvatar->GetNode());
    SetAvatarObjectID(AVATAR_ID);
    SetAvatar(m_pkAvatar);
    // Needs the wake factory installed above, and comes once the ship's node hangs in the scene.
    m_pkAvatar->CreateSailWake();
    // The player's ship control: its displays hang under the demo's root.
    CAppOceanSystem::GetInstance()->SetUserShip(m_pkAvatar);
    CAppOceanSystem::GetInstance()->GetUserShipControl().SetModeRoot(m_spRoot);
    CAppUserShipControl::SetSeaPickFunction(&PickDemoSea);

    // The NPC and the monster through the sea factory.
    if (!CAppUserShipFactory::CreateAvatarShip(ShipInfo(NPC_ID, 5, NiVector3(700.0f, 600.0f, 0.0f), 90.0f)) ||
        !CAppUserShipFactory::CreateAvatarShip(ShipInfo(MONSTER_ID, 1, NiVector3(-900.0f, -300.0f, 0.0f), 0.0f)))
    {
        kError = "the sea factory made no NPC or monster ship";
        return false;
    }
    // Gives all nodes their world transforms before the first Step, so that world positions can be
    // read straight after Start.
    m_spRoot->Update(0.0f);
    return true;
}

// The avatar is answered from the member, since Start makes it directly and not through the
// factory. Other ids go to the ship manager; the answer is null when there is no manager, the id
// is unknown or the object is no CAppShipBase. The manager is not created just for the question.
CAppShipBase* SeaDemo::GetShip(uint32_t uiID) const
{
    if (uiID == AVATAR_ID)
        return m_pkAvatar;
    CAppShipObjectManager* pkShips = CAppShipObjectManager::GetInstancePointer();
    return pkShips ? dynamic_cast<CAppShipBase*>(pkShips->FindShip(uiID)) : nullptr;
}

// The time is stored first because the ships read it back through GetTime during their updates.
// The root is updated last, so that world transforms include the moves made in this frame.
void SeaDemo::Step(float fTime, float fDelta)
{
    m_fTime = fTime;
    if (m_pkAvatar)
        m_pkAvatar->Update(fTime, fDelta);
    // The control's click timing runs on the frame timer.
    CAppFrameTimer::GetGlobal().Advance(fDelta);
    // A false answer means the projectile is done. It is removed through the effect manager, and
    // the pointer is cleared so that GetSkillShot reports null and the object is not updated
    // again.
    if (m_pkSkillShot && !m_pkSkillShot->Update(fTime, fDelta))
    {
        CAppEffectManager::GetInstance()->RemoveEffect(m_pkSkillShot);
        m_pkSkillShot = nullptr;
    }
    if (CAppLandMarkEffectManager* pkMarkers = CAppLandMarkEffectManager::GetInstancePointer())
        pkMarkers->Update(fTime, fDelta);
    if (CAppOceanSystem* pkOcean = CAppOceanSystem::GetInstancePointer())
        pkOcean->Update(fTime, fDelta);
    if (CAppShipObjectManager* pkShips = CAppShipObjectManager::GetInstancePointer())
        pkShips->Update(fTime, fDelta);
    m_spRoot->Update(fTime);
}

// The first element is the attack record and the six after it are hit records, an order Run relies
// on. The aim points lie on a line along y, 60 apart and centred on the target: for a target y of
// 100 they run from -50 to 250.
std::vector<std::vector<uint8_t>> SeaDemo::BroadsideRecords(const NiVector3& kTarget, int32_t iTimeMs)
{
    CAppShipAttackRecord kAttack;
    kAttack.m_iVolleyID = 1;
    kAttack.m_iKind = 0;
    kAttack.m_iTimeMs = iTimeMs;
    kAttack.m_ucSided = 1;
    for (int i = 0; i < 6; i++)
        kAttack.m_kTargets.push_back({kTarget.x, kTarget.y - 150.0f + 60.0f * static_cast<float>(i)});
    std::vector<std::vector<uint8_t>> kRecords = {kAttack.Write()};
    // Each of the six keys gets a record, even if it hits nothing: keys 0, 2 and 4 carry one entry
    // naming the avatar, keys 1, 3 and 5 an empty list. The volley id must stay the same as in the
    // attack record.
    for (uint8_t ucKey = 0; ucKey < 6; ucKey++)
    {
        CAppShipHitRecord kHit;
        kHit.m_iVolleyID = 1;
        kHit.m_ucVolleyKey = ucKey;
        // Every other shot hits the avatar's ship.
        if (ucKey % 2 == 0)
            kHit.m_kEntries.push_back({1, 25, static_cast<int32_t>(AVATAR_ID), 255, 0, 0});
        kRecords.push_back(kHit.Write());
    }
    return kRecords;
}

// Needs a successful Start. The events are tied to the frame count: with 90 frames the broadside
// comes at frame 45, the sea skill at 75, the click steer at 80, the mines at 82, the battle mode
// at 85 and the manual broadside at 86. A short run leaves out events whose frame would lie before
// 0; with 12 frames there is no sea skill.
void SeaDemo::Run(uint32_t uiFrames)
{
    const float fDelta = 1.0f / 30.0f;
    CAppShipBase* pkMonster = GetShip(MONSTER_ID);
    // The avatar gets under way and turns to starboard for the first half, then holds its course.
    m_pkAvatar->SetSpeed(250.0f);
    m_pkAvatar->SetThrottleState(0);
    m_pkAvatar->SetTurnState(1);
    const uint32_t uiFireFrame = uiFrames / 2;
    CAppUserShipControl& kControl = CAppOceanSystem::GetInstance()->GetUserShipControl();
    for (uint32_t i = 0; i < uiFrames; i++)
    {
        const float fTime = static_cast<float>(i + 1) * fDelta;
        // Adding to i instead of subtracting from uiFrames keeps the unsigned arithmetic from
        // wrapping when the run is shorter than the offset.
        if (i + 10 == uiFrames)
        {
            // Near the end a click steer to port of the bow shows the steering fan; then the ship goes into battle
            // and shows its cannon ranges.
            const NiVector3 kBow = m_pkAvatar->GetShipForward() * -1.0f;
            // Turns the bow direction 60 degrees to port, with 0.5 and 0.87 as cosine and sine. A
            // bow of (0, 1) gives (-0.87, 0.5). GetShipForward points astern, hence the -1 above.
            const NiVector3 kPort(kBow.x * 0.5f - kBow.y * 0.87f, kBow.y * 0.5f + kBow.x * 0.87f, 0.0f);
            g_kDemoClick = m_pkAvatar->GetNode()->GetTranslate() + kPort * 1500.0f;
            // The press asks PickDemoSea for the sea point, so the point has to be stored first.
            kControl.OnLButtonDown();
        }
        if (i + 5 == uiFrames && kControl.CreateGeneralMode(m_pkAvatar))
            m_pkAvatar->SetWeaponMode(1);
        if (i + 4 == uiFrames && kControl.GetGeneralMode())
        {
            // A manual broadside to port or starboard, 1500 abeam: the cannon target marker shows at the aim.
            const NiVector3 kBow = m_pkAvatar->GetShipForward() * -1.0f;
            const NiVector3 kAt = m_pkAvatar->GetNode()->GetTranslate();
            // Port is tried first, and a false answer leads to the same click on the starboard
            // side. For a bow of (0, 1) the two directions are (-1, 0) and (1, 0).
            if (!kControl.GetGeneralMode()->OnClick(kAt + NiVector3(-kBow.y, kBow.x, 0.0f) * 1500.0f))
                kControl.GetGeneralMode()->OnClick(kAt + NiVector3(kBow.y, -kBow.x, 0.0f) * 1500.0f);
        }
        if (i + 8 == uiFrames)
        {
            // The server's mine launch: two mines dropped astern, 0.3 s apart, from the right and left racks.
            const NiVector3 kStern = m_pkAvatar->GetNode()->GetTranslate() + m_pkAvatar->GetShipForward() * 600.0f;
            CAppWeaponRecord kMines;
            kMines.m_eKind = CAppWeaponRecord::MINE_LAUNCH;
            kMines.m_uiTimeMs = 1800;
            kMines.m_uiLifetimeMs = 20000;
            // The mines are set 120 to either side along the world's x axis, whatever the ship's
            // heading.
            kMines.m_kShots = {{0, kStern.x - 120.0f, kStern.y}, {1, kStern.x + 120.0f, kStern.y}};
            // The record is turned into bytes and handed on in that form, so the launch goes
            // through the ship's own reading of the record.
            const std::vector<uint8_t> kBytes = kMines.Write();
            m_pkAvatar->ForwardWeaponLaunch(kBytes.data(), kBytes.size());
        }
        // Launched 15 frames before the end, half a second at 30 frames a second, so with its
        // flight time of one second the projectile is still in the air when Run returns.
        if (i + 15 == uiFrames && pkMonster && !m_pkSkillShot)
        {
            // The monster's sea skill: a projectile thrown on an arc at the avatar, landing in a second.
            m_pkSkillShot =
                CAppEffectManager::GetInstance()->CreateProjectileEffect(SEA_SKILL_SHOT, nullptr, MONSTER_ID, 0, 0, 0);
            const NiVector3 kTarget = m_pkAvatar->GetNode()->GetTranslate();
            if (m_pkSkillShot)
                m_pkSkillShot->SetTargetPosition(pkMonster->GetNode(), kTarget.x, kTarget.y, kTarget.z, 1.0f, nullptr,
                                                 CAppProjectileEffect::TYPE_CURVE, false);
        }
        if (i == uiFireFrame)
        {
            m_pkAvatar->SetTurnState(2);
            // The aim is the avatar's place at this moment and is fixed in the record, so it does
            // not follow the ship as it sails on. For 90 frames the stamp is 46/30 s, cut to 1533
            // ms.
            const std::vector<std::vector<uint8_t>> kRecords =
                BroadsideRecords(m_pkAvatar->GetNode()->GetTranslate(), static_cast<int32_t>(fTime * 1000.0f));
            // The attack goes in before the hits, which refer to its volley by id.
            pkMonster->OnShipAttackBytes(kRecords[0].data(), kRecords[0].size());
            for (size_t r = 1; r < kRecords.size(); r++)
                pkMonster->OnShipHitBytes(kRecords[r].data(), kRecords[r].size());
        }
        // Comes after the events, so that what they start is already updated in the same frame.
        Step(fTime, fDelta);
    }
}

void SeaDemo::AddMarker(const char* pcFile, const NiVector3& kAt)
{
    if (!pcFile || !*pcFile)
        return;
    // Recorded before the projectile test, so GetMarkers also lists effects that get no square.
    // Entries and squares are not removed while the demo runs.
    m_kMarkers.push_back({pcFile, kAt});
    // A projectile flies off at once: its place at the muzzle is not drawn.
    if (std::string_view(pcFile).find("projectile") != std::string_view::npos)
        return;
    NiNode* pkMarker = new NiNode(0);
    pkMarker->SetName(pcFile);
    // Raised 100 above the effect's place, so that from above the square is less likely to be
    // hidden by a hull.
    pkMarker->SetTranslate(NiVector3(kAt.x, kAt.y, kAt.z + 100.0f));
    pkMarker->AddChildNode(Square(18.0f, 0.0f, MarkerColor(pcFile)));
    m_spMarkers->AddChildNode(pkMarker);
    pkMarker->Update(m_fTime);
}

// The marker manager is created here if need be, whereas Step only updates one that exists. The
// range is shown first and its lifetime set afterwards, both for the same kind.
void SeaDemo::ShowCannonTarget(const NiVector3& kPoint, float fRadius, float fLifetime)
{
    CAppLandMarkEffectManager* pkMarkers = CAppLandMarkEffectManager::GetInstance();
    pkMarkers->ShowHitRange(CAppLandMarkEffectManager::KIND_CANNON, {kPoint.x, kPoint.y, kPoint.z, fRadius}, fRadius);
    pkMarkers->SetHitRangeTime(CAppLandMarkEffectManager::KIND_CANNON, fLifetime);
}

void SeaDemo::CreateEffectAt(const char* pcFile, const NiVector3& kPosition)
{
    AddMarker(pcFile, kPosition);
}

// Takes the node's world position at the time of the call, so the marker stays there and does not
// follow the node. A null node gives no marker.
void SeaDemo::AttachEffect(const char* pcFile, NiNode* pkNode, uint32_t /*uiOwnerID*/)
{
    if (pkNode)
        AddMarker(pcFile, pkNode->GetWorldTranslate());
}

// On false kPosition is left as it was, so the caller must check the answer before using it.
bool SeaDemo::GetAvatarPosition(NiVector3& kPosition)
{
    if (!m_pkAvatar || !m_pkAvatar->GetNode())
        return false;
    kPosition = m_pkAvatar->GetNode()->GetWorldTranslate();
    return true;
}

void SeaDemo::Draw(NiRenderer* pkRenderer, const NiVector3& kOver, float fHeight, float fAspect)
{
    NiRefPtr<NiCamera> spCamera = new NiCamera;
    spCamera->SetName("sea demo camera");
    NiMatrix3x3 kRotate;
    // Looking down: the view direction -z, +y up in the picture, +x to the right.
    kRotate.SetColumns(NiVector3(0.0f, 0.0f, -1.0f), NiVector3(0.0f, 1.0f, 0.0f), NiVector3(1.0f, 0.0f, 0.0f));
    spCamera->SetRotate(kRotate);
    spCamera->SetTranslate(NiVector3(kOver.x, kOver.y, kOver.z + fHeight));
    // Half of a 60 degree vertical view, about 0.577. From a height of 3000 the picture spans
    // about 3464 units from top to bottom, and the aspect widens it sideways. The far plane
    // reaches 1000 below the point, enough to take in the sea plane when that point is at the
    // water line.
    const float fHalf = std::tan(30.0f * 3.14159265f / 180.0f);
    spCamera->SetViewFrustum(
        NiViewFrustum(-fHalf * fAspect, fHalf * fAspect, fHalf, -fHalf, 10.0f, fHeight + 1000.0f, false));
    m_spRoot->AddChildNode(spCamera);
    m_spRoot->Update(m_fTime);
    // The view is kept between calls, so the root is added on the first draw only.
    if (m_upView->GetSceneRootCount() == 0)
        m_upView->AddSceneRoot(m_spRoot);
    SceneViewSettings kSettings;
    kSettings.kCamera = "sea demo camera";
    kSettings.fTime = m_fTime;
    std::string kError;
    SceneViewStats kStats;
    if (m_upView->Prepare(kSettings, fAspect, kError))
        m_upView->Draw(pkRenderer, kStats);
    // The camera is found by name, so it is taken out again, whether or not Prepare succeeded, to
    // leave the next call's camera as the one with that name.
    m_spRoot->RemoveChildNode(spCamera);
}
