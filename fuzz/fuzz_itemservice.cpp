// Fuzzes the answers of the NPC item service windows through the network manager's handler table with the real
// item upgrade, seal, fuse option and fusion extension windows behind them, each open with its slots filled and an
// attempt running: the item-use family's refusals and results (15/6, 7, 13, 14, 42, 43, 51, 52), the item family's
// removal of a consumed material (7/90 with reason 38) and the item fusion family's answers (36/*), which reach the
// fuse option and fusion extension windows as the client's fusion link hands them on. The pet combine window is
// open too, its request out and waiting. Afterwards the windows' state is used: the request bytes, the slots, and a
// few seconds of frames that run the reveal of whatever options the result left and the pet combine's animations
// and bars to their end.
//
// Input: byte 0 chooses the family (7, 15 or 36; any other value: 15), byte 1 the subtype; the rest is the payload.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "AppGameAccessors.h"
#include "AppItemKind.h"
#include "AppWorldTables.h"
#include "CAppDataRegistry.h"
#include "CAppDataTableManager.h"
#include "CAppFuseOptionSystem.h"
#include "CAppFusionExtensionSystem.h"
#include "CAppFusionServices.h"
#include "CAppInventorySystem.h"
#include "CAppItemBase.h"
#include "CAppItemFactory.h"
#include "CAppItemNetServicesStub.h"
#include "CAppItemResealSystem.h"
#include "CAppItemSealSystem.h"
#include "CAppItemServiceFrame.h"
#include "CAppItemServiceHost.h"
#include "CAppItemUpgradeSystem.h"
#include "CAppNetworkManager.h"
#include "CAppPetCombineSystem.h"
#include "CAppPetRecord.h"
#include "CAppUIManager.h"
#include "FuzzBankFusionSinks.h"
#include "ItemTableTree.h"
#include "NiEngineStartup.h"
#include "NiLibraryRegistry.h"
#include "NiMainLibrary.h"
#include "UIForm.h"
#include "UIIDRegistry.h"

