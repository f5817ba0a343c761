// The graphics and sound libraries keep caches for the life of the process (Mesa's shader
// compiler, fontconfig, X11, the sound servers' clients); the leak checker is told to look at our
// code only. SDL2 is linked in from our own build and is checked with it.
extern "C" const char* __lsan_default_suppressions();

extern "C" const char* __lsan_default_suppressions() {
  return "leak:libGLX_mesa\n"
         "leak:libGL\n"
         "leak:swrast_dri\n"
         "leak:libLLVM\n"
         "leak:libX11\n"
         "leak:libxcb\n"
         "leak:libfontconfig\n"
         "leak:libdbus\n"
         "leak:libasound\n"
         "leak:libpulse\n";
}

// The GL driver loads and unloads modules with thread-local storage of their own; the leak
// checker, which follows every thread's dynamic TLS, may then read a range that is gone and
// crash in its tracer after the tests have passed. Our code keeps nothing in dynamic TLS.
extern "C" const char* __lsan_default_options();

extern "C" const char* __lsan_default_options() {
  return "intercept_tls_get_addr=0";
}
