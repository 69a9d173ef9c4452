// The fixture of the inventory's equipment, move and server-update tests: the generated item tables, a fresh
// inventory and recording services that keep every request, message, box, dialog and sound as one line of text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AppItemKind.h"
#include "AppItemTables.h"
#include "CAppDataRegistry.h"
#include "CAppInventoryServicesStub.h"
#include "CAppInventorySystem.h"
#include "CAppItemBase.h"
#include "CAppItemClasses.h"
#include "CAppItemFactory.h"
#include "CAppServerItemRecord.h"
#include "ItemTableTree.h"
#include "TestFolder.h"

// Lets a test drive the inventory system and read back, in order, what it asked of its services.
// SetUp creates the registries, installs the recorder, fetches the inventory and evens out the
// equipment rows; Record, Bag and Worn then feed server records in, while the logging overrides
// append to m_kLines. The other public fields are mostly canned answers for the query overrides,
// so a test sets them before the action that asks. Take empties the log between steps and also
// ends the wait on an equipment move.
class RecordingInventoryServices : public CAppInventoryServicesStub
{
public:
    std::vector<std::string> m_kLines;
    bool m_bShift = false;
    bool m_bFishing = false;
    bool m_bPetSummoned = false;
    bool m_bLooting = true;
    // Set by an accepted SendEquipMove and cleared by Take; while it is true, further equipment
    // moves are refused.
    bool m_bEquipPending = false;
    // Index 0 answers level kind 0 and index 1 answers every other kind; lower one to make a level
    // requirement fail.
    int32_t m_aiLevels[2] = {99, 99};
    int32_t m_iMarketState = 0;
    int32_t m_iBankSlot = -1;

    void Add(const std::string& kLine) { m_kLines.push_back(kLine); }
    // The lines starting with the prefix.
    std::vector<std::string> With(const std::string& kPrefix) const
    {
        std::vector<std::string> kOut;
        // The match is on plain text, so "6" finds both "60 ..." and "61 ..." lines; pass "60 "
        // with its space to get one request. An empty prefix returns the whole log. The log itself
        // is left as it was, unlike with Take.
        for (const std::string& kLine : m_kLines)
            if (kLine.compare(0, kPrefix.size(), kPrefix) == 0)
                kOut.push_back(kLine);
        return kOut;
    }

    bool SendItemPosition(int32_t iStorage, uint16_t usSlot, uint8_t ucKind, uint16_t usIndex,
                          uint16_t usSerial) override
    {
        Add("75 " + std::to_string(iStorage) + "," + std::to_string(usSlot) + "," + std::to_string(ucKind) + "," +
            std::to_string(usIndex) + "," + std::to_string(usSerial));
        return true;
    }
    bool SendEquipMove(const CAppEquipMoveRecord& kFrom, const CAppEquipMoveRecord& kTo) override
    {
        // The network sender holds one move until it is answered.
        if (m_bEquipPending)
            return false;
        // A refused move returns before this point, so it leaves no line and a test can count the
        // "60 " lines to see how many were accepted.
        m_bEquipPending = true;
        Add("60 " + Place(kFrom) + " -> " + Place(kTo));
        return true;
    }
    bool SendMergeStacks(uint16_t usA, uint16_t usB) override
    {
        Add("71 " + std::to_string(usA) + "," + std::to_string(usB));
        return true;
    }
    bool SendSwapWeaponSlots(uint8_t ucA, uint8_t ucB) override
    {
        Add("61 " + std::to_string(ucA) + "," + std::to_string(ucB));
        return true;
    }
    bool SendLink(uint8_t ucSet, uint16_t usIndex, int32_t iKind) override
    {
        Add("link " + std::to_string(ucSet) + "," + std::to_string(usIndex) + "," + std::to_string(iKind));
        return true;
    }
    bool SendDropItem(const CAppItemBase& kItem, uint16_t usAmount) override
    {
        Add("drop " + std::to_string(kItem.GetSerial()) + "," + std::to_string(usAmount));
        return true;
    }
    void ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs) override
    {
        // Arguments follow the key with commas: key K with arguments 3 and 5 gives "msg K,3,5",
        // and without arguments just "msg K". The key must not be null, as it is appended to a
        // string.
        std::string kLine = std::string("msg ") + pcKey;
        for (const std::string& kArg : kArgs)
            kLine += "," + kArg;
        Add(kLine);
    }
    void ShowCenterMessage(const char* pcKey) override { Add(std::string("centre ") + pcKey); }
    void PlaySound(const char* pcName) override { Add(std::string("sound ") + pcName); }
    void OpenAmountDialog(const CAppAmountDialog& kDialog) override
    {
        // An empty field still leaves its comma, so the mode stays fifth and the preset last.
        Add(std::string("amount ") + kDialog.m_pcTitle + "," + kDialog.m_pcOkCommand + "," + kDialog.m_pcCancelCommand +
            "," + kDialog.m_pcAllCommand + "," + std::to_string(kDialog.m_iMode) + "," + kDialog.m_kPreset);
    }
    int32_t OpenMessageBox(int32_t iType, const std::string& kCaption, const std::string& kText, const std::string& kOk,
                           const std::string& kOkArgument, const std::string& kCancel) override
    {
        // Only the opening is recorded. The OK command is not run here, so a test that wants the
        // confirmed path has to issue it itself.
        Add("box " + std::to_string(iType) + "," + kCaption + "," + kText + "," + kOk + "," + kOkArgument + "," +
            kCancel);
        return 1;
    }
    std::string GetText(const char* pcKey) override
    {
        // A null key becomes empty text, because a std::string must not be built from a null
        // pointer.
        const std::string kKey = pcKey ? pcKey : "";
        // Keys come back as their own text, so expectations can name keys instead of translations.
        // The one exception keeps a placeholder: a caller that fills in "Hat" gets "bind Hat?",
        // which shows that the name was inserted.
        return kKey == "ITEM_BINDING_MSG00" ? "bind %s?" : kKey;
    }
    bool IsShiftDown() override { return m_bShift; }
    bool IsItemLootingShown() override { return m_bLooting; }
    int32_t GetLevel(int32_t iKind) override { return m_aiLevels[iKind ? 1 : 0]; }
    bool IsFishing() override { return m_bFishing; }
    void ToggleFishing() override
    {
        // The flag flips before the line is added, so IsFishing gives the new state as soon as
        // this returns.
        m_bFishing = !m_bFishing;
        Add("fishing toggled");
    }
    void StopFishing() override { Add("fishing stopped"); }
    bool IsPetSummoned() override { return m_bPetSummoned; }
    void ForgetExpiry(int32_t iStorage, uint16_t usSlot) override
    {
        Add("forget " + std::to_string(iStorage) + "," + std::to_string(usSlot));
    }
    void LearnExpiry(int32_t iStorage, uint16_t usSlot, const CAppItemBase&) override
    {
        Add("learn " + std::to_string(iStorage) + "," + std::to_string(usSlot));
    }
    bool AddSellItem(const CAppItemBase& kItem, uint16_t usAmount) override
    {
        Add("sell " + std::to_string(kItem.GetSerial()) + "," + std::to_string(usAmount));
        return true;
    }
    bool AddTradeItem(const CAppItemBase& kItem, uint16_t usAmount) override
    {
        Add("trade " + std::to_string(kItem.GetSerial()) + "," + std::to_string(usAmount));
        return true;
    }
    bool DepositBankItem(const CAppItemBase& kItem, uint16_t usAmount, int32_t iBankSlot) override
    {
        Add("bank " + std::to_string(kItem.GetSerial()) + "," + std::to_string(usAmount) + "," +
            std::to_string(iBankSlot));
        return true;
    }
    int32_t FindFreeBankSlot() override { return m_iBankSlot; }
    void ShowBankMessage(int32_t iMessage) override { Add("bankmsg " + std::to_string(iMessage)); }
    int32_t GetMarketState() override { return m_iMarketState; }
    void SetListRows(const char* pcList, int32_t iRows) override
    {
        Add(std::string("rows ") + pcList + "," + std::to_string(iRows));
    }

private:
    // The field order matches the "75 " line of SendItemPosition: storage, slot, kind, index,
    // serial.
    static std::string Place(const CAppEquipMoveRecord& k)
    {
        return std::to_string(k.m_iStorage) + "," + std::to_string(k.m_usSlot) + "," + std::to_string(k.m_ucKind) +
               "," + std::to_string(k.m_usIndex) + "," + std::to_string(k.m_usSerial);
    }
};

class InventoryFlowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failure here leaves SetUp at once; the test body is then skipped, but TearDown still
        // runs.
        ASSERT_TRUE(m_kTables.IsLoaded());
        CreateDataRegistries();
        m_kServices.Install();
        m_pkInven = CAppInventorySystem::GetInstance();
        // Every generated equipment row: the warrior (class 0) may wear it, with no level and no binding.
        for (int32_t iKind :
             {item_tbl_hat, item_tbl_knife, item_tbl_gun, item_tbl_magicball, item_tbl_shield, item_tbl_fishing})
        {
            // Only rows 0 to 3 are evened out; a test that uses a higher row gets the generated
            // values.
            for (uint16_t usRow = 0; usRow < 4; ++usRow)
            {
                // Fields are addressed by their byte offset in CAppEquipItemRecord, so all six
                // kinds must share that layout for these writes to land correctly.
                ItemTableTree::PutItemI32(iKind, usRow, offsetof(CAppEquipItemRecord, m_iGender), -1);
                ItemTableTree::PutItemText(iKind, usRow, offsetof(CAppEquipItemRecord, m_acJob), "W", 12);
                ItemTableTree::PutItemI32(iKind, usRow, offsetof(CAppEquipItemRecord, m_iLandLevel), 0);
                ItemTableTree::PutItemI32(iKind, usRow, offsetof(CAppEquipItemRecord, m_iSeaLevel), 0);
                ItemTableTree::PutItemI32(iKind, usRow, offsetof(CAppEquipItemRecord, m_iBinding), 0);
            }
        }
    }
    void TearDown() override
    {
        // The inventory goes first, while the recorder and the registries it may still use exist.
        CAppInventorySystem::DestroyInstance();
        CAppItemFactory::DestroyInstance();
        CAppInventoryServicesStub::Uninstall();
        DestroyDataRegistries();
    }
    // A server item record at (storage, slot).
    static CAppServerItemRecord Record(uint16_t usSerial, int32_t iKind, uint16_t usIndex, int32_t iStorage,
                                       int32_t iSlot, int32_t iAmount = 1)
    {
        CAppServerItemRecord kRecord;
        kRecord.m_usSerial = usSerial;
        // A negative slot gets an index from 200 to 249 instead: serial 63 gives 200 + 13 = 213.
        // Serials 50 apart, such as 13 and 63, therefore share an index. m_iSlot keeps the
        // negative value.
        kRecord.m_ucInvenIndex = static_cast<uint8_t>(iSlot < 0 ? 200 + usSerial % 50 : iSlot);
        kRecord.m_iKind = iKind;
        kRecord.m_usIndex = usIndex;
        kRecord.m_iStorage = iStorage;
        kRecord.m_iSlot = iSlot;
        kRecord.m_iAmount = iAmount;
        return kRecord;
    }
    CAppItemBase* Bag(uint16_t usSerial, int32_t iKind, uint16_t usIndex, int32_t iSlot, int32_t iAmount = 1)
    {
        CAppItemBase* pkItem = m_pkInven->CreateItemFromServer(Record(usSerial, iKind, usIndex, 0, iSlot, iAmount));
        // This check does not stop the test, so a null pointer still reaches the caller.
        EXPECT_NE(pkItem, nullptr) << usSerial;
        return pkItem;
    }
    CAppItemBase* Worn(uint16_t usSerial, int32_t iKind, uint16_t usIndex, int32_t iSlot)
    {
        // Storage 1 marks the item as worn, where Bag uses 0; the amount stays at its default of
        // 1.
        CAppItemBase* pkItem = m_pkInven->CreateItemFromServer(Record(usSerial, iKind, usIndex, 1, iSlot));
        EXPECT_NE(pkItem, nullptr) << usSerial;
        return pkItem;
    }
    // The weapon letter of an equipment row, the usable-weapon letter of an ammunition row.
    static void WeaponLetter(int32_t iKind, uint16_t usRow, const char* pcLetter)
    {
        // A failed assertion returns from this helper only, and the calling test carries on. The
        // macro also requires the function to return void.
        ASSERT_TRUE(
            ItemTableTree::PutItemText(iKind, usRow, offsetof(CAppEquipItemRecord, m_acWeaponType), pcLetter, 12));
    }
    static void AmmoLetter(int32_t iKind, uint16_t usRow, const char* pcLetter)
    {
        // Uses the offset from the ammunition record, so iKind must be an ammunition table;
        // equipment rows go through WeaponLetter.
        ASSERT_TRUE(
            ItemTableTree::PutItemText(iKind, usRow, offsetof(CAppAmmoItemRecord, m_acUsableWeapon), pcLetter, 12));
    }
    // The lines recorded since the last call.
    std::vector<std::string> Take()
    {
        std::vector<std::string> kLines;
        kLines.swap(m_kServices.m_kLines);
        // Stands in for the server's answer to the move. To test that a second move is refused,
        // make both before calling this.
        m_kServices.m_bEquipPending = false;
        return kLines;
    }

    // Must stay declared before m_kTables, which is built from its path; members are destroyed in
    // reverse, so the tables also go before the folder.
    TestFolder m_kFolder;
    ItemTableTree m_kTables{m_kFolder.Path()};
    RecordingInventoryServices m_kServices;
    CAppInventorySystem* m_pkInven = nullptr;
};