namespace
{
// Every input adds its sums here. Because the variable is volatile, the write counts as observable
// behaviour, so the compiler must keep the reads that feed it.
volatile std::size_t g_stServiceSink = 0;

// Stands in for the client behind the service windows. Most calls fold something from their
// arguments into m_stSum, so what a window passes is really read. All the Send calls return true,
// so no window ever sees a request turned down at this point.
class FuzzServiceHost : public CAppItemServiceHost
{
public:
    // strlen walks the key up to its terminator, so pcKey must be a non-null, terminated string.
    // The arguments contribute their lengths only.
    void ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs) override
    {
        for (const std::string& kArg : kArgs)
            m_stSum += kArg.size();
        m_stSum += std::strlen(pcKey);
    }
    // The key itself is the text, so no string table has to be loaded. Building the std::string
    // needs a non-null pointer.
    std::string GetText(const char* pcKey) override { return pcKey; }
    // Joins the key and the arguments with single spaces: key "A" with arguments "1" and "2" gives
    // "A 1 2". The arguments stay in the result, so their length and content still reach whoever
    // uses the text.
    std::string FormatText(const char* pcKey, const std::vector<std::string>& kArgs) override
    {
        std::string kText = pcKey;
        for (const std::string& kArg : kArgs)
            kText += " " + kArg;
        return kText;
    }
    void PlaySound(const char* pcName) override { m_stSum += std::strlen(pcName); }
    std::int32_t GetCombatLevel() override { return 50; }
    void ResetPortraitStage() override { ++m_stSum; }
    // The parameter is a reference to an array of exactly 30 bytes, so a caller whose buffer has
    // another size does not compile. The other Send methods fix their request sizes the same way.
    bool SendItemUpgrade(const std::uint8_t (&aucRequest)[30]) override
    {
        m_stSum += aucRequest[8];
        return true;
    }
    bool SendItemSeal(const std::uint8_t (&aucRequest)[20]) override
    {
        m_stSum += aucRequest[4];
        return true;
    }
    bool SendItemReseal(const std::uint8_t (&aucRequest)[11]) override
    {
        m_stSum += aucRequest[10];
        return true;
    }
    bool SendItemChange(const std::uint8_t (&aucRequest)[6]) override
    {
        m_stSum += aucRequest[4];
        return true;
    }
    std::string GetItemNameByCode(const char* pcCode) override { return pcCode; }
    void ShowSystemLine(const std::string& kText) override { m_stSum += kText.size(); }
    // Goes through ShowMessage, so a box counts its key and arguments exactly as a message does.
    void ShowBox(const char* pcKey, const std::vector<std::string>& kArgs) override { ShowMessage(pcKey, kArgs); }
    // A negative action wraps to a large unsigned value in the cast, which is well defined and
    // only changes the sum.
    void PlaySocialAction(std::int32_t iAction) override { m_stSum += static_cast<std::size_t>(iAction); }
    std::string GetOptionStatName(std::int32_t iOptionID) override { return std::to_string(iOptionID); }
    // Takes the low 15 bits of the running sum, so the result lies in 0 to 32767: a sum of 0x18005
    // gives 5. It depends only on the calls made so far, and two calls in a row with nothing added
    // between them return the same number.
    std::int32_t NextRandom() override { return static_cast<std::int32_t>(m_stSum & 0x7FFF); }
    // The same number the harness passes to SetAvatarObjectID; keep the two equal.
    std::uint32_t GetAvatarID() override { return 1; }
    // The added 1 makes mode 0 count as well.
    void PostItemNotice(std::int32_t iMode, const CAppIconItemInfo&) override { m_stSum += iMode + 1; }
    void RefreshQuickSlots() override {}
    bool ApplyEquipUpgrade(std::uint32_t uiObjectID, std::int32_t iPosition, std::uint16_t usState) override
    {
        m_stSum += uiObjectID + static_cast<std::size_t>(iPosition) + usState;
        return false;
    }
    void RemovePlayerPart(std::uint32_t uiObjectID, std::uint16_t usItemWord, std::int32_t iPosition) override
    {
        m_stSum += uiObjectID + usItemWord + static_cast<std::size_t>(iPosition);
    }
    bool SendFusionCreate(const std::uint8_t (&aucRequest)[12]) override
    {
        m_stSum += aucRequest[4];
        return true;
    }
    bool SendFusionDelete(const std::uint8_t (&aucRequest)[12]) override
    {
        m_stSum += aucRequest[5];
        return true;
    }
    bool SendFusionExtension(const std::uint8_t (&aucRequest)[8]) override
    {
        m_stSum += aucRequest[6];
        return true;
    }
    bool SendPetCombine(const std::uint8_t (&aucRequest)[6]) override
    {
        m_stSum += aucRequest[0];
        return true;
    }
    // Keeps only the last state asked for. The entry point reads it after the pet combine has
    // ended and again after its window is closed, to see that the lock was given back.
    void SetInputLock(bool bLocked) override { m_bInputLocked = bLocked; }
    bool m_bInputLocked = false;
    // Grows over the whole run, since the one host object serves every input and nothing sets the
    // sum back.
    std::size_t m_stSum = 0;
};

