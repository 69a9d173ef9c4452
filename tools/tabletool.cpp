// tabletool: dumps game table files (.bin) and string tables (Keyword_*.dat), and writes small ones from text
// descriptions for the demo data and test fixtures.
//
//   tabletool dump <table.bin> [--csv]        columns, types and records (texts shown as UTF-8)
//   tabletool strings <Keyword_xx.dat>        every entry in load order: key, type, text, parameters
//   tabletool write-table <desc.txt> <out.bin>
//   tabletool write-strings <desc.txt> <out.dat>
//   tabletool set <table.bin> <record> <column> <value> ...
//                                             writes values into a record of a table in place
//   tabletool names <file.dat> [region]       a unicode name file: code and text of the region's column (0-10)
//   tabletool check <DataTable folder>        loads every table as the client does: counts, skipped and failed files
//   tabletool skeleton <folder> [records] [--pack] [--names <names.txt>] [--rows <table> <records>]...
//                                             writes a complete generated data-table tree (and its archives);
//                                             a names file (UTF-8, "code <tab> text" a line, '#' lines ignored)
//                                             gives those codes their texts in the name files; --rows gives a
//                                             table (its path in the folder) a number of records of its own
//
// A table description (UTF-8) has one item per line, fields separated by tabs, '#' lines ignored:
//   C <tab> name <tab> type      a column, in file order; the first is the code column ("코드", type 3)
//   R <tab> code <tab> v1 ...    a record: its code, then one value per column after the code column
// A string-table description is the table text itself in UTF-8 (tab-separated lines); it is written in the
// game's form: the system code page's characters as UTF-16LE with the byte-order mark and CR LF line ends.
#include "ToolUsage.h"
#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <Win32Detail.h>
#include <windows.h>

#include "AppDataTableFiles.h"
#include "AppTextUtil.h"
#include "CAppDataTable.h"
#include "CAppDataTableManager.h"
#include "CAppDataTableSkeleton.h"
#include "CAppPathManager.h"
#include "CAppQuestSkeleton.h"
#include "CAppTutorialSkeleton.h"
#include "CAppQuestSystem.h"
#include "CAppStringParamList.h"
#include "CAppStringTable.h"
#include "CAppTableColumnSpecList.h"
#include "CAppTableFile.h"
#include "CAppUnicodeStringTable.h"
#include "CAppWordFilter.h"
#include "CStoreMgr.h"
#include "NiEngineFile.h"
#include "NiEngineStartup.h"
#include "NiLibraryRegistry.h"
#include "NiMainLibrary.h"
#include "NiSafeFormat.h"

// The usage text: --help prints it; a wrong option or argument prints it on stderr (exit code 2).
constexpr const char* USAGE =
    "usage: tabletool dump TABLE.bin [--csv]\n"
    "       tabletool strings KEYWORD.dat\n"
    "       tabletool write-table DESC.txt OUT.bin\n"
    "       tabletool write-strings DESC.txt OUT.dat\n"
    "       tabletool set TABLE.bin RECORD COLUMN VALUE [COLUMN VALUE ...]\n"
    "       tabletool names FILE.dat [REGION]\n"
    "       tabletool check DATATABLE\n"
    "       tabletool skeleton FOLDER [RECORDS] [--pack] [--names NAMES.txt] [--rows TABLE RECORDS]...\n"
    "       tabletool wordlist WORDS.txt OUT\n"
    "Dumps game table files and string tables, and writes small ones from text descriptions.\n"
    "  dump            columns, types and records (--csv: as comma-separated values)\n"
    "  strings         every entry of a string table in load order\n"
    "  write-table     a table file from a description\n"
    "  write-strings   a string table from a description\n"
    "  set             writes values into a record (counted from 0) of a table, each into a column given by its\n"
    "                  number (1 and up, as dump lists them)\n"
    "  names           a name file's codes and texts of a region's column (0-10)\n"
    "  check           loads every table of a folder and its quest folder as the client does\n"
    "  skeleton        writes a complete generated data-table tree with a quest folder (--pack: and its archives;\n"
    "                  --names: the codes' texts from a names file; --rows: a table's own number of records, the\n"
    "                  table named by its path in the folder, e.g. ServerTable/s_PlayerChar.bin)\n"
    "  wordlist        a word-filter list from UTF-8 words, one a line (OUT holding \".dic\": scrambled, else with\n"
    "                  its byte-order mark)\n";

