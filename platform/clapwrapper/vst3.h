#pragma once

// Records through which the CLAP-to-VST3 wrapping layer asks a CLAP library for what a VST3
// class needs beyond the descriptor. Every member may be null: the layer then derives the
// value from the descriptor.

#include <clap/clap.h>

CLAP_EXTERN_C_BEGIN

// Asked through clap_plugin_entry.get_factory. Revision /1 appends get_vst3_compatibility to
// the /0 record; a library answers both ids with the same (longer) record.
static const CLAP_CONSTEXPR char CLAP_PLUGIN_FACTORY_INFO_VST3[] =
    "clap.plugin-factory-info-as-vst3/0";
static const CLAP_CONSTEXPR char CLAP_PLUGIN_FACTORY_INFO_VST3_V1[] =
    "clap.plugin-factory-info-as-vst3/1";

// Asked through clap_plugin.get_extension; answered with a clap_plugin_as_vst3.
static const CLAP_CONSTEXPR char CLAP_PLUGIN_AS_VST3[] = "clap.plugin-info-as-vst3/0";

typedef uint8_t clap_vst3_component_id[16]; // copied verbatim as the VST3 class id

typedef struct clap_plugin_info_as_vst3 {
    const char* vendor;
    const clap_vst3_component_id* componentId;
    const char* features; // VST3 subcategories, "|"-separated
} clap_plugin_info_as_vst3_t;

typedef struct clap_plugin_factory_as_vst3 {
    const char* vendor;
    const char* vendor_url;
    const char* email_contact;
    const clap_plugin_info_as_vst3_t*(CLAP_ABI* get_vst3_info)(
        const struct clap_plugin_factory_as_vst3* factory, uint32_t index);
    // Revision /1 only: a JSON text of VST3 classes this one replaces; null for none.
    const char*(CLAP_ABI* get_vst3_compatibility)(
        const struct clap_plugin_factory_as_vst3* factory);
} clap_plugin_factory_as_vst3_t;

enum clap_supported_note_expressions {
    AS_VST3_NOTE_EXPRESSION_VOLUME = 1 << 0,
    AS_VST3_NOTE_EXPRESSION_PAN = 1 << 1,
    AS_VST3_NOTE_EXPRESSION_TUNING = 1 << 2,
    AS_VST3_NOTE_EXPRESSION_VIBRATO = 1 << 3,
    AS_VST3_NOTE_EXPRESSION_EXPRESSION = 1 << 4,
    AS_VST3_NOTE_EXPRESSION_BRIGHTNESS = 1 << 5,
    AS_VST3_NOTE_EXPRESSION_PRESSURE = 1 << 6,
    AS_VST3_NOTE_EXPRESSION_ALL = (1 << 7) - 1,
};

typedef struct clap_plugin_as_vst3 {
    uint32_t(CLAP_ABI* getNumMIDIChannels)(const clap_plugin_t* plugin, uint32_t note_port);
    uint32_t(CLAP_ABI* supportedNoteExpressions)(const clap_plugin_t* plugin);
} clap_plugin_as_vst3_t;

CLAP_EXTERN_C_END
