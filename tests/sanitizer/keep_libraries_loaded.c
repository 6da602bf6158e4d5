/* Linked into every program of the sanitizer build only. Mesa's driver and the libraries SDL
 * opens at run time are unloaded before the leak check runs at exit, and a leak from an unloaded
 * library has no name to suppress it by ("<unknown module>"). Keeping every library loaded lets
 * the check name them; the suppressions file then leaves out what is not ours. */
#include <stddef.h>

int dlclose(void* handle) {
    (void)handle;
    return 0;
}
