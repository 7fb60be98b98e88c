# The libraries of the web build, as the targets the game links: SDL2::SDL2, SDL2_image::SDL2_image,
# SDL2_ttf::SDL2_ttf, box2d::box2d and SQLite::SQLite3, imported from the static libraries and headers that
# tools/web/build-deps puts in JUICEBAR_WEB_PREFIX (build/web-deps/prefix by default).
#
# The packages' own installed CMake files are not used: SDL2_image's asks for libjpeg and libpng even with the stb
# back end, and the static configs of SDL2_image and SDL2_ttf define only their "-static" targets.

if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "cmake/WebDeps.cmake is for the web build, configured with emcmake")
endif()

set(JUICEBAR_WEB_PREFIX "${CMAKE_CURRENT_LIST_DIR}/../build/web-deps/prefix" CACHE PATH
  "Prefix holding the web build's libraries, as tools/web/build-deps makes it")
get_filename_component(_juicebar_web_prefix "${JUICEBAR_WEB_PREFIX}" ABSOLUTE)

# juicebar_web_library(TARGET FILE INCLUDE_DIRS... [LINKS target...]): an imported static library of the prefix.
function(juicebar_web_library target file)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "INCLUDES;LINKS")
  set(path "${_juicebar_web_prefix}/lib/${file}")
  if(NOT EXISTS "${path}")
    message(FATAL_ERROR "${path} is missing: build the web libraries first with "
      "tools/web/build-deps (or point JUICEBAR_WEB_PREFIX at their prefix)")
  endif()
  list(TRANSFORM arg_INCLUDES PREPEND "${_juicebar_web_prefix}/")
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES
    IMPORTED_LOCATION "${path}"
    INTERFACE_INCLUDE_DIRECTORIES "${arg_INCLUDES}"
    INTERFACE_LINK_LIBRARIES "${arg_LINKS}")
endfunction()

# Both <SDL.h> and <SDL2/SDL.h> resolve; SDL_image.h and SDL_ttf.h sit beside SDL.h.
juicebar_web_library(SDL2::SDL2 libSDL2.a INCLUDES include/SDL2 include)
juicebar_web_library(juicebar_web_freetype libfreetype.a INCLUDES include/freetype2)
juicebar_web_library(SDL2_image::SDL2_image libSDL2_image.a INCLUDES include/SDL2 LINKS SDL2::SDL2)
juicebar_web_library(SDL2_ttf::SDL2_ttf libSDL2_ttf.a INCLUDES include/SDL2 LINKS SDL2::SDL2 juicebar_web_freetype)
juicebar_web_library(box2d::box2d libbox2d.a INCLUDES include)
juicebar_web_library(SQLite::SQLite3 libsqlite3.a INCLUDES include)

# SDL2's audio calls these JavaScript helpers, which the linker leaves out unless asked for. Their names start
# with "$", which CMake and Ninja would expand on a command line, so they go through a response file.
set(_juicebar_sdl2_rsp "${CMAKE_BINARY_DIR}/juicebar-sdl2-link.rsp")
file(WRITE "${_juicebar_sdl2_rsp}" "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=$autoResumeAudioContext,$dynCall\n")
set_property(TARGET SDL2::SDL2 APPEND PROPERTY INTERFACE_LINK_OPTIONS "@${_juicebar_sdl2_rsp}")

# Debian's emscripten runs its JavaScript tools with the first node on the PATH; one from elsewhere (such as
# NodeSource's) needs NODE_PATH to find Debian's modules (acorn) at every link. When the configure's own
# environment does not provide it, the links of the targets defined after this file get it.
if(NOT DEFINED CMAKE_CXX_LINKER_LAUNCHER AND EXISTS /usr/share/nodejs)
  execute_process(COMMAND node -e "require('acorn')" RESULT_VARIABLE _juicebar_node_rc OUTPUT_QUIET ERROR_QUIET)
  if(NOT _juicebar_node_rc EQUAL 0)
    if(DEFINED ENV{NODE_PATH} AND NOT "$ENV{NODE_PATH}" STREQUAL "")
      set(_juicebar_node_path "/usr/share/nodejs:$ENV{NODE_PATH}")
    else()
      set(_juicebar_node_path "/usr/share/nodejs")
    endif()
    set(CMAKE_CXX_LINKER_LAUNCHER "${CMAKE_COMMAND}" -E env "NODE_PATH=${_juicebar_node_path}")
    set(CMAKE_C_LINKER_LAUNCHER "${CMAKE_CXX_LINKER_LAUNCHER}")
  endif()
endif()
