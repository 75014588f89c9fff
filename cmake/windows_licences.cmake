# What the Windows zip holds beside the programs for its user and for the licences: Korvane's
# licence, the licence texts of Qt (LGPL-3.0, which builds on GPL-3.0), of the MinGW runtime
# (GCC's runtime library exception, the mingw-w64 licences) and of the workbook libraries built
# into korvane-batch.exe (libxlsxwriter, zlib, minizip, Expat: notices their licences ask to keep) with the Debian source packages that
# build them and how to get their sources, the Chinese readme and the sample schedule.
#
# The licence texts come from the Debian packages of the cross build (scripts/windows.sh installs
# them): the copyright file of a binary package is that of its source package. A build elsewhere
# (Qt's own installer on Windows) ships the licence texts of its own Qt.

include(GNUInstallDirs)
install(FILES "${PROJECT_SOURCE_DIR}/LICENSE" DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME LICENSE.txt)
install(FILES "${PROJECT_SOURCE_DIR}/samples/schedule.csv" DESTINATION ${CMAKE_INSTALL_BINDIR}/samples)
# UTF-8 with a byte-order mark and CR LF, so that Notepad shows the Chinese.
install(FILES "${CMAKE_CURRENT_LIST_DIR}/windows-readme-zh.txt"
        DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME "使用说明.txt")

# Each licensed part: its folder in licences/, the Debian binary package whose copyright file it
# takes, and what it is in the zip.
set(KORVANE_LICENSED_PARTS
    Qt qt6-base-dev-tools "Qt 6 (Qt6Core.dll, Qt6Gui.dll, Qt6Widgets.dll and the plugins)"
    MinGW-gcc gcc-mingw-w64-x86-64-posix-runtime "the GCC runtime (libstdc++-6.dll, libgcc_s_seh-1.dll)"
    MinGW-w64 mingw-w64-x86-64-dev "the mingw-w64 runtime (libwinpthread-1.dll)"
    libxlsxwriter libxlsxwriter-dev "libxlsxwriter, built into korvane-batch.exe (writes workbooks)"
    zlib zlib1g-dev "zlib, built into korvane-batch.exe (the workbooks' compression)"
    minizip libminizip-dev "minizip, built into korvane-batch.exe (reads workbooks' zip archives)"
    expat libexpat1-dev "Expat, built into korvane-batch.exe (reads workbooks' XML)")
set(licences ${CMAKE_INSTALL_BINDIR}/licences)
set(common_licences /usr/share/common-licenses)
find_program(KORVANE_DPKG_QUERY dpkg-query)
if(NOT KORVANE_DPKG_QUERY OR NOT EXISTS "${common_licences}/LGPL-3")
    message(STATUS "No Debian packages to take the licence texts of Qt and MinGW from")
    return()
endif()

set(sources_text "The sources of the libraries in this folder, as Debian 12 builds them.\r
Each one is a Debian source package; on a Debian machine with deb-src entries:\r
    apt-get source PACKAGE=VERSION\r
\r
")
while(KORVANE_LICENSED_PARTS)
    list(POP_FRONT KORVANE_LICENSED_PARTS folder package what)
    execute_process(COMMAND "${KORVANE_DPKG_QUERY}" -W "-f=\${source:Package}=\${source:Version}"
                            "${package}"
                    OUTPUT_VARIABLE source RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${package} is not installed: its licence text cannot be shipped")
    endif()
    install(FILES "/usr/share/doc/${package}/copyright" DESTINATION ${licences}/${folder}
            RENAME copyright.txt)
    string(APPEND sources_text "${what}:\r\n    ${folder}/copyright.txt\r\n    apt-get source ${source}\r\n")
    # A package built from another's source names it in Built-Using (the GCC runtime: gcc-12).
    execute_process(COMMAND "${KORVANE_DPKG_QUERY}" -W "-f=\${Built-Using}" "${package}"
                    OUTPUT_VARIABLE built_using)
    string(REGEX MATCHALL "[a-z0-9.+-]+ \\(= [^)]+\\)" built_from "${built_using}")
    foreach(from IN LISTS built_from)
        string(REGEX REPLACE " \\(= ([^)]+)\\)" "=\\1" from "${from}")
        string(APPEND sources_text "    apt-get source ${from}    (the source it is built from)\r\n")
    endforeach()
    string(APPEND sources_text "\r\n")
endwhile()
string(APPEND sources_text "The licence texts that they name:\r
    LGPL-3.0.txt, GPL-3.0.txt, GPL-2.0.txt, LGPL-2.1.txt\r
")
file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/licences/SOURCES.txt" "${sources_text}")
install(FILES "${CMAKE_CURRENT_BINARY_DIR}/licences/SOURCES.txt" DESTINATION ${licences})
foreach(text LGPL-3 GPL-3 GPL-2 LGPL-2.1)
    string(REGEX REPLACE "-([0-9])$" "-\\1.0" name "${text}")
    install(FILES "${common_licences}/${text}" DESTINATION ${licences} RENAME "${name}.txt")
endforeach()
