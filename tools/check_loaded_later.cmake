# Holds the programs to loading libcurl only when their first download starts
# (platform/http/curl_library.cpp): neither they nor a library they link may need it, or the loader
# would map and relocate it, and the libraries it brings along, at every start.
# Run as cmake -DPROGRAMS=file[|file...] -P check_loaded_later.cmake; with -DLIBRARY=libm it holds
# them to not loading libm at all instead (cirrovan-cli, which uses none of it).
find_program(LDD ldd REQUIRED)
string(REPLACE "|" ";" programs "${PROGRAMS}")
if(NOT LIBRARY)
    set(LIBRARY libcurl)
endif()
set(faults)
foreach(program ${programs})
    # ldd lists every shared object that the loader maps at the start, those of the libraries
    # included.
    execute_process(COMMAND ${LDD} ${program} OUTPUT_VARIABLE listing RESULT_VARIABLE result
                    ERROR_VARIABLE errors)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "ldd failed on ${program}: ${errors}")
    endif()
    string(REGEX MATCH "${LIBRARY}[.][^ \t\n]*" needed "${listing}")
    if(needed)
        list(APPEND faults "${program} has the loader map ${needed} at its start")
    endif()
endforeach()
if(faults)
    list(JOIN faults "\n  " text)
    message(FATAL_ERROR "${LIBRARY} is loaded at the start:\n  ${text}")
endif()
list(LENGTH programs count)
message(STATUS "${LIBRARY}: none of ${count} programs loads it at its start")
