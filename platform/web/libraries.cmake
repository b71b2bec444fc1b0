# The picture libraries of the browser build: zlib, libpng and giflib compiled from the Debian
# source packages that scripts/debian-sources.sh unpacks into the build tree (never into the
# source tree), so that the page encodes PNG and GIF pictures with the same code as the
# programs of this machine. They stand under the names the native build finds them by.
set(KINELAB_DEBIAN_SOURCES "${CMAKE_BINARY_DIR}/debian-sources" CACHE PATH
    "Where scripts/debian-sources.sh unpacked zlib, libpng and giflib for the browser build")
foreach(_library zlib libpng giflib)
  if(NOT EXISTS "${KINELAB_DEBIAN_SOURCES}/${_library}")
    message(FATAL_ERROR "the browser build needs the Debian sources of ${_library} in "
                        "${KINELAB_DEBIAN_SOURCES} (scripts/debian-sources.sh fetches them)")
  endif()
endforeach()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             "${KINELAB_DEBIAN_SOURCES}/versions.txt")

# kl_c_library(NAME DIR SOURCES...): a static library of the C files named, warnings as the
# upstream code has them (not the tree's own strict set).
function(kl_c_library name dir)
  list(TRANSFORM ARGN PREPEND "${dir}/" OUTPUT_VARIABLE sources)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} SYSTEM PUBLIC "${dir}")
  target_compile_options(${name} PRIVATE -w -Wno-error)
endfunction()

set(_zlib "${KINELAB_DEBIAN_SOURCES}/zlib")
kl_c_library(kl_zlib "${_zlib}" adler32.c compress.c crc32.c deflate.c gzclose.c gzlib.c gzread.c
             gzwrite.c infback.c inffast.c inflate.c inftrees.c trees.c uncompr.c zutil.c)
target_compile_definitions(kl_zlib PRIVATE HAVE_UNISTD_H)

# libpng's configuration header as its own build makes it by default.
set(_png "${KINELAB_DEBIAN_SOURCES}/libpng")
configure_file("${_png}/scripts/pnglibconf.h.prebuilt" "${CMAKE_BINARY_DIR}/generated/png/pnglibconf.h"
               COPYONLY)
kl_c_library(kl_png "${_png}" png.c pngerror.c pngget.c pngmem.c pngpread.c pngread.c pngrio.c
             pngrtran.c pngrutil.c pngset.c pngtrans.c pngwio.c pngwrite.c pngwtran.c pngwutil.c)
target_include_directories(kl_png SYSTEM PUBLIC "${CMAKE_BINARY_DIR}/generated/png")
target_link_libraries(kl_png PUBLIC kl_zlib)

set(_gif "${KINELAB_DEBIAN_SOURCES}/giflib")
kl_c_library(kl_gif "${_gif}" dgif_lib.c egif_lib.c gifalloc.c gif_err.c gif_font.c gif_hash.c
             openbsd-reallocarray.c)

add_library(ZLIB::ZLIB ALIAS kl_zlib)
add_library(PNG::PNG ALIAS kl_png)
add_library(GIF::GIF ALIAS kl_gif)

# The site carries the libraries' licences beside the programs they are compiled into.
add_custom_command(
  OUTPUT "${KINELAB_SITE_DIR}/licenses/zlib.txt" "${KINELAB_SITE_DIR}/licenses/libpng.txt"
         "${KINELAB_SITE_DIR}/licenses/giflib.txt"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${KINELAB_SITE_DIR}/licenses"
  COMMAND ${CMAKE_COMMAND} -E copy "${_zlib}/LICENSE" "${KINELAB_SITE_DIR}/licenses/zlib.txt"
  COMMAND ${CMAKE_COMMAND} -E copy "${_png}/LICENSE" "${KINELAB_SITE_DIR}/licenses/libpng.txt"
  COMMAND ${CMAKE_COMMAND} -E copy "${_gif}/COPYING" "${KINELAB_SITE_DIR}/licenses/giflib.txt"
  DEPENDS "${_zlib}/LICENSE" "${_png}/LICENSE" "${_gif}/COPYING"
  COMMENT "Putting the picture libraries' licences into the web site"
  VERBATIM)
add_custom_target(kl_site_licenses ALL DEPENDS "${KINELAB_SITE_DIR}/licenses/giflib.txt")
