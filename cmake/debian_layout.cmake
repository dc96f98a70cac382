# Run by CPack once the package's tree is in place, before the package is made. A
# Debian game's program lives in /usr/games (Debian Policy 11.11); the install rules
# put it in bin/, where it is found under any prefix. The program also loses the
# sections a stripped program needs no more.
set(tree ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr)
file(MAKE_DIRECTORY ${tree}/games)
file(RENAME ${tree}/bin/veldrox ${tree}/games/veldrox)
file(GLOB left_in_bin ${tree}/bin/*)
if(NOT left_in_bin)
  file(REMOVE_RECURSE ${tree}/bin)
endif()
execute_process(COMMAND ${CPACK_VELDROX_STRIP} --remove-section=.comment --remove-section=.note
                        ${tree}/games/veldrox COMMAND_ERROR_IS_FATAL ANY)
