# The web build (emcmake cmake --preset web): the game as WebAssembly for a page, no tests or benchmarks.
# The libraries come from the prefix that tools/web/build-deps builds from Debian's sources (cmake/WebDeps.cmake);
# nlohmann_json and stb_vorbis are headers only, copied from Debian's packages into the build folder (the
# system include folder itself must not be seen: its C library is not the web's).

set(JUICEBAR_WEB_OUT "${PROJECT_SOURCE_DIR}/build/web" CACHE PATH "The static folder the page is written to")
set(JUICEBAR_WEB_HEADERS /usr/include CACHE PATH "Where Debian's nlohmann-json3-dev and libstb-dev put their headers")
set(JUICEBAR_WEB_FONTS /usr/share/fonts/truetype CACHE PATH
    "Where Debian's fonts-comfortaa and fonts-dejavu-core put the game's fonts")
# The page's icons are drawn from the app icon, and its files are precompressed for hosts that send them so.
find_program(JUICEBAR_RSVG_CONVERT rsvg-convert)
find_program(JUICEBAR_BROTLI brotli)
find_program(JUICEBAR_GZIP gzip)
foreach(tool RSVG_CONVERT:librsvg2-bin BROTLI:brotli GZIP:gzip)
  string(REPLACE ":" ";" tool ${tool})
  list(GET tool 0 var)
  list(GET tool 1 package)
  if(NOT JUICEBAR_${var})
    message(FATAL_ERROR "the web build needs ${package}: apt-get install ${package} (./play --web does)")
  endif()
endforeach()

include(${CMAKE_CURRENT_LIST_DIR}/WebDeps.cmake)

set(web_headers ${CMAKE_BINARY_DIR}/web-headers)
foreach(header nlohmann/json.hpp stb/stb_vorbis.h)
  if(NOT EXISTS ${JUICEBAR_WEB_HEADERS}/${header})
    message(FATAL_ERROR "${JUICEBAR_WEB_HEADERS}/${header} is missing: install nlohmann-json3-dev and libstb-dev")
  endif()
endforeach()
file(COPY ${JUICEBAR_WEB_HEADERS}/nlohmann DESTINATION ${web_headers})
file(COPY ${JUICEBAR_WEB_HEADERS}/stb/stb_vorbis.h DESTINATION ${web_headers}/stb)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${web_headers})
set(STB_INCLUDE_DIR ${web_headers}/stb)
set(STB_LIBRARY "")

# The content loader reports bad files by exceptions.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# A routine that awaits another hands over to it by a tail call, which WebAssembly has as a feature of its own
# (in every current browser: Chrome 112, Firefox 121, Safari 18.2).
add_compile_options(-mtail-call)
add_link_options(-mtail-call)
# libc++ 13 keeps the coroutines in std::experimental, which clang 14 accepts with a warning of its own.
add_compile_options(-Wno-deprecated-experimental-coroutine)

# The fonts go into the page's data: a browser has no font folder to look in.
set(JUICEBAR_WEB_FONT_FILES
    comfortaa/Comfortaa-Regular.ttf comfortaa/Comfortaa-Bold.ttf dejavu/DejaVuSans.ttf dejavu/DejaVuSans-Bold.ttf)
foreach(font IN LISTS JUICEBAR_WEB_FONT_FILES)
  if(NOT EXISTS ${JUICEBAR_WEB_FONTS}/${font})
    message(FATAL_ERROR "${JUICEBAR_WEB_FONTS}/${font} is missing: install fonts-comfortaa and fonts-dejavu-core")
  endif()
endforeach()

