# liftload_find_own_sdl2(PREFIX): SDL2 and SDL2_ttf as static libraries from PREFIX, where
# scripts/setup_desktop or scripts/setup web built them from Debian's sources, and nowhere else
# (the system's shared SDL2, or emscripten's SDL2 ports, would otherwise be found first). The
# game links the usual SDL2::SDL2 and SDL2_ttf::SDL2_ttf names.
macro(liftload_find_own_sdl2 prefix)
  set(SDL2_DIR ${prefix}/lib/cmake/SDL2 CACHE PATH "" FORCE)
  set(SDL2_ttf_DIR ${prefix}/lib/cmake/SDL2_ttf CACHE PATH "" FORCE)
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
endmacro()
