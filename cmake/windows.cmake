# The Windows build (cross-built with cmake/mingw-w64-x86_64.cmake): included by the
# root CMakeLists.txt before its warning flags, so GoogleTest's own sources, built
# here from Debian's copy, are not held to them.

# The wide-character Win32 API of Windows 10, and the few POSIX names the portable
# files use (src/base/posix_on_windows.h) before every source.
add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0A00)

# Every program opens its files in binary mode unless told otherwise (mingw's
# binmode.o), as on Linux, where there is no text mode.
find_file(VELDROX_MINGW_BINMODE binmode.o PATHS ${CMAKE_FIND_ROOT_PATH} PATH_SUFFIXES lib
          NO_CMAKE_FIND_ROOT_PATH REQUIRED)
link_libraries(${VELDROX_MINGW_BINMODE})

if(VELDROX_TESTS)
  set(VELDROX_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources")
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(${VELDROX_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  if(NOT TARGET GTest::gtest_main)
    add_library(GTest::gtest_main ALIAS gtest_main)
  endif()
endif()

add_compile_options(-include ${CMAKE_SOURCE_DIR}/src/base/posix_on_windows.h)

# The game: the Win32 window's host with its main, a program of the GUI subsystem.
# Its manifest (src/hosts/windows/veldrox.manifest) asks for per-monitor DPI
# awareness, long paths and UTF-8; wmain takes the command line in UTF-16.
function(veldrox_add_windows_game)
  enable_language(RC)
  veldrox_host_sources(${CMAKE_SOURCE_DIR}/src windows WIN32_SOURCES)
  add_executable(veldrox WIN32 ${WIN32_SOURCES} ${CMAKE_SOURCE_DIR}/src/hosts/windows/veldrox.rc)
  target_link_libraries(veldrox PRIVATE veldrox_flow winmm)
  target_link_options(veldrox PRIVATE -municode)
  # The icon Explorer shows for the exe, when the build is given one
  # (scripts/windows.sh draws it with the icon tool); the window draws its own.
  if(VELDROX_WINDOWS_ICON)
    file(WRITE ${CMAKE_BINARY_DIR}/veldrox_icon.rc "1 ICON \"${VELDROX_WINDOWS_ICON}\"\n")
    target_sources(veldrox PRIVATE ${CMAKE_BINARY_DIR}/veldrox_icon.rc)
  endif()
endfunction()

# The test sources that build for Windows: all but those written with POSIX
# processes, signals, FIFOs, sockets, permissions and file calls caught at the C
# library. The Windows forms of the files have tests of their own
# (tests/base/files_windows_test.cpp), and the kills during saves and two copies
# saving at once run under Wine from tests/windows/.
set(VELDROX_POSIX_TESTS
    support/child_process.cpp support/file_call_spy.cpp support/file_call_journal.cpp
    hosts/common/quiet_stderr_test.cpp
    base/files_test.cpp world/data_file_test.cpp world/data_file_kill_test.cpp
    flow/command_line_test.cpp flow/main_flow_test.cpp flow/replay_session_test.cpp
    tools/simulator_test.cpp tools/soak_test.cpp)
function(veldrox_windows_test_sources var)
  set(sources ${${var}})
  foreach(posix_test ${VELDROX_POSIX_TESTS})
    list(REMOVE_ITEM sources ${CMAKE_SOURCE_DIR}/tests/${posix_test})
  endforeach()
  set(${var} ${sources} PARENT_SCOPE)
endfunction()

function(veldrox_add_windows_tests)
  # Saves the data file over and over, for the kills during saves and the two copies
  # saving at once of tests/windows/save_test.sh.
  add_executable(veldrox_save_loop ${CMAKE_SOURCE_DIR}/tests/windows/save_loop.cpp)
  target_link_libraries(veldrox_save_loop PRIVATE veldrox_base)
  if(TARGET veldrox)
    # The game answers --version and refuses a bad argument before any window opens.
    add_test(NAME GameBinary.VersionNeedsNoWindow COMMAND veldrox --version)
    set_tests_properties(GameBinary.VersionNeedsNoWindow PROPERTIES
                         PASS_REGULAR_EXPRESSION "^veldrox ${PROJECT_VERSION}\r?\n$")
    add_test(NAME GameBinary.AnUnknownArgumentEndsWithStatusTwo COMMAND veldrox --no-such-option)
    set_tests_properties(GameBinary.AnUnknownArgumentEndsWithStatusTwo PROPERTIES WILL_FAIL ON)
  endif()
endfunction()
