# Removes what scripts/install.sh put in place, as its record in the build
# folder lists it: the files, then the folders the install created, once they
# are empty. Nothing else: not a file the record does not name (the build
# folder's install_manifest.txt is rewritten by every install from it, the
# Debian package's included), not a file or folder that dpkg owns (the
# package's to remove), not a folder that was there before the install. The
# user's data is not touched.
#   cmake -DQUORIX_INSTALL_RECORD=<build folder>/quorix-install-record.txt -P cmake/uninstall.cmake
# Also the build's `uninstall` target.

if(NOT QUORIX_INSTALL_RECORD)
  message(FATAL_ERROR "usage: cmake -DQUORIX_INSTALL_RECORD=<build folder>/quorix-install-record.txt -P ${CMAKE_CURRENT_LIST_FILE}")
endif()
if(NOT EXISTS "${QUORIX_INSTALL_RECORD}")
  message(FATAL_ERROR "Nothing removed: there is no ${QUORIX_INSTALL_RECORD}, so scripts/install.sh "
    "has installed nothing from this build folder since its last uninstall. Only what that script "
    "records is removed; a Debian package is removed with apt.")
endif()

file(STRINGS "${QUORIX_INSTALL_RECORD}" lines)
set(files "")
set(folders "")
foreach(line ${lines})
  if(line MATCHES "^f (/.+)$")
    list(APPEND files "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^d (/.+)$")
    list(APPEND folders "${CMAKE_MATCH_1}")
  endif()
endforeach()

# Which of them dpkg owns, in one query: its lines read "<packages>: <path>"
# (or "diversion by <package> from: <path>").
set(owners "")
find_program(DPKG_QUERY dpkg-query)
if(DPKG_QUERY AND (files OR folders))
  execute_process(COMMAND "${DPKG_QUERY}" -S ${files} ${folders}
    OUTPUT_VARIABLE owned ERROR_QUIET RESULT_VARIABLE ignored)
  string(REPLACE "\n" ";" owned "${owned}")
  foreach(line ${owned})
    if(line MATCHES "^(.+): (/.+)$")
      list(APPEND owners "${CMAKE_MATCH_2}=${CMAKE_MATCH_1}")
    endif()
  endforeach()
endif()
function(dpkg_owner path out_var)
  set(${out_var} "" PARENT_SCOPE)
  foreach(entry ${owners})
    string(FIND "${entry}" "${path}=" at)
    if(at EQUAL 0)
      string(LENGTH "${path}=" skip)
      string(SUBSTRING "${entry}" ${skip} -1 owner)
      set(${out_var} "${owner}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()

set(failed "")
set(removedFiles 0)
foreach(path ${files})
  # A link is removed as a link, even when what it leads to is gone already.
  if(NOT EXISTS "${path}" AND NOT IS_SYMLINK "${path}")
    continue()
  endif()
  dpkg_owner("${path}" owner)
  if(owner)
    message(STATUS "Kept: ${path} (it belongs to the Debian package ${owner})")
  elseif(IS_DIRECTORY "${path}" AND NOT IS_SYMLINK "${path}")
    list(APPEND failed "${path} (a folder now, not what was installed)")
  else()
    file(REMOVE "${path}")
    if(EXISTS "${path}" OR IS_SYMLINK "${path}")
      list(APPEND failed "${path}")
    else()
      message(STATUS "Removed: ${path}")
      math(EXPR removedFiles "${removedFiles} + 1")
    endif()
  endif()
endforeach()

# Deepest first, so a folder is empty once its sub-folders are gone.
set(removedFolders 0)
list(SORT folders ORDER DESCENDING)
foreach(folder ${folders})
  dpkg_owner("${folder}" owner)
  if(IS_DIRECTORY "${folder}" AND NOT IS_SYMLINK "${folder}" AND NOT owner)
    file(GLOB left "${folder}/*" "${folder}/.*")
    if(NOT left)
      file(REMOVE_RECURSE "${folder}")
      message(STATUS "Removed folder: ${folder}")
      math(EXPR removedFolders "${removedFolders} + 1")
    endif()
  endif()
endforeach()

if(failed)
  string(REPLACE ";" "\n  " failed "${failed}")
  message(FATAL_ERROR "Could not remove:\n  ${failed}")
endif()
file(REMOVE "${QUORIX_INSTALL_RECORD}")
message(STATUS "Removed ${removedFiles} files and ${removedFolders} folders that scripts/install.sh had put in place")
