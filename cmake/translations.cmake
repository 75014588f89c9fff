# The catalogues of translations of Korvane's texts (text/text.h), with Qt's own tools:
#   cmake --build --preset release --target translations
# runs lupdate over the sources and brings each catalogue (.ts) up to date: new texts are added
# unfinished, texts no longer in the code are dropped. Every build compiles the catalogues with
# lrelease and puts them in the target's resources under :/korvane/i18n/. The tools run on the
# build machine, so the cross build for Windows takes the host's.
find_program(KORVANE_LUPDATE NAMES lupdate lupdate-qt6
             HINTS "${QT_HOST_PATH}/lib/qt6/bin" /usr/lib/qt6/bin REQUIRED)
find_program(KORVANE_LRELEASE NAMES lrelease lrelease-qt6
             HINTS "${QT_HOST_PATH}/lib/qt6/bin" /usr/lib/qt6/bin REQUIRED)

# lupdate reads KORVANE_TEXT("context", "source") as Qt's QT_TRANSLATE_NOOP; no locations are
# written, so that a catalogue changes only when a text does.
set(KORVANE_LUPDATE_OPTIONS -silent -no-obsolete -locations none
                            -tr-function-alias QT_TRANSLATE_NOOP+=KORVANE_TEXT)

# Every source file of the programs, tests left out.
function(korvane_text_sources out)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
         "${PROJECT_SOURCE_DIR}/*.cpp" "${PROJECT_SOURCE_DIR}/*.h")
    list(FILTER sources EXCLUDE REGEX "/(tests|build|fuzz|bench)/")
    list(FILTER sources EXCLUDE REGEX "^${PROJECT_SOURCE_DIR}/(build|\\.)")
    set(${out} ${sources} PARENT_SCOPE)
endfunction()

function(korvane_add_translations target)
    korvane_text_sources(sources)
    set(qm_files "")
    foreach(ts IN LISTS ARGN)
        get_filename_component(ts "${ts}" ABSOLUTE)
        get_filename_component(name "${ts}" NAME_WE)
        set(qm "${CMAKE_CURRENT_BINARY_DIR}/i18n/${name}.qm")
        add_custom_command(OUTPUT "${qm}"
            COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_CURRENT_BINARY_DIR}/i18n"
            COMMAND "${KORVANE_LRELEASE}" -silent "${ts}" -qm "${qm}"
            DEPENDS "${ts}" VERBATIM)
        list(APPEND qm_files "${qm}")
        list(APPEND ts_files "${ts}")
    endforeach()
    qt_add_resources(${target} ${target}_translations
        PREFIX /korvane/i18n BASE "${CMAKE_CURRENT_BINARY_DIR}/i18n" FILES ${qm_files})

    set(list_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_sources.lst")
    string(REPLACE ";" "\n" listed "${sources}")
    file(WRITE "${list_file}" "${listed}\n")
    if(NOT TARGET translations)
        add_custom_target(translations)
    endif()
    foreach(ts IN LISTS ts_files)
        add_custom_command(TARGET translations POST_BUILD
            COMMAND "${KORVANE_LUPDATE}" ${KORVANE_LUPDATE_OPTIONS} "@${list_file}" -ts "${ts}"
            VERBATIM)
    endforeach()
    set(KORVANE_TS_FILES ${ts_files} PARENT_SCOPE)
    set(KORVANE_TEXT_SOURCE_LIST "${list_file}" PARENT_SCOPE)
endfunction()
