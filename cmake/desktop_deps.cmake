# The desktop game's SDL2 and SDL2_ttf: compiled from Debian's sources into LIFTLOAD_DESKTOP_DEPS
# (scripts/setup_desktop) as static libraries whose SDL2 opens X11, Wayland, PulseAudio and ALSA
# only when it starts them. Debian's own libSDL2 is never linked: it would bring PulseAudio and
# libsndfile's codecs into the game whatever the machine's sound system.
set(LIFTLOAD_DESKTOP_DEPS "${PROJECT_SOURCE_DIR}/build/desktop-deps/prefix" CACHE PATH
    "Where scripts/setup_desktop installed SDL2 and SDL2_ttf")
if(NOT EXISTS ${LIFTLOAD_DESKTOP_DEPS}/lib/cmake/SDL2)
  message(FATAL_ERROR "No SDL2 in ${LIFTLOAD_DESKTOP_DEPS}: run scripts/setup (or make run)")
endif()
set(SDL2_DIR ${LIFTLOAD_DESKTOP_DEPS}/lib/cmake/SDL2 CACHE PATH "" FORCE)
set(SDL2_ttf_DIR ${LIFTLOAD_DESKTOP_DEPS}/lib/cmake/SDL2_ttf CACHE PATH "" FORCE)
find_package(SDL2 REQUIRED CONFIG NO_DEFAULT_PATH PATHS ${SDL2_DIR})
find_package(SDL2_ttf REQUIRED CONFIG NO_DEFAULT_PATH PATHS ${SDL2_ttf_DIR})
if(NOT TARGET SDL2::SDL2)
  add_library(SDL2::SDL2 INTERFACE IMPORTED)
  target_link_libraries(SDL2::SDL2 INTERFACE SDL2::SDL2-static)
endif()
if(NOT TARGET SDL2_ttf::SDL2_ttf)
  add_library(SDL2_ttf::SDL2_ttf INTERFACE IMPORTED)
  target_link_libraries(SDL2_ttf::SDL2_ttf INTERFACE SDL2_ttf::SDL2_ttf-static)
endif()
