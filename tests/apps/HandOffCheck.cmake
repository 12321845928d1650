# pinbridge loads no window, graphics or sound library at start, and says so in one line when the
# program it hands windows and screenshots to is not beside it.
#   cmake -DPINBRIDGE=<exe> -DOBJDUMP=<objdump> -DDATA=<folder> -P HandOffCheck.cmake
execute_process(COMMAND ${OBJDUMP} -p ${PINBRIDGE} RESULT_VARIABLE code OUTPUT_VARIABLE headers)
if(NOT code EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} -p ${PINBRIDGE} failed (${code})")
endif()
string(REGEX MATCHALL "NEEDED +[^\n]+" needed "${headers}")
foreach(library IN LISTS needed)
    if(library MATCHES "glfw|GLES|EGL|libGL|X11|xcb|wayland|openal|asound|pulse")
        message(FATAL_ERROR "pinbridge loads ${library} at start")
    endif()
endforeach()

file(REMOVE_RECURSE ${DATA})
file(MAKE_DIRECTORY ${DATA}/alone)
file(COPY ${PINBRIDGE} DESTINATION ${DATA}/alone)
get_filename_component(name ${PINBRIDGE} NAME)
execute_process(COMMAND ${DATA}/alone/${name} --frames 1 --data-dir ${DATA}/data
                RESULT_VARIABLE code OUTPUT_VARIABLE printed ERROR_VARIABLE log)
if(NOT code EQUAL 2)
    message(FATAL_ERROR "exit code ${code}, wanted 2\n${printed}\n${log}")
endif()
if(NOT log MATCHES "^pinbridge: cannot start [^\n]*/alone/pinbridge-window, which draws the window and the screenshots \\([^)\n]+\\); run with --headless to play without one\n$")
    message(FATAL_ERROR "wanted one line naming the missing program, got:\n${log}")
endif()
if(NOT printed STREQUAL "" OR EXISTS ${DATA}/data)
    message(FATAL_ERROR "nothing should be printed or saved, got:\n${printed}")
endif()
