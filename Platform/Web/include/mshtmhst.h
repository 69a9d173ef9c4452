// mshtmhst.h: the host-information flags a browser host hands to the embedded browser control.
#pragma once

#define DOCHOSTUIFLAG_DIALOG 0x00000001
#define DOCHOSTUIFLAG_NO3DBORDER 0x00000004
#define DOCHOSTUIFLAG_SCROLL_NO 0x00000008
#define DOCHOSTUIDBLCLK_DEFAULT 0