// The item families hand the service answers to the windows, as the client's item service link does.
class FuzzServiceAnswers : public CAppItemNetServicesStub
{
public:
    // Asks the same inventory the harness fills, so serials 100 to 107 are found for as long as
    // their items stay in it.
    bool HasItem(std::uint16_t usSerial) override
    {
        return CAppInventorySystem::GetInstance()->FindItemBySerial(usSerial) != nullptr;
    }
    // Routes by family and subtype. For the family 15 subtypes listed here the window's own
    // verdict is returned; everything else returns true, including 7/90 with a short payload or an
    // unknown serial.
    bool ServiceAnswer(std::int32_t iFamily, std::int32_t iSubtype, const char* pcMsg, std::uint32_t uiLength) override
    {
        if (iFamily == 15 && (iSubtype == 13 || iSubtype == 14))
            return CAppItemUpgradeSystem::GetInstance()->OnAnswer(iSubtype, pcMsg, uiLength);
        if (iFamily == 15 && (iSubtype == 6 || iSubtype == 7))
            return CAppItemSealSystem::GetInstance()->OnAnswer(iSubtype, pcMsg, uiLength);
        if (iFamily == 15 && (iSubtype == 51 || iSubtype == 52))
            return CAppItemResealSystem::GetInstance()->OnAnswer(iSubtype, pcMsg, uiLength);
        if (iFamily == 15 && (iSubtype == 42 || iSubtype == 43))
            return CAppPetCombineSystem::GetInstance()->OnAnswer(iSubtype, pcMsg, uiLength);
        // Six bytes are the least that hold the serial: it takes two bytes at offset 4. A shorter
        // payload is passed over without being read.
        if (iFamily == 7 && iSubtype == 90 && uiLength >= 6)
        {
            std::uint16_t usSerial = 0;
            // Copied with memcpy because the payload has no guaranteed alignment for a 16-bit
            // read. On a little-endian machine the bytes 64 00 (hex) at offset 4 give serial 100,
            // the upgrade target.
            std::memcpy(&usSerial, pcMsg + 4, 2);
            if (const CAppItemBase* pkItem = CAppInventorySystem::GetInstance()->FindItemBySerial(usSerial))
                CAppItemUpgradeSystem::GetInstance()->OnItemConsumed(*pkItem);
        }
        return true;
    }
};

// The fusion family's answers reach the real fuse option and fusion extension windows over the inventory's items,
// as the client's fusion link hands them on; the rest stays with the recording sinks.
class FuzzFusionWindows : public FuzzFusionServices
{
public:
    // The inventory is asked first, so a serial known to both sides resolves to the inventory's
    // item, the one the windows hold. Only serials it does not know fall back to the items of the
    // base class.
    CAppItemBase* FindItemBySerial(std::uint16_t usSerial) override
    {
        if (CAppItemBase* pkItem = CAppInventorySystem::GetInstance()->FindItemBySerial(usSerial))
            return pkItem;
        return FuzzFusionServices::FindItemBySerial(usSerial);
    }
    void OnFuseSucceeded(bool bDelete, std::uint16_t usSerial, const FusionResult& kResult) override
    {
        // The base class handles the result first, then the window gets the three fields it takes.
        FuzzFusionServices::OnFuseSucceeded(bDelete, usSerial, kResult);
        CAppFuseOptionSystem::GetInstance()->OnSucceeded(bDelete, usSerial, kResult.m_iOptionKind,
                                                         kResult.m_iOptionForm, kResult.m_fAmount);
    }
    // Unlike the success and apply calls, this one goes to the window alone and does not call the
    // base class.
    void EndFuseAttempt() override { CAppFuseOptionSystem::GetInstance()->EndAttempt(); }
    void ApplyToFuseWindow(const CAppItemBase& kItem) override
    {
        FuzzFusionServices::ApplyToFuseWindow(kItem);
        CAppFuseOptionSystem::GetInstance()->OnOptionsChanged(kItem);
    }
    void ClearExtensionRunning() override { CAppFusionExtensionSystem::GetInstance()->ClearBusy(); }
    void SetExtensionTarget(CAppItemBase& kItem) override
    {
        CAppFusionExtensionSystem::GetInstance()->SetTarget(kItem);
    }
    void CloseExtension() override { CAppFusionExtensionSystem::GetInstance()->Close(); }
};

