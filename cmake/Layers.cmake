# The include root of one layer: a folder in the build tree holding only a link named after the
# layer to its sources, so that `#include "engine/core/world.hpp"` finds the engine through it
# and a library sees only the roots of its own layer and of the layers it links.
function(vandrel_include_root out dir)
  get_filename_component(layer ${dir} NAME)
  set(root ${PROJECT_BINARY_DIR}/include/${layer})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${dir} ${root}/${layer} SYMBOLIC)
  set(${out} ${root} PARENT_SCOPE)
endfunction()

# Adds a static library for one layer from every source file under its folder.
function(vandrel_layer name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  vandrel_include_root(root ${dir})
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${root})
    target_link_libraries(${name} PUBLIC vandrel_options)
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${root})
    target_link_libraries(${name} INTERFACE vandrel_options)
  endif()
endfunction()

# Links a layer to the layers it uses, whether it has sources yet or not.
function(vandrel_link name)
  get_target_property(type ${name} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_link_libraries(${name} INTERFACE ${ARGN})
  else()
    target_link_libraries(${name} PUBLIC ${ARGN})
  endif()
endfunction()
