# The layering rule, checked on the sources: engine/ never includes a game/ header, and game/
# never includes SDL, GL, epoxy or SQLite (it sees only engine/).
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

list(LENGTH problems count)
if(count GREATER 0)
  foreach(problem IN LISTS problems)
    message("${problem}")
  endforeach()
  message(FATAL_ERROR "check_layers: ${count} include(s) break the layering of ${ROOT}")
endif()
message("check_layers: engine/ and game/ keep to their layers")