// Holds everything that lives as long as the process: engine, tables, forms, items and the three
// hook objects. It is built once before the first input, so items and windows carry over from one
// input to the next, and the entry point has to bring them back to a known state each time.
struct ServiceHarness
{
    ServiceHarness()
    {
        NiMainLibrary::Register();
        NiEngineStartup();
        // The process id in the name gives each fuzzing process its own folder, so parallel runs
        // neither share a table tree nor delete each other's at exit.
        m_kFolder = std::filesystem::temp_directory_path() / ("servicefuzz_" + std::to_string(::getpid()));
        m_spTables = std::make_unique<ItemTableTree>(m_kFolder.string(), 12);
        CAppDataTableManager* pkTables = CAppDataTableManager::GetInstance();
        // The chain stops at the first table that fails to load, and the process aborts at once,
        // before any input could run against incomplete tables.
        if (!m_spTables->IsLoaded() || !pkTables->LoadUpgradeRuleTable() || !pkTables->LoadUpgradeRuleTypeTable() ||
            !pkTables->LoadSealBreakCostTable() || !pkTables->LoadFusionCostTables() ||
            !pkTables->LoadFusionOptionTable())
            std::abort();
        // Upper garments can be fused.
        if (const CAppFusionOptionRecord* pkRow = pkTables->GetFusionOptionRecord(0))
            const_cast<CAppFusionOptionRecord*>(pkRow)->m_iAllowed = 1;
        UIObjectBase::SetScreenSize(1024, 768);
        // Called for its effect alone: the registry exists from here on and is destroyed in the
        // destructor.
        CAppDataRegistry::GetInstance();
        // The pet combine form must stay last in this list, because the OK button below is added
        // to m_kForms.back().
        for (const char* pcName : {CAppItemServiceFrame::INVENTORY_FORM,
                                   CAppItemServiceFrame::GetSpec(CAppItemServiceFrame::eUpgrade)->m_pcForm,
                                   CAppItemServiceFrame::GetSpec(CAppItemServiceFrame::eSeal)->m_pcForm,
                                   CAppItemServiceFrame::GetSpec(CAppItemServiceFrame::eFuseOption)->m_pcForm,
                                   CAppItemServiceFrame::GetSpec(CAppItemServiceFrame::eFusionExtension)->m_pcForm,
                                   CAppItemServiceFrame::GetSpec(CAppItemServiceFrame::ePetCombine)->m_pcForm})
        {
            NiRefPtr<UIForm> spForm = new UIForm;
            spForm->SetID(UIIDRegistry::GetInstance()->RegisterID(pcName));
            UIRect kRect;
            kRect.Set(0, 0, 200, 200);
            spForm->SetRect(kRect);
            CAppUIManager::GetInstance()->AddForm(1, spForm);
            // This second reference keeps the form alive independently of the UI manager until the
            // destructor clears the vector.
            m_kForms.push_back(spForm);
        }
        // The fusion family's answers for object 1 are the own character's.
        SetAvatarObjectID(1);
        // The pet combine window opens only with its OK button.
        UIObjectBase* pkOk = new UIForm;
        pkOk->SetID(UIIDRegistry::GetInstance()->RegisterID(
            CAppItemServiceFrame::GetSpec(CAppItemServiceFrame::ePetCombine)->m_pcOkButton));
        // back() is the pet combine form, the last one created by the loop above.
        m_kForms.back()->AddChildNode(pkOk);
        // The hooks keep the addresses of members, so the harness must not be moved or copied
        // after this, and the destructor has to clear them before the members go.
        CAppItemServiceHost::Set(&m_kHost);
        m_kAnswers.Install();
        CAppFusionServices::Set(&m_kFusion);
        m_pkNetwork = CAppNetworkManager::Create();
        CAppInventorySystem* pkInven = CAppInventorySystem::GetInstance();
        // The position in this array is the bag slot, and the serial is 100 plus that position:
        // the upper garment is slot 0 with serial 100, the material slot 5 with serial 105. The
        // entry point relies on these numbers, so changing the order means changing it there too.
        const std::int32_t aiKinds[] = {item_tbl_upper,        item_tbl_upgrade_stone, item_tbl_upgrade_must,
                                        item_tbl_upgrade_help, item_tbl_upgrade_help,  item_tbl_material};
        // Each item is created with an amount of 5. The two help items share a kind and differ in
        // table index: slot 4 uses index 1, the others index 0.
        for (std::uint16_t i = 0; i < 6; ++i)
            if (CAppItemBase* pkItem = CAppItemFactory::GetInstance()->CreateItem(
                    static_cast<std::uint16_t>(100 + i), static_cast<std::uint8_t>(i), aiKinds[i], i == 4 ? 1 : 0,
                    nullptr, 0, 5, 0))
            {
                // An item goes into a bag slot only after the map has accepted it. If the map
                // refuses it, nobody else has taken it over, so it is deleted here.
                if (pkInven->AddToItemMap(pkItem))
                    pkInven->PlaceInBag(i, pkItem);
                else
                    delete pkItem;
            }
        // A pet (bag 6, serial 106) and a pet combine item (bag 7, serial 107) for the pet combine window.
        const std::int32_t aiPetKinds[] = {item_tbl_pet, item_tbl_pet_combine};
        for (std::uint16_t i = 0; i < 2; ++i)
            if (CAppItemBase* pkItem = CAppItemFactory::GetInstance()->CreateItem(static_cast<std::uint16_t>(106 + i),
                                                                                  static_cast<std::uint8_t>(6 + i),
                                                                                  aiPetKinds[i], 0, nullptr, 0, 1, 0))
            {
                if (pkInven->AddToItemMap(pkItem))
                    pkInven->PlaceInBag(static_cast<std::uint16_t>(6 + i), pkItem);
                else
                    delete pkItem;
            }
        pkInven->SetMoney(1.0e9);
    }
    // Tears down from the users to what they use: windows first, then network manager and
    // inventory, then the hooks, the forms and the UI manager, and finally factory, tables and
    // engine. The hook objects are members and outlive this body, so a window that calls its host
    // while being destroyed still reaches a live object.
    ~ServiceHarness()
    {
        CAppItemUpgradeSystem::DestroyInstance();
        CAppItemSealSystem::DestroyInstance();
        CAppItemResealSystem::DestroyInstance();
        CAppFuseOptionSystem::DestroyInstance();
        CAppFusionExtensionSystem::DestroyInstance();
        CAppPetCombineSystem::DestroyInstance();
        CAppNetworkManager::Destroy();
        CAppInventorySystem::DestroyInstance();
        CAppItemNetServicesStub::Uninstall();
        CAppFusionServices::Set(nullptr);
        CAppItemServiceHost::Set(nullptr);
        // Released by hand because the members are destroyed only after this body, when the UI
        // manager and the engine are already gone.
        m_kForms.clear();
        CAppUIManager::DestroyInstance();
        CAppDataRegistry::DestroyInstance();
        CAppItemFactory::DestroyInstance();
        // Reset here for the same reason: left to the member's own destruction, the tables would
        // go after the engine shutdown.
        m_spTables.reset();
        NiEngineShutdown();
        NiLibraryRegistry::RemoveAll();
        std::error_code kError;
        // The error_code overload reports a failure instead of throwing; an exception leaving a
        // destructor would end the process. The folder goes last, once the table tree that was
        // given its path no longer exists.
        std::filesystem::remove_all(m_kFolder, kError);
    }
    std::filesystem::path m_kFolder;
    std::unique_ptr<ItemTableTree> m_spTables;
    std::vector<NiRefPtr<UIForm>> m_kForms;
    FuzzServiceHost m_kHost;
    FuzzServiceAnswers m_kAnswers;
    FuzzFusionWindows m_kFusion;
    // Not owned through this pointer: the manager is released by CAppNetworkManager::Destroy, not
    // by delete.
    CAppNetworkManager* m_pkNetwork = nullptr;
};

