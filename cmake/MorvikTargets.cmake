# Helpers that keep the layers honest.
#
# Every source file includes headers by their place under src/ ("analysis/vectors.h",
# "chart/model/chart_model.h"). Instead of handing every target the whole src/ folder, each
# library publishes only its own folder: a link in the build tree, <build>/include/<target>/
# <folder> -> src/<folder>. A file can then include a header of another layer only when its
# target links that layer's library, so a missing link dependency fails the build.

# morvik_publish_headers(<target> <folder under src>): <target>'s headers become visible to
# the target and to everything that links it, and to nothing else.
function(morvik_publish_headers target folder)
  set(root ${PROJECT_BINARY_DIR}/include/${target})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()

# morvik_check_listed(<folder> <glob>... LISTED <file>...): source lists are explicit, so a
# file added to a folder without being added to its list would silently not be built (or, for
# a test, not run). Configuring fails instead, naming the file.
function(morvik_check_listed folder)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LISTED")
  set(patterns ${arg_UNPARSED_ARGUMENTS})
  list(TRANSFORM patterns PREPEND ${folder}/)
  file(GLOB present RELATIVE ${folder} CONFIGURE_DEPENDS ${patterns})
  foreach(file IN LISTS present)
    if(NOT file IN_LIST arg_LISTED)
      message(FATAL_ERROR "${folder}/${file} is in no source list: add it to "
                          "${folder}/CMakeLists.txt (or remove it).")
    endif()
  endforeach()
endfunction()
