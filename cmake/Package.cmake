# The .deb (tools/package runs cpack in the package preset's build): what is installed under /usr, depending on
# the Debian packages of the libraries the program links (found by dpkg-shlibdeps, from dpkg-dev) and of the
# fonts it reads from the system.

set(JUICEBAR_PACKAGE_MAINTAINER "The Juice Bar developers <juicebar@example.org>"
    CACHE STRING "The .deb's Maintainer field: a name and an address in angle brackets")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME juicebar)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "casual game: slice fruit, blend it and serve juice")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "You run a juice bar. Fruit is thrown up and you slice it with a swipe; the pieces fall into a blender that\n"
  "weighs them against the customer's recipe, a tap mixes and pours, and the customer judges the drink, pays\n"
  "and tips, or leaves angry. The game needs no network; progress is saved in the player's data folder.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${JUICEBAR_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The text renderer opens these from /usr/share/fonts; no library link names them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-comfortaa, fonts-dejavu-core")
include(CPack)
