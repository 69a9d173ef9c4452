// mss.h: the sound-system stand-in, the functions the engine's audio classes call.
//
// Purpose: start-up and shut-down of the digital output, the list of 3D providers, the 3D listener, 2D and 3D
//          samples from memory images, streams from files, and the properties of each. Mixing is OpenAL Soft's;
//          decoding (PCM WAV, IMA ADPCM WAV, MP3) is libsndfile's.
// Coordinates: like the sound system, left-handed (x right, y up, z forward); the layer turns them into
//          OpenAL's right-handed space by negating z.
// Output: the default audio device when a display exists (and TALUVESTA_HEADLESS is not 1); otherwise, or when
//          the device does not open, or with TALUVESTA_SOUND=loopback, a loopback device that mixes when served
//          (AIL_serve) or asked (MilesDetail.h). TALUVESTA_SOUND=device insists on the device. Statuses follow what was
//          mixed.
// Memory: images returned by AIL_file_read and the decompressors are freed with AIL_mem_free_lock.
// Threads: every function may be called from any thread; the layer serialises them.
// Failure: null handles, 0 results or empty values as the sound system does; AIL_last_error gives the text.
//          Nothing throws and no call goes upward.
#pragma once

#include "mss_types.h"

// ---- Start-up and shut-down ----
char* AIL_set_redist_directory(char const* dir);
S32 AIL_startup(void);
S32 AIL_quick_startup(S32 use_digital, S32 use_MIDI, U32 output_rate, S32 output_bits, S32 output_channels);
void AIL_quick_handles(HDIGDRIVER* pdig, HMDIDRIVER* pmdi, HDLSDEVICE* pdls);
S32 AIL_waveOutClose(HDIGDRIVER dig);
void AIL_quick_shutdown(void);
void AIL_shutdown(void);
char* AIL_last_error(void);
// Services the output once a frame: on the loopback device, mixes the time passed on the layer's clock since
// start-up or the last call (dropped, or written to the capture), so that statuses move on as they would on a
// device; gaps over 10 s are skipped. Does nothing on a real device, whose own thread plays.
void AIL_serve(void);

// ---- 3D providers ----
S32 AIL_enumerate_3D_providers(HPROENUM* next, HPROVIDER* dest, char** name);
M3DRESULT AIL_open_3D_provider(HPROVIDER lib);
void AIL_close_3D_provider(HPROVIDER lib);
void AIL_set_3D_speaker_type(HPROVIDER lib, S32 speaker_type);
S32 AIL_3D_speaker_type(HPROVIDER lib);
void AIL_set_3D_room_type(HPROVIDER lib, S32 room_type);
S32 AIL_3D_room_type(HPROVIDER lib);
void AIL_set_3D_distance_factor(HPROVIDER lib, F32 factor);
F32 AIL_3D_distance_factor(HPROVIDER lib);

// ---- Listener and 3D objects (listeners and 3D samples) ----
H3DPOBJECT AIL_open_3D_listener(HPROVIDER lib);
void AIL_close_3D_listener(H3DPOBJECT listener);
void AIL_set_3D_position(H3DPOBJECT obj, F32 X, F32 Y, F32 Z);
void AIL_set_3D_velocity_vector(H3DPOBJECT obj, F32 dX_per_ms, F32 dY_per_ms, F32 dZ_per_ms);
void AIL_set_3D_orientation(H3DPOBJECT obj, F32 X_face, F32 Y_face, F32 Z_face, F32 X_up, F32 Y_up, F32 Z_up);
void AIL_3D_position(H3DPOBJECT obj, F32* X, F32* Y, F32* Z);
void AIL_3D_velocity(H3DPOBJECT obj, F32* dX_per_ms, F32* dY_per_ms, F32* dZ_per_ms);
void AIL_3D_orientation(H3DPOBJECT obj, F32* X_face, F32* Y_face, F32* Z_face, F32* X_up, F32* Y_up, F32* Z_up);

// ---- Files and images ----
S32 AIL_file_size(char const* filename);                // -1 when it cannot be read
void* AIL_file_read(char const* filename, void* dest);  // dest 0: a new image; null on failure
S32 AIL_file_type(void const* data, S32 size);          // AILFILETYPE_*
S32 AIL_WAV_info(void const* data, AILSOUNDINFO* info); // 1 for a WAV image the layer can play, else 0
S32 AIL_decompress_ADPCM(AILSOUNDINFO const* info, void** outdata, U32* outsize);
S32 AIL_decompress_ASI(void const* indata, U32 insize, char const* filename_ext, void** outdata, U32* outsize,
                       AILLENGTHYCB callback);
void AIL_mem_free_lock(void* ptr);

