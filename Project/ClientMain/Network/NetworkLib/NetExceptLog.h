// NetExceptLog.h: the exception-log entry the network library writes when one of its guarded steps fails with
// an exception (an owner callback that threw). A small stand-in until the application framework's exception
// log takes over: one dated record appended to "Except_<yyyymmdd>.txt" in the current folder.
// Threads: any thread; records are appended whole.
#pragma once

void NetWriteExceptLog(const char* functionText, const char* sourceFile, int line);
