#pragma once

// For a function called once per sample from another translation unit. Under the Windows x64
// convention the callee saves and restores every vector register from xmm6 up that it uses
// (ten of them for the wheel's step) on each call; the System V convention, the one Linux uses,
// leaves that to the caller, which has little to keep across the call. Both builds then make the
// same trade.
#if defined(_WIN32) && defined(__x86_64__) && defined(__GNUC__)
#define TROVANE_PER_SAMPLE_CALL __attribute__((sysv_abi))
#else
#define TROVANE_PER_SAMPLE_CALL
#endif
