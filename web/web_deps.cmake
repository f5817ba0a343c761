# The libraries of the browser build: SDL2, FreeType, SDL2_ttf, pugixml, fmt and Recast/Detour
# compiled for wasm from Debian's sources into LIFTLOAD_WEB_DEPS (scripts/setup web), and the
# header-only ones from the system. Those are linked in one by one: all of /usr/include on the
# include path would shadow emscripten's own C library headers.
set(LIFTLOAD_WEB_DEPS "${PROJECT_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH
    "Where scripts/setup web installed the wasm libraries")
list(APPEND CMAKE_FIND_ROOT_PATH ${LIFTLOAD_WEB_DEPS})
list(APPEND CMAKE_PREFIX_PATH ${LIFTLOAD_WEB_DEPS})

find_package(pugixml REQUIRED)
find_package(fmt REQUIRED)
# Emscripten's own sysroot has SDL2 configs that ask for its ports (downloads): ours come first.
include(${PROJECT_SOURCE_DIR}/cmake/own_sdl2.cmake)
liftload_find_own_sdl2(${LIFTLOAD_WEB_DEPS})

set(header_links ${CMAKE_BINARY_DIR}/system-headers)
foreach(folder glm CLI stb)
  if(NOT EXISTS ${header_links}/${folder})
    file(MAKE_DIRECTORY ${header_links})
    file(CREATE_LINK /usr/include/${folder} ${header_links}/${folder} SYMBOLIC)
  endif()
endforeach()
add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm SYSTEM INTERFACE ${header_links})
add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_include_directories(CLI11::CLI11 SYSTEM INTERFACE ${header_links})
# WebGL 2 comes with emscripten's GL library; there is nothing to find.
add_library(OpenGL::GL INTERFACE IMPORTED)

link_directories(${LIFTLOAD_WEB_DEPS}/lib)
include_directories(SYSTEM ${LIFTLOAD_WEB_DEPS}/include/recastnavigation)

# Coroutines that hand control on from await_suspend need wasm tail calls (Chrome 112+,
# Firefox 121+, Safari 18.2+).
add_compile_options(-mtail-call)
add_link_options(-mtail-call)
