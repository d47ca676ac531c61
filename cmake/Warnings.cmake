# Shared compile settings for every target of the project.
add_library(vandrel_options INTERFACE)
target_compile_options(vandrel_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                                 -Wold-style-cast -Wcast-align -Woverloaded-virtual)
if(VANDREL_WERROR)
  target_compile_options(vandrel_options INTERFACE -Werror)
endif()
if(VANDREL_SANITIZE)
  target_compile_options(vandrel_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                   -fno-sanitize-recover=undefined)
  target_link_options(vandrel_options INTERFACE -fsanitize=address,undefined)
endif()
target_compile_definitions(vandrel_options INTERFACE VANDREL_SOURCE_DIR="${PROJECT_SOURCE_DIR}")

# Adds a static library for one layer from every source file under its folder.
function(vandrel_layer name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC vandrel_options)
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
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
