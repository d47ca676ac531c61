// Leaks inside system libraries that the test binary cannot avoid. SDL's video start-up opens a
// D-Bus connection that libdbus never frees in full; our own code stays fully checked.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n";
}
