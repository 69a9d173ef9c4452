// Writes the item-factory fuzzer's seeds into the given folder: item records of each item family (equipment with
// seal and fusion options, a stack of consumables, a pet with its record, a material, a ship part), one with
// option counts past their records, and one of a type no table holds.
#include "ToolUsage.h"
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "AppItemKind.h"
#include "ItemTableTree.h"

// The usage text: --help prints it; a wrong option or argument prints it on stderr (exit code 2).
constexpr const char* USAGE = "usage: itemseeds FOLDER\n"
                              "Writes the item-factory fuzzer's seeds into FOLDER.\n"
                              "No options.\n";

namespace
{
ItemFuzzRecord Record(int32_t iType, uint16_t usIndex, int32_t iAmount)
{
    ItemFuzzRecord k;
    std::memset(&k, 0, sizeof(k));
    k.m_iItemType = iType;
    k.m_usItemIndex = usIndex;
    k.m_usSerial = 17;
    k.m_ucInvenIndex = 4;
    k.m_usUpgrade = 0x0102;
    k.m_iExpiry = -1;
    k.m_iAmount = iAmount;
    for (auto& aucSeal : k.m_aaucSeals)
        aucSeal[0] = aucSeal[1] = 0xFF;
    for (auto& aiFusion : k.m_aaiFusion)
        aiFusion[0] = aiFusion[1] = aiFusion[5] = -1;
    return k;
}

bool Write(const std::string& kFolder, const char* pcName, const ItemFuzzRecord& kRecord)
{
    const std::vector<uint8_t> kBytes = WriteItemFuzzRecord(kRecord);
    FILE* pkFile = std::fopen((kFolder + "/" + pcName).c_str(), "wb");
    if (!pkFile)
        return false;
    const bool bOk = std::fwrite(kBytes.data(), 1, kBytes.size(), pkFile) == kBytes.size();
    return std::fclose(pkFile) == 0 && bOk;
}
} // namespace

int main(int argc, char** argv)
{
    if (const int iExit = ToolUsage::Check(argc, argv, USAGE); iExit >= 0)
        return iExit;
    if (argc != 2)
    {
        std::fputs(USAGE, stderr);
        return 2;
    }
    const std::string kFolder = argv[1];

    ItemFuzzRecord kHat = Record(item_tbl_hat, 1, 1);
    kHat.m_iSealCount = 2;
    kHat.m_aaucSeals[1][0] = 7;
    kHat.m_aaucSeals[1][1] = 0;
    kHat.m_iFusionCount = 3;
    for (int32_t i = 0; i < 3; i++)
    {
        kHat.m_aaiFusion[i][0] = 100 + i;
        kHat.m_aaiFusion[i][1] = i;
        kHat.m_aaiFusion[i][5] = 9;
    }
    ItemFuzzRecord kPet = Record(item_tbl_pet, 2, 5);
    for (uint32_t i = 0; i < sizeof(kPet.m_aucPet); i++)
        kPet.m_aucPet[i] = uint8_t(i * 7);
    ItemFuzzRecord kTooMany = Record(item_tbl_accessory, 0, 1);
    kTooMany.m_iSealCount = 40;
    kTooMany.m_iFusionCount = -8;
    ItemFuzzRecord kExpired = Record(item_tbl_consume, 3, 20);
    kExpired.m_iExpiry = 1;

    const bool bOk = Write(kFolder, "equip_options.bin", kHat) && Write(kFolder, "pet.bin", kPet) &&
                     Write(kFolder, "counts_past_records.bin", kTooMany) &&
                     Write(kFolder, "consume_expired.bin", kExpired) &&
                     Write(kFolder, "material.bin", Record(item_tbl_upgrade_stone, 0, 300)) &&
                     Write(kFolder, "ship_part.bin", Record(item_tbl_ship_nweapon, 1, 1)) &&
                     Write(kFolder, "no_type.bin", Record(ITEM_TBL_CNT, 0, 1));
    return bOk ? 0 : 1;
}
