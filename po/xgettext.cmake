# The template po/kinelab.pot made from the sources by xgettext:
#
#   cmake -DSOURCE_DIR=<tree> -DTEMPLATE=<tree>/po/kinelab.pot -DSCRATCH=<folder> [-DCHECK=ON]
#         -P po/xgettext.cmake
#
# replaces TEMPLATE when its texts differ from what the sources give (the creation date alone
# does not count, so that an unchanged template stays as committed); with CHECK, fails
# instead, naming the command that brings the template up to date. SCRATCH holds the fresh
# template meanwhile.
include("${CMAKE_CURRENT_LIST_DIR}/keywords.cmake")
find_program(KL_XGETTEXT xgettext REQUIRED)

set(globs "")
foreach(folder IN LISTS KL_TRANSLATED_FOLDERS)
  list(APPEND globs "${SOURCE_DIR}/${folder}/*.cpp" "${SOURCE_DIR}/${folder}/*.h")
endforeach()
file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" ${globs})
list(SORT sources)

string(RANDOM LENGTH 8 scratch_name)
file(MAKE_DIRECTORY "${SCRATCH}")
set(fresh "${SCRATCH}/kinelab.${scratch_name}.pot")
execute_process(
  COMMAND "${KL_XGETTEXT}" --language=C++ --from-code=UTF-8 -k ${KL_XGETTEXT_KEYWORDS}
          --add-comments=TRANSLATORS: --add-location=file --package-name=kinelab
          "--copyright-holder=the kinelab developers" --output=${fresh} ${sources}
  WORKING_DIRECTORY "${SOURCE_DIR}"
  RESULT_VARIABLE code)
if(NOT code EQUAL 0)
  file(REMOVE "${fresh}")
  message(FATAL_ERROR "xgettext failed on the sources")
endif()

# The texts of a template, without the date it was made.
function(kl_template_texts path out)
  set(text "")
  if(EXISTS "${path}")
    file(READ "${path}" text)
  endif()
  string(REGEX REPLACE "\"POT-Creation-Date: [^\"]*\"\n" "" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
kl_template_texts("${fresh}" fresh_texts)
kl_template_texts("${TEMPLATE}" committed_texts)

if(fresh_texts STREQUAL committed_texts)
  file(REMOVE "${fresh}")
elseif(CHECK)
  file(REMOVE "${fresh}")
  message(FATAL_ERROR "${TEMPLATE} is not what the sources give: bring it up to date with "
                      "'cmake --build <build> --target pot' and commit it (then "
                      "'--target po-update' merges it into every language)")
else()
  file(COPY_FILE "${fresh}" "${TEMPLATE}")
  file(REMOVE "${fresh}")
  message(STATUS "Updated ${TEMPLATE}")
endif()
