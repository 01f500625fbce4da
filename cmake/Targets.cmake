# Targets follow the folders, so adding a source file needs no change to the build.

# Declares the library pelmaridon_<folder> for each named folder of src/, each one linking the
# one before it. A folder without sources only passes on what it links.
function(pelmaridon_add_layers)
  set(previous "")
  foreach(folder IN LISTS ARGN)
    set(library pelmaridon_${folder})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp")
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
    if(sources)
      add_library(${library} STATIC ${sources})
      set(scope PUBLIC)
    else()
      add_library(${library} INTERFACE)
      set(scope INTERFACE)
    endif()
    target_include_directories(${library} ${scope} "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${library} ${scope} ${previous})
    set(previous ${library})
  endforeach()
endfunction()

# Declares a program, at the top of the build directory, from the main.cpp of a folder of src/.
function(pelmaridon_add_program name folder)
  file(GLOB main CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/src/${folder}/main.cpp")
  if(main)
    add_executable(${name} ${main})
    target_link_libraries(${name} PRIVATE pelmaridon_${folder})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}")
  endif()
endfunction()
