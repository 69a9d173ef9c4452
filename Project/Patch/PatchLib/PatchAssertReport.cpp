/*
 * Formats a failed check into a fixed 1024-byte buffer, with null strings as empty text and
 * overlong text cut off, and logs it.
 */
#include "PatchAssertReport.h"

#include <cstdio>
#include <string>

#include "CPatchLogger.h"

void PatchAssertReport(const char* pcSourceFile, int iLine, const char* pcExpression)
{
    char acLine[1024];
    std::snprintf(acLine, sizeof(acLine), "Log File : %s  LogLine : %d Msg : %s", pcSourceFile ? pcSourceFile : "",
                  iLine, pcExpression ? pcExpression : "");
    CPatchLogger::GetInstance().Log(LOG_ERORR, acLine);
}
