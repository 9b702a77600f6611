# Installs the build in BUILD_DIR under PREFIX and checks that a desktop finds what it needs:
# the programs, the manual page, the sample icon and template and the help page, the user units of
# the daily download (the service running the installed cirrovan-cli with a time-out and its
# restrictions, the timer at 06:00), and, with the window, a desktop entry whose Exec
# and Icon name installed files, the metainfo, and the icon at each size it is named for.
# Arguments: BUILD_DIR, PREFIX, WITH_WINDOW (1 or 0), APP_ID.

set(failures)
macro(fail text)
    list(APPEND failures "${text}")
endmacro()

file(REMOVE_RECURSE ${PREFIX})
set(ENV{DESTDIR} "")
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed:\n${output}")
endif()

set(units lib/systemd/user)
set(expected bin/cirrovan-cli share/man/man1/cirrovan-cli.1.gz ${units}/cirrovan-download.service
    ${units}/cirrovan-download.timer share/cirrovan/icon.txt share/cirrovan/weather.txt
    share/cirrovan/cirrovan.html)
if(WITH_WINDOW)
    list(APPEND expected bin/cirrovan share/applications/${APP_ID}.desktop
         share/metainfo/${APP_ID}.metainfo.xml)
    foreach(size 16 32 48)
        list(APPEND expected share/icons/hicolor/${size}x${size}/apps/${APP_ID}.png)
    endforeach()
endif()
foreach(file ${expected})
    if(NOT EXISTS ${PREFIX}/${file})
        fail("${file} is not installed")
    endif()
endforeach()

execute_process(COMMAND ${PREFIX}/bin/cirrovan-cli --version
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0 OR NOT output MATCHES "^cirrovan-cli [0-9]")
    fail("the installed cirrovan-cli --version gave ${result}: ${output}")
endif()

# The installed programs look for libraries in the system's folders alone, wherever they are
# copied to.
include(${CMAKE_CURRENT_LIST_DIR}/../../tools/check_no_runpath.cmake)
set(installed_programs)
foreach(program cirrovan-cli cirrovan)
    if(EXISTS ${PREFIX}/bin/${program})
        list(APPEND installed_programs ${PREFIX}/bin/${program})
    endif()
endforeach()
cirrovan_runpath_faults("${installed_programs}" runpath_faults)
foreach(fault ${runpath_faults})
    fail("${fault}")
endforeach()

# The service runs the program this tree installed, from the home folder; the timer starts it
# each morning, catches up on a missed run and spreads the users over a few minutes.
macro(expect_line file line)
    if(EXISTS ${PREFIX}/${file})
        file(STRINGS ${PREFIX}/${file} found REGEX "^${line}$")
        if(NOT found)
            fail("${file} has no line ${line}")
        endif()
    endif()
endmacro()
expect_line(${units}/cirrovan-download.service "ExecStart=${PREFIX}/bin/cirrovan-cli --no-save")
expect_line(${units}/cirrovan-download.service "WorkingDirectory=%h")
# A run that hangs (a network file system that no longer answers) ends and holds up no later
# one; a refused entry is not tried again; the program runs without what it has no use for.
foreach(line "TimeoutStartSec=15min" "RestartPreventExitStatus=2" "NoNewPrivileges=yes"
             "RestrictAddressFamilies=AF_INET AF_INET6 AF_UNIX"
             "SystemCallFilter=@system-service" "SystemCallArchitectures=native"
             "MemoryDenyWriteExecute=yes" "RestrictNamespaces=yes")
    expect_line(${units}/cirrovan-download.service "${line}")
endforeach()
expect_line(${units}/cirrovan-download.timer "OnCalendar=\\*-\\*-\\* 06:00:00")
expect_line(${units}/cirrovan-download.timer "Persistent=true")
expect_line(${units}/cirrovan-download.timer "RandomizedDelaySec=[0-9]+min")
expect_line(${units}/cirrovan-download.timer "WantedBy=timers.target")

if(WITH_WINDOW)
    # A PNG's width and height are the two big-endian words after its signature and the
    # IHDR chunk's length and type.
    foreach(size 16 32 48)
        set(png ${PREFIX}/share/icons/hicolor/${size}x${size}/apps/${APP_ID}.png)
        if(EXISTS ${png})
            file(READ ${png} header LIMIT 24 HEX)
            math(EXPR want "${size}" OUTPUT_FORMAT HEXADECIMAL)
            string(SUBSTRING "${want}" 2 -1 want)
            string(LENGTH "${want}" digits)
            math(EXPR pad "8 - ${digits}")
            string(REPEAT "0" ${pad} zeros)
            set(word "${zeros}${want}")
            if(NOT header MATCHES "^89504e470d0a1a0a0000000d49484452${word}${word}$")
                fail("${png} is not a ${size} x ${size} PNG image (header ${header})")
            endif()
        endif()
    endforeach()

    set(entry ${PREFIX}/share/applications/${APP_ID}.desktop)
    if(EXISTS ${entry})
        file(STRINGS ${entry} exec REGEX "^Exec=")
        file(STRINGS ${entry} icon REGEX "^Icon=")
        string(REGEX REPLACE "^Exec=([^ ]*).*" "\\1" exec "${exec}")
        string(REGEX REPLACE "^Icon=" "" icon "${icon}")
        if(NOT EXISTS ${PREFIX}/bin/${exec})
            fail("the desktop entry starts '${exec}', which is not installed in bin/")
        endif()
        if(NOT icon STREQUAL APP_ID)
            fail("the desktop entry names the icon '${icon}', but the icon is ${APP_ID}.png")
        endif()
    endif()
endif()

if(failures)
    string(REPLACE ";" "\n  " failures "${failures}")
    message(FATAL_ERROR "The installed tree under ${PREFIX} is wrong:\n  ${failures}")
endif()
