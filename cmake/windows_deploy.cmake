# What a Windows installation needs beside the two programs: the DLLs they load (Qt's and the
# MinGW runtime, found by walking the programs' imports, not listed by hand), the Qt plugins for the
# windows platform, JPEG pictures and the native style, and a qt.conf that makes Qt look for its
# plugins beside the program and nowhere else.

set(KORVANE_WINDOWS_PLUGINS
    platforms Qt6::QWindowsIntegrationPlugin
    imageformats Qt6::QJpegPlugin
    styles Qt6::QWindowsVistaStylePlugin)

set(plugin_files "")
set(plugin_copies "")
while(KORVANE_WINDOWS_PLUGINS)
    list(POP_FRONT KORVANE_WINDOWS_PLUGINS folder target)
    install(FILES $<TARGET_FILE:${target}> DESTINATION ${CMAKE_INSTALL_BINDIR}/${folder})
    list(APPEND plugin_files $<TARGET_FILE:${target}>)
    list(APPEND plugin_copies ${folder}/$<TARGET_FILE_NAME:${target}>)
endwhile()

install(FILES ${PROJECT_SOURCE_DIR}/ui/packaging/qt.conf DESTINATION ${CMAKE_INSTALL_BINDIR})

# The DLLs come from Qt's bin folder and from the cross compiler's runtime folders.
get_target_property(qt_core_dll Qt6::Core IMPORTED_LOCATION_RELEASE)
if(NOT qt_core_dll)
    get_target_property(qt_core_dll Qt6::Core IMPORTED_LOCATION)
endif()
get_filename_component(qt_bin "${qt_core_dll}" DIRECTORY)
set(dll_dirs "${qt_bin}")
foreach(runtime libstdc++-6.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime}
                    OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(IS_ABSOLUTE "${found}")
        get_filename_component(found_dir "${found}" DIRECTORY)
        list(APPEND dll_dirs "${found_dir}")
    endif()
endforeach()

find_program(KORVANE_OBJDUMP NAMES ${CMAKE_OBJDUMP} x86_64-w64-mingw32-objdump objdump)
if(NOT KORVANE_OBJDUMP)
    # A compiler without the binary tools (MSVC): Qt's own windeployqt does the same job.
    message(STATUS "No objdump: after cmake --install, run windeployqt on korvane.exe")
    return()
endif()
install(CODE "
    set(KORVANE_DEPLOY_ROOTS \"$<TARGET_FILE:korvane>;$<TARGET_FILE:korvane_batch>;${plugin_files}\")
    set(KORVANE_DEPLOY_DIRS \"${dll_dirs}\")
    set(KORVANE_OBJDUMP \"${KORVANE_OBJDUMP}\")
    set(KORVANE_STRIP \"${CMAKE_STRIP}\")
    set(KORVANE_DEPLOY_PLUGINS \"${plugin_copies}\")
    set(KORVANE_DEPLOY_DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
")
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/install_windows_dlls.cmake)

include(${CMAKE_CURRENT_LIST_DIR}/windows_licences.cmake)

# The zip a Windows user unpacks and runs: one folder with both programs, the DLLs and the plugins,
# the licences, the Chinese readme and the sample schedule.
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME korvane)
set(CPACK_PACKAGE_VENDOR Korvane)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_FILE_NAME "korvane-${CPACK_PACKAGE_VERSION}-win64")
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
