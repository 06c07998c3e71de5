# Installs the build into a scratch prefix and compares the installed files with the list below;
# with DEB set, builds the Debian package and compares its file list and checks its dependencies.
# Run with -DBUILD_DIR=... -DSCRATCH=... [-DDEB=ON] [-DPYTHON_MODULE=arealyx*.so
# -DPYTHON_VERSION_DIR=python3.X -DPYTHON=python3].
set(expected
  bin/arealyx
  bin/arealyx-cli
  share/applications/org.example.Arealyx.desktop
  share/man/man1/arealyx-cli.1
  share/man/man1/arealyx.1
  share/metainfo/org.example.Arealyx.metainfo.xml)
foreach(size 16 22 24 32 48 64 128 256 512)
  list(APPEND expected share/icons/hicolor/${size}x${size}/apps/org.example.Arealyx.png)
endforeach()
# The Python module goes where the system's Python looks: Debian's own dist-packages for the
# package, the version's local one for an install elsewhere.
if(PYTHON_MODULE)
  if(DEB)
    set(python_dir lib/python3/dist-packages)
  else()
    set(python_dir lib/${PYTHON_VERSION_DIR}/dist-packages)
  endif()
  list(APPEND expected ${python_dir}/${PYTHON_MODULE})
endif()
list(SORT expected)

file(REMOVE_RECURSE ${SCRATCH})
if(NOT DEB)
  execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${SCRATCH}/prefix
                  RESULT_VARIABLE status OUTPUT_QUIET)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${status}")
  endif()
  file(GLOB_RECURSE installed RELATIVE ${SCRATCH}/prefix ${SCRATCH}/prefix/*)
  list(SORT installed)
  if(NOT installed STREQUAL expected)
    message(FATAL_ERROR "installed:\n${installed}\nexpected:\n${expected}")
  endif()
  # The programs start from where they were installed: the command-line one answers --help.
  execute_process(COMMAND ${SCRATCH}/prefix/bin/arealyx-cli --help RESULT_VARIABLE status
                  OUTPUT_VARIABLE help)
  if(NOT status EQUAL 0 OR NOT help MATCHES "arealyx-cli info")
    message(FATAL_ERROR "the installed arealyx-cli does not run: ${status}")
  endif()
  if(PYTHON_MODULE)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env PYTHONPATH=${SCRATCH}/prefix/${python_dir}
                            ${PYTHON} -c "import arealyx; print(arealyx.__file__)"
                    RESULT_VARIABLE status OUTPUT_VARIABLE module ERROR_VARIABLE module)
    if(NOT status EQUAL 0 OR NOT module MATCHES "^${SCRATCH}/prefix/")
      message(FATAL_ERROR "the installed Python module does not import: ${module}")
    endif()
  endif()
  return()
endif()

execute_process(COMMAND cpack -G DEB -B ${SCRATCH} WORKING_DIRECTORY ${BUILD_DIR}
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cpack failed:\n${output}")
endif()
file(GLOB packages ${SCRATCH}/arealyx_*.deb)
list(LENGTH packages count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one arealyx_*.deb in ${SCRATCH}, found: ${packages}")
endif()
execute_process(COMMAND dpkg-deb --contents ${packages} OUTPUT_VARIABLE listing)
string(REGEX MATCHALL "\\./usr/[^\n]*[^/\n]\n" entries "${listing}")
set(packaged)
foreach(entry IN LISTS entries)
  string(REGEX REPLACE "^\\./usr/(.*)\n$" "\\1" path "${entry}")
  list(APPEND packaged ${path})
endforeach()
list(SORT packaged)
if(NOT packaged STREQUAL expected)
  message(FATAL_ERROR "packaged:\n${packaged}\nexpected:\n${expected}")
endif()
execute_process(COMMAND dpkg-deb --field ${packages} Depends OUTPUT_VARIABLE depends)
# The long description is the text itself: no line starts with a list's separator.
execute_process(COMMAND dpkg-deb --field ${packages} Description OUTPUT_VARIABLE description)
# It names what the program measures on: drawings, photos and PDF plans.
if(description MATCHES "(^|\n) *;" OR NOT description MATCHES "Arealyx measures the area"
   OR NOT description MATCHES "photos" OR NOT description MATCHES "PDF")
  message(FATAL_ERROR "the package's description is garbled:\n${description}")
endif()
foreach(library libqt6widgets6 libpng16-16 libtiff6 libjpeg62-turbo libc6)
  if(NOT depends MATCHES "${library}")
    message(FATAL_ERROR "the package does not depend on ${library}: ${depends}")
  endif()
endforeach()
