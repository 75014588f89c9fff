# Test: each catalogue of translations is up to date with the code and complete. lupdate brings a
# copy of it up to date; the copy must equal the catalogue (no text added to the code or taken
# from it since), and no text may wait for its translation.
#   cmake -DLUPDATE=... -DOPTIONS=... -DSOURCES=list-file -DTS=catalogue.ts -DWORK=dir -P ...
get_filename_component(name "${TS}" NAME)
file(MAKE_DIRECTORY "${WORK}")
set(copy "${WORK}/${name}")
file(COPY_FILE "${TS}" "${copy}")
execute_process(COMMAND "${LUPDATE}" ${OPTIONS} "@${SOURCES}" -ts "${copy}"
                RESULT_VARIABLE status COMMAND_ERROR_IS_FATAL ANY)
file(READ "${TS}" committed)
file(READ "${copy}" updated)
if(NOT committed STREQUAL updated)
    message(FATAL_ERROR "${name} is out of date with the code: run the build's target "
                        "'translations', translate what it adds and commit the catalogue.\n"
                        "lupdate's version is in ${copy}")
endif()
string(REGEX MATCHALL "<source>[^<]*</source>\n[ ]*<translation type=\"unfinished\"" unfinished
       "${committed}")
if(unfinished)
    message(FATAL_ERROR "${name} has texts without a translation:\n${unfinished}")
endif()
