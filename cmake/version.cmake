# The version of the game, read from the project() line of the top CMakeLists.txt,
# for the builds that have a project of their own (the web page, the fuzz targets).
file(READ ${CMAKE_CURRENT_LIST_DIR}/../CMakeLists.txt VELDROX_ROOT_LISTS)
string(REGEX MATCH "project\\(veldrox VERSION ([0-9.]+)" VELDROX_VERSION_LINE ${VELDROX_ROOT_LISTS})
set(VELDROX_VERSION ${CMAKE_MATCH_1})
