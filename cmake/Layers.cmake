# The layers as libraries that see only what they may include.
#
# The repository root is on no include path. Each layer's folder is seen through a link in the
# build tree (layers/<folder>/<folder> -> the folder), the include directory of that layer's
# library, which passes on to whatever links it: a library sees its own folder and the folders of
# the layers it links, so `#include "core/Utils.h"` from toolkit/ finds no file. Below the platform
# layer the libraries' own headers (SDL2, SDL_ttf, libcurl, libmpv, libpng, libvorbisfile, ogg,
# cpp-httplib) are shadowed by headers of the same names that stop the compilation.

set(CANTALUZ_LAYERS_DIR ${CMAKE_BINARY_DIR}/layers)
set(CANTALUZ_NO_LIBRARIES ${CANTALUZ_LAYERS_DIR}/no-libraries)

function(cantaluz_shadow_library_headers)
  set(roots ${CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES} ${SDL2_INCLUDE_DIRS} ${PNG_INCLUDE_DIRS}
            ${CURL_INCLUDE_DIRS} ${MPV_INCLUDE_DIRS} ${VORBISFILE_INCLUDE_DIRS} ${HTTPLIB_INCLUDE_DIRS})
  list(REMOVE_DUPLICATES roots)
  set(names "")
  foreach(root ${roots})
    file(GLOB found RELATIVE ${root} ${root}/SDL2/*.h ${root}/curl/*.h ${root}/mpv/*.h ${root}/vorbis/*.h
         ${root}/ogg/*.h ${root}/png.h ${root}/pngconf.h ${root}/pnglibconf.h ${root}/httplib.h)
    list(APPEND names ${found})
  endforeach()
  # pkg-config names SDL2's own folder: its headers are also included without the folder (<SDL.h>).
  foreach(root ${SDL2_INCLUDE_DIRS})
    file(GLOB found RELATIVE ${root} ${root}/SDL*.h)
    list(APPEND names ${found})
  endforeach()
  list(REMOVE_DUPLICATES names)
  if(NOT names)
    message(FATAL_ERROR "no SDL2, curl, mpv, png, vorbis or httplib header found to keep from the layers above the platform")
  endif()
  foreach(name ${names})
    file(CONFIGURE OUTPUT ${CANTALUZ_NO_LIBRARIES}/${name} @ONLY CONTENT
"#error \"<${name}> is a library's header: only platform/ includes SDL, curl, mpv, png, vorbis or httplib headers; the layers above it use the device interfaces of engine/ (CONTRIBUTING.md)\"
")
  endforeach()
endfunction()
cantaluz_shadow_library_headers()

# cantaluz_layer(<library> <folder> [LIBRARY_HEADERS] [LINKS <library>...] [PRIVATE_LINKS <library>...])
#   Makes <library> (already added, with its sources) the layer of <folder>: it and what links it
#   see "<folder>/..."; LINKS are the layers below it that it may include, PRIVATE_LINKS what it
#   uses without showing. LIBRARY_HEADERS (the platform layer only) lets it include the libraries'
#   headers. Every header of the folder is also compiled, once, on the layer's own terms
#   (<library>_headers): a header that only the layers above include is held to its own layer.
function(cantaluz_layer library folder)
  cmake_parse_arguments(PARSE_ARGV 2 arg "LIBRARY_HEADERS" "" "LINKS;PRIVATE_LINKS")
  set(view ${CANTALUZ_LAYERS_DIR}/${folder})
  file(MAKE_DIRECTORY ${view})
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${view}/${folder} SYMBOLIC)
  target_include_directories(${library} PUBLIC ${view})
  target_link_libraries(${library} PUBLIC ${arg_LINKS} PRIVATE ${arg_PRIVATE_LINKS})

  file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/${folder}/*.h)
  list(TRANSFORM headers REPLACE "^(.+)$" "#include \"\\1\"")
  list(JOIN headers "\n" includes)
  set(check ${CANTALUZ_LAYERS_DIR}/headers/${folder}.cpp)
  file(CONFIGURE OUTPUT ${check} @ONLY CONTENT "// Every header of ${folder}/, with only what its layer may include.\n${includes}\n")
  add_library(${library}_headers OBJECT ${check})
  target_link_libraries(${library}_headers PRIVATE ${library} ${arg_PRIVATE_LINKS})
  if(NOT arg_LIBRARY_HEADERS)
    target_include_directories(${library} BEFORE PRIVATE ${CANTALUZ_NO_LIBRARIES})
    target_include_directories(${library}_headers BEFORE PRIVATE ${CANTALUZ_NO_LIBRARIES})
  endif()
endfunction()
