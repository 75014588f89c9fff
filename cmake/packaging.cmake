# The Debian package of a Linux build with the window: `cpack -G DEB` in the build folder makes
# korvane_<version>_amd64.deb with korvane, korvane-batch, the desktop entry and the icons, all
# under /usr.
# scripts/deb.sh builds it from the release preset and installs it into a fresh Debian 12 root.
if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux" OR NOT KORVANE_BUILD_GUI)
    return()
endif()

# The version as both programs show it (the project's VERSION, korvane_version.h), so that the
# package and the programs name the same release.
set(KORVANE_PACKAGE_VERSION "${PROJECT_VERSION}")
set(KORVANE_PACKAGE_MAINTAINER "Korvane maintainers <support@korvane.invalid>"
    CACHE STRING "Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME korvane)
set(CPACK_PACKAGE_VENDOR Korvane)
set(CPACK_PACKAGE_VERSION "${KORVANE_PACKAGE_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# Wrapped by hand: CPack passes long lines through, and the package tools show each line as it is.
set(CPACK_PACKAGE_DESCRIPTION [=[
Korvane designs the longitudinal reinforcement of a rectangular
reinforced-concrete column under an axial force and a bending moment, with
the same steel on both faces. From the loads, the effective length, the
section, the material strengths and four constants it works out the
eccentricities, the magnification factor and the compression-zone depth,
picks the large- or small-eccentricity case and gives the required steel
area per face, appending each report to a results file in GBK.

The package holds the window program korvane, whose captions are Chinese,
and the command-line tool korvane-batch, which runs the same calculation on
every row of a CSV column schedule.
]=])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_VERSION "${KORVANE_PACKAGE_VERSION}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KORVANE_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The libraries the programs link come from dpkg-shlibdeps, with the versions of this build's
# system. Debian 12's libqt6gui6 carries the xcb and offscreen platform plugins itself and depends
# on the xcb libraries they load, so no platform package is named by hand.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so no library scan finds them; the window runs without them, but every caption
# of it is Chinese and would show as empty boxes without a Chinese face (WenQuanYi Micro Hei or Noto
# Sans CJK, both of which the banner picks), and the toolkit's own texts (the input boxes' context
# menu) would stay in English without its Chinese translation.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wqy-microhei | fonts-noto-cjk, qt6-translations-l10n")

# A native package's own change log, in the package tools' format and packed as they expect (best
# compression, no name or time stamp, so that two builds give the same file). Each release adds its
# entry on top.
set(KORVANE_PACKAGE_CHANGELOG [=[
korvane (1.00) stable; urgency=medium

  * First package: the window program korvane and the batch tool
    korvane-batch, with the desktop entry and the icons.

 -- @KORVANE_PACKAGE_MAINTAINER@  Tue, 22 Dec 2026 12:00:00 +0000
]=])
string(CONFIGURE "${KORVANE_PACKAGE_CHANGELOG}" KORVANE_PACKAGE_CHANGELOG @ONLY)
file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog" "${KORVANE_PACKAGE_CHANGELOG}")
find_program(KORVANE_GZIP gzip REQUIRED)
execute_process(COMMAND "${KORVANE_GZIP}" -9nc "${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog"
                OUTPUT_FILE "${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog.gz"
                COMMAND_ERROR_IS_FATAL ANY)
include(GNUInstallDirs)
install(FILES "${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog.gz"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/korvane")
# The licence in the machine-readable form of the package tools, and the sample schedule that the
# manual page's examples use.
install(FILES "${PROJECT_SOURCE_DIR}/cmake/debian-copyright"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/korvane" RENAME copyright)
install(FILES "${PROJECT_SOURCE_DIR}/samples/schedule.csv"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/korvane/examples")

include(CPack)
