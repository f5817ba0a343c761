// SDL opens D-Bus itself when the audio thread asks for a higher priority, and closes it again
// at SDL_Quit. Once closed, what D-Bus keeps for the whole process can no longer be traced, and
// the leak checker reports it as lost from an unknown library. Held open for the whole run,
// D-Bus's own memory stays reachable and is not taken for a leak of ours.
#include <dlfcn.h>

namespace {

[[maybe_unused]] void* const DBUS = dlopen("libdbus-1.so.3", RTLD_LAZY | RTLD_NODELETE);

}  // namespace
