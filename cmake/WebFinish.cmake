# cmake -DOUT=<build/web> -DICON=<app_icon.svg> -DRSVG=<rsvg-convert> -DBROTLI=<brotli> -DGZIP=<gzip>
#       -P cmake/WebFinish.cmake
# Finishes the page once the game is linked and the page's files are copied:
#   icons/icon-<N>.png   the app icon at the sizes the manifest and the home screens ask for
#   files.js             every file the page loads, with its size, and a version taken from their contents; the
#                        page reads the data's own size from it and the service worker caches those files under
#                        that version
#   <file>.br, <file>.gz precompressed copies beside each file worth compressing, for hosts that send them
# Only what changed is made again: brotli at its best takes seconds for the wasm.

foreach(var OUT ICON RSVG BROTLI GZIP)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "WebFinish.cmake needs -D${var}=...")
  endif()
endforeach()

# ---- Icons ---------------------------------------------------------------------------------------------------
file(MAKE_DIRECTORY ${OUT}/icons)
foreach(size 180 192 512)
  set(png ${OUT}/icons/icon-${size}.png)
  if(NOT EXISTS ${png} OR ${ICON} IS_NEWER_THAN ${png})
    execute_process(COMMAND ${RSVG} -w ${size} -h ${size} -o ${png} ${ICON} RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "rsvg-convert could not draw ${ICON} at ${size} px")
    endif()
  endif()
endforeach()

# ---- The list of files and the version -----------------------------------------------------------------------
# Everything the page loads, in a fixed order; the licences and the precompressed copies are not loaded.
file(GLOB page_files RELATIVE ${OUT} ${OUT}/*)
list(FILTER page_files EXCLUDE REGEX "\\.(br|gz)$")
list(REMOVE_ITEM page_files files.js licences icons)
file(GLOB icon_files RELATIVE ${OUT} ${OUT}/icons/*.png)
list(APPEND page_files ${icon_files})
list(SORT page_files)
set(hashes "")
set(entries "")
foreach(name IN LISTS page_files)
  if(IS_DIRECTORY ${OUT}/${name})
    continue()
  endif()
  file(SHA256 ${OUT}/${name} hash)
  file(SIZE ${OUT}/${name} size)
  string(APPEND hashes "${name} ${hash}\n")
  string(APPEND entries "    '${name}': ${size},\n")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING ${version} 0 16 version)
set(files_js "// Made by the build (cmake/WebFinish.cmake): the page's files with their sizes in bytes, and a version
// that changes whenever any of them does. Read by page.js and by the service worker, sw.js.
self.JUICEBAR_FILES = {
  version: '${version}',
  sizes: {
${entries}  },
};
")
# Written only when it changes, so an unchanged build leaves the version's file as it was.
set(old "")
if(EXISTS ${OUT}/files.js)
  file(READ ${OUT}/files.js old)
endif()
if(NOT old STREQUAL files_js)
  file(WRITE ${OUT}/files.js "${files_js}")
endif()

# ---- Precompressed copies ------------------------------------------------------------------------------------
file(GLOB compressible RELATIVE ${OUT} ${OUT}/*.js ${OUT}/*.wasm ${OUT}/*.data ${OUT}/*.html ${OUT}/*.css
     ${OUT}/*.svg ${OUT}/*.webmanifest)
foreach(name IN LISTS compressible)
  set(file ${OUT}/${name})
  if(NOT EXISTS ${file}.br OR ${file} IS_NEWER_THAN ${file}.br)
    execute_process(COMMAND ${BROTLI} --best --force --keep --output=${file}.br ${file} RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "brotli could not compress ${file}")
    endif()
  endif()
  if(NOT EXISTS ${file}.gz OR ${file} IS_NEWER_THAN ${file}.gz)
    # -n: no name or time inside, so an unchanged file gives the same bytes.
    execute_process(COMMAND ${GZIP} -9 -n -c ${file} OUTPUT_FILE ${file}.gz RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "gzip could not compress ${file}")
    endif()
  endif()
endforeach()
# A copy whose original is gone (a file renamed or dropped from web/) would be served for nothing.
file(GLOB copies ${OUT}/*.br ${OUT}/*.gz)
foreach(copy IN LISTS copies)
  string(REGEX REPLACE "\\.(br|gz)$" "" original ${copy})
  if(NOT EXISTS ${original})
    file(REMOVE ${copy})
  endif()
endforeach()
