# Holds test programs to never leaving the machine: each runs under strace, and every address a
# socket of theirs connects or sends to must be a loopback one. A name that does not resolve is
# the classic leak: the resolver sends its query to the configured name server, whatever the
# test's proxies say. Prints "SKIPPED" where strace is missing or may not trace.
# Run as cmake -DPROGRAMS=file[|file...] -DSCRATCH=folder -P check_stays_on_machine.cmake.
find_program(STRACE strace)
if(NOT STRACE)
    message("SKIPPED: no strace here, the tests' sockets are not traced")
    return()
endif()
string(REPLACE "|" ";" programs "${PROGRAMS}")
file(MAKE_DIRECTORY ${SCRATCH})
set(faults)
foreach(program ${programs})
    get_filename_component(name ${program} NAME)
    set(trace ${SCRATCH}/${name}.trace)
    file(REMOVE ${trace})
    execute_process(COMMAND ${STRACE} -f -qq -e trace=connect,sendto,sendmsg -o ${trace}
                            ${program}
                    RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
    if(NOT EXISTS ${trace} OR errors MATCHES "PTRACE_TRACEME|ptrace")
        message("SKIPPED: strace may not trace here: ${errors}")
        return()
    endif()
    file(STRINGS ${trace} calls REGEX "inet_addr\\(|inet_pton\\(AF_INET6")
    foreach(call ${calls})
        string(REGEX MATCHALL "inet_addr\\(\"[^\"]*\"\\)|inet_pton\\(AF_INET6, \"[^\"]*\"\\)"
               addresses "${call}")
        foreach(address ${addresses})
            string(REGEX REPLACE ".*\"([^\"]*)\".*" "\\1" ip "${address}")
            if(NOT ip MATCHES "^127\\." AND NOT ip STREQUAL "::1"
               AND NOT ip MATCHES "^::ffff:127\\.")
                list(APPEND faults "${name}: ${call}")
            endif()
        endforeach()
    endforeach()
endforeach()
if(faults)
    list(REMOVE_DUPLICATES faults)
    list(JOIN faults "\n  " text)
    message(FATAL_ERROR "A test reached outside the machine:\n  ${text}")
endif()
list(LENGTH programs count)
message(STATUS "stays on the machine: ${count} test programs reached loopback alone")
