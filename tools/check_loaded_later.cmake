# Holds the programs to loading libcurl only when their first download starts
# (platform/http/curl_library.cpp), and ICU only when a memo's text needs its transliteration
# (platform/icu/transliteration.cpp): neither they nor a library they link may need libcurl, or
# the loader would map and relocate it, and the libraries it brings along, at every start. ICU
# the same, with one exception it cannot help: Qt's core library needs ICU itself, so the window
# has it mapped from the start; there the program alone must not name it.
# Run as cmake -DPROGRAMS=file[|file...] -P check_loaded_later.cmake; with -DLIBRARY=libm it holds
# them to not loading that library at all instead (cirrovan-cli, which uses none of libm).
find_program(LDD ldd REQUIRED)
find_program(READELF readelf REQUIRED)
string(REPLACE "|" ";" programs "${PROGRAMS}")
set(faults)
foreach(program ${programs})
    # ldd lists every shared object that the loader maps at the start, those of the libraries
    # included.
    execute_process(COMMAND ${LDD} ${program} OUTPUT_VARIABLE listing RESULT_VARIABLE result
                    ERROR_VARIABLE errors)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "ldd failed on ${program}: ${errors}")
    endif()
    if(LIBRARY)
        string(REGEX MATCH "${LIBRARY}[.][^ \t\n]*" needed "${listing}")
        if(needed)
            list(APPEND faults "${program} has the loader map ${needed} at its start")
        endif()
        continue()
    endif()
    string(REGEX MATCH "libcurl[^ \t\n]*" needed "${listing}")
    if(needed)
        list(APPEND faults "${program} has the loader map ${needed} at its start")
    endif()
    # The libraries the program itself names (its NEEDED entries).
    execute_process(COMMAND ${READELF} -d ${program} OUTPUT_VARIABLE dynamic
                    RESULT_VARIABLE result ERROR_VARIABLE errors)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "readelf failed on ${program}: ${errors}")
    endif()
    string(REGEX MATCH "\\(NEEDED\\)[^\n]*\\[libicu[^]]*\\]" named "${dynamic}")
    string(REGEX MATCH "libicu[^ \t\n]*" mapped "${listing}")
    if(named)
        list(APPEND faults "${program} links ICU: ${named}")
    elseif(mapped AND NOT listing MATCHES "libQt6Core")
        list(APPEND faults "${program} has the loader map ${mapped} at its start")
    endif()
endforeach()
set(what "libcurl and ICU")
if(LIBRARY)
    set(what ${LIBRARY})
endif()
if(faults)
    list(JOIN faults "\n  " text)
    message(FATAL_ERROR "${what}: loaded before it is needed:\n  ${text}")
endif()
list(LENGTH programs count)
message(STATUS "${what}: none of ${count} programs loads it at its start")
