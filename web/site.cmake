# web/site.cmake — puts the page's site together from the linked game (cmake -P, run by
# web/CMakeLists.txt after every link or change to the page's files). The site is plain files
# that any static server can serve as they are, with no headers of its own:
#  - the wasm and the asset package gzip'd here (the page unpacks them with the browser's
#    DecompressionStream), the small loader script as it is;
#  - the page, its web app manifest and the home-screen icons (the desktop icon's 192 and 512
#    pixel drawings);
#  - the service worker, with a hash of all those files and their names written into it, so
#    a new build is a new worker with a new cache, and an unchanged build changes nothing.
# Variables: GAME_DIR (the link's output), SITE_DIR, WEB_DIR (web/), ICONS_DIR (hicolor/),
# APP_ID (the icons' file name), GZIP (the gzip program).
cmake_minimum_required(VERSION 3.22)
foreach(var GAME_DIR SITE_DIR WEB_DIR ICONS_DIR APP_ID GZIP)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "web/site.cmake: ${var} is not set")
  endif()
endforeach()

file(MAKE_DIRECTORY ${SITE_DIR}/icons)
# What earlier builds left in the site and it no longer serves: the packages uncompressed.
file(REMOVE ${SITE_DIR}/dead-end-road.wasm ${SITE_DIR}/dead-end-road.data)

# -n: no name or time in the header, so the same file packs to the same bytes (and hash).
foreach(name dead-end-road.wasm dead-end-road.data)
  if(NOT EXISTS ${GAME_DIR}/${name})
    message(FATAL_ERROR "web/site.cmake: ${GAME_DIR}/${name} is missing; the link did not make it")
  endif()
  execute_process(COMMAND ${GZIP} -9 -n -c ${GAME_DIR}/${name}
                  OUTPUT_FILE ${SITE_DIR}/${name}.gz.part RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "web/site.cmake: gzip could not pack ${GAME_DIR}/${name}: ${failed}")
  endif()
  # An unchanged file keeps its date, so browsers revalidating it get a bodiless 304.
  file(COPY_FILE ${SITE_DIR}/${name}.gz.part ${SITE_DIR}/${name}.gz ONLY_IF_DIFFERENT)
  file(REMOVE ${SITE_DIR}/${name}.gz.part)
endforeach()

file(COPY_FILE ${GAME_DIR}/dead-end-road.js ${SITE_DIR}/dead-end-road.js ONLY_IF_DIFFERENT)
file(COPY_FILE ${WEB_DIR}/index.html ${SITE_DIR}/index.html ONLY_IF_DIFFERENT)
file(COPY_FILE ${WEB_DIR}/manifest.webmanifest ${SITE_DIR}/manifest.webmanifest ONLY_IF_DIFFERENT)
foreach(size 192 512)
  set(icon ${ICONS_DIR}/${size}x${size}/apps/${APP_ID}.png)
  if(NOT EXISTS ${icon})
    message(FATAL_ERROR "web/site.cmake: the ${size} pixel icon ${icon} is missing (draw_atlases --icons draws it)")
  endif()
  file(COPY_FILE ${icon} ${SITE_DIR}/icons/icon-${size}.png ONLY_IF_DIFFERENT)
endforeach()

# The files the service worker keeps, as the page asks for them (relative to the site): the
# page under its usual address, ./ (where the home screen starts it), not as index.html.
set(files index.html dead-end-road.js dead-end-road.wasm.gz dead-end-road.data.gz
          manifest.webmanifest icons/icon-192.png icons/icon-512.png)
set(hashes "")
set(DER_SITE_FILES "")
foreach(name ${files})
  file(SHA256 ${SITE_DIR}/${name} hash)
  string(APPEND hashes "${name} ${hash}\n")
  if(name STREQUAL "index.html")
    set(name "./")
  endif()
  string(APPEND DER_SITE_FILES "\n  \"${name}\",")
endforeach()
string(SHA256 DER_SITE_VERSION "${hashes}")
string(SUBSTRING ${DER_SITE_VERSION} 0 16 DER_SITE_VERSION)
configure_file(${WEB_DIR}/sw.js ${SITE_DIR}/sw.js @ONLY)
file(SIZE ${SITE_DIR}/dead-end-road.wasm.gz wasm)
file(SIZE ${SITE_DIR}/dead-end-road.data.gz data)
math(EXPR tenths "(${wasm} + ${data}) * 10 / 1048576")
math(EXPR whole "${tenths} / 10")
math(EXPR tenths "${tenths} % 10")
message(STATUS "site ${DER_SITE_VERSION}: the game's code and files download as ${whole}.${tenths} MB (gzip'd)")
