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
