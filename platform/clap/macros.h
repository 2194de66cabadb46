#pragma once

// Calling convention and export markers of the plug-in ABI. On x86-64 the default C
// convention is the ABI's; __cdecl only matters for 32-bit Windows builds.
#if !defined(CLAP_ABI)
#if defined(_WIN32) || defined(__CYGWIN__)
#define CLAP_ABI __cdecl
#else
#define CLAP_ABI
#endif
#endif

#if !defined(CLAP_EXPORT)
#if defined(_WIN32) || defined(__CYGWIN__)
#if defined(_MSC_VER)
#define CLAP_EXPORT __declspec(dllexport)
#else
#define CLAP_EXPORT __attribute__((dllexport))
#endif
#elif defined(__GNUC__) || defined(__clang__)
#define CLAP_EXPORT __attribute__((visibility("default")))
#else
#define CLAP_EXPORT
#endif
#endif

#if defined(__cplusplus)
#define CLAP_CONSTEXPR constexpr
#define CLAP_EXTERN_C_BEGIN extern "C" {
#define CLAP_EXTERN_C_END }
#else
#define CLAP_CONSTEXPR
#define CLAP_EXTERN_C_BEGIN
#define CLAP_EXTERN_C_END
#endif
