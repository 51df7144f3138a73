# The layering rule, checked on the sources: engine/ never includes a game/ header, game/ never
# includes SDL, GL, epoxy or SQLite (it sees only engine/), and inside game/ each folder sees
# only its own floor and the floors below it, as does each folder of engine/ (listed below).
#   cmake -DROOT=<source tree> -P tools/check_layers/check_layers.cmake
# Prints each offending line with its file and fails when there is any.
if(NOT ROOT)
  message(FATAL_ERROR "check_layers: pass -DROOT=<source tree>")
endif()

set(problems "")
function(check_folder folder pattern rule)
  file(GLOB_RECURSE sources "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.hpp" "${ROOT}/${folder}/*.cpp")
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" lines REGEX "${pattern}")
    foreach(line IN LISTS lines)
      file(RELATIVE_PATH shown "${ROOT}" "${source}")
      string(STRIP "${line}" line)
      list(APPEND problems "${shown}: ${line} (${rule})")
    endforeach()
  endforeach()
  set(problems "${problems}" PARENT_SCOPE)
endfunction()

check_folder(engine "^[ \t]*#[ \t]*include[ \t]*[<\"]game/" "engine/ must not include game/")
check_folder(game "^[ \t]*#[ \t]*include[ \t]*[<\"](SDL|SDL2/|GL/|GLES[0-9]*/|EGL/|epoxy/|sqlite3)"
             "game/ sees only engine/, never SDL, GL, epoxy or SQLite")

# Inside game/, floors: a folder sees its own floor and the floors below it, never one above.
#   0  config, core          the tables and the game's state, events and saved progress
#   1  audio, pool, ui       services that gameplay and screens both use
#   2  world, player         the battle: zombies, pickups, the car, the rig
#   3  screens, scenes       the panels, and the directors that open them
set(game_floors config 0 core 0 audio 1 pool 1 ui 1 world 2 player 2 screens 3 scenes 3)
# The crossings the game's own rules make, each with its reason:
#   core/player_system.cpp → scenes/global.h: the start-of-game initialisation loads the sprite
#   atlases and draws the daily missions through Global, the process-long manager that owns them.
set(game_floor_exceptions "game/core/player_system.cpp>game/scenes/global.h")

# The same rule inside engine/, where no include runs up either:
#   0  core                  handles, the flat map, random, allocators, JSON helpers, the log
#   1  time                  clocks and timed routines
#   2  scene                 objects, components, the world and its delayed calls
#   3  input, store, res, tween, physics, audio
#   4  render
#   5  ui                    draws through render, reads input
#   6  anim                  animates transforms, UI rectangles and colours
#   7  host                  the machine: window, events, sound device, frame loop, services
set(engine_floors core 0 time 1 scene 2 input 3 store 3 res 3 tween 3 physics 3 audio 3 render 4 ui 5 anim 6
                  host 7)
set(engine_floor_exceptions "")

function(floor_of floors folder out)
  list(FIND floors "${folder}" at)
  if(at EQUAL -1)
    set(${out} -1 PARENT_SCOPE)
  else()
    math(EXPR next "${at} + 1")
    list(GET floors ${next} floor)
    set(${out} ${floor} PARENT_SCOPE)
  endif()
endfunction()

function(check_floors layer floors exceptions)
  file(GLOB_RECURSE sources "${ROOT}/${layer}/*.h" "${ROOT}/${layer}/*.cpp")
  foreach(source IN LISTS sources)
    file(RELATIVE_PATH shown "${ROOT}" "${source}")
    string(REGEX MATCH "^${layer}/([a-z_]+)/" _ "${shown}")
    floor_of("${floors}" "${CMAKE_MATCH_1}" own)
    if(own EQUAL -1)
      continue()
    endif()
    file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"${layer}/[a-z_]+/")
    foreach(line IN LISTS lines)
      string(REGEX MATCH "\"(${layer}/([a-z_]+)/[^\"]+)\"" _ "${line}")
      set(included "${CMAKE_MATCH_1}")
      floor_of("${floors}" "${CMAKE_MATCH_2}" theirs)
      if(theirs GREATER own)
        list(FIND exceptions "${shown}>${included}" allowed)
        if(allowed EQUAL -1)
          string(STRIP "${line}" line)
          list(APPEND problems "${shown}: ${line} (a folder of ${layer}/ sees only its own floor and those below)")
        endif()
      endif()
    endforeach()
  endforeach()
  set(problems "${problems}" PARENT_SCOPE)
endfunction()

check_floors(game "${game_floors}" "${game_floor_exceptions}")
check_floors(engine "${engine_floors}" "${engine_floor_exceptions}")

list(LENGTH problems count)
if(count GREATER 0)
  foreach(problem IN LISTS problems)
    message("${problem}")
  endforeach()
  message(FATAL_ERROR "check_layers: ${count} include(s) break the layering of ${ROOT}")
endif()
message("check_layers: engine/ and game/ keep to their layers, and their folders to their floors")
