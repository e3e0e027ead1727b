// Defaults of the AddressSanitizer runtime for every program that draws (they all take this
// package's objects). An ASAN_OPTIONS of the caller still overrides them.
//
// The GL driver (Mesa's llvmpipe and its LLVM) is loaded with dlopen, so its thread-local
// variables live in dynamic TLS blocks that glibc allocates with malloc. The runtime of clang 14
// (and GCC 12's) records each block's range in its __tls_get_addr interceptor, and takes a block
// that starts 16 bytes past a page boundary for one with a pre-2.25 glibc header, reading a
// made-up start and length in front of it. LeakSanitizer's exit-time scan then reads that range
// and its tracer dies ("Tracer caught signal 11"), after the program itself has finished well.
// Where the block lands depends only on the allocations before it, and those on the core count
// (llvmpipe starts a rasteriser thread per core): on two cores one drawing test met it every
// run, on fifteen none did. Not recording dynamic TLS avoids the misreading; the leak check
// stays on and still scans the stacks, static TLS and globals of every thread, and only the
// driver's own thread-local blocks go unscanned.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PW_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define PW_ADDRESS_SANITIZER 1
#endif

#ifdef PW_ADDRESS_SANITIZER
extern "C" const char* __asan_default_options();
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}
#endif
#undef PW_ADDRESS_SANITIZER
