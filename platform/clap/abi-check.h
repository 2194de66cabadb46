/*
 * Checks the size, alignment and member offsets of each ABI record the layer declares, at compile
 * time. A header change that moves a field then fails the build instead of misreading data shared
 * with a host. Two macros expand to static_asserts whose messages name the type and member. Each
 * record gets one RECORD line and one MEMBER line per checked field. A pointer-width check comes
 * before the records, and checks on scalar widths come after them.
 */
#pragma once

// Compile-time proof that our declarations lay out every record exactly as the published
// 1.2.10 ABI does on x86-64. Included by abi-check.cpp (built into clap_layer) and by the
// layer's tests.

#include <cstddef>

#include <clap/clap.h>

// Alignment is checked as well as size, because it decides the padding placed in front of a record
// when it sits inside another one, as the event header does.
#define TROVANE_CLAP_RECORD(type, size, align)                                                     \
    static_assert(sizeof(type) == (size), #type " size");                                          \
    static_assert(alignof(type) == (align), #type " alignment")
// offsetof requires a standard-layout type. The stringized pieces concatenate, so the check on
// clap_plugin's init reads "clap_plugin.init offset" when it fails.
#define TROVANE_CLAP_MEMBER(type, member, offset)                                                  \
    static_assert(offsetof(type, member) == (offset), #type "." #member " offset")

// Every pointer slot below is 8 bytes wide. On a 32-bit target this single message replaces a
// flood of offset failures.
static_assert(sizeof(void*) == 8, "the ABI records are checked for 64-bit targets");

// Three 4-byte fields placed end to end make 12 bytes with 4-byte alignment.
TROVANE_CLAP_RECORD(clap_version, 12, 4);
TROVANE_CLAP_MEMBER(clap_version, major, 0);
TROVANE_CLAP_MEMBER(clap_version, minor, 4);
TROVANE_CLAP_MEMBER(clap_version, revision, 8);

// The version takes 12 bytes, but init sits at 16: 4 bytes of padding bring it to the 8-byte
// boundary the function pointers need.
TROVANE_CLAP_RECORD(clap_plugin_entry, 40, 8);
TROVANE_CLAP_MEMBER(clap_plugin_entry, clap_version, 0);
TROVANE_CLAP_MEMBER(clap_plugin_entry, init, 16);
TROVANE_CLAP_MEMBER(clap_plugin_entry, deinit, 24);
TROVANE_CLAP_MEMBER(clap_plugin_entry, get_factory, 32);

// Three 8-byte function pointers make 24 bytes.
TROVANE_CLAP_RECORD(clap_plugin_factory, 24, 8);
TROVANE_CLAP_MEMBER(clap_plugin_factory, get_plugin_count, 0);
TROVANE_CLAP_MEMBER(clap_plugin_factory, get_plugin_descriptor, 8);
TROVANE_CLAP_MEMBER(clap_plugin_factory, create_plugin, 16);

// After the 12-byte version and 4 bytes of padding come nine 8-byte pointers, from 16 through 80,
// which end the record at 88.
TROVANE_CLAP_RECORD(clap_plugin_descriptor, 88, 8);
TROVANE_CLAP_MEMBER(clap_plugin_descriptor, clap_version, 0);
TROVANE_CLAP_MEMBER(clap_plugin_descriptor, id, 16);
TROVANE_CLAP_MEMBER(clap_plugin_descriptor, name, 24);
TROVANE_CLAP_MEMBER(clap_plugin_descriptor, vendor, 32);
TROVANE_CLAP_MEMBER(clap_plugin_descriptor, url, 40);
TROVANE_CLAP_MEMBER(clap_plugin_descriptor, manual_url, 48);
TROVANE_CLAP_MEMBER(clap_plugin_descriptor, support_url, 56);
TROVANE_CLAP_MEMBER(clap_plugin_descriptor, version, 64);
TROVANE_CLAP_MEMBER(clap_plugin_descriptor, description, 72);
TROVANE_CLAP_MEMBER(clap_plugin_descriptor, features, 80);

// desc, plugin_data and ten function pointers make twelve 8-byte slots, 96 bytes, the same size
// abi-check.c asserts from C.
TROVANE_CLAP_RECORD(clap_plugin, 96, 8);
TROVANE_CLAP_MEMBER(clap_plugin, desc, 0);
TROVANE_CLAP_MEMBER(clap_plugin, plugin_data, 8);
TROVANE_CLAP_MEMBER(clap_plugin, init, 16);
TROVANE_CLAP_MEMBER(clap_plugin, destroy, 24);
TROVANE_CLAP_MEMBER(clap_plugin, activate, 32);
TROVANE_CLAP_MEMBER(clap_plugin, deactivate, 40);
TROVANE_CLAP_MEMBER(clap_plugin, start_processing, 48);
TROVANE_CLAP_MEMBER(clap_plugin, stop_processing, 56);
TROVANE_CLAP_MEMBER(clap_plugin, reset, 64);
TROVANE_CLAP_MEMBER(clap_plugin, process, 72);
TROVANE_CLAP_MEMBER(clap_plugin, get_extension, 80);
TROVANE_CLAP_MEMBER(clap_plugin, on_main_thread, 88);

// The layout matches the descriptor's: the version, padding up to 16, then nine pointers ending at
// 88.
TROVANE_CLAP_RECORD(clap_host, 88, 8);
TROVANE_CLAP_MEMBER(clap_host, clap_version, 0);
TROVANE_CLAP_MEMBER(clap_host, host_data, 16);
TROVANE_CLAP_MEMBER(clap_host, name, 24);
TROVANE_CLAP_MEMBER(clap_host, vendor, 32);
TROVANE_CLAP_MEMBER(clap_host, url, 40);
TROVANE_CLAP_MEMBER(clap_host, version, 48);
TROVANE_CLAP_MEMBER(clap_host, get_extension, 56);
TROVANE_CLAP_MEMBER(clap_host, request_restart, 64);
TROVANE_CLAP_MEMBER(clap_host, request_process, 72);
TROVANE_CLAP_MEMBER(clap_host, request_callback, 80);

// The two counts at 40 and 44 share one 8-byte slot, so in_events starts on the next 8-byte
// boundary, at 48.
TROVANE_CLAP_RECORD(clap_process, 64, 8);
TROVANE_CLAP_MEMBER(clap_process, steady_time, 0);
TROVANE_CLAP_MEMBER(clap_process, frames_count, 8);
TROVANE_CLAP_MEMBER(clap_process, transport, 16);
TROVANE_CLAP_MEMBER(clap_process, audio_inputs, 24);
TROVANE_CLAP_MEMBER(clap_process, audio_outputs, 32);
TROVANE_CLAP_MEMBER(clap_process, audio_inputs_count, 40);
TROVANE_CLAP_MEMBER(clap_process, audio_outputs_count, 44);
TROVANE_CLAP_MEMBER(clap_process, in_events, 48);
TROVANE_CLAP_MEMBER(clap_process, out_events, 56);

// channel_count and latency pack into the slot at 16 and 20, which leaves the 64-bit constant_mask
// 8-aligned at 24, for 32 bytes in all.
TROVANE_CLAP_RECORD(clap_audio_buffer, 32, 8);
TROVANE_CLAP_MEMBER(clap_audio_buffer, data32, 0);
TROVANE_CLAP_MEMBER(clap_audio_buffer, data64, 8);
TROVANE_CLAP_MEMBER(clap_audio_buffer, channel_count, 16);
TROVANE_CLAP_MEMBER(clap_audio_buffer, latency, 20);
TROVANE_CLAP_MEMBER(clap_audio_buffer, constant_mask, 24);

// The header holds no 8-byte member, so it aligns to 4. space_id and type are 2 bytes each, at 8
// and 10, and flags at 12 ends the header at 16.
TROVANE_CLAP_RECORD(clap_event_header, 16, 4);
TROVANE_CLAP_MEMBER(clap_event_header, size, 0);
TROVANE_CLAP_MEMBER(clap_event_header, time, 4);
TROVANE_CLAP_MEMBER(clap_event_header, space_id, 8);
TROVANE_CLAP_MEMBER(clap_event_header, type, 10);
TROVANE_CLAP_MEMBER(clap_event_header, flags, 12);

// The 16-byte header puts note_id at 16. port_index and channel take 2 bytes each, at 20 and 22.
// Padding after key at 24 places velocity's 8 bytes at 32, and velocity is what raises the
// alignment to 8.
TROVANE_CLAP_RECORD(clap_event_note, 40, 8);
TROVANE_CLAP_MEMBER(clap_event_note, header, 0);
TROVANE_CLAP_MEMBER(clap_event_note, note_id, 16);
TROVANE_CLAP_MEMBER(clap_event_note, port_index, 20);
TROVANE_CLAP_MEMBER(clap_event_note, channel, 22);
TROVANE_CLAP_MEMBER(clap_event_note, key, 24);
TROVANE_CLAP_MEMBER(clap_event_note, velocity, 32);

// expression_id takes the slot after the header, which moves the note fields 4 bytes later than in
// clap_event_note; value still lands at 32.
TROVANE_CLAP_RECORD(clap_event_note_expression, 40, 8);
TROVANE_CLAP_MEMBER(clap_event_note_expression, header, 0);
TROVANE_CLAP_MEMBER(clap_event_note_expression, expression_id, 16);
TROVANE_CLAP_MEMBER(clap_event_note_expression, note_id, 20);
TROVANE_CLAP_MEMBER(clap_event_note_expression, port_index, 24);
TROVANE_CLAP_MEMBER(clap_event_note_expression, channel, 26);
TROVANE_CLAP_MEMBER(clap_event_note_expression, key, 28);
TROVANE_CLAP_MEMBER(clap_event_note_expression, value, 32);

// The 4-byte clap_id at 16 is followed by 4 bytes of padding, so the 8-byte cookie sits at 24.
// Padding after key at 40 likewise puts value at 48.
TROVANE_CLAP_RECORD(clap_event_param_value, 56, 8);
TROVANE_CLAP_MEMBER(clap_event_param_value, header, 0);
TROVANE_CLAP_MEMBER(clap_event_param_value, param_id, 16);
TROVANE_CLAP_MEMBER(clap_event_param_value, cookie, 24);
TROVANE_CLAP_MEMBER(clap_event_param_value, note_id, 32);
TROVANE_CLAP_MEMBER(clap_event_param_value, port_index, 36);
TROVANE_CLAP_MEMBER(clap_event_param_value, channel, 38);
TROVANE_CLAP_MEMBER(clap_event_param_value, key, 40);
TROVANE_CLAP_MEMBER(clap_event_param_value, value, 48);

// The offsets match the value event's, with amount in value's place.
TROVANE_CLAP_RECORD(clap_event_param_mod, 56, 8);
TROVANE_CLAP_MEMBER(clap_event_param_mod, header, 0);
TROVANE_CLAP_MEMBER(clap_event_param_mod, param_id, 16);
TROVANE_CLAP_MEMBER(clap_event_param_mod, cookie, 24);
TROVANE_CLAP_MEMBER(clap_event_param_mod, note_id, 32);
TROVANE_CLAP_MEMBER(clap_event_param_mod, port_index, 36);
TROVANE_CLAP_MEMBER(clap_event_param_mod, channel, 38);
TROVANE_CLAP_MEMBER(clap_event_param_mod, key, 40);
TROVANE_CLAP_MEMBER(clap_event_param_mod, amount, 48);

// Only a header and a 4-byte id: 20 bytes with 4-byte alignment, which needs no tail padding.
TROVANE_CLAP_RECORD(clap_event_param_gesture, 20, 4);
TROVANE_CLAP_MEMBER(clap_event_param_gesture, header, 0);
TROVANE_CLAP_MEMBER(clap_event_param_gesture, param_id, 16);

TROVANE_CLAP_RECORD(clap_event_transport, 104, 8);
TROVANE_CLAP_MEMBER(clap_event_transport, header, 0);
TROVANE_CLAP_MEMBER(clap_event_transport, flags, 16);
TROVANE_CLAP_MEMBER(clap_event_transport, song_pos_beats, 24);
TROVANE_CLAP_MEMBER(clap_event_transport, song_pos_seconds, 32);
TROVANE_CLAP_MEMBER(clap_event_transport, tempo, 40);
TROVANE_CLAP_MEMBER(clap_event_transport, tempo_inc, 48);
TROVANE_CLAP_MEMBER(clap_event_transport, loop_start_beats, 56);
TROVANE_CLAP_MEMBER(clap_event_transport, loop_end_beats, 64);
TROVANE_CLAP_MEMBER(clap_event_transport, loop_start_seconds, 72);
TROVANE_CLAP_MEMBER(clap_event_transport, loop_end_seconds, 80);
TROVANE_CLAP_MEMBER(clap_event_transport, bar_start, 88);
TROVANE_CLAP_MEMBER(clap_event_transport, bar_number, 96);
TROVANE_CLAP_MEMBER(clap_event_transport, tsig_num, 100);
TROVANE_CLAP_MEMBER(clap_event_transport, tsig_denom, 102);

// The data bytes follow the 2-byte port_index directly at 18, and the record rounds up to 24 for
// its 4-byte alignment.
TROVANE_CLAP_RECORD(clap_event_midi, 24, 4);
TROVANE_CLAP_MEMBER(clap_event_midi, header, 0);
TROVANE_CLAP_MEMBER(clap_event_midi, port_index, 16);
TROVANE_CLAP_MEMBER(clap_event_midi, data, 18);

// The buffer pointer needs an 8-byte boundary, so padding follows port_index up to 24. The 4-byte
// size at 32 is then padded to 40.
TROVANE_CLAP_RECORD(clap_event_midi_sysex, 40, 8);
TROVANE_CLAP_MEMBER(clap_event_midi_sysex, header, 0);
TROVANE_CLAP_MEMBER(clap_event_midi_sysex, port_index, 16);
TROVANE_CLAP_MEMBER(clap_event_midi_sysex, buffer, 24);
TROVANE_CLAP_MEMBER(clap_event_midi_sysex, size, 32);

// data at 20 is 4-aligned, so 2 bytes of padding follow the 2-byte port_index. With no pointer
// inside, the 36-byte record aligns to 4.
TROVANE_CLAP_RECORD(clap_event_midi2, 36, 4);
TROVANE_CLAP_MEMBER(clap_event_midi2, header, 0);
TROVANE_CLAP_MEMBER(clap_event_midi2, port_index, 16);
TROVANE_CLAP_MEMBER(clap_event_midi2, data, 20);

// Each callback table is a context pointer followed by function pointers, 8 bytes apiece.
TROVANE_CLAP_RECORD(clap_input_events, 24, 8);
TROVANE_CLAP_MEMBER(clap_input_events, ctx, 0);
TROVANE_CLAP_MEMBER(clap_input_events, size, 8);
TROVANE_CLAP_MEMBER(clap_input_events, get, 16);

TROVANE_CLAP_RECORD(clap_output_events, 16, 8);
TROVANE_CLAP_MEMBER(clap_output_events, ctx, 0);
TROVANE_CLAP_MEMBER(clap_output_events, try_push, 8);

TROVANE_CLAP_RECORD(clap_istream, 16, 8);
TROVANE_CLAP_MEMBER(clap_istream, ctx, 0);
TROVANE_CLAP_MEMBER(clap_istream, read, 8);

TROVANE_CLAP_RECORD(clap_ostream, 16, 8);
TROVANE_CLAP_MEMBER(clap_ostream, ctx, 0);
TROVANE_CLAP_MEMBER(clap_ostream, write, 8);

// Six function pointers make 48 bytes.
TROVANE_CLAP_RECORD(clap_plugin_params, 48, 8);
TROVANE_CLAP_MEMBER(clap_plugin_params, count, 0);
TROVANE_CLAP_MEMBER(clap_plugin_params, get_info, 8);
TROVANE_CLAP_MEMBER(clap_plugin_params, get_value, 16);
TROVANE_CLAP_MEMBER(clap_plugin_params, value_to_text, 24);
TROVANE_CLAP_MEMBER(clap_plugin_params, text_to_value, 32);
TROVANE_CLAP_MEMBER(clap_plugin_params, flush, 40);

// The two char arrays are sized by their offsets. name runs from 16 to 272, which is 256 bytes,
// and module runs from 272 to 1296, which is 1024 bytes. Three 8-byte values then end the record
// at 1320.
TROVANE_CLAP_RECORD(clap_param_info, 1320, 8);
TROVANE_CLAP_MEMBER(clap_param_info, id, 0);
TROVANE_CLAP_MEMBER(clap_param_info, flags, 4);
TROVANE_CLAP_MEMBER(clap_param_info, cookie, 8);
TROVANE_CLAP_MEMBER(clap_param_info, name, 16);
TROVANE_CLAP_MEMBER(clap_param_info, module, 272);
TROVANE_CLAP_MEMBER(clap_param_info, min_value, 1296);
TROVANE_CLAP_MEMBER(clap_param_info, max_value, 1304);
TROVANE_CLAP_MEMBER(clap_param_info, default_value, 1312);

TROVANE_CLAP_RECORD(clap_host_params, 24, 8);
TROVANE_CLAP_MEMBER(clap_host_params, rescan, 0);
TROVANE_CLAP_MEMBER(clap_host_params, clear, 8);
TROVANE_CLAP_MEMBER(clap_host_params, request_flush, 16);

TROVANE_CLAP_RECORD(clap_plugin_state, 16, 8);
TROVANE_CLAP_MEMBER(clap_plugin_state, save, 0);
TROVANE_CLAP_MEMBER(clap_plugin_state, load, 8);

TROVANE_CLAP_RECORD(clap_host_state, 8, 8);
TROVANE_CLAP_MEMBER(clap_host_state, mark_dirty, 0);

TROVANE_CLAP_RECORD(clap_plugin_audio_ports, 16, 8);
TROVANE_CLAP_MEMBER(clap_plugin_audio_ports, count, 0);
TROVANE_CLAP_MEMBER(clap_plugin_audio_ports, get, 8);

// name fills 256 bytes, from 4 to 260. port_type at 272 sits on an 8-byte boundary, leaving 4
// bytes of padding after channel_count, and 4 more bytes of padding after in_place_pair round the
// record to 288.
TROVANE_CLAP_RECORD(clap_audio_port_info, 288, 8);
TROVANE_CLAP_MEMBER(clap_audio_port_info, id, 0);
TROVANE_CLAP_MEMBER(clap_audio_port_info, name, 4);
TROVANE_CLAP_MEMBER(clap_audio_port_info, flags, 260);
TROVANE_CLAP_MEMBER(clap_audio_port_info, channel_count, 264);
TROVANE_CLAP_MEMBER(clap_audio_port_info, port_type, 272);
TROVANE_CLAP_MEMBER(clap_audio_port_info, in_place_pair, 280);

TROVANE_CLAP_RECORD(clap_host_audio_ports, 16, 8);
TROVANE_CLAP_MEMBER(clap_host_audio_ports, is_rescan_flag_supported, 0);
TROVANE_CLAP_MEMBER(clap_host_audio_ports, rescan, 8);

TROVANE_CLAP_RECORD(clap_plugin_note_ports, 16, 8);
TROVANE_CLAP_MEMBER(clap_plugin_note_ports, count, 0);
TROVANE_CLAP_MEMBER(clap_plugin_note_ports, get, 8);

// Three 4-byte fields precede a 256-byte name running from 12 to 268. With no pointer inside, the
// record aligns to 4.
TROVANE_CLAP_RECORD(clap_note_port_info, 268, 4);
TROVANE_CLAP_MEMBER(clap_note_port_info, id, 0);
TROVANE_CLAP_MEMBER(clap_note_port_info, supported_dialects, 4);
TROVANE_CLAP_MEMBER(clap_note_port_info, preferred_dialect, 8);
TROVANE_CLAP_MEMBER(clap_note_port_info, name, 12);

TROVANE_CLAP_RECORD(clap_host_note_ports, 16, 8);
TROVANE_CLAP_MEMBER(clap_host_note_ports, supported_dialects, 0);
TROVANE_CLAP_MEMBER(clap_host_note_ports, rescan, 8);

// Fifteen function pointers of 8 bytes each make 120 bytes.
TROVANE_CLAP_RECORD(clap_plugin_gui, 120, 8);
TROVANE_CLAP_MEMBER(clap_plugin_gui, is_api_supported, 0);
TROVANE_CLAP_MEMBER(clap_plugin_gui, get_preferred_api, 8);
TROVANE_CLAP_MEMBER(clap_plugin_gui, create, 16);
TROVANE_CLAP_MEMBER(clap_plugin_gui, destroy, 24);
TROVANE_CLAP_MEMBER(clap_plugin_gui, set_scale, 32);
TROVANE_CLAP_MEMBER(clap_plugin_gui, get_size, 40);
TROVANE_CLAP_MEMBER(clap_plugin_gui, can_resize, 48);
TROVANE_CLAP_MEMBER(clap_plugin_gui, get_resize_hints, 56);
TROVANE_CLAP_MEMBER(clap_plugin_gui, adjust_size, 64);
TROVANE_CLAP_MEMBER(clap_plugin_gui, set_size, 72);
TROVANE_CLAP_MEMBER(clap_plugin_gui, set_parent, 80);
TROVANE_CLAP_MEMBER(clap_plugin_gui, set_transient, 88);
TROVANE_CLAP_MEMBER(clap_plugin_gui, suggest_title, 96);
TROVANE_CLAP_MEMBER(clap_plugin_gui, show, 104);
TROVANE_CLAP_MEMBER(clap_plugin_gui, hide, 112);

TROVANE_CLAP_RECORD(clap_host_gui, 40, 8);
TROVANE_CLAP_MEMBER(clap_host_gui, resize_hints_changed, 0);
TROVANE_CLAP_MEMBER(clap_host_gui, request_resize, 8);
TROVANE_CLAP_MEMBER(clap_host_gui, request_show, 16);
TROVANE_CLAP_MEMBER(clap_host_gui, request_hide, 24);
TROVANE_CLAP_MEMBER(clap_host_gui, closed, 32);

// Every union member is checked at offset 8, right after the api pointer, so all the handle
// variants share one address.
TROVANE_CLAP_RECORD(clap_window, 16, 8);
TROVANE_CLAP_MEMBER(clap_window, api, 0);
TROVANE_CLAP_MEMBER(clap_window, cocoa, 8);
TROVANE_CLAP_MEMBER(clap_window, uikit, 8);
TROVANE_CLAP_MEMBER(clap_window, x11, 8);
TROVANE_CLAP_MEMBER(clap_window, win32, 8);
TROVANE_CLAP_MEMBER(clap_window, ptr, 8);
#if defined(_WIN32)
static_assert(sizeof(clap_xwnd) == 4, "clap_xwnd is an unsigned long: 4 bytes on Windows");
#else
static_assert(sizeof(clap_xwnd) == 8, "clap_xwnd is an unsigned long: 8 bytes on Linux");
#endif

// Three 1-byte flags sit at 0, 1 and 2, with a padding byte at 3, before the two 4-byte values at
// 4 and 8.
TROVANE_CLAP_RECORD(clap_gui_resize_hints, 12, 4);
TROVANE_CLAP_MEMBER(clap_gui_resize_hints, can_resize_horizontally, 0);
TROVANE_CLAP_MEMBER(clap_gui_resize_hints, can_resize_vertically, 1);
TROVANE_CLAP_MEMBER(clap_gui_resize_hints, preserve_aspect_ratio, 2);
TROVANE_CLAP_MEMBER(clap_gui_resize_hints, aspect_ratio_width, 4);
TROVANE_CLAP_MEMBER(clap_gui_resize_hints, aspect_ratio_height, 8);

// Each single-callback extension table is one 8-byte pointer.
TROVANE_CLAP_RECORD(clap_host_log, 8, 8);
TROVANE_CLAP_MEMBER(clap_host_log, log, 0);

TROVANE_CLAP_RECORD(clap_host_thread_check, 16, 8);
TROVANE_CLAP_MEMBER(clap_host_thread_check, is_main_thread, 0);
TROVANE_CLAP_MEMBER(clap_host_thread_check, is_audio_thread, 8);

TROVANE_CLAP_RECORD(clap_plugin_timer_support, 8, 8);
TROVANE_CLAP_MEMBER(clap_plugin_timer_support, on_timer, 0);

TROVANE_CLAP_RECORD(clap_host_timer_support, 16, 8);
TROVANE_CLAP_MEMBER(clap_host_timer_support, register_timer, 0);
TROVANE_CLAP_MEMBER(clap_host_timer_support, unregister_timer, 8);

TROVANE_CLAP_RECORD(clap_plugin_posix_fd_support, 8, 8);
TROVANE_CLAP_MEMBER(clap_plugin_posix_fd_support, on_fd, 0);

// Three function pointers make 24 bytes.
TROVANE_CLAP_RECORD(clap_host_posix_fd_support, 24, 8);
TROVANE_CLAP_MEMBER(clap_host_posix_fd_support, register_fd, 0);
TROVANE_CLAP_MEMBER(clap_host_posix_fd_support, modify_fd, 8);
TROVANE_CLAP_MEMBER(clap_host_posix_fd_support, unregister_fd, 16);

TROVANE_CLAP_RECORD(clap_plugin_latency, 8, 8);
TROVANE_CLAP_MEMBER(clap_plugin_latency, get, 0);
TROVANE_CLAP_RECORD(clap_host_latency, 8, 8);
TROVANE_CLAP_MEMBER(clap_host_latency, changed, 0);

TROVANE_CLAP_RECORD(clap_plugin_tail, 8, 8);
TROVANE_CLAP_MEMBER(clap_plugin_tail, get, 0);
TROVANE_CLAP_RECORD(clap_host_tail, 8, 8);
TROVANE_CLAP_MEMBER(clap_host_tail, changed, 0);

TROVANE_CLAP_RECORD(clap_plugin_render, 16, 8);
TROVANE_CLAP_MEMBER(clap_plugin_render, has_hard_realtime_requirement, 0);
TROVANE_CLAP_MEMBER(clap_plugin_render, set, 8);

// The two 4-byte counts fill the first 8 bytes. The 8-byte flags field at 8 gives 16 bytes with
// 8-byte alignment.
TROVANE_CLAP_RECORD(clap_voice_info, 16, 8);
TROVANE_CLAP_MEMBER(clap_voice_info, voice_count, 0);
TROVANE_CLAP_MEMBER(clap_voice_info, voice_capacity, 4);
TROVANE_CLAP_MEMBER(clap_voice_info, flags, 8);
TROVANE_CLAP_RECORD(clap_plugin_voice_info, 8, 8);
TROVANE_CLAP_MEMBER(clap_plugin_voice_info, get, 0);
TROVANE_CLAP_RECORD(clap_host_voice_info, 8, 8);
TROVANE_CLAP_MEMBER(clap_host_voice_info, changed, 0);

// Scalar widths the records rely on.
static_assert(sizeof(clap_id) == 4 && sizeof(clap_beattime) == 8 && sizeof(clap_sectime) == 8);
// These scalar types are stored inside the records above, so their widths feed the offsets. For
// example, the 4-byte clap_id is what leaves padding before cookie at 24.
static_assert(sizeof(clap_process_status) == 4 && sizeof(clap_note_expression) == 4);
static_assert(sizeof(clap_log_severity) == 4 && sizeof(clap_param_info_flags) == 4);
static_assert(sizeof(clap_posix_fd_flags_t) == 4 && sizeof(clap_plugin_render_mode) == 4);
// The resize hints rely on a 1-byte bool to place their flags at 0, 1 and 2.
static_assert(sizeof(bool) == 1);
