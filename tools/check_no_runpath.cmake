# Holds programs to carrying no RPATH or RUNPATH in their dynamic section: an empty entry is the
# current folder to the loader and $ORIGIN the program's own, and either may be a folder that
# another user writes, whose libraries would then run as whoever runs the program.
# Run as cmake -DREADELF=readelf -DPROGRAMS=file[|file...] -P check_no_runpath.cmake; an
# including script may call cirrovan_runpath_faults(programs faults_var) itself.
function(cirrovan_runpath_faults programs faults_var)
    if(NOT READELF)
        find_program(READELF readelf REQUIRED)
    endif()
    set(faults)
    foreach(program ${programs})
        execute_process(COMMAND ${READELF} --dynamic --wide ${program}
                        OUTPUT_VARIABLE section RESULT_VARIABLE result ERROR_VARIABLE errors)
        if(NOT result EQUAL 0)
            list(APPEND faults "readelf could not read ${program}: ${errors}")
            continue()
        endif()
        if(NOT section MATCHES "\\(NEEDED\\)")
            list(APPEND faults "${program} has no dynamic section that names its libraries")
        endif()
        string(REGEX MATCHALL "\\((RPATH|RUNPATH)\\)[^\n]*" paths "${section}")
        foreach(path ${paths})
            list(APPEND faults "${program} carries ${path}")
        endforeach()
    endforeach()
    set(${faults_var} "${faults}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    string(REPLACE "|" ";" programs "${PROGRAMS}")
    cirrovan_runpath_faults("${programs}" faults)
    if(faults)
        list(JOIN faults "\n  " text)
        message(FATAL_ERROR "Libraries could be loaded from a folder of the caller's:\n  ${text}")
    endif()
    list(LENGTH programs count)
    message(STATUS "runpath: none of ${count} programs carries an RPATH or RUNPATH")
endif()
