// mss_types.h: types, handles and constants of the sound-system stand-in, apart from its functions (mss.h).
//
// Values are the sound system's own: file types, sample statuses, speaker types and the provider result codes
// are compared by callers and must keep these numbers.
#pragma once

#include <cstdint>

typedef int32_t S32;
typedef uint32_t U32;
typedef float F32;

// Opaque handles. A 3D sample is also a 3D positional object, so the position, velocity and orientation
// functions take samples and listeners alike.
struct _DIG_DRIVER;
struct _MDI_DRIVER;
struct _DLS_DEVICE;
struct _SAMPLE;
struct _STREAM;
struct _3DPOBJECT;
typedef struct _DIG_DRIVER* HDIGDRIVER;
typedef struct _MDI_DRIVER* HMDIDRIVER;
typedef struct _DLS_DEVICE* HDLSDEVICE;
typedef struct _SAMPLE* HSAMPLE;
typedef struct _STREAM* HSTREAM;
typedef struct _3DPOBJECT* H3DPOBJECT;
typedef H3DPOBJECT H3DSAMPLE;
typedef U32 HPROVIDER;
typedef U32 HPROENUM;
typedef S32 M3DRESULT;

#define HPROENUM_FIRST 0
#define M3D_NOERR 0
#define M3D_NOTINIT 1
#define M3D_INTERNERR 4

// AIL_file_type
#define AILFILETYPE_UNKNOWN 0
#define AILFILETYPE_PCM_WAV 1
#define AILFILETYPE_ADPCM_WAV 2
#define AILFILETYPE_OTHER_WAV 3
#define AILFILETYPE_MPEG_L3_AUDIO 13

// Sample and stream statuses
#define SMP_FREE 0x0001
#define SMP_DONE 0x0002
#define SMP_PLAYING 0x0004
#define SMP_STOPPED 0x0008
#define SMP_PLAYINGBUTRELEASED 0x0010

// Speaker types of a 3D provider
#define AIL_3D_2_SPEAKER 0
#define AIL_3D_HEADPHONE 1
#define AIL_3D_SURROUND 2
#define AIL_3D_4_SPEAKER 3
#define AIL_3D_51_SPEAKER 4
#define AIL_3D_71_SPEAKER 5

// WAVE format tags reported by AIL_WAV_info
#define WAVE_FORMAT_PCM 1
#define WAVE_FORMAT_IMA_ADPCM 0x0011

// What AIL_WAV_info tells about a WAV image.
struct AILSOUNDINFO
{
    S32 format;              // WAVE format tag
    void const* data_ptr;    // first byte of the sound data
    U32 data_len;            // bytes of sound data
    U32 rate;                // frames per second
    S32 bits;                // bits per sample (4 for IMA ADPCM)
    S32 channels;            // 1 or 2
    U32 samples;             // frames
    U32 block_size;          // bytes per block (ADPCM) or per frame (PCM)
    void const* initial_ptr; // the image itself
};

typedef S32 (*AILLENGTHYCB)(U32 state, uintptr_t user);