namespace
{
// Indexed by the type number stored in a column descriptor, so the order must follow those
// numbers: a code column, type 3, lists as text12. DumpTable tests the range 0 to 5 before it
// indexes; a type added here needs that test widened too.
const char* const s_apcTypeNames[] = {"int", "float", "bool", "text12", "text32", "text128"};

// Converts in two steps, system code page to UTF-16 to UTF-8, because Windows has no direct
// conversion between two byte encodings. Each step calls the API twice: once with no buffer to
// learn the size, once to fill it. The length is passed explicitly, so the input needs no
// terminator and the output carries none.
std::string ToUtf8(const char* pcSystem, size_t uiLength)
{
    // Windows treats a source length of 0 as an error, so an empty text is answered before the
    // call.
    if (uiLength == 0)
        return std::string();
    // CP_ACP is the code page of the machine running the tool, so the same table bytes can print
    // differently on a system with another locale.
    const int iWide = MultiByteToWideChar(CP_ACP, 0, pcSystem, int(uiLength), nullptr, 0);
    // When the conversion fails, the raw bytes are passed through unchanged so that the dump still
    // shows something.
    if (iWide <= 0)
        return std::string(pcSystem, uiLength);
    std::vector<WCHAR> kWide(static_cast<size_t>(iWide));
    MultiByteToWideChar(CP_ACP, 0, pcSystem, int(uiLength), kWide.data(), iWide);
    const int iBytes = WideCharToMultiByte(CP_UTF8, 0, kWide.data(), iWide, nullptr, 0, nullptr, nullptr);
    std::string kOut(static_cast<size_t>(iBytes > 0 ? iBytes : 0), '\0');
    if (iBytes > 0)
        WideCharToMultiByte(CP_UTF8, 0, kWide.data(), iWide, kOut.data(), iBytes, nullptr, nullptr);
    return kOut;
}

// For terminated strings; a null pointer gives an empty string instead of reaching strlen.
std::string ToUtf8(const char* pcSystem)
{
    return pcSystem ? ToUtf8(pcSystem, std::strlen(pcSystem)) : std::string();
}

// Binary mode keeps CR LF pairs and 0x1A bytes as they are, which table images need. An empty file
// counts as read; callers that need a minimum size test it themselves, as ReadTableHead does.
bool ReadWholeFile(const char* pcPath, std::string& kOut)
{
    std::ifstream kIn(pcPath, std::ios::binary);
    if (!kIn)
        return false;
    kOut.assign(std::istreambuf_iterator<char>(kIn), std::istreambuf_iterator<char>());
    return true;
}

// Splits at each tab. Empty fields in the middle are kept, so "R<tab>A1<tab><tab>5" gives four
// fields, but a tab at the very end adds no empty field after it. An empty line gives no fields at
// all, so WriteTable skips such lines before it looks at field 0.
std::vector<std::string> SplitTabs(const std::string& kLine)
{
    std::vector<std::string> kFields;
    std::stringstream kStream(kLine);
    std::string kField;
    while (std::getline(kStream, kField, '\t'))
        kFields.push_back(kField);
    return kFields;
}

// Quotes only when the text holds a comma, a quote or a line feed, and doubles the quotes inside:
// 5" gun becomes "5"" gun", while plain words come back unchanged.
std::string CsvQuote(const std::string& kText)
{
    if (kText.find_first_of(",\"\n") == std::string::npos)
        return kText;
    std::string kOut = "\"";
    for (char c : kText)
        kOut += c == '"' ? std::string("\"\"") : std::string(1, c);
    return kOut + "\"";
}

// Reads a table file's bytes, its header (record count, record size, column count) and its column descriptors;
// false, with the message printed, when it cannot be read or its columns do not fit in it.
bool ReadTableHead(const char* pcPath, std::string& kData, int32_t (&aiHeader)[3],
                   std::vector<CAppTableColumn>& kColumns)
{
    if (!ReadWholeFile(pcPath, kData) || kData.size() < CAppTableFile::HEADER_SIZE)
    {
        std::fprintf(stderr, "tabletool: cannot read a table from %s\n", pcPath);
        return false;
    }
    // The header is three 32-bit integers, copied out with memcpy so that the byte buffer needs no
    // particular alignment. The size test above has to come first.
    std::memcpy(aiHeader, kData.data(), sizeof(aiHeader));
    // A count below 1 is refused before the cast to unsigned, where a negative one would turn into
    // a huge value. The product is taken in 64 bits so that a large count cannot wrap round and
    // pass the test.
    const int32_t iColumns = aiHeader[2];
    if (iColumns < 1 || uint64_t(iColumns) * CAppTableFile::COLUMN_SIZE + CAppTableFile::HEADER_SIZE > kData.size())
    {
        std::fprintf(stderr, "tabletool: %s: bad column count %d\n", pcPath, iColumns);
        return false;
    }
    kColumns.resize(static_cast<size_t>(iColumns));
    // The size test counts COLUMN_SIZE bytes a column while this copy uses
    // sizeof(CAppTableColumn), so the structure must keep exactly the file's layout.
    std::memcpy(kColumns.data(), kData.data() + CAppTableFile::HEADER_SIZE, kColumns.size() * sizeof(CAppTableColumn));
    return true;
}

// Works from the file's own column descriptors, so it needs no built-in knowledge of a table. It
// prints a tab-separated listing with the columns in front, or CSV with one header line. Returns
// 0, or 1 when the table cannot be read.
int DumpTable(const char* pcPath, bool bCsv)
{
    std::string kData;
    int32_t aiHeader[3];
    std::vector<CAppTableColumn> kColumns;
    if (!ReadTableHead(pcPath, kData, aiHeader, kColumns))
        return 1;
    const int32_t iColumns = aiHeader[2];
    // Read the table with its own columns as the expected ones, so the records come back packed in file order.
    std::vector<CAppTableColumnSpec> kSpecs;
    // Starts with the fixed head, which holds the record number and the code; the loop adds the
    // width of each further column.
    uint32_t uiRecordSize = CAppTableFile::RECORD_HEAD_SIZE;
    for (CAppTableColumn& kColumn : kColumns)
    {
        // A name in the file may fill its whole array, so its last byte is forced to zero. The
        // loop runs by reference because the names in kColumns are printed again further down.
        kColumn.m_acName[sizeof(kColumn.m_acName) - 1] = '\0';
        kSpecs.push_back({kColumn.m_acName, kColumn.m_iType});
        // The first column is the code, which already lies in the record head, so only the second
        // and later columns add to the size. Columns code, int, float give the head plus two
        // widths.
        if (kSpecs.size() > 1)
            uiRecordSize += CAppTableFile::GetColumnWidth(kColumn.m_iType);
    }
    CAppDataTable kTable;
    if (!kTable.LoadFromMemory(kData.data(), uint32_t(kData.size()), pcPath, iColumns, kSpecs.data(), uiRecordSize))
    {
        std::fprintf(stderr, "tabletool: %s\n", ToUtf8(g_szTableErrorText).c_str());
        return 1;
    }

    // The range test keeps a type number the file made up from indexing past the name array.
    auto typeName = [](int32_t iType) { return iType >= 0 && iType <= 5 ? s_apcTypeNames[iType] : "unknown"; };
    if (!bCsv)
    {
        // The record size shown here is the one the file's header states; the records printed
        // below are read with the size added up from the columns.
        std::printf("records %d, record size %d, columns %d\n", aiHeader[0], aiHeader[1], iColumns);
        // Column 0, the code, is listed too, so the numbers shown are the ones the set command
        // takes.
        for (int32_t i = 0; i < iColumns; i++)
            std::printf("  column %d: %s (%s)\n", i, ToUtf8(kColumns[size_t(i)].m_acName).c_str(),
                        typeName(kColumns[size_t(i)].m_iType));
    }
    // Starts at column 1 because "code" already stands for column 0, and "number" has no column of
    // its own: it comes from the record head.
    std::string kHeaderLine = "number,code";
    for (int32_t i = 1; i < iColumns; i++)
        kHeaderLine += "," + CsvQuote(ToUtf8(kColumns[size_t(i)].m_acName));
    if (bCsv)
        std::printf("%s\n", kHeaderLine.c_str());

    // GetRecord is called with a 16-bit index. Without the limit, index 65536 would become 0 and
    // the first records would be printed again.
    for (int32_t k = 0; k < kTable.GetRecordCount() && k < 65536; k++)
    {
        const uint8_t* pucRecord = kTable.GetRecord(uint16_t(k));
        int32_t iNumber = 0;
        std::memcpy(&iNumber, pucRecord, 4);
        const std::string_view kCode = CAppDataTable::CodeOf(pucRecord);
        std::vector<std::string> kValues = {std::to_string(iNumber), ToUtf8(kCode.data(), kCode.size())};
        // Advances by each column's width in step with the loop. It must move on for every type,
        // printed or not, or all later columns of the record would be read from the wrong place.
        size_t uiOffset = CAppTableFile::RECORD_HEAD_SIZE;
        for (int32_t i = 1; i < iColumns; i++)
        {
            const int32_t iType = kColumns[size_t(i)].m_iType;
            const uint32_t uiWidth = CAppTableFile::GetColumnWidth(iType);
            char acValue[64];
            // A bool takes four bytes like an int and is printed as its stored number, not as true
            // or false.
            if (iType == eColumnInt || iType == eColumnBool)
            {
                int32_t iValue;
                std::memcpy(&iValue, pucRecord + uiOffset, 4);
                std::snprintf(acValue, sizeof(acValue), "%d", iValue);
                kValues.push_back(acValue);
            }
            else if (iType == eColumnFloat)
            {
                float fValue;
                std::memcpy(&fValue, pucRecord + uiOffset, 4);
                // %g keeps six significant digits: 1234567 prints as 1.23457e+06. A dumped float
                // is therefore not always the exact stored value.
                std::snprintf(acValue, sizeof(acValue), "%g", double(fValue));
                kValues.push_back(acValue);
            }
            else if (uiWidth)
            {
                // strnlen stops at the field's width, since a text that fills its field has no
                // terminator of its own.
                const char* pcText = reinterpret_cast<const char*>(pucRecord + uiOffset);
                kValues.push_back(ToUtf8(pcText, strnlen(pcText, uiWidth)));
            }
            else
                kValues.push_back("");
            uiOffset += uiWidth;
        }
        std::string kLine;
        // The separator goes before each value except the first. Tabs inside a text are not
        // escaped in the plain listing; only CSV quotes its values.
        for (size_t i = 0; i < kValues.size(); i++)
            kLine += (i ? (bCsv ? "," : "\t") : "") + (bCsv ? CsvQuote(kValues[i]) : kValues[i]);
        std::printf("%s\n", kLine.c_str());
    }
    return 0;
}

// Loads through the shared string table, prints what that table then holds, and releases it. The
// load result is judged only after the listing, so entries kept from a file that fails still
// appear before the error, and the exit code is 1.
int DumpStrings(const char* pcPath)
{
    std::string kData;
    if (!ReadWholeFile(pcPath, kData))
    {
        std::fprintf(stderr, "tabletool: cannot read %s\n", pcPath);
        return 1;
    }
    CAppStringTable* pkTable = CAppStringTable::GetInstance();
    const bool bLoaded = pkTable->LoadFromMemory(kData.data(), uint32_t(kData.size()));
    static const char* const s_apcOutputTypes[] = {"NORMAL",   "SYSTEM", "CHAT",    "SYS_CHAT",
                                                   "PORTRAIT", "MSBOX",  "SYSMULTI"};
    for (uint32_t i = 0; i < pkTable->GetCount(); i++)
    {
        const char* pcKey = pkTable->GetKeyAt(i);
        const CAppStringEntry* pkEntry = pkTable->GetEntryAt(i);
        // Printed as a name for 0 to 6 and as "?" for anything else; the names must stay in the
        // order of the type numbers.
        const int32_t iType = pkEntry->GetOutputType();
        std::string kParams;
        // Parameters are looked up by key while the text comes by position, so entries sharing a
        // key show the same list. An entry with no list gets an empty last field.
        if (const CAppStringParamList* pkParams = pkTable->GetParamList(pcKey))
            for (uint32_t p = 0; p < pkParams->GetCount(); p++)
                kParams += (p ? " " : "") + std::string(pkParams->GetFormat(p));
        std::printf("%s\t%s\t%s\t%s\n", ToUtf8(pcKey).c_str(), iType >= 0 && iType <= 6 ? s_apcOutputTypes[iType] : "?",
                    ToUtf8(pkEntry->GetText()).c_str(), kParams.c_str());
    }
    // The keys, entries and lists used above belong to the table, so it goes only after the last
    // print, and before either return.
    CAppStringTable::DestroyInstance();
    if (!bLoaded)
    {
        std::fprintf(stderr, "tabletool: %s is not a valid string table\n", pcPath);
        return 1;
    }
    return 0;
}

// Writes one value in its stored form. It does no bounds check: the caller must make sure that
// offset plus width lies in the record. A text is copied without clearing what follows it, so the
// field must already be zero; WriteTable starts from a zeroed record and SetValues clears the
// field first.
void SetValue(std::vector<uint8_t>& kRecord, size_t uiOffset, int32_t iType, const std::string& kUtf8)
{
    const uint32_t uiWidth = CAppTableFile::GetColumnWidth(iType);
    if (iType == eColumnInt || iType == eColumnBool)
    {
        // atoi gives 0 for text that is no number, so a bool must be written as 1 or 0; the word
        // "true" stores 0.
        const int32_t iValue = std::atoi(kUtf8.c_str());
        std::memcpy(kRecord.data() + uiOffset, &iValue, 4);
    }
    else if (iType == eColumnFloat)
    {
        const float fValue = float(std::atof(kUtf8.c_str()));
        std::memcpy(kRecord.data() + uiOffset, &fValue, 4);
    }
    else if (uiWidth)
    {
        // The limit counts bytes after conversion to the system code page, not characters. At most
        // width minus one are copied, which leaves the last byte zero as the terminator. A column
        // of width 0 is passed over.
        const std::string kText = Utf8ToSystemText(kUtf8.c_str());
        std::memcpy(kRecord.data() + uiOffset, kText.data(), std::min<size_t>(kText.size(), uiWidth - 1));
    }
}

// Reads the description line by line, builds each record in memory and writes the file at the end,
// so a bad line leaves an existing output file untouched.
int WriteTable(const char* pcDescription, const char* pcOut)
{
    std::ifstream kIn(pcDescription);
    if (!kIn)
    {
        std::fprintf(stderr, "tabletool: cannot read %s\n", pcDescription);
        return 1;
    }
    std::vector<CAppTableColumn> kColumns;
    std::vector<std::vector<uint8_t>> kRecords;
    uint32_t uiRecordSize = CAppTableFile::RECORD_HEAD_SIZE;
    std::string kLine;
    int iLine = 0;
    while (std::getline(kIn, kLine))
    {
        // Counted before lines are skipped, so the error message gives the line's real position in
        // the description.
        iLine++;
        // With a CR left on, the last field of each line would carry it into a text or a name.
        if (!kLine.empty() && kLine.back() == '\r')
            kLine.pop_back();
        if (kLine.empty() || kLine[0] == '#')
            continue;
        const std::vector<std::string> kFields = SplitTabs(kLine);
        // Columns are accepted only while there are no records, because every record is laid out
        // with the sizes known at that moment; a later column would leave earlier records too
        // short.
        if (kFields[0] == "C" && kFields.size() == 3 && kRecords.empty())
        {
            kColumns.push_back(
                CAppTableFile::MakeColumn(Utf8ToSystemText(kFields[1].c_str()).c_str(), std::atoi(kFields[2].c_str())));
            if (kColumns.size() > 1)
                uiRecordSize += CAppTableFile::GetColumnWidth(kColumns.back().m_iType);
        }
        else if (kFields[0] == "R" && kFields.size() >= 2 && !kColumns.empty())
        {
            // Filled with zeros, so values left out at the end of the line read back as 0 or as
            // empty texts.
            std::vector<uint8_t> kRecord(uiRecordSize, 0);
            // Record numbers count from 1 in file order: the first R line gets 1. The set command
            // counts from 0, so it reaches that same record as record 0.
            const int32_t iNumber = int32_t(kRecords.size()) + 1;
            std::memcpy(kRecord.data(), &iNumber, 4);
            const std::string kCode = Utf8ToSystemText(kFields[1].c_str());
            // The code sits right after the four-byte number and takes at most 12 bytes of system
            // text; a longer one is cut.
            std::memcpy(kRecord.data() + 4, kCode.data(), std::min<size_t>(kCode.size(), 12));
            size_t uiOffset = CAppTableFile::RECORD_HEAD_SIZE;
            for (size_t i = 1; i < kColumns.size(); i++)
            {
                // Field 0 is the R and field 1 the code, so column i takes field i + 1. In
                // "R<tab>A1<tab>100<tab>Bob", column 1 gets 100 and column 2 gets Bob. Surplus
                // fields are ignored.
                if (i + 1 < kFields.size())
                    SetValue(kRecord, uiOffset, kColumns[i].m_iType, kFields[i + 1]);
                uiOffset += CAppTableFile::GetColumnWidth(kColumns[i].m_iType);
            }
            kRecords.push_back(std::move(kRecord));
        }
        else
        {
            std::fprintf(stderr, "tabletool: %s:%d: expected a C line (before the records) or an R line\n",
                         pcDescription, iLine);
            return 1;
        }
    }
    std::vector<uint8_t> kOut;
    // WriteFile runs only when Build has succeeded, and a failure of either gives the same
    // message.
    if (!CAppTableFile::Build(kColumns, int32_t(uiRecordSize), kRecords, kOut) ||
        !CAppTableFile::WriteFile(pcOut, kOut.data(), kOut.size()))
    {
        std::fprintf(stderr, "tabletool: cannot write %s\n", pcOut);
        return 1;
    }
    return 0;
}

// Writes values into one record of a table file in place; the file's own header and columns say where.
int SetValues(int argc, char** argv)
{
    // main has already checked the argument count: path, record, then at least one complete column
    // and value pair. With "set t.bin 0 2 50", argc is 6 and the pair starts at argv[4].
    const char* pcPath = argv[2];
    std::string kData;
    int32_t aiHeader[3];
    std::vector<CAppTableColumn> kColumns;
    if (!ReadTableHead(pcPath, kData, aiHeader, kColumns))
        return 1;
    const int32_t iRecords = aiHeader[0], iRecordSize = aiHeader[1], iColumns = aiHeader[2];
    // Despite the name, this is the byte offset of the first record: header plus column
    // descriptors.
    const uint64_t ullRecords = CAppTableFile::HEADER_SIZE + uint64_t(iColumns) * CAppTableFile::COLUMN_SIZE;
    // The signs are tested first so that the casts to unsigned keep their values. The 64-bit
    // product of two 32-bit numbers cannot wrap, so this proves that every record lies inside the
    // file before one is touched.
    if (iRecords < 0 || iRecordSize < int32_t(CAppTableFile::RECORD_HEAD_SIZE) ||
        ullRecords + uint64_t(iRecords) * uint64_t(iRecordSize) > kData.size())
    {
        std::fprintf(stderr, "tabletool: %s: not a table file\n", pcPath);
        return 1;
    }
    const int32_t iRecord = std::atoi(argv[3]);
    if (iRecord < 0 || iRecord >= iRecords)
    {
        std::fprintf(stderr, "tabletool: %s has no record %s\n", pcPath, argv[3]);
        return 1;
    }
    // The values go into a copy of the record. When a later pair is refused, the function returns
    // before anything is written, so either all values reach the file or none does.
    std::vector<uint8_t> kRecord(static_cast<size_t>(iRecordSize));
    const size_t uiStart = size_t(ullRecords) + size_t(iRecord) * size_t(iRecordSize);
    std::memcpy(kRecord.data(), kData.data() + uiStart, kRecord.size());
    for (int i = 4; i + 1 < argc; i += 2)
    {
        const int32_t iColumn = std::atoi(argv[i]);
        // Column 0 is the code, which lies in the record head and cannot be set here. A column
        // that is no number becomes 0 through atoi and is refused as well.
        if (iColumn < 1 || iColumn >= iColumns)
        {
            std::fprintf(stderr, "tabletool: %s has no column %s\n", pcPath, argv[i]);
            return 1;
        }
        // Adds up the widths of the columns in front: for column 3 the offset is the record head
        // plus the widths of columns 1 and 2.
        size_t uiOffset = CAppTableFile::RECORD_HEAD_SIZE;
        for (int32_t j = 1; j < iColumn; j++)
            uiOffset += CAppTableFile::GetColumnWidth(kColumns[size_t(j)].m_iType);
        const int32_t iType = kColumns[size_t(iColumn)].m_iType;
        // The record size comes from the file's header and need not agree with its columns, so
        // each field is checked against the actual record.
        if (uiOffset + CAppTableFile::GetColumnWidth(iType) > kRecord.size())
        {
            std::fprintf(stderr, "tabletool: %s: column %d lies outside the record\n", pcPath, iColumn);
            return 1;
        }
        // Text fields are rewritten whole.
        std::fill_n(kRecord.begin() + std::ptrdiff_t(uiOffset), CAppTableFile::GetColumnWidth(iType), uint8_t(0));
        SetValue(kRecord, uiOffset, iType, argv[i + 1]);
    }
    // The record goes back over its own bytes at unchanged length, so the header, the columns and
    // all other records stay as they were when the image is written out.
    std::memcpy(kData.data() + uiStart, kRecord.data(), kRecord.size());
    if (!CAppTableFile::WriteFile(pcPath, kData.data(), kData.size()))
    {
        std::fprintf(stderr, "tabletool: cannot write %s\n", pcPath);
        return 1;
    }
    return 0;
}

// Passes every line through, '#' lines and empty ones included, unlike WriteTable, since the
// description is the table text itself.
int WriteStrings(const char* pcDescription, const char* pcOut)
{
    std::ifstream kIn(pcDescription);
    if (!kIn)
    {
        std::fprintf(stderr, "tabletool: cannot read %s\n", pcDescription);
        return 1;
    }
    std::string kText;
    std::string kLine;
    while (std::getline(kIn, kLine))
    {
        if (!kLine.empty() && kLine.back() == '\r')
            kLine.pop_back();
        // Dropping a CR first and then adding CR LF gives the same ends for either kind of source.
        // The last line gets one even if the source had none.
        kText += kLine + "\r\n";
    }
    std::vector<uint8_t> kImage;
    if (!CAppStringTable::BuildFileImage(Utf8ToSystemText(kText.c_str()).c_str(), kImage) ||
        !CAppTableFile::WriteFile(pcOut, kImage.data(), kImage.size()))
    {
        std::fprintf(stderr, "tabletool: cannot write %s\n", pcOut);
        return 1;
    }
    return 0;
}

// The region selects the text column at load time, so one run shows one region. A file without a
// byte-order mark is refused.
int DumpNames(const char* pcPath, int32_t iRegion)
{
    std::string kData;
    if (!ReadWholeFile(pcPath, kData))
    {
        std::fprintf(stderr, "tabletool: cannot read %s\n", pcPath);
        return 1;
    }
    CAppUnicodeStringTable kTable;
    if (!kTable.LoadFromMemory(kData.data(), uint32_t(kData.size()), iRegion))
    {
        std::fprintf(stderr, "tabletool: %s is not a unicode name file (no byte-order mark)\n", pcPath);
        return 1;
    }
    // Codes and texts are fetched with a 16-bit index, so the limit keeps a larger table from
    // starting over at entry 0.
    for (uint32_t i = 0; i < kTable.GetCount() && i < 65536; i++)
        std::printf("%s\t%s\n", ToUtf8(kTable.GetCode(uint16_t(i))).c_str(),
                    ToUtf8(kTable.GetText(uint16_t(i))).c_str());
    return 0;
}

// Stands in for the message box during CheckTree: the text goes to stderr and the answer is OK, so
// the load does not wait for a click. The parameters must match the type that SetMessageBoxHook
// takes.
int MessageBoxToStderr(HWND, const char* pcText, const char* pcCaption, UINT)
{
    std::fprintf(stderr, "box: %s [%s]\n", ToUtf8(pcText).c_str(), ToUtf8(pcCaption).c_str());
    return IDOK;
}

// Loads the tree as the client does (pack mode when "Actor.pak" lies in the folder above), then reads every
// table file again on its own to report its count or why it failed.
int CheckTree(const char* pcFolder)
{
    // File names are appended directly to the folder, so it must end in a separator: "DataTable"
    // becomes "DataTable/", and either kind of slash is accepted.
    std::string kFolder = pcFolder;
    if (kFolder.empty() || (kFolder.back() != '/' && kFolder.back() != '\\'))
        kFolder += '/';
    // The path manager must exist before the loads, which take their paths from it. For
    // "G/Data/DataTable/" the module path given below leads to G/Bin/tabletool.
    CAppPathManager::Create();
    g_pkAppPathManager->m_iRegion = 0;
    g_pkAppPathManager->BuildFromModuleFileName((kFolder + "../../Bin/tabletool").c_str());
    // Set after the build so that these two paths follow the folder argument whatever the build
    // put there. The data path is the folder above, written as "DataTable/../".
    NiSafeFormat(g_pkAppPathManager->m_szDataTablePath, CAppPathManager::PATH_SIZE, "%s", kFolder.c_str());
    NiSafeFormat(g_pkAppPathManager->m_szDataPath, CAppPathManager::PATH_SIZE, "%s../", kFolder.c_str());
    detail::SetMessageBoxHook(&MessageBoxToStderr);

    CAppDataTableManager* pkManager = CAppDataTableManager::GetInstance();
    // Has to run before the next two calls, which both pass on its answer: the table reader and
    // the engine's file layer must agree on whether to read from archives.
    pkManager->CheckActorPak();
    SetDataTablePakMode(pkManager->IsActorPakPresent());
    NiEngineFile::SetPakMode(pkManager->IsActorPakPresent());
    const bool bLoaded = pkManager->LoadAllTables();

    int32_t iTables = 0, iSkipped = 0, iFailed = 0;
    // This second pass is independent of the manager's load: each file gets a table of its own, so
    // one failure does not hide the state of the files after it.
    for (const AppDataTableFiles::TableFile& kFile : AppDataTableFiles::GetTableFiles())
    {
        const std::string kPath = kFolder + kFile.m_pcPath;
        if (!NiEngineFile::Exists(kPath.c_str()))
        {
            // A missing optional table counts as skipped and does not affect the exit code; a
            // missing required one counts as failed.
            std::printf("%-48s %s\n", kFile.m_pcPath, kFile.m_bOptional ? "skipped (missing)" : "FAILED (missing)");
            (kFile.m_bOptional ? iSkipped : iFailed)++;
            continue;
        }
        uint8_t* pucData = nullptr;
        uint32_t uiSize = 0;
        CAppDataTable kTable;
        // Cleared for each file, or a failure that sets no text would be reported with the message
        // of an earlier table.
        g_szTableErrorText[0] = '\0';
        // The load runs only when the read succeeded. Here the table is held to the client's
        // expected columns, not to those the file names, so a changed layout shows up as a
        // failure.
        const bool bTable = CAppTableFile::ReadTableData(kPath.c_str(), pucData, uiSize) &&
                            kTable.LoadFromMemory(pucData, uiSize, kFile.m_pcPath, kFile.m_pkColumns->GetCount(),
                                                  kFile.m_pkColumns->Get(), kFile.m_pkColumns->GetRecordSize());
        // The buffer belongs to this loop and is freed on both outcomes; the pointer starts as
        // null, which delete[] accepts.
        delete[] pucData;
        if (bTable)
        {
            std::printf("%-48s %d records\n", kFile.m_pcPath, kTable.GetRecordCount());
            iTables++;
        }
        else
        {
            std::printf("%-48s FAILED %s\n", kFile.m_pcPath, ToUtf8(g_szTableErrorText).c_str());
            iFailed++;
        }
    }
    std::printf("stores: %d\n", pkManager->GetStoreCount());
    // The quest folder as the client's start-up reads it.
    const std::string kQuestIndex = g_pkAppPathManager->GetQuestIndexPath();
    const std::string kQuestTexts = g_pkAppPathManager->GetStringDataPath();
    const std::string kQuestList = g_pkAppPathManager->GetQuestListIndexPath();
    std::string kQuestError;
    CAppQuestSystem* pkQuests = CAppQuestSystem::GetInstance();
    // The client-only list is loaded only after the main quests loaded, so a failure in the first
    // part also leaves the second part unread. Both report through the same error text.
    const bool bQuests =
        pkQuests->LoadQuests(kQuestIndex.c_str(), kQuestTexts.c_str(), g_pkAppPathManager->m_szQuestDataPath, true,
                             kQuestError) &&
        pkQuests->LoadClientQuestList(kQuestList.c_str(), kQuestTexts.c_str(), g_pkAppPathManager->m_szQuestDataPath,
                                      true, kQuestError);
    std::printf("quests: %d loaded, %zu client-only%s%s\n", pkQuests->GetQuestInfoCount(),
                pkQuests->GetClientQuestList().size(), bQuests ? "" : "; FAILED ",
                bQuests ? "" : ToUtf8(kQuestError.c_str()).c_str());
    // Released only after the counts above have been read from it.
    CAppQuestSystem::DestroyInstance();
    std::printf("tables: %d loaded, %d skipped, %d failed; load %s\n", iTables, iSkipped, iFailed,
                bLoaded ? "complete" : "stopped");
    DestroyDataTableSingletons();
    g_StoreMgr.Clear();
    CAppPathManager::Destroy();
    // Success needs all three: the client-style load finished, no table failed on its own, and
    // both quest loads worked.
    return bLoaded && iFailed == 0 && bQuests ? 0 : 1;
}

// Parses the options from argv[3] on; argv[2] is the folder. An argument that is none of the
// options is read as the general record count, and the last one given holds. Returns 2 for a bad
// --rows and 1 when a file cannot be read or written.
int WriteSkeleton(int argc, char** argv)
{
    CAppDataTableSkeleton::Options kOptions;
    bool bPack = false;
    // The options keep a pointer to this map, so it is declared outside the loop and must outlive
    // the Write call.
    std::map<std::string, std::string> kNames;
    for (int i = 3; i < argc; i++)
    {
        if (std::strcmp(argv[i], "--pack") == 0)
            bPack = true;
        else if (std::strcmp(argv[i], "--names") == 0 && i + 1 < argc)
        {
            std::ifstream kFile(argv[++i]);
            if (!kFile)
            {
                std::fprintf(stderr, "tabletool: cannot read %s\n", argv[i]);
                return 1;
            }
            std::string kLine;
            while (std::getline(kFile, kLine))
            {
                if (!kLine.empty() && kLine.back() == '\r')
                    kLine.pop_back();
                // Splits at the first tab only; further tabs stay part of the text. Lines with no
                // tab or with an empty code are passed over, while "A1<tab>" gives A1 an empty
                // text.
                const size_t uiTab = kLine.find('\t');
                if (kLine.empty() || kLine[0] == '#' || uiTab == std::string::npos || uiTab == 0)
                    continue;
                // A code named twice keeps its last text, and several --names files add up in the
                // same map.
                kNames[kLine.substr(0, uiTab)] = kLine.substr(uiTab + 1);
            }
            kOptions.m_pkNames = &kNames;
        }
        else if (std::strcmp(argv[i], "--rows") == 0)
        {
            // A table and a whole count of records must follow; anything else is a mistyped line, not zero rows.
            char* pcEnd = nullptr;
            // strtoul leaves pcEnd at the first character it did not use: "12x" stops at the x and
            // "abc" at its start, and both are refused. "-5" wraps to a huge number and fails the
            // upper limit. With too few arguments pcEnd stays null, and the first test below
            // returns before it is read.
            const unsigned long ulRows = i + 2 < argc ? std::strtoul(argv[i + 2], &pcEnd, 10) : 0;
            if (i + 2 >= argc || pcEnd == argv[i + 2] || *pcEnd != '\0' || ulRows > 10000)
            {
                std::fprintf(stderr, "tabletool: --rows needs a table and a record count of at most 10000\n");
                return 2;
            }
            kOptions.m_kRecordsOf[argv[i + 1]] = uint32_t(ulRows);
            // Skips the table and the count; the loop's own step then moves past the option
            // itself.
            i += 2;
        }
        else
            kOptions.m_uiRecords = uint32_t(std::strtoul(argv[i], nullptr, 10));
    }
    // The steps run in order and stop at the first failure. Packing comes last because the
    // archives are made from the tree the other steps have just written. Files written before a
    // failure stay on disk.
    if (!CAppDataTableSkeleton::Write(argv[2], kOptions) ||
        !CAppQuestSkeleton::Write((std::string(argv[2]) + "/QuestData").c_str()) ||
        !CAppTutorialSkeleton::Write(argv[2]) ||
        (bPack && !CAppDataTableSkeleton::Pack(argv[2])))
    {
        std::fprintf(stderr, "tabletool: cannot write the tree into %s\n", argv[2]);
        return 1;
    }
    return 0;
}

// Appends the UTF-16 units of one UTF-8 line; false on a malformed sequence.
bool AppendUtf8(const std::string& kLine, std::u16string& kOut)
{
    // The loop has no step of its own: i moves by the length of each sequence. On failure, units
    // of the characters before it are already in kOut, so the caller must drop the result.
    for (size_t i = 0; i < kLine.size();)
    {
        const uint8_t uc = uint8_t(kLine[i]);
        // The top bits of the lead byte give the length: 0xxxxxxx is 1, 110xxxxx is 2, 1110xxxx is
        // 3, 11110xxx is 4. Anything else, such as a continuation byte in lead position, gives 0
        // and is refused, as is a sequence that runs past the end of the line.
        const size_t uiLength = uc < 0x80 ? 1 : (uc >> 5) == 6 ? 2 : (uc >> 4) == 14 ? 3 : (uc >> 3) == 30 ? 4 : 0;
        if (uiLength == 0 || i + uiLength > kLine.size())
            return false;
        // Shifting 0x7F by the length leaves just the lead byte's payload bits: 0x1F for 2 bytes,
        // 0x0F for 3, 0x07 for 4.
        uint32_t uiCode = uiLength == 1 ? uc : uc & (0x7F >> uiLength);
        for (size_t k = 1; k < uiLength; k++)
        {
            const uint8_t ucNext = uint8_t(kLine[i + k]);
            if ((ucNext & 0xC0) != 0x80)
                return false;
            // Each following byte adds six bits. EA B0 80 starts as 0xA, becomes 0x2B0 and ends as
            // 0xAC00.
            uiCode = (uiCode << 6) | (ucNext & 0x3F);
        }
        if (uiCode >= 0x10000)
        {
            // Codes above 0xFFFF take two units, each carrying ten bits of the code less 0x10000.
            // U+1F600 leaves 0xF600, which gives 0xD83D and 0xDE00.
            uiCode -= 0x10000;
            kOut.push_back(char16_t(0xD800 | (uiCode >> 10)));
            kOut.push_back(char16_t(0xDC00 | (uiCode & 0x3FF)));
        }
        else
            kOut.push_back(char16_t(uiCode));
        i += uiLength;
    }
    return true;
}

// Collects all words before opening the output, so a malformed line ends the run with the old list
// still in place.
int WriteWordList(const char* pcWords, const char* pcOut)
{
    std::ifstream kFile(pcWords, std::ios::binary);
    if (!kFile)
    {
        std::fprintf(stderr, "tabletool: cannot read %s\n", pcWords);
        return 1;
    }
    std::vector<std::u16string> kWords;
    std::string kLine;
    // The count sits in the loop header so that skipped lines are counted too and the message
    // names the right line.
    for (int iLine = 1; std::getline(kFile, kLine); iLine++)
    {
        if (!kLine.empty() && kLine.back() == '\r')
            kLine.pop_back();
        // A line starting with '#' is a remark, so a word that begins with this character cannot
        // be listed.
        if (kLine.empty() || kLine[0] == '#')
            continue;
        std::u16string kWord;
        if (!AppendUtf8(kLine, kWord))
        {
            std::fprintf(stderr, "tabletool: %s:%d is not UTF-8\n", pcWords, iLine);
            return 1;
        }
        kWords.push_back(std::move(kWord));
    }
    // The form is chosen by the output path alone: ".dic" anywhere in it selects the scrambled
    // one, even in a folder name.
    const std::vector<uint8_t> kBytes = CAppWordFilter::EncodeList(kWords, std::strstr(pcOut, ".dic") != nullptr);
    std::ofstream kOut(pcOut, std::ios::binary);
    kOut.write(reinterpret_cast<const char*>(kBytes.data()), std::streamsize(kBytes.size()));
    // A stream that could not be opened stays in its failed state through the write, so this one
    // test covers both failures.
    if (!kOut)
    {
        std::fprintf(stderr, "tabletool: cannot write %s\n", pcOut);
        return 1;
    }
    return 0;
}

// Exit code 2 marks a wrong command line, as opposed to 1 for a command that ran and failed.
int Usage()
{
    std::fputs(USAGE, stderr);
    return 2;
}
} // namespace

