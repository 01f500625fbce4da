# The status window. All its logic is a plain library; only src/gui/fltk and the program
# pelmaridon_gui need FLTK, and they are left out where that is not installed.

find_package(Threads REQUIRED)

file(GLOB window_sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/src/gui/*.cpp")
list(FILTER window_sources EXCLUDE REGEX "/main\\.cpp$")
add_library(pelmaridon_status_window STATIC ${window_sources})
target_link_libraries(pelmaridon_status_window PUBLIC pelmaridon_driver Threads::Threads)

# Debian's package file for FLTK fails unless its interface designer is installed too.
find_path(FLTK_INCLUDE_DIR FL/Fl.H)
find_library(FLTK_LIBRARY fltk)
if(NOT (FLTK_INCLUDE_DIR AND FLTK_LIBRARY))
  message(STATUS "FLTK not found: pelmaridon_gui is not built")
  return()
endif()

file(GLOB view_sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/src/gui/fltk/*.cpp")
add_executable(pelmaridon_gui "${PROJECT_SOURCE_DIR}/src/gui/main.cpp" ${view_sources})
target_include_directories(pelmaridon_gui SYSTEM PRIVATE ${FLTK_INCLUDE_DIR})
target_link_libraries(pelmaridon_gui PRIVATE pelmaridon_status_window ${FLTK_LIBRARY})