// ---- 3D samples ----
H3DSAMPLE AIL_allocate_3D_sample_handle(HPROVIDER lib);
void AIL_release_3D_sample_handle(H3DSAMPLE S);
S32 AIL_set_3D_sample_file(H3DSAMPLE S, void const* file_image);
void AIL_set_3D_sample_loop_count(H3DSAMPLE S, U32 loops);
U32 AIL_3D_sample_loop_count(H3DSAMPLE S);
void AIL_start_3D_sample(H3DSAMPLE S);
void AIL_stop_3D_sample(H3DSAMPLE S);
void AIL_resume_3D_sample(H3DSAMPLE S);
U32 AIL_3D_sample_status(H3DSAMPLE S);
void AIL_set_3D_sample_volume(H3DSAMPLE S, F32 volume);
F32 AIL_3D_sample_volume(H3DSAMPLE S);
void AIL_set_3D_sample_playback_rate(H3DSAMPLE S, S32 playback_rate);
S32 AIL_3D_sample_playback_rate(H3DSAMPLE S);
void AIL_set_3D_sample_offset(H3DSAMPLE S, U32 offset);
U32 AIL_3D_sample_offset(H3DSAMPLE S);
U32 AIL_3D_sample_length(H3DSAMPLE S);
void AIL_set_3D_sample_distances(H3DSAMPLE S, F32 max_dist, F32 min_dist);
void AIL_3D_sample_distances(H3DSAMPLE S, F32* max_dist, F32* min_dist);
void AIL_set_3D_sample_cone(H3DSAMPLE S, F32 inner_angle, F32 outer_angle, F32 outer_volume);
void AIL_3D_sample_cone(H3DSAMPLE S, F32* inner_angle, F32* outer_angle, F32* outer_volume);
void AIL_set_3D_sample_effects_level(H3DSAMPLE S, F32 effects_level);
F32 AIL_3D_sample_effects_level(H3DSAMPLE S);
void AIL_set_3D_sample_occlusion(H3DSAMPLE S, F32 occlusion);
F32 AIL_3D_sample_occlusion(H3DSAMPLE S);
void AIL_set_3D_sample_obstruction(H3DSAMPLE S, F32 obstruction);
F32 AIL_3D_sample_obstruction(H3DSAMPLE S);
void AIL_set_3D_sample_preference(H3DSAMPLE S, char const* name, void const* value);
S32 AIL_3D_sample_attribute(H3DSAMPLE S, char const* name, void* value);

// ---- 2D samples ----
HSAMPLE AIL_allocate_file_sample(HDIGDRIVER dig, void const* file_image, S32 block);
void AIL_release_sample_handle(HSAMPLE S);
void AIL_set_sample_loop_count(HSAMPLE S, S32 loop_count);
S32 AIL_sample_loop_count(HSAMPLE S);
void AIL_start_sample(HSAMPLE S);
void AIL_stop_sample(HSAMPLE S);
U32 AIL_sample_status(HSAMPLE S);
void AIL_set_sample_volume_levels(HSAMPLE S, F32 left_level, F32 right_level);
void AIL_sample_volume_levels(HSAMPLE S, F32* left_level, F32* right_level);
void AIL_set_sample_playback_rate(HSAMPLE S, S32 playback_rate);
S32 AIL_sample_playback_rate(HSAMPLE S);
void AIL_set_sample_position(HSAMPLE S, U32 pos);
U32 AIL_sample_position(HSAMPLE S);
void AIL_set_sample_ms_position(HSAMPLE S, S32 milliseconds);
void AIL_sample_ms_position(HSAMPLE S, S32* total_milliseconds, S32* current_milliseconds);

// ---- Streams ----
HSTREAM AIL_open_stream(HDIGDRIVER dig, char const* filename, S32 stream_mem);
void AIL_close_stream(HSTREAM stream);
void AIL_set_stream_loop_count(HSTREAM stream, S32 count);
S32 AIL_stream_loop_count(HSTREAM stream);
void AIL_start_stream(HSTREAM stream);
void AIL_pause_stream(HSTREAM stream, S32 onoff);
S32 AIL_stream_status(HSTREAM stream);
void AIL_set_stream_volume_levels(HSTREAM stream, F32 left_level, F32 right_level);
void AIL_stream_volume_levels(HSTREAM stream, F32* left_level, F32* right_level);
void AIL_set_stream_playback_rate(HSTREAM stream, S32 rate);
S32 AIL_stream_playback_rate(HSTREAM stream);
void AIL_set_stream_position(HSTREAM stream, S32 offset);
S32 AIL_stream_position(HSTREAM stream);
void AIL_set_stream_ms_position(HSTREAM stream, S32 milliseconds);
void AIL_stream_ms_position(HSTREAM stream, S32* total_milliseconds, S32* current_milliseconds);
