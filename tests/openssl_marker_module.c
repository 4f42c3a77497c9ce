/* A module that an OpenSSL configuration file can name as a provider. It provides nothing: the
 * dynamic loader runs its constructor when the module is opened, and the constructor leaves a
 * file where QUORVANE_MARKER_FILE says. The end-to-end tests look for that file to see whether
 * the program let a configuration file load code into it. */
#include <stdio.h>
#include <stdlib.h>

__attribute__((constructor)) static void LeaveMarker(void) {
  const char* path = getenv("QUORVANE_MARKER_FILE");
  if (path == NULL) return;
  FILE* f = fopen(path, "w");
  if (f == NULL) return;
  fputs("loaded\n", f);
  fclose(f);
}
