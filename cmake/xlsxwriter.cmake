# libxlsxwriter for a Linux build: the static library that scripts/lib/packages.sh builds from the
# distribution's source with its shortest round-trip number text (korvane_xlsxwriter), so that every
# number of a results workbook reads back as the CSV's double. The distribution's own library writes
# 16 significant digits; it is taken only when the source cannot be had, with a warning. Sets
# KORVANE_XLSXWRITER_INCLUDE_DIR and KORVANE_XLSXWRITER_LIBRARY. The Windows build finds the one
# that scripts/windows.sh builds, with the same options, on its prefix path.
if(CMAKE_CROSSCOMPILING OR WIN32)
    find_path(KORVANE_XLSXWRITER_INCLUDE_DIR xlsxwriter.h REQUIRED)
    find_library(KORVANE_XLSXWRITER_LIBRARY xlsxwriter REQUIRED)
    return()
endif()

execute_process(
    COMMAND bash -c "source \"$1\" && korvane_xlsxwriter" bash
            "${PROJECT_SOURCE_DIR}/scripts/lib/packages.sh"
    OUTPUT_VARIABLE korvane_xlsxwriter_prefix OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE korvane_xlsxwriter_status)
if(korvane_xlsxwriter_status EQUAL 0 AND EXISTS "${korvane_xlsxwriter_prefix}/lib/libxlsxwriter.a")
    set(KORVANE_XLSXWRITER_INCLUDE_DIR "${korvane_xlsxwriter_prefix}/include"
        CACHE PATH "libxlsxwriter's headers" FORCE)
    set(KORVANE_XLSXWRITER_LIBRARY "${korvane_xlsxwriter_prefix}/lib/libxlsxwriter.a"
        CACHE FILEPATH "libxlsxwriter" FORCE)
    message(STATUS "libxlsxwriter with shortest round-trip numbers: ${korvane_xlsxwriter_prefix}")
else()
    message(WARNING "libxlsxwriter could not be built from the distribution's source (apt-get "
        "source libxlsxwriter needs a deb-src entry and dpkg-dev; see the messages above). Taking "
        "the system's libxlsxwriter (libxlsxwriter-dev), which writes numbers to 16 significant "
        "digits: a double that needs 17 reads back from a workbook as a neighbouring double, and "
        "the workbook tests that demand the CSV's doubles fail.")
    unset(KORVANE_XLSXWRITER_INCLUDE_DIR CACHE)
    unset(KORVANE_XLSXWRITER_LIBRARY CACHE)
    find_path(KORVANE_XLSXWRITER_INCLUDE_DIR xlsxwriter.h REQUIRED)
    find_library(KORVANE_XLSXWRITER_LIBRARY xlsxwriter REQUIRED)
endif()
