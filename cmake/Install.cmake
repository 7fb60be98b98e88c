# cmake --install: the game where Debian puts games, under any prefix (/usr for the package).
#   games/juicebar                                   the program; it finds the assets from its own real path
#   share/juicebar/assets/                           content, texts and art
#   share/applications/, share/metainfo/             the desktop entry and the software centres' entry
#   share/icons/hicolor/{scalable,128x128}/apps/     the icon, as drawn and rasterised here at build time
#   share/doc/juicebar/copyright                     the licence as it stands
# Included from the top-level CMakeLists.txt after src/, for native builds only.

set(JUICEBAR_APP_ID org.example.juicebar)
set(JUICEBAR_ICON_SVG ${PROJECT_SOURCE_DIR}/assets/art/app_icon.svg)
set(JUICEBAR_ICON_PNG ${PROJECT_BINARY_DIR}/icons/128x128/juicebar.png)

# Desktops that cannot draw SVG icons need a bitmap; it is drawn at build time, so a broken icon fails the build.
find_program(JUICEBAR_RSVG_CONVERT rsvg-convert)
if(NOT JUICEBAR_RSVG_CONVERT)
  message(FATAL_ERROR "rsvg-convert was not found (it draws the 128x128 icon): install the Debian package "
                      "librsvg2-bin, or configure with -DJUICEBAR_INSTALL=OFF")
endif()
add_custom_command(OUTPUT ${JUICEBAR_ICON_PNG}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/icons/128x128
  COMMAND ${JUICEBAR_RSVG_CONVERT} --width 128 --height 128 --keep-aspect-ratio --format png
          --output ${JUICEBAR_ICON_PNG} ${JUICEBAR_ICON_SVG}
  DEPENDS ${JUICEBAR_ICON_SVG}
  COMMENT "Drawing the 128x128 icon from app_icon.svg"
  VERBATIM)
add_custom_target(juicebar_icon ALL DEPENDS ${JUICEBAR_ICON_PNG})

install(TARGETS juicebar RUNTIME DESTINATION games)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION share/juicebar/assets)
install(FILES ${PROJECT_SOURCE_DIR}/desktop/${JUICEBAR_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${PROJECT_SOURCE_DIR}/desktop/${JUICEBAR_APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(FILES ${JUICEBAR_ICON_SVG} DESTINATION share/icons/hicolor/scalable/apps RENAME juicebar.svg)
install(FILES ${JUICEBAR_ICON_PNG} DESTINATION share/icons/hicolor/128x128/apps)
install(FILES ${PROJECT_SOURCE_DIR}/desktop/copyright DESTINATION share/doc/juicebar)

include(cmake/Package.cmake)
