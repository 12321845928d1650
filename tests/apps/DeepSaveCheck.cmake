# Starts pinbridge on a save whose unknown section is nested 100 000 deep (it used to overflow
# the stack at every start): the run must end normally with the file set aside.
#   cmake -DPINBRIDGE=<exe> -DDATA=<folder> -P DeepSaveCheck.cmake
file(REMOVE_RECURSE ${DATA})
file(MAKE_DIRECTORY ${DATA})
string(REPEAT "[" 100000 open)
string(REPEAT "]" 100000 close)
set(deep "{\"x\":${open}${close}}")
file(WRITE ${DATA}/prefs.json "${deep}")
execute_process(COMMAND ${PINBRIDGE} --headless --frames 5 --data-dir ${DATA}
                RESULT_VARIABLE code OUTPUT_VARIABLE printed ERROR_VARIABLE log)
if(NOT code EQUAL 0)
    message(FATAL_ERROR "exit code ${code}, wanted 0\n${printed}\n${log}")
endif()
if(NOT log MATCHES "prefs.json: the file is nested deeper than 64 levels" OR
   NOT log MATCHES "Headless run ended after 5 frames")
    message(FATAL_ERROR "wanted the damaged save reported and the run ended, got:\n${log}")
endif()
file(READ ${DATA}/prefs.json.damaged kept)
if(NOT kept STREQUAL deep)
    message(FATAL_ERROR "the damaged save was not kept aside as it was")
endif()
