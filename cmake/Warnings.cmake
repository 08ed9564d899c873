# Warning flags shared by every target of the project.
add_library(quvexal_warnings INTERFACE)
target_compile_options(quvexal_warnings INTERFACE -Wall -Wextra -Wno-unused-parameter)
if(QUVEXAL_WERROR)
    target_compile_options(quvexal_warnings INTERFACE -Werror)
endif()
