# Plays the campaign with the built-in player and checks what it saved.
#   cmake -DPINBRIDGE=<exe> -DDATA=<folder> -DMODE=campaign|blunder -P AutoplayCheck.cmake
# campaign: 13 runs with seed 1 win all, the saved level is 13, the kingdom was visited
#           (one seed per kingdom group, a building percent above 0), and a second run on a
#           fresh folder prints the same lines.
# blunder:  16 runs with every fifth lost: 13 wins, 3 losses, and the analytics hold exactly
#           16 start, 13 complete and 3 fail events.
# stuck:    with the first level broken (content folder CONTENT) nothing can progress: the
#           player gives up after 120 s of game time, exits 1 and says where it stands.

function(play folder out)
    file(REMOVE_RECURSE ${folder})
    execute_process(COMMAND ${PINBRIDGE} --headless --data-dir ${folder} ${ARGN}
                    RESULT_VARIABLE code OUTPUT_VARIABLE printed ERROR_VARIABLE log)
    if(NOT code EQUAL 0)
        message(FATAL_ERROR "pinbridge ${ARGN} exited with ${code}\n${printed}\n${log}")
    endif()
    set(${out} "${printed}" PARENT_SCOPE)
endfunction()

function(expect what actual wanted)
    if(NOT "${actual}" STREQUAL "${wanted}")
        message(FATAL_ERROR "${what}: ${actual}, wanted ${wanted}")
    endif()
endfunction()

function(count_status file status out)
    file(STRINGS ${file} lines REGEX "\"status\":\"${status}\"")
    list(LENGTH lines n)
    set(${out} ${n} PARENT_SCOPE)
endfunction()

if(MODE STREQUAL "campaign")
    play(${DATA}/first first --autoplay 13 --seed 1)
    file(READ ${DATA}/first/prefs.json prefs)
    string(JSON level GET "${prefs}" ints level_num)
    expect("saved level number" ${level} 13)
    string(JSON visual GET "${prefs}" strings kingdom_visual)
    string(JSON seeds LENGTH "${visual}" Seeds)
    expect("kingdom seeds" ${seeds} 3)
    string(JSON percent GET "${prefs}" floats Percent)
    if(NOT percent GREATER 0)
        message(FATAL_ERROR "the building percent is ${percent}: the kingdom was never entered")
    endif()
    play(${DATA}/second second --autoplay 13 --seed 1)
    expect("a second run's lines" "${second}" "${first}")
elseif(MODE STREQUAL "blunder")
    play(${DATA}/blunder printed --autoplay 16 --blunder 5 --seed 2)
    set(events ${DATA}/blunder/analytics.ndjson)
    count_status(${events} start starts)
    count_status(${events} complete wins)
    count_status(${events} fail losses)
    expect("start events" ${starts} 16)
    expect("complete events" ${wins} 13)
    expect("fail events" ${losses} 3)
elseif(MODE STREQUAL "stuck")
    file(REMOVE_RECURSE ${DATA}/stuck)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env PINBRIDGE_CONTENT=${CONTENT}
                            ${PINBRIDGE} --headless --data-dir ${DATA}/stuck --autoplay 1 --seed 3
                    RESULT_VARIABLE code OUTPUT_VARIABLE printed ERROR_VARIABLE log)
    expect("exit code" "${code}" 1)
    set(where "autoplay: stuck for 120.00 s of game time: game state Stage, stage state Pause, level Tutorial1, hero's pin \"MenuPin\" at (0.00, 0.00)")
    string(FIND "${printed}" "${where}" at)
    if(at LESS 0)
        message(FATAL_ERROR "no line saying where it is stuck:\n${printed}")
    endif()
    string(FIND "${log}" "Level Tutorial1 could not start" at)
    if(at LESS 0)
        message(FATAL_ERROR "the broken level was not reported:\n${log}")
    endif()
else()
    message(FATAL_ERROR "MODE must be campaign, blunder or stuck")
endif()
