# Warnings for our own code only; third-party headers come in as system includes.
add_library(vestorin_warnings INTERFACE)
target_compile_options(vestorin_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
    -Woverloaded-virtual -Werror)
# GCC 12, once it inlines std::string's operator+ that prepends to a temporary
# ("text" + std::to_string(n)), reports a memcpy of 2^63 bytes that may overlap
# (-Wrestrict) in optimised builds; the copy is the library's and cannot
# overlap. Real overlaps in our copies are AddressSanitizer's to find.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(vestorin_warnings INTERFACE -Wno-restrict)
endif()