# juicebar_web_page(TARGET): links TARGET as build/web/juicebar.js (+ .wasm, + .data holding the assets and the
# fonts) and copies the page of web/ beside it. Linked to .js, not .html: the page is our own.
function(juicebar_web_page target)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME juicebar SUFFIX ".js"
                                             RUNTIME_OUTPUT_DIRECTORY ${JUICEBAR_WEB_OUT})
  # SHELL: keeps each option beside its value; CMake would otherwise fold the repeated options into one.
  set(data "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets")
  foreach(font IN LISTS JUICEBAR_WEB_FONT_FILES)
    get_filename_component(name ${font} NAME)
    list(APPEND data "SHELL:--preload-file ${JUICEBAR_WEB_FONTS}/${font}@/assets/fonts/${name}")
  endforeach()
  set(pre ${PROJECT_SOURCE_DIR}/web/juicebar-pre.js)
  set(lib ${PROJECT_SOURCE_DIR}/web/juicebar-lib.js)
  target_link_options(${target} PRIVATE
    ${data}
    "SHELL:--pre-js ${pre}"
    "SHELL:--js-library ${lib}"
    -lidbfs.js
    -sENVIRONMENT=web
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=33554432
    -sMIN_WEBGL_VERSION=1
    -sMAX_WEBGL_VERSION=2
    -sEXPORTED_RUNTIME_METHODS=[ccall,cwrap]
    -sEXPORTED_FUNCTIONS=[_main,_jb_web_synced,_jb_web_page_hidden,_jb_web_page_shown,_jb_web_locate,_jb_web_locate_bodies,_jb_web_text,_jb_web_frame_stats])
  # A change of the assets, the fonts or the pre-run script links again, so the data is never stale.
  file(GLOB_RECURSE asset_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${pre} ${lib} ${asset_files})
  # The page itself: every file of web/ but the scripts linked into juicebar.js, copied whenever one changes,
  # and the fonts' licences beside it.
  file(GLOB page_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/web/*)
  list(REMOVE_ITEM page_files ${pre} ${lib})
  set(licences /usr/share/doc/fonts-comfortaa/copyright /usr/share/doc/fonts-dejavu-core/copyright)
  set(copies)
  foreach(file IN LISTS page_files)
    get_filename_component(name ${file} NAME)
    list(APPEND copies ${JUICEBAR_WEB_OUT}/${name})
  endforeach()
  add_custom_command(OUTPUT ${copies} ${JUICEBAR_WEB_OUT}/licences/fonts-comfortaa.txt
                            ${JUICEBAR_WEB_OUT}/licences/fonts-dejavu-core.txt
    COMMAND ${CMAKE_COMMAND} -E copy ${page_files} ${JUICEBAR_WEB_OUT}/
    COMMAND ${CMAKE_COMMAND} -E make_directory ${JUICEBAR_WEB_OUT}/licences
    COMMAND ${CMAKE_COMMAND} -E copy /usr/share/doc/fonts-comfortaa/copyright
            ${JUICEBAR_WEB_OUT}/licences/fonts-comfortaa.txt
    COMMAND ${CMAKE_COMMAND} -E copy /usr/share/doc/fonts-dejavu-core/copyright
            ${JUICEBAR_WEB_OUT}/licences/fonts-dejavu-core.txt
    DEPENDS ${page_files} ${licences}
    COMMENT "Writing the page to ${JUICEBAR_WEB_OUT}")
  add_custom_target(${target}_page ALL DEPENDS ${copies})
  # Then the icons, the list of files with its version, and the compressed copies (cmake/WebFinish.cmake).
  set(icon ${PROJECT_SOURCE_DIR}/assets/art/app_icon.svg)
  set(finish ${PROJECT_SOURCE_DIR}/cmake/WebFinish.cmake)
  add_custom_command(OUTPUT ${JUICEBAR_WEB_OUT}/files.js ${CMAKE_CURRENT_BINARY_DIR}/${target}_finished
    COMMAND ${CMAKE_COMMAND} -DOUT=${JUICEBAR_WEB_OUT} -DICON=${icon} -DRSVG=${JUICEBAR_RSVG_CONVERT}
            -DBROTLI=${JUICEBAR_BROTLI} -DGZIP=${JUICEBAR_GZIP} -P ${finish}
    COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_CURRENT_BINARY_DIR}/${target}_finished
    DEPENDS ${target} ${copies} ${icon} ${finish}
    COMMENT "Finishing the page: icons, its files' version, compressed copies")
  add_custom_target(${target}_finish ALL DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/${target}_finished)
endfunction()
