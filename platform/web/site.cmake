# The static site: the page, the programs (see web.cmake) and the shipped data, with the
# digests of the data files that the page reads first.
set(_kl_page_dir "${CMAKE_SOURCE_DIR}/platform/web/page")
file(GLOB _kl_page_files CONFIGURE_DEPENDS "${_kl_page_dir}/*")
set(_kl_site_data "${KINELAB_SITE_DIR}/data")
# The page keeps one flat folder: the data of the top folder only (the languages' folders of
# help documents are not in the site yet, and would take the Italian documents' names there).
set(_kl_site_files "")
foreach(_file IN LISTS KINELAB_DATA_FILES)
  file(RELATIVE_PATH _name "${CMAKE_SOURCE_DIR}/data" "${_file}")
  if(NOT _name MATCHES "/")
    list(APPEND _kl_site_files "${_file}")
  endif()
endforeach()
list(APPEND _kl_site_files ${KINELAB_RESOURCE_FILES})
# The version that ships them, for the page's refresh of the shipped files a student never
# changed (with the list of their digests, SHA256SUMS).
file(WRITE "${CMAKE_BINARY_DIR}/generated/version" "kinelab ${PROJECT_VERSION}\n")
# The program's icon, for the page's tab and the installed app (manifest.webmanifest).
set(_kl_site_icons "${CMAKE_SOURCE_DIR}/packaging/kinelab.svg"
                   "${CMAKE_SOURCE_DIR}/packaging/kinelab-256.png")

add_custom_command(
  OUTPUT "${_kl_site_data}/SHA256SUMS"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${_kl_site_data}"
  COMMAND ${CMAKE_COMMAND} -E copy ${_kl_page_files} ${_kl_site_icons} "${KINELAB_SITE_DIR}/"
  COMMAND ${CMAKE_COMMAND} -E copy ${_kl_site_files} "${_kl_site_data}/"
  COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_BINARY_DIR}/generated/version" "${_kl_site_data}/"
  # The shipped files with their SHA-256, the list the native start refreshes from too.
  COMMAND ${CMAKE_COMMAND} -E copy "${KINELAB_SHIPPED_LIST}" "${_kl_site_data}/"
  DEPENDS ${_kl_page_files} ${_kl_site_icons} ${_kl_site_files}
          "${CMAKE_BINARY_DIR}/generated/version" "${KINELAB_SHIPPED_LIST}"
  COMMENT "Assembling the web site in ${KINELAB_SITE_DIR}"
  VERBATIM)
add_custom_target(kl_site_files DEPENDS "${_kl_site_data}/SHA256SUMS")
add_dependencies(kl_site_files kl_shipped_list)
add_dependencies(kl_site kl_site_files)

# The manual as a page of the site (manual/index.html, with its pictures), for the page's link.
find_program(KINELAB_SITE_PYTHON python3 HINTS /usr/bin NO_CMAKE_FIND_ROOT_PATH)
execute_process(COMMAND "${KINELAB_SITE_PYTHON}" -c "import markdown"
                RESULT_VARIABLE _kl_markdown_missing OUTPUT_QUIET ERROR_QUIET)
if(_kl_markdown_missing)
  message(FATAL_ERROR "the browser build needs Python's markdown for the manual (Debian's python3-markdown)")
endif()
file(GLOB _kl_manual_pictures CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/docs/shots/*.png"
     "${CMAKE_SOURCE_DIR}/docs/shots/*.gif" "${CMAKE_SOURCE_DIR}/docs/shots/*.svg")
add_custom_command(
  OUTPUT "${KINELAB_SITE_DIR}/manual/index.html"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${KINELAB_SITE_DIR}/manual/shots"
  COMMAND ${CMAKE_COMMAND} -E copy ${_kl_manual_pictures} "${KINELAB_SITE_DIR}/manual/shots/"
  COMMAND "${KINELAB_SITE_PYTHON}" "${CMAKE_SOURCE_DIR}/platform/web/make_manual.py"
          "${CMAKE_SOURCE_DIR}/docs/manual.md" "${KINELAB_SITE_DIR}/manual/index.html"
  DEPENDS "${CMAKE_SOURCE_DIR}/docs/manual.md" "${CMAKE_SOURCE_DIR}/platform/web/make_manual.py"
          ${_kl_manual_pictures}
  COMMENT "Making the manual's page of the web site"
  VERBATIM)
add_custom_target(kl_site_manual DEPENDS "${KINELAB_SITE_DIR}/manual/index.html")
add_dependencies(kl_site kl_site_manual)
