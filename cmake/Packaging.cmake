# The Debian package: `cpack -G DEB` in the build folder makes
# noctiva_<version>_<arch>.deb from what `cmake --install` puts in place.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME noctiva)
set(CPACK_PACKAGE_VENDOR "Tarvel Programming")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The package carries no debugging information, whatever the build type.
set(CPACK_STRIP_FILES ON)
# A neutral contact of the project (a reserved example domain), no person's address.
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Noctiva developers <noctiva-developers@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "lunar calendar with lunar days, phases and the Moon's sign
Noctiva shows the Moon for any local date and time: the lunar day, the
Moon's age, illumination and phase, the previous and next new and full
moons, the Moon's sign with degrees and minutes, rising or falling Moon and
the quality of the day. A month calendar keeps a note per date with a
reminder and searches dates up to 2100 by lunar day and sign. The interface
is in Russian.

The package also holds noctiva-moon, the same computations on the command
line.")
# The libraries the programs link are found by dpkg-shlibdeps. What Qt loads
# at run time is not linked, so it is named here: the X11 platform plugin,
# Qt's Russian translations (its own menus and buttons say Undo and Step up
# without them, and an install without recommended packages lacks them) and a
# font with Cyrillic letters.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n, fonts-dejavu-core")
# The Wayland platform plugin: Qt picks it on a Wayland session when it is
# there, and falls back to X11 (XWayland) when it is not, so it is recommended
# rather than required.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
include(CPack)
