# The browser build's programs: each is a WebAssembly module with a JavaScript factory
# (create<Name>) that the page calls, written into <build>/site beside the page.
set(KINELAB_SITE_DIR "${CMAKE_BINARY_DIR}/site")
include("${CMAKE_CURRENT_LIST_DIR}/libraries.cmake")

# Emscripten's JavaScript optimizer, run at every link, needs acorn; Debian ships it apart,
# and node finds it only through NODE_PATH: every link gets it, whatever the shell has set.
find_path(KINELAB_NODE_MODULES acorn/package.json PATHS /usr/share/nodejs /usr/lib/nodejs
          NO_CMAKE_FIND_ROOT_PATH)
if(NOT KINELAB_NODE_MODULES)
  message(FATAL_ERROR "the browser build needs node's acorn (Debian's node-acorn)")
endif()
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env "NODE_PATH=${KINELAB_NODE_MODULES}")

# kl_web_program(TARGET FACTORY): link TARGET as a module of the page.
function(kl_web_program target factory)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${KINELAB_SITE_DIR}"
                                             SUFFIX ".js")
  target_link_options(${target} PRIVATE
    # ReadKey, Delay and the saves wait for the browser as blocking calls.
    "-sASYNCIFY=1" "-sASYNCIFY_STACK_SIZE=131072"
    "-sALLOW_MEMORY_GROWTH=1" "-sINITIAL_MEMORY=33554432"
    # The end of the program is reported to the page, which then starts the next one.
    "-sEXIT_RUNTIME=1"
    "-sMODULARIZE=1" "-sEXPORT_NAME=${factory}" "-sENVIRONMENT=web"
    "-sFORCE_FILESYSTEM=1"
    "-sEXPORTED_RUNTIME_METHODS=FS,UTF8ToString,stringToUTF8,lengthBytesUTF8"
    "-sEXPORTED_FUNCTIONS=_main,_malloc,_free")
  add_dependencies(kl_site ${target})
endfunction()

# The page and the shipped data it seeds the working folder with.
add_custom_target(kl_site ALL)
