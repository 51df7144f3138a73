# tests/install/check_install.cmake — installs the game into a fresh prefix, as a desktop
# game's package would, and checks what a desktop and a player get: the layout, the .desktop
# file (desktop-file-validate), the AppStream metadata (appstreamcli), and the installed game
# playing headless from an unrelated folder on the resources beside it.
#   cmake -DBUILD=<build dir> -DWORK=<scratch dir> -DAPP_ID=<id> -P check_install.cmake
foreach(var BUILD WORK APP_ID)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "check_install: -D${var}=... is missing")
  endif()
endforeach()

set(prefix ${WORK}/prefix)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/elsewhere ${WORK}/home)

# cmake --install writes the list of what it installed into the build folder: the player's
# own install keeps its list (the way to uninstall it), not this scratch one.
set(manifest ${BUILD}/install_manifest.txt)
if(EXISTS ${manifest})
  file(COPY_FILE ${manifest} ${WORK}/install_manifest.txt)
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix}
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(EXISTS ${WORK}/install_manifest.txt)
  file(COPY_FILE ${WORK}/install_manifest.txt ${manifest})
else()
  file(REMOVE ${manifest})
endif()
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install ${BUILD} --prefix ${prefix} failed (${rc}):\n${err}")
endif()

set(missing "")
foreach(file bin/dead-end-road
             share/dead-end-road/assets/Scenes/Main.json
             share/dead-end-road/assets/SpriteAtlases/Stage.png
             share/applications/${APP_ID}.desktop
             share/metainfo/${APP_ID}.metainfo.xml)
  if(NOT EXISTS ${prefix}/${file})
    string(APPEND missing " ${file}")
  endif()
endforeach()
foreach(size 16 32 48 64 128 192 256 512)
  if(NOT EXISTS ${prefix}/share/icons/hicolor/${size}x${size}/apps/${APP_ID}.png)
    string(APPEND missing " share/icons/hicolor/${size}x${size}/apps/${APP_ID}.png")
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "the install into ${prefix} lacks:${missing}")
endif()

# Debian's desktop-file-utils and appstream (scripts/bootstrap installs both).
foreach(tool desktop-file-validate appstreamcli)
  string(MAKE_C_IDENTIFIER ${tool} id)
  find_program(${id} ${tool})
  if(NOT ${id})
    message(FATAL_ERROR "${tool} is not installed: run scripts/bootstrap")
  endif()
endforeach()
execute_process(COMMAND ${desktop_file_validate} ${prefix}/share/applications/${APP_ID}.desktop
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "")
  message(FATAL_ERROR "desktop-file-validate refuses ${APP_ID}.desktop:\n${out}")
endif()
execute_process(COMMAND ${appstreamcli} validate --no-net ${prefix}/share/metainfo/${APP_ID}.metainfo.xml
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "appstreamcli validate refuses ${APP_ID}.metainfo.xml:\n${out}")
endif()

# A scene that exists only in the installed resources: the run below can open it only if the
# game found them from its own place, not from the source tree it was built from.
file(COPY_FILE ${prefix}/share/dead-end-road/assets/Scenes/Demo.json
     ${prefix}/share/dead-end-road/assets/Scenes/OnlyInstalled.json)
# Then a plain start, as the desktop file starts it (the title scene opens level 1's battle).
foreach(run "--scene;OnlyInstalled" "")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DEAD_END_ROAD_ASSETS HOME=${WORK}/home
                          XDG_DATA_HOME=${WORK}/home/data
                          ${prefix}/bin/dead-end-road --headless --frames 30 --seed 7 ${run}
                  WORKING_DIRECTORY ${WORK}/elsewhere
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the installed game (${run}) ended with ${rc}:\n${out}\n${err}")
  endif()
  set(scene "[^\"]+")
  if(run)
    set(scene OnlyInstalled)
  endif()
  # The summary: the JSON line that names the scene, the frames run and the seed.
  if(NOT out MATCHES "\"scene\":\"${scene}\"" OR NOT out MATCHES "\"frames\":[0-9]+" OR NOT out MATCHES "\"seed\":7")
    message(FATAL_ERROR "the installed game (${run}) printed no summary of a run in ${scene}:\n${out}\n${err}")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
