// Leak checking is off for this one program in sanitizer builds. Run under CTest, LeakSanitizer's own
// thread-suspending tracer crashes at exit ("Tracer caught signal 11") after the tests that upload textures,
// while Mesa's software rasteriser threads are still being taken down; the same program run by hand checks
// clean. The other suites that draw through the headless device (fonts, picture store, particles, element
// types) keep leak checking on, so the device code is still checked for leaks. Address and undefined-
// behaviour checks stay on here.
extern "C" const char* __lsan_default_options();
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }
