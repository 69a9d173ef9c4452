// Fuzzes the table-file reader: any bytes must load or be refused, never crash or read outside the input.
#include <cstddef>
#include <cstdint>

#include "CAppDataTable.h"
#include "CAppTableColumnSpecList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uiSize)
{
    static const CAppTableColumnSpecList s_kSpec{
        {"코드", eColumnText12}, {"이름", eColumnText32},  {"레벨", eColumnInt}, {"속도", eColumnFloat},
        {"사용", eColumnBool},   {"설명", eColumnText128}, {"미래", 9}};
    if (uiSize > 0xFFFFFFFFu)
        return 0;
    CAppDataTable kTable;
    if (kTable.LoadFromMemory(pucData, uint32_t(uiSize), "fuzz.bin", s_kSpec.GetCount(), s_kSpec.Get(),
                              s_kSpec.GetRecordSize()))
    {
        for (int32_t i = 0; i < kTable.GetRecordCount() && i < 65536; i++)
        {
            const uint8_t* pucRecord = kTable.GetRecord(uint16_t(i));
            if (pucRecord && kTable.FindRecord(std::string(CAppDataTable::CodeOf(pucRecord)).c_str()) == nullptr)
                __builtin_trap(); // every loaded record is found by its code
        }
    }
    return 0;
}
