#pragma once

// Compile-time proof that the as-VST3 records a plug-in hands the wrapping layer are laid out
// as the layer's published header has them on x86-64. Built into clapwrapper by abi-check.cpp.

#include <clap/abi-check.h>
#include <clapwrapper/vst3.h>

TROVANE_CLAP_RECORD(clap_plugin_info_as_vst3, 24, 8);
TROVANE_CLAP_MEMBER(clap_plugin_info_as_vst3, vendor, 0);
TROVANE_CLAP_MEMBER(clap_plugin_info_as_vst3, componentId, 8);
TROVANE_CLAP_MEMBER(clap_plugin_info_as_vst3, features, 16);
static_assert(sizeof(*clap_plugin_info_as_vst3{}.componentId) == 16, "component id is 16 bytes");

// The /0 record is the first 32 bytes of the /1 record.
TROVANE_CLAP_RECORD(clap_plugin_factory_as_vst3, 40, 8);
TROVANE_CLAP_MEMBER(clap_plugin_factory_as_vst3, vendor, 0);
TROVANE_CLAP_MEMBER(clap_plugin_factory_as_vst3, vendor_url, 8);
TROVANE_CLAP_MEMBER(clap_plugin_factory_as_vst3, email_contact, 16);
TROVANE_CLAP_MEMBER(clap_plugin_factory_as_vst3, get_vst3_info, 24);
TROVANE_CLAP_MEMBER(clap_plugin_factory_as_vst3, get_vst3_compatibility, 32);

TROVANE_CLAP_RECORD(clap_plugin_as_vst3, 16, 8);
TROVANE_CLAP_MEMBER(clap_plugin_as_vst3, getNumMIDIChannels, 0);
TROVANE_CLAP_MEMBER(clap_plugin_as_vst3, supportedNoteExpressions, 8);