// A plain pointer, so that construction and teardown happen at chosen moments and not during
// static initialisation and destruction.
ServiceHarness* s_pkServiceHarness = nullptr;

void StopServiceHarness()
{
    delete s_pkServiceHarness;
    // The entry point tests this pointer, so clearing it makes a later call return early.
    s_pkServiceHarness = nullptr;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    s_pkServiceHarness = new ServiceHarness;
    // Registered after the harness is complete. Exit handlers and static destructors run in
    // reverse order, so statics whose construction finished before this line are still alive when
    // the harness is deleted.
    std::atexit(&StopServiceHarness);
    return 0;
}

// Runs one answer in four phases: restore the items a previous answer may have changed, open and
// fill the windows and start their attempts, dispatch the payload, then read the leftovers, run
// frames and close everything. The order matters, because the answer has to meet running attempts
// and the closing checks have to see what it did to them.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pucData, std::size_t stSize)
{
    // Family and subtype take two bytes. With exactly two, the payload is empty: its length is 0
    // and its pointer is one past the end, so it must not be read.
    if (stSize < 2 || !s_pkServiceHarness)
        return 0;
    // The conditional covers both comparisons: 7 and 36 are kept, anything else, such as 42,
    // becomes 15.
    const std::int32_t iFamily = pucData[0] == 7 || pucData[0] == 36 ? pucData[0] : 15;
    const std::int32_t iSubtype = pucData[1];
    s_pkServiceHarness->m_kFusion.Fill();

    // The target's three option slots sealed again (a result may have revealed them); both windows open, filled
    // and busy.
    if (CAppItemBase* pkTarget = CAppInventorySystem::GetInstance()->FindItemBySerial(100))
    {
        const std::int32_t iThree = 3;
        const std::uint8_t aucSealed[8] = {0xFF, 0xFF, 0, 0, 0, 0, 0, 0};
        pkTarget->SetSealOptionCount(&iThree);
        for (std::int32_t i = 0; i < 3; ++i)
            pkTarget->SetSealOption(i, aucSealed);
    }
    // The pet as a combat pet of grade 1 again (a result may have changed it), in the pet combine window with a
    // combine item, its request out.
    if (CAppItemBase* pkPet = CAppInventorySystem::GetInstance()->FindItemBySerial(106))
    {
        // Starts as all zeros, so every field not listed below is 0 and nothing of the pet's
        // earlier record survives.
        std::uint8_t aucRecord[CAppItemBase::PET_RECORD_SIZE] = {};
        // Pairs of byte offset and value.
        const std::int32_t aiFields[][2] = {{static_cast<std::int32_t>(CAppPetRecord::FORM), 2},
                                            {static_cast<std::int32_t>(CAppPetRecord::GRADE), 1},
                                            {static_cast<std::int32_t>(CAppPetRecord::TRAITS), 500}};
        for (const auto& aiField : aiFields)
            std::memcpy(aucRecord + aiField[0], &aiField[1], 4);
        // Replaces the pet's whole record; the window is filled only after this, so it takes in
        // the restored pet.
        pkPet->SetPetRecord(aucRecord);
    }
    CAppPetCombineSystem* pkCombine = CAppPetCombineSystem::GetInstance();
    // A previous input closes the window at its end, so this normally opens it; the test keeps an
    // already open window from being opened twice.
    if (!pkCombine->IsOpen())
        pkCombine->Open();
    pkCombine->PlaceFromBag(6, CAppPetCombineSystem::ANY_SLOT);
    pkCombine->PlaceFromBag(7, CAppPetCombineSystem::ANY_SLOT);
    pkCombine->Execute();
    // About 40 frames over two seconds bring the attempt to the point where it waits for its
    // answer. Without them the dispatched message would meet it at an earlier stage.
    for (float fTime = 1.0f; fTime < 3.0f; fTime += 0.05f)
        pkCombine->Update(fTime, 0.05f);
    CAppItemUpgradeSystem* pkUpgrade = CAppItemUpgradeSystem::GetInstance();
    CAppItemSealSystem* pkSeal = CAppItemSealSystem::GetInstance();
    if (!pkUpgrade->IsOpen())
        pkUpgrade->Open();
    if (!pkSeal->IsOpen())
        pkSeal->Open();
    // Bag slots 0 to 4 hold the garment, the stone, the must item and the two help items. Slot 5,
    // the material, is left for the seal window.
    for (std::uint16_t usBag = 0; usBag < 5; ++usBag)
        pkUpgrade->PlaceFromBag(usBag, CAppItemUpgradeSystem::ANY_SLOT);
    // The garment in bag slot 0 also goes into the seal, fuse option and extension windows, so one
    // item is held by four windows at once. The check of serial 100 at the end covers them all.
    pkSeal->PlaceFromBag(0, CAppItemSealSystem::ANY_SLOT);
    pkSeal->PlaceFromBag(5, CAppItemSealSystem::ANY_SLOT);
    // The attempts start at 1.0, the same value the frame loop after the answer begins with.
    pkUpgrade->Execute(1.0f);
    pkSeal->Execute(1.0f);
    // The fusion windows hold the target (two fusion options), one attempt running in each.
    if (CAppItemBase* pkTarget = CAppInventorySystem::GetInstance()->FindItemBySerial(100))
    {
        const std::int32_t iTwo = 2;
        pkTarget->SetFusionOptionCount(&iTwo);
    }
    CAppFuseOptionSystem* pkFuse = CAppFuseOptionSystem::GetInstance();
    CAppFusionExtensionSystem* pkExtension = CAppFusionExtensionSystem::GetInstance();
    if (!pkFuse->IsOpen())
        pkFuse->Open();
    // Opening needs a reference to the ticket item, here the material with serial 105. If an
    // earlier answer removed it, the window is not opened.
    if (const CAppItemBase* pkTicket = CAppInventorySystem::GetInstance()->FindItemBySerial(105))
        pkExtension->Open(*pkTicket);
    pkFuse->PlaceFromBag(0, CAppFuseOptionSystem::ANY_SLOT, true);
    pkExtension->PlaceFromBag(0, CAppFusionExtensionSystem::ANY_SLOT, true);
    // The lowest bit of the subtype picks the mode: subtype 5 deletes, subtype 4 adds. It is set
    // before Execute so that the attempt starts in that mode.
    pkFuse->SetMode(pucData[1] & 1 ? CAppFuseOptionSystem::MODE_DELETE : CAppFuseOptionSystem::MODE_ADD);
    pkFuse->Execute(1.0f);
    // The animation is started directly here, where the other windows go through Execute.
    pkExtension->StartAnimation(CAppFusionExtensionSystem::OK_SECONDS);

    // The payload begins after the two selector bytes, so the length passed is two less than the
    // input's. Whether the message was taken only feeds the sum; either outcome is accepted.
    const bool bTaken = s_pkServiceHarness->m_pkNetwork->DispatchMessage(
        0, 0, iFamily, iSubtype, reinterpret_cast<const char*>(pucData + 2), static_cast<std::uint32_t>(stSize - 2));

    // Use what the answer left: the requests, the slots, and seven seconds of frames (reveals included).
    std::size_t stSum = bTaken ? 1 : 0;
    // Left uninitialised, so WriteRequest must fill all 20 bytes before the loop below reads them.
    // The same holds for the two other request buffers.
    std::uint8_t aucSeal[20];
    pkSeal->WriteRequest(aucSeal);
    std::uint8_t aucUpgrade[30];
    pkUpgrade->GetRequest().Write(aucUpgrade);
    for (std::uint8_t ucByte : aucSeal)
        stSum += ucByte;
    for (std::uint8_t ucByte : aucUpgrade)
        stSum += ucByte;
    for (std::int32_t i = 0; i < CAppItemUpgradeSystem::SLOT_COUNT; ++i)
        stSum += pkUpgrade->GetSlotSerial(i);
    std::uint8_t aucFuse[CAppFusionOptionRequest::SIZE];
    pkFuse->GetCreateRequest().Write(aucFuse);
    for (std::uint8_t ucByte : aucFuse)
        stSum += ucByte;
    stSum += pkFuse->GetCreateCost() + pkFuse->GetDeleteCost() + pkExtension->GetRequest().m_usSerial;
    // A step of 0.25 is exact in binary, so this is 28 frames, from 1.0 to 7.75.
    for (float fTime = 1.0f; fTime < 8.0f; fTime += 0.25f)
    {
        pkUpgrade->Update(fTime, 0.25f);
        pkSeal->Update(fTime, 0.25f);
        pkFuse->Update(fTime, 0.25f);
        pkExtension->Update(0.25f);
    }
    // Read after the frames, since the reveal advances with them.
    stSum += pkSeal->GetRevealText().size() + static_cast<std::size_t>(pkSeal->GetRevealedCount());
    // Whatever the answer was, the pet combine ends within a full bar's growth, or still waits for its answer.
    for (float fTime = 3.0f; fTime < 28.0f; fTime += 0.25f)
        pkCombine->Update(fTime, 0.25f);
    for (std::int32_t i = 0; i < CAppPetCombineSystem::TRAIT_COUNT; ++i)
        stSum += static_cast<std::size_t>(pkCombine->GetShownTrait(i)) + pkCombine->GetSlotSerial(i);
    // The 100 frames above cover 25 seconds, so an animation state still present here is one that
    // never ends. Waiting is allowed because only 15/42 and 15/43 reach this window; after any
    // other answer its request is still open.
    if (pkCombine->GetCombineState() != CAppPetCombineSystem::eIdle &&
        pkCombine->GetCombineState() != CAppPetCombineSystem::eWaiting)
        std::abort();
    // Once idle, the lock must be off both in the window's own view and in what it last told the
    // host. While waiting it may still be held, so that case is left out.
    if (pkCombine->GetCombineState() == CAppPetCombineSystem::eIdle &&
        (pkCombine->IsInputLocked() || s_pkServiceHarness->m_kHost.m_bInputLocked))
        std::abort();
    // The next input starts from closed windows; closing ends every attempt.
    pkUpgrade->Close();
    pkSeal->Close();
    pkFuse->Close();
    pkExtension->Close();
    // This window is not opened above, but 15/51 and 15/52 still reach its OnAnswer, so it gets a
    // frame and is closed like the others.
    CAppItemResealSystem* pkReseal = CAppItemResealSystem::GetInstance();
    pkReseal->Update(9.0f, 1.0f);
    pkReseal->Close();
    pkCombine->Close();
    // Closing must end the attempt even if its answer never came: not busy, input unlocked and the
    // pet, serial 106, free again. Anything left over would leak into the next input.
    if (pkCombine->IsBusy() || s_pkServiceHarness->m_kHost.m_bInputLocked ||
        CAppInventorySystem::GetInstance()->IsItemInUse(106))
        std::abort();
    // The garment counts as free only when every window that held it has let go, so one window
    // forgetting its release is enough to abort.
    if (pkUpgrade->IsBusy() || pkSeal->IsBusy() || pkReseal->IsBusy() || pkFuse->IsBusy() || pkExtension->IsBusy() ||
        CAppInventorySystem::GetInstance()->IsItemInUse(100))
        std::abort();
    // Written out in full because compound assignment to a volatile is deprecated since C++20. The
    // host's sum is the running total of all inputs so far.
    g_stServiceSink = g_stServiceSink + stSum + s_pkServiceHarness->m_kHost.m_stSum;
    return 0;
}
