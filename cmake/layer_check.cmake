# Checks that every include of the layers and hosts goes down the layer list of
# layers.cmake: run as cmake -DSOURCE_ROOT=DIR [-DSTAMP=FILE] -P layer_check.cmake.
# Fails naming each file and include that goes against the direction; writes STAMP
# when all is well.
include(${CMAKE_CURRENT_LIST_DIR}/layers.cmake)

# The position of each layer in the list, by folder.
set(index 0)
set(folders "")
foreach(entry ${VELDROX_LAYERS})
  veldrox_layer_parts(${entry} name folder)
  list(APPEND folders ${folder})
  set(rank_${index} ${folder})
  math(EXPR index "${index} + 1")
endforeach()
list(LENGTH folders layer_count)

# The rank of the layer a path of src/ lies in: its folder's place in the list, the
# count of layers for a host's folder, -1 for a path of no layer.
function(rank_of path out_var)
  get_filename_component(folder ${path} DIRECTORY)
  list(FIND folders "${folder}" rank)
  if(rank EQUAL -1 AND folder MATCHES "^hosts/")
    set(rank ${layer_count})
  endif()
  set(${out_var} ${rank} PARENT_SCOPE)
endfunction()

set(problems "")
file(GLOB_RECURSE files RELATIVE ${SOURCE_ROOT} ${SOURCE_ROOT}/*.cpp ${SOURCE_ROOT}/*.h)
foreach(file ${files})
  rank_of(${file} own)
  if(own EQUAL -1)
    string(APPEND problems "\n  src/${file}: in no layer's folder (cmake/layers.cmake)")
    continue()
  endif()
  get_filename_component(own_folder ${file} DIRECTORY)
  file(STRINGS ${SOURCE_ROOT}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line ${includes})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" included "${line}")
    rank_of(${included} theirs)
    get_filename_component(their_folder ${included} DIRECTORY)
    if(theirs EQUAL -1)
      string(APPEND problems "\n  src/${file}: includes ${included}, which is in no layer")
    elseif(theirs GREATER own)
      string(APPEND problems "\n  src/${file}: includes ${included}, of a layer above its own")
    elseif(theirs EQUAL layer_count AND NOT their_folder STREQUAL own_folder)
      string(APPEND problems "\n  src/${file}: includes ${included}, of another host")
    endif()
  endforeach()
endforeach()

if(problems)
  message(FATAL_ERROR "Includes against the layers (cmake/layers.cmake):${problems}")
endif()
if(STAMP)
  file(TOUCH ${STAMP})
endif()