int main(int argc, char** argv)
{
    // A result of 0 or more is an exit code and ends the run here; a negative one means to go on.
    // A new option must be added to this list as well as to its command.
    if (const int iExit = ToolUsage::Check(argc, argv, USAGE, {"--csv", "--pack", "--names", "--rows"}); iExit >= 0)
        return iExit;
    if (argc < 3)
        return Usage();
    const std::string kCommand = argv[1];
    // Set-up and clean-up enclose every command, and the returns above come before either.
    // Commands must therefore return their result; one that called exit would skip the shutdown
    // below.
    NiMainLibrary::Register();
    NiEngineStartup();
    int iResult = 2;
    // Each command is matched together with its argument count, so a known name with a wrong count
    // falls through to the usage text. For set, an even argc means complete pairs: program,
    // command, file and record make four, and each pair adds two.
    if (kCommand == "dump")
        iResult = DumpTable(argv[2], argc > 3 && std::strcmp(argv[3], "--csv") == 0);
    else if (kCommand == "strings")
        iResult = DumpStrings(argv[2]);
    else if (kCommand == "write-table" && argc == 4)
        iResult = WriteTable(argv[2], argv[3]);
    else if (kCommand == "set" && argc >= 6 && argc % 2 == 0)
        iResult = SetValues(argc, argv);
    else if (kCommand == "write-strings" && argc == 4)
        iResult = WriteStrings(argv[2], argv[3]);
    else if (kCommand == "names" && argc <= 4)
        iResult = DumpNames(argv[2], argc == 4 ? std::atoi(argv[3]) : 0);
    else if (kCommand == "check" && argc == 3)
        iResult = CheckTree(argv[2]);
    else if (kCommand == "wordlist" && argc == 4)
        iResult = WriteWordList(argv[2], argv[3]);
    else if (kCommand == "skeleton")
        iResult = WriteSkeleton(argc, argv);
    else
        iResult = Usage();
    // Takes down in reverse order what was set up: the engine first, then the library
    // registrations.
    NiEngineShutdown();
    NiLibraryRegistry::RemoveAll();
    return iResult;
}
