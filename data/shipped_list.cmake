# Write the list of the shipped files that a start refreshes the working folder from: per line
# the SHA-256 of a file, two blanks and its path under the data folder, sorted by path, as
# sha256sum writes it (so `sha256sum -c SHA256SUMS` checks an installed data folder).
#
#   cmake -DOUTPUT=FILE -DENTRIES=LIST -P shipped_list.cmake
#
# LIST names the files, one "PATH|FILE" a line.
file(STRINGS "${ENTRIES}" _entries)
list(SORT _entries)
set(_text "")
foreach(_entry IN LISTS _entries)
  string(FIND "${_entry}" "|" _bar)
  string(SUBSTRING "${_entry}" 0 ${_bar} _name)
  math(EXPR _after "${_bar} + 1")
  string(SUBSTRING "${_entry}" ${_after} -1 _file)
  file(SHA256 "${_file}" _digest)
  string(APPEND _text "${_digest}  ${_name}\n")
endforeach()
file(WRITE "${OUTPUT}" "${_text}")
