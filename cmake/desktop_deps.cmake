# The desktop game's SDL2 and SDL2_ttf: compiled from Debian's sources into LIFTLOAD_DESKTOP_DEPS
# (scripts/setup_desktop) as static libraries whose SDL2 opens X11, Wayland, PulseAudio and ALSA
# only when it starts them. Debian's own libSDL2 is never linked: it would bring PulseAudio and
# libsndfile's codecs into the game whatever the machine's sound system.
set(LIFTLOAD_DESKTOP_DEPS "${PROJECT_SOURCE_DIR}/build/desktop-deps/prefix" CACHE PATH
    "Where scripts/setup_desktop installed SDL2 and SDL2_ttf")
if(NOT EXISTS ${LIFTLOAD_DESKTOP_DEPS}/lib/cmake/SDL2)
  message(FATAL_ERROR "No SDL2 in ${LIFTLOAD_DESKTOP_DEPS}: run scripts/setup (or make run)")
endif()
include(${PROJECT_SOURCE_DIR}/cmake/own_sdl2.cmake)
liftload_find_own_sdl2(${LIFTLOAD_DESKTOP_DEPS})
