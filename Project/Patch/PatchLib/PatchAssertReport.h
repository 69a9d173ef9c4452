// PatchAssertReport: a failed internal check of the patch library written as an error line of the log
// ("Log File : <source>  LogLine : <line> Msg : <check>"). The program goes on; nothing stops or asks the user.
// Threads: any thread (through CPatchLogger).
#pragma once

void PatchAssertReport(const char* pcSourceFile, int iLine, const char* pcExpression);
