# Install-time step of the Windows build: copies every DLL that the programs and plugins load, found
# by walking their import tables with objdump. Windows matches DLL names without regard to case,
# the build machine's file system does not, so names are compared in lower case. A name found in
# none of the folders is the system's own (kernel32.dll, user32.dll, ...).
# Expects KORVANE_DEPLOY_ROOTS, KORVANE_DEPLOY_DIRS, KORVANE_OBJDUMP, KORVANE_DEPLOY_DESTINATION
# and, to strip the copies and the installed plugins (KORVANE_DEPLOY_PLUGINS), KORVANE_STRIP.

cmake_policy(PUSH)
cmake_policy(SET CMP0057 NEW)  # if(IN_LIST)
foreach(dir IN LISTS KORVANE_DEPLOY_DIRS)
    file(GLOB dlls "${dir}/*.dll")
    foreach(dll IN LISTS dlls)
        get_filename_component(name "${dll}" NAME)
        string(TOLOWER "${name}" key)
        if(NOT DEFINED found_${key})
            set(found_${key} "${dll}")
        endif()
    endforeach()
endforeach()

set(pending ${KORVANE_DEPLOY_ROOTS})
set(seen "")
set(copies "")
while(pending)
    list(POP_FRONT pending file)
    execute_process(COMMAND "${KORVANE_OBJDUMP}" -p "${file}" OUTPUT_VARIABLE dump
                    COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX MATCHALL "DLL Name: [^\r\n]+" imports "${dump}")
    foreach(import IN LISTS imports)
        string(REGEX REPLACE "^DLL Name: " "" name "${import}")
        string(STRIP "${name}" name)
        string(TOLOWER "${name}" key)
        if(key IN_LIST seen OR NOT DEFINED found_${key})
            continue()
        endif()
        list(APPEND seen "${key}")
        list(APPEND copies "${found_${key}}")
        list(APPEND pending "${found_${key}}")
    endforeach()
endwhile()

file(INSTALL ${copies} DESTINATION "${KORVANE_DEPLOY_DESTINATION}")
# The DLLs are shipped without their symbols, like the programs of an install with --strip.
if(KORVANE_STRIP)
    set(installed ${KORVANE_DEPLOY_PLUGINS})
    foreach(copy IN LISTS copies)
        get_filename_component(name "${copy}" NAME)
        list(APPEND installed "${name}")
    endforeach()
    foreach(name IN LISTS installed)
        execute_process(COMMAND "${KORVANE_STRIP}" --strip-unneeded
                                "${KORVANE_DEPLOY_DESTINATION}/${name}" COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
endif()
cmake_policy(POP)
