# Run by cpack once the package's files are staged: the libraries its programs
# link, from dpkg-shlibdeps, after the packages named by hand. CPack's own
# search for them starts `cmake -E env file` for every one of the package's
# nearly 500 files, three quarters of the packaging's time; the programs are
# known by their first four bytes alone.
file(GLOB_RECURSE staged LIST_DIRECTORIES false RELATIVE "${CPACK_TEMPORARY_DIRECTORY}"
     "${CPACK_TEMPORARY_DIRECTORY}/*")
set(programs)
foreach(path IN LISTS staged)
    set(full "${CPACK_TEMPORARY_DIRECTORY}/${path}")
    if(NOT IS_SYMLINK "${full}")
        file(READ "${full}" magic LIMIT 4 HEX)
        if(magic STREQUAL "7f454c46")
            list(APPEND programs "${path}")
        endif()
    endif()
endforeach()
if(NOT programs)
    message(FATAL_ERROR "PackageDepends: no program among the staged files")
endif()

# dpkg-shlibdeps wants a source package's control file and finds the staged
# root by its DEBIAN folder; neither goes into the package.
file(WRITE "${CPACK_TEMPORARY_DIRECTORY}/debian/control" "")
file(MAKE_DIRECTORY "${CPACK_TEMPORARY_DIRECTORY}/DEBIAN")
execute_process(COMMAND dpkg-shlibdeps --ignore-missing-info -O ${programs}
                WORKING_DIRECTORY "${CPACK_TEMPORARY_DIRECTORY}"
                OUTPUT_VARIABLE found ERROR_VARIABLE errors RESULT_VARIABLE status
                OUTPUT_STRIP_TRAILING_WHITESPACE)
file(REMOVE_RECURSE "${CPACK_TEMPORARY_DIRECTORY}/debian" "${CPACK_TEMPORARY_DIRECTORY}/DEBIAN")
if(NOT status EQUAL 0)
    message(FATAL_ERROR "PackageDepends: dpkg-shlibdeps ${programs}: ${errors}")
endif()
string(REGEX REPLACE "^.*Depends=" "" found "${found}")
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${CPACK_DEBIAN_PACKAGE_DEPENDS}, ${found}")
