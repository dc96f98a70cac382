# The program's layers, one folder of src/ and one static library each, lowest
# first. A layer may include the headers of its own folder and of the layers before
# it in this list, never of one after it: the build checks every include of every
# layer (cmake/layer_check.cmake) and fails on one against the direction.
#
# Each entry is NAME=FOLDER; the library is veldrox_NAME. The root build, the web
# build and the fuzz build all take their libraries from here.
set(VELDROX_LAYERS
    base=base
    machine=machine
    replay=replay
    host_common=hosts/common
    headless=hosts/headless
    world=world
    play=play
    balls=balls
    screens=screens
    flow=flow)

# The hosts that make a program of the layers, each a folder of src/hosts with its
# own main.cpp: the desktop window (sdl), the web page (web) and the Windows
# window (windows). A host may include
# any layer, but no other host's folder.
set(VELDROX_HOSTS sdl web windows)

# Where this module lives, for the check it runs.
set(VELDROX_LAYERS_DIR ${CMAKE_CURRENT_LIST_DIR})

# The name and folder of a NAME=FOLDER entry.
macro(veldrox_layer_parts entry name_var folder_var)
  string(REPLACE "=" ";" _veldrox_parts "${entry}")
  list(GET _veldrox_parts 0 ${name_var})
  list(GET _veldrox_parts 1 ${folder_var})
endmacro()

# The sources of a layer's folder for the system being built for. A file
# NAME_windows.cpp is the Windows form of NAME.cpp: a Windows build compiles it
# instead of NAME.cpp, every other build leaves it out.
function(veldrox_system_sources folder out_var)
  file(GLOB sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  set(chosen "")
  foreach(source ${sources})
    get_filename_component(stem ${source} NAME_WE)
    if(stem MATCHES "_windows$")
      if(WIN32)
        list(APPEND chosen ${source})
      endif()
    elseif(NOT (WIN32 AND EXISTS ${folder}/${stem}_windows.cpp))
      list(APPEND chosen ${source})
    endif()
  endforeach()
  set(${out_var} ${chosen} PARENT_SCOPE)
endfunction()

# Makes a library of each layer, each linking the one before it, with SOURCE_ROOT
# (the repository's src/) as the include directory of all of them, and a check of
# their includes that every layer's library waits for.
function(veldrox_add_layers source_root)
  set(checked_files "")
  set(below "")
  foreach(entry ${VELDROX_LAYERS})
    veldrox_layer_parts(${entry} name folder)
    veldrox_system_sources(${source_root}/${folder} sources)
    file(GLOB headers CONFIGURE_DEPENDS ${source_root}/${folder}/*.h)
    list(APPEND checked_files ${sources} ${headers})
    add_library(veldrox_${name} STATIC ${sources})
    target_include_directories(veldrox_${name} PUBLIC ${source_root})
    if(below)
      target_link_libraries(veldrox_${name} PUBLIC ${below})
    endif()
    set(below veldrox_${name})
  endforeach()
  foreach(host ${VELDROX_HOSTS})
    file(GLOB host_files CONFIGURE_DEPENDS ${source_root}/hosts/${host}/*.cpp
         ${source_root}/hosts/${host}/*.h)
    list(APPEND checked_files ${host_files})
  endforeach()

  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/veldrox_layer_check.stamp)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DSOURCE_ROOT=${source_root} -DSTAMP=${stamp}
            -P ${VELDROX_LAYERS_DIR}/layer_check.cmake
    DEPENDS ${checked_files} ${VELDROX_LAYERS_DIR}/layer_check.cmake
            ${VELDROX_LAYERS_DIR}/layers.cmake
    COMMENT "Checking that every include goes down the layers"
    VERBATIM)
  add_custom_target(veldrox_layer_check DEPENDS ${stamp})
  foreach(entry ${VELDROX_LAYERS})
    veldrox_layer_parts(${entry} name folder)
    add_dependencies(veldrox_${name} veldrox_layer_check)
  endforeach()
endfunction()

# The sources of a host's program: the .cpp files of src/hosts/HOST, main.cpp among them.
function(veldrox_host_sources source_root host out_var)
  file(GLOB sources CONFIGURE_DEPENDS ${source_root}/hosts/${host}/*.cpp)
  set(${out_var} ${sources} PARENT_SCOPE)
endfunction()
